// videopoker-server: anonymous accounts, the players' cloud record, back-end statistics and
// social profiles over HTTP, on SQLite or PostgreSQL.

#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "api.h"
#include "http_server.h"
#include "store.h"

namespace {

// Parse fills this and FitConnectionsInFileLimit may still lower it before anything is opened. The
// field connections counts database connections; the cap on clients is http.maxConnections. listen
// stays text until Parse splits it into http.host and http.port.
struct Options {
    std::string listen = "127.0.0.1:8080";
    std::string database = "sqlite:videopoker.db";
    size_t connections = 16;
    bool syncEveryCommit = true;
    vpserver::HttpOptions http;
    vpserver::Limits limits;
};

// The defaults quoted here are plain text that repeats the initializers of Options and
// HttpOptions, so a changed default has to be changed in both places. The "limits below" are
// kLimitsUsage, printed straight after this.
const char* const kUsage =
    "usage: videopoker-server [--listen ADDR:PORT] [--database URL] [--cert FILE --key FILE]\n"
    "                         [--threads N] [--db-threads N] [--db-connections N]\n"
    "                         [--sqlite-sync full|normal] [--web DIR] [--max-connections N]\n"
    "                         [--head-timeout S] [--body-timeout S] [--idle-timeout S]\n"
    "                         [--access-log FILE|-|off] [limits below]\n"
    "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8080; port 0 picks a free one)\n"
    "  --database URL         sqlite:PATH (default sqlite:videopoker.db) or postgresql://...\n"
    "  --cert, --key FILE     serve HTTPS with this PEM certificate and private key\n"
    "  --threads N            event loops, one thread each (default: one per core)\n"
    "  --db-threads N         threads that run the database work besides the credits\n"
    "                         writes, which have committers of their own (default 64)\n"
    "  --db-connections N     database connections shared by those threads (default 16)\n"
    "  --sqlite-sync MODE     full (default): every commit synced, writes survive a crash of\n"
    "                         the machine; normal: faster, writes survive a crash of the server\n"
    "  --web DIR              also serve the browser build (make web: build/web/page)\n"
    "  --max-connections N    open client connections at most; more are answered 503\n"
    "                         (default 10000, and what the open-file limit allows)\n"
    "  --head-timeout S       seconds for a request's line and headers (default 5)\n"
    "  --body-timeout S       seconds for a request's body (default 10)\n"
    "  --idle-timeout S       seconds a keep-alive connection may wait between requests\n"
    "                         (default 60)\n"
    "  --access-log DEST      one line per request, Combined Log Format: - (standard error,\n"
    "                         the default), off, or a file to append to\n";

// Exits with status 2, while a failed start returns 1 from main. As it never returns, the code
// after a check in Parse can count on that check having held.
[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "videopoker-server: %s\n%s%s", problem.c_str(), kUsage,
                 vpserver::kLimitsUsage);
    std::exit(2);
}

// from_chars skips no blanks, takes no plus sign and reports overflow, and the comparison with the
// end refuses trailing text. So " 12", "+12", "12x", "0" and a number too long for a long all end
// in Usage.
size_t Count(const std::string& flag, const std::string& text, long most) {
    long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 1 || n > most)
        Usage(flag + " needs a number from 1 to " + std::to_string(most));
    return static_cast<size_t>(n);
}

double Seconds(const std::string& flag, const std::string& text) {
    char* end = nullptr;
    double s = std::strtod(text.c_str(), &end);
    // The range is tested in the positive and then negated because strtod also reads "nan": each
    // comparison with it is false, so it is refused. "inf" fails the upper bound.
    if (text.empty() || *end || !(s >= 0.05 && s <= 3600))
        Usage(flag + " needs seconds from 0.05 to 3600");
    return s;
}

// Each of these may be given again: the last number counts, trusted proxies add up.
constexpr const char* kLimitOptions[] = {"--signup-rate",          "--signup-burst",
                                         "--login-rate",           "--login-burst",
                                         "--sessions-per-account", "--trusted-proxy"};

// Being listed here only makes Parse accept the option and store its text. It takes effect through
// a given() branch further down, so a new option needs both.
constexpr const char* kValued[] = {
    "--listen",       "--database",       "--cert",         "--key",       "--threads",
    "--db-threads",   "--db-connections", "--sqlite-sync",  "--web",       "--max-connections",
    "--head-timeout", "--body-timeout",   "--idle-timeout", "--access-log"};

