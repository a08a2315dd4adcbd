// videopoker-server: anonymous accounts, the players' cloud record, back-end statistics and
// social profiles over HTTP, on SQLite or PostgreSQL.

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "api.h"
#include "store.h"

namespace {

struct Options {
    std::string listen = "127.0.0.1:8080";
    std::string database = "sqlite:videopoker.db";
    std::string cert, key;
    std::string web;  // the browser build's page folder, served from the same origin
    size_t threads = 128;
    size_t connections = 16;
    bool syncEveryCommit = true;
};

const char* const kUsage =
    "usage: videopoker-server [--listen ADDR:PORT] [--database URL] [--cert FILE --key FILE]\n"
    "                         [--threads N] [--db-connections N] [--sqlite-sync full|normal]\n"
    "                         [--web DIR]\n"
    "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8080; port 0 picks a free one)\n"
    "  --database URL         sqlite:PATH (default sqlite:videopoker.db) or postgresql://...\n"
    "  --cert, --key FILE     serve HTTPS with this PEM certificate and private key\n"
    "  --threads N            request threads, one per open connection (default 128)\n"
    "  --db-connections N     database connections shared by the threads (default 16)\n"
    "  --sqlite-sync MODE     full (default): every commit synced, writes survive a crash of\n"
    "                         the machine; normal: faster, writes survive a crash of the server\n"
    "  --web DIR              also serve the browser build (make web: build/web/page)\n";

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "videopoker-server: %s\n%s", problem.c_str(), kUsage);
    std::exit(2);
}

size_t Count(const std::string& flag, const std::string& text) {
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || n < 1 || n > 4096) Usage(flag + " needs a number from 1 to 4096");
    return static_cast<size_t>(n);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) Usage("unknown option or missing value: " + a);
        std::string v = argv[++i];
        if (a == "--listen")
            o.listen = v;
        else if (a == "--database")
            o.database = v;
        else if (a == "--cert")
            o.cert = v;
        else if (a == "--key")
            o.key = v;
        else if (a == "--threads")
            o.threads = Count(a, v);
        else if (a == "--db-connections")
            o.connections = Count(a, v);
        else if (a == "--sqlite-sync" && (v == "full" || v == "normal"))
            o.syncEveryCommit = v == "full";
        else if (a == "--sqlite-sync")
            Usage("--sqlite-sync takes full or normal");
        else if (a == "--web")
            o.web = v;
        else
            Usage("unknown option " + a);
    }
    if (o.cert.empty() != o.key.empty()) Usage("--cert and --key go together");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt = Parse(argc, argv);
    auto colon = opt.listen.rfind(':');
    if (colon == std::string::npos) Usage("--listen needs ADDR:PORT");
    std::string host = opt.listen.substr(0, colon);
    if (host.size() > 1 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    char* end = nullptr;
    long port = std::strtol(opt.listen.c_str() + colon + 1, &end, 10);
    if (host.empty() || *end || colon + 1 == opt.listen.size() || port < 0 || port > 65535)
        Usage("--listen needs ADDR:PORT with a port from 0 to 65535");

    // The signals are taken by a thread of their own, so they can stop the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<vpserver::Store> store;
    try {
        store =
            std::make_unique<vpserver::Store>(opt.database, opt.connections, opt.syncEveryCommit);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "videopoker-server: %s\n", e.what());
        return 1;
    }

    std::unique_ptr<httplib::Server> server;
    if (!opt.cert.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(opt.cert.c_str(), opt.key.c_str());
        if (!tls->is_valid()) {
            std::fprintf(stderr, "videopoker-server: cannot load the certificate %s or key %s\n",
                         opt.cert.c_str(), opt.key.c_str());
            return 1;
        }
        server = std::move(tls);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    size_t threads = opt.threads;
    server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Small answers go out at once instead of waiting on the client's delayed ACK.
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(100000);
    // An idle connection holds a thread; a short wait frees it soon and lets a stop finish fast.
    server->set_keep_alive_timeout(2);
    server->set_read_timeout(10, 0);
    server->set_write_timeout(10, 0);
    // The routes know nothing of httplib: each request is handed over as the neutral type.
    vpserver::Routes routes(*store);
    auto serve = [&routes](const httplib::Request& in, httplib::Response& out) {
        vpserver::Request req;
        req.method = in.method;
        req.target = in.target;
        req.path = in.path;
        for (const auto& [key, value] : in.params)
            req.query.emplace_back(key, value);
        for (const auto& [key, value] : in.headers)
            req.headers.emplace_back(key, value);
        req.body = in.body;
        req.peer = in.remote_addr;
        auto res = routes.Handle(std::move(req));
        out.status = res.status;
        std::string type;
        for (const auto& [key, value] : res.headers)
            if (key == "Content-Type")
                type = value;
            else
                out.set_header(key, value);
        out.set_content(res.body, type);
    };
    server->Get(".*", serve);
    server->Post(".*", serve);
    server->Put(".*", serve);
    server->Delete(".*", serve);
    server->Patch(".*", serve);
    // Whatever httplib refuses itself (an oversized or unreadable body) gets a JSON error as
    // well.
    server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& out) {
            if (!out.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            std::string message = out.status == 404   ? "no such endpoint"
                                  : out.status == 413 ? "the body is larger than 4096 bytes"
                                                      : "the request was refused";
            auto res = vpserver::ErrorResponse(out.status, message);
            out.set_content(res.body, "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
    server->set_payload_max_length(vpserver::kMaxBodyBytes);
    if (!opt.web.empty()) {
        // The page and its game from the same origin as the services. httplib refuses paths
        // that climb out of the folder; the types are those a browser insists on.
        if (!server->set_mount_point("/", opt.web)) {
            std::fprintf(stderr, "videopoker-server: --web: %s is not a folder\n", opt.web.c_str());
            return 1;
        }
        server->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server->set_file_extension_and_mimetype_mapping("js", "text/javascript");
        server->set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
        server->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    }
    // httplib listens with a backlog of 5: a hundred players connecting at once would overflow
    // it and see their connections reset. The socket is taken here and listens again below.
    int listenSocket = -1;
    server->set_socket_options([&listenSocket](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket = sock;
    });

    int bound =
        port == 0
            ? server->bind_to_any_port(host)
            : (server->bind_to_port(host, static_cast<int>(port)) ? static_cast<int>(port) : -1);
    if (bound < 0) {
        std::fprintf(stderr, "videopoker-server: cannot listen on %s\n", opt.listen.c_str());
        return 1;
    }
    if (listenSocket >= 0) listen(listenSocket, SOMAXCONN);
    // Tests and scripts wait for this line; it is the only thing written to stdout.
    std::printf("listening on %s:%d\n", host.c_str(), bound);
    std::fflush(stdout);
    std::fprintf(stderr, "videopoker-server: listening on %s:%d (%s), database %s\n", host.c_str(),
                 bound, opt.cert.empty() ? "http" : "https",
                 opt.database.rfind("sqlite:", 0) == 0 ? opt.database.c_str() : "postgresql");

    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server->stop();
    });
    bool ok = server->listen_after_bind();
    if (!ok) {
        // listen ended without a signal: wake the signal thread so it can be joined.
        kill(getpid(), SIGTERM);
    }
    stopper.join();
    std::fprintf(stderr, "videopoker-server: %s\n", ok ? "stopped" : "the listening socket failed");
    return ok ? 0 : 1;
}