// Goes from splitting the line to the limit options, the single-valued options and last the listen
// address. A bad line ends in Usage, so a returned Options has passed these checks.
Options Parse(int argc, char** argv) {
    // CLI11 splits the line; the rules and their wording are the server's own.
    CLI::App cli{"", "videopoker-server"};
    // Called without a name, this removes CLI11's built-in help flag, so -h can be an ordinary
    // flag that is counted and answered below with both usage texts.
    cli.set_help_flag();
    // Unknown arguments are collected in remaining() instead of thrown, and are refused below in
    // the server's own words.
    cli.allow_extras();
    std::map<std::string, CLI::Option*> opts;
    // TakeAll keeps the values of repeated options, and allow_extra_args(false) lets each
    // occurrence take just one. In "--trusted-proxy A B" the B is thus left over as an extra and
    // refused, not taken as a second value.
    for (const char* name : kLimitOptions)
        opts[name] = cli.add_option(name)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                         ->allow_extra_args(false);
    for (const char* name : kValued)
        opts[name] = cli.add_option(name)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                         ->allow_extra_args(false);
    auto* help = cli.add_flag("-h,--help");
    std::vector<std::string> reversed;  // as CLI11 takes them
    // This overload of parse takes its arguments from the back of the vector, so "--threads 4" is
    // stored as "4", "--threads". Stopping at 1 leaves out the program's name.
    for (int i = argc - 1; i >= 1; --i)
        reversed.emplace_back(argv[i]);
    try {
        cli.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // The option's name is cut from the front of CLI11's message at the first colon or space.
        // Without either, find_first_of gives npos and std::min keeps the whole text.
        std::string name(e.what());
        name.resize(std::min(name.find_first_of(": "), name.size()));
        if (name.rfind("-", 0) != 0) name = "--" + name;
        Usage("unknown option or missing value: " + name);
    } catch (const CLI::ParseError& e) {
        Usage(e.what());
    }
    // Tested before the extras and the values, so -h prints the help even beside an unknown option
    // or a number out of range.
    if (help->count() > 0) {
        std::fputs(kUsage, stdout);
        std::fputs(vpserver::kLimitsUsage, stdout);
        std::exit(0);
    }
    if (const auto extra = cli.remaining(); !extra.empty())
        Usage("unknown option " + extra.front());
    // Holds only the options that were on the line; the others have no entry and keep their
    // defaults.
    std::map<std::string, std::string> value;
    // An option given again overrides the earlier one, so a script can append to a line.
    for (const char* name : kValued)
        if (opts[name]->count() > 0) value[name] = opts[name]->results().back();

    Options o;
    for (const char* name : kLimitOptions)
        for (const auto& v : opts[name]->results()) {
            // Failure shows only in this string, which starts empty for each value. The return
            // value just says whether the flag is known, and all the names in kLimitOptions are.
            std::string problem;
            vpserver::ParseLimitOption(name, v, o.limits, problem);
            if (!problem.empty()) Usage(problem);
        }
    auto& h = o.http;
    // Asks with count() because value[name] would insert an empty entry for an option that was not
    // given.
    auto given = [&](const char* name) { return value.count(name) > 0; };
    if (given("--listen")) o.listen = value["--listen"];
    if (given("--database")) o.database = value["--database"];
    if (given("--cert")) h.cert = value["--cert"];
    if (given("--key")) h.key = value["--key"];
    // hardware_concurrency() may return 0 when the number of cores is unknown, and the server
    // needs at least one loop.
    h.loops = std::max(1u, std::thread::hardware_concurrency());
    if (given("--threads")) h.loops = Count("--threads", value["--threads"], 4096);
    if (given("--db-threads")) h.dbThreads = Count("--db-threads", value["--db-threads"], 4096);
    if (given("--db-connections"))
        o.connections = Count("--db-connections", value["--db-connections"], 4096);
    if (given("--sqlite-sync")) {
        const std::string& v = value["--sqlite-sync"];
        if (v != "full" && v != "normal") Usage("--sqlite-sync takes full or normal");
        o.syncEveryCommit = v == "full";
    }
    if (given("--web")) h.web = value["--web"];
    if (given("--max-connections"))
        h.maxConnections = Count("--max-connections", value["--max-connections"], 1000000);
    if (given("--head-timeout")) h.headSeconds = Seconds("--head-timeout", value["--head-timeout"]);
    if (given("--body-timeout")) h.bodySeconds = Seconds("--body-timeout", value["--body-timeout"]);
    if (given("--idle-timeout")) h.idleSeconds = Seconds("--idle-timeout", value["--idle-timeout"]);
    if (given("--access-log")) h.accessLog = value["--access-log"];
    // Compares the texts, not whether the options were given, so an empty --cert counts as none.
    if (h.cert.empty() != h.key.empty()) Usage("--cert and --key go together");
    // Copied after all limit options are read, so the access log believes the same proxies as the
    // limits do.
    h.trustedProxies = o.limits.trustedProxies;

    // Splits at the last colon because an IPv6 address has colons of its own: "[::1]:8080" gives
    // "[::1]" and "8080", and the brackets then come off to leave "::1".
    auto colon = o.listen.rfind(':');
    if (colon == std::string::npos) Usage("--listen needs ADDR:PORT");
    std::string host = o.listen.substr(0, colon);
    if (host.size() > 1 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    std::string portText = o.listen.substr(colon + 1);
    // Read as a long so that the range check sees the number as typed; 70000 put straight into 16
    // bits would become 4464. Count is no use here, since port 0 is valid.
    long port = -1;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (host.empty() || portText.empty() || ec != std::errc() ||
        end != portText.data() + portText.size() || port < 0 || port > 65535)
        Usage("--listen needs ADDR:PORT with a port from 0 to 65535");
    h.host = host;
    h.port = static_cast<uint16_t>(port);
    return o;
}

// Raises the open-file limit to what the system allows, so the connection cap fits in it,
// and lowers the cap when it does not.
void FitConnectionsInFileLimit(Options& o) {
    rlimit lim{};
    // When the limit cannot be read, the cap stays as asked for.
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return;
    // A process may raise its soft limit up to the hard one without privileges. The limit is read
    // again afterwards, so the sums below use what is really in force even if setrlimit failed.
    if (lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &lim);
        ::getrlimit(RLIMIT_NOFILE, &lim);
    }
    // Files, database connections and the refusals at the cap need descriptors too.
    const rlim_t reserve = 64 + o.connections + 256;
    if (lim.rlim_cur == RLIM_INFINITY || o.http.maxConnections + reserve <= lim.rlim_cur) return;
    // With 16 database connections the reserve is 336, so a limit of 4096 leaves 3760 clients. A
    // limit at or below the reserve would wrap around in the unsigned subtraction, hence the test
    // first and the floor of 1.
    size_t fit = lim.rlim_cur > reserve + 1 ? static_cast<size_t>(lim.rlim_cur - reserve) : 1;
    std::fprintf(stderr,
                 "videopoker-server: the open-file limit is %llu, so at most %zu connections\n",
                 static_cast<unsigned long long>(lim.rlim_cur), fit);
    o.http.maxConnections = fit;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt = Parse(argc, argv);
    // Has to come before the server is built, which takes its connection cap from opt.http.
    FitConnectionsInFileLimit(opt);

    // The signals are taken by a thread of their own, so they can stop the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // New threads inherit this mask, so it is set before the first one starts. A thread with these
    // signals unblocked could receive SIGTERM and end the process on the spot.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with EPIPE instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);
    // Under load the threads' heaps return freed memory to the system on almost every request
    // (madvise), and each return stops every thread of the process to flush its address
    // translations: a profile of writes flat out spent more time there than parsing HTTP.
    // Freed memory up to this much stays with the heap for the next requests.
    mallopt(M_TRIM_THRESHOLD, 16 << 20);

    // Declared outside the try block to outlive it, and in order of dependence: routes refer to
    // the store, and the server to both. Locals are destroyed in reverse, so nothing outlives what
    // it refers to.
    std::unique_ptr<vpserver::Store> store;
    std::unique_ptr<vpserver::Routes> routes;
    std::unique_ptr<vpserver::HttpServer> server;
    try {
        store =
            std::make_unique<vpserver::Store>(opt.database, opt.connections, opt.syncEveryCommit);
        routes = std::make_unique<vpserver::Routes>(*store, opt.limits);
        server = std::make_unique<vpserver::HttpServer>(opt.http, *routes, *store);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "videopoker-server: %s\n", e.what());
        return 1;
    }
    const auto& h = opt.http;
    // Tests and scripts wait for this line; it is the only thing written to stdout.
    std::printf("listening on %s:%d\n", h.host.c_str(), server->Port());
    // Output to a pipe is buffered in blocks, so without the flush a waiting script would not see
    // the line.
    std::fflush(stdout);
    // A PostgreSQL URL may hold a password, so only a sqlite one is printed in full. The port
    // comes from the server because opt may hold 0.
    std::fprintf(stderr,
                 "videopoker-server: listening on %s:%d (%s), database %s, %zu event loops, "
                 "%zu database threads, at most %zu connections\n",
                 h.host.c_str(), server->Port(), h.cert.empty() ? "http" : "https",
                 opt.database.rfind("sqlite:", 0) == 0 ? opt.database.c_str() : "postgresql",
                 h.loops, h.dbThreads, h.maxConnections);

    // A signal that arrives before this thread reaches sigwait stays pending, as it is blocked,
    // and is taken then. sigwait returns once, so Stop() is called once.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server->Stop();
    });
    server->Run();
    // The thread uses server and stopSignals by reference and may still be inside Stop() when
    // Run() returns, so it has to end before the reset.
    stopper.join();
    // The server goes before the store its last requests use.
    server.reset();
    std::fprintf(stderr, "videopoker-server: stopped\n");
    return 0;
}
