// Load figures for videopoker-server: many players writing their credits at once, on SQLite
// and on PostgreSQL, beside what each database does alone with the server's own statement
// (pgbench on the same cluster; SQLite's batched commits with the same sync setting); writers
// among 10,000 idle keep-alive connections; requests among 300 slow-header connections; the
// server's memory under hostile bodies. It prints its figures; nothing here passes or fails
// on speed (only on unanswered requests).
//
//   vp_server_bench [--clients N] [--seconds S] [--store sqlite|postgresql|both]
//                   [--sqlite-sync full|normal] [--db-connections N] [--threads N] [--smoke]

#include <fcntl.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/epoll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/credits_sql.h"
#include "server/http_client.h"
#include "server/raw_client.h"
#include "support/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Figures {
    size_t writes = 0, errors = 0;
    double seconds = 0, median = 0, p99 = 0;  // latencies in ms
};

// One player's connection in the load: it signs in, then writes rising balances to its own
// record, each numbered as the game numbers them.
struct Player {
    int fd = -1;
    std::string request;  // the write in flight, and how much of it is sent
    size_t sent = 0;
    std::string answer;  // what came back of its answer so far
    std::string path, token;
    int64_t value = 0;
    Clock::time_point planned;
    bool waiting = false;  // a write is in flight
    bool finished = false;
};

// How much of `in` makes one whole answer (0: not yet) and its status.
size_t WholeAnswer(const std::string& in, int& status) {
    auto head = in.find("\r\n\r\n");
    if (head == std::string::npos) return 0;
    status = in.size() > 12 ? std::atoi(in.c_str() + 9) : 0;
    size_t length = 0;
    for (size_t at = in.find("\r\n"); at < head; at = in.find("\r\n", at + 2))
        if (strncasecmp(in.c_str() + at + 2, "content-length:", 15) == 0)
            length = std::strtoul(in.c_str() + at + 17, nullptr, 10);
    return in.size() >= head + 4 + length ? head + 4 + length : 0;
}

Clock::duration Ms(double ms) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(ms));
}

// `clients` players write for `seconds`. With `intervalMs` > 0 each writes on a fixed schedule
// and latency counts from the planned moment, so a stalled server shows in the figures; with
// 0 each writes again as soon as it is answered. The players are driven from a few threads, as
// pgbench drives its clients (-j 8): each thread waits on all of its connections at once, so
// the figures are the server's, not the wake-ups of as many client threads as players.
Figures Load(const vptest::ServerProcess& server, int clients, double seconds, double intervalMs) {
    const int threads = std::min(clients, 8);
    std::vector<std::vector<double>> latencies(static_cast<size_t>(threads));
    std::atomic<size_t> errors{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    Clock::time_point start;
    std::vector<std::thread> drivers;
    for (int t = 0; t < threads; ++t) {
        drivers.emplace_back([&, t] {
            std::vector<Player> players;
            int ep = ::epoll_create1(EPOLL_CLOEXEC);
            for (int c = t; c < clients; c += threads) {
                vptest::Api api(server.Url());
                auto signIn = api.Call("POST", "/v1/auth/anonymous", "{}");
                Player p;
                if (signIn.status == 200) {
                    p.path = "/v1/db/users/" + signIn.body["uid"].get<std::string>() + "/credits";
                    p.token = signIn.body["token"];
                    p.fd = vptest::ConnectLoopback(server.Port());
                    if (p.fd >= 0) ::fcntl(p.fd, F_SETFL, ::fcntl(p.fd, F_GETFL) | O_NONBLOCK);
                } else {
                    std::fprintf(stderr, "a sign-in failed: %d %s %s\n", signIn.status,
                                 signIn.error.c_str(), signIn.body.dump().c_str());
                }
                if (p.fd < 0) {
                    ++errors;
                    continue;
                }
                players.push_back(std::move(p));
            }
            for (size_t i = 0; i < players.size(); ++i) {
                epoll_event e{};
                e.events = EPOLLIN;
                e.data.u64 = i;
                ::epoll_ctl(ep, EPOLL_CTL_ADD, players[i].fd, &e);
            }
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            const auto end = start + Ms(seconds * 1000);
            // An answer that has not come 10 s after the end is counted as an error.
            const auto giveUp = end + std::chrono::seconds(10);
            for (size_t i = 0; i < players.size(); ++i) {
                // Spread the players over one interval so they do not all fire together.
                int c = t + static_cast<int>(i) * threads;
                players[i].planned = start + Ms(intervalMs * c / clients);
            }
            auto& mine = latencies[static_cast<size_t>(t)];
            auto fail = [&](Player& p) {
                ++errors;
                p.finished = true;
                ::close(p.fd);
                p.fd = -1;
            };
            auto pushOut = [&](Player& p, size_t i) {
                while (p.sent < p.request.size()) {
                    ssize_t n = ::send(p.fd, p.request.data() + p.sent, p.request.size() - p.sent,
                                       MSG_NOSIGNAL);
                    if (n > 0) {
                        p.sent += static_cast<size_t>(n);
                    } else if (n < 0 && errno == EAGAIN) {
                        epoll_event e{};
                        e.events = EPOLLIN | EPOLLOUT;
                        e.data.u64 = i;
                        ::epoll_ctl(ep, EPOLL_CTL_MOD, p.fd, &e);
                        return;
                    } else {
                        fail(p);
                        return;
                    }
                }
            };
            size_t live = players.size();
            std::vector<epoll_event> events(players.size() + 1);
            while (live > 0) {
                auto now = Clock::now();
                auto next = Clock::time_point::max();
                live = 0;
                for (size_t i = 0; i < players.size(); ++i) {
                    auto& p = players[i];
                    if (p.finished) continue;
                    if (!p.waiting) {
                        if (p.planned >= end) {
                            p.finished = true;
                            continue;
                        }
                        if (p.planned <= now) {
                            ++p.value;
                            std::string body = "{\"value\":" + std::to_string(p.value) +
                                               ",\"seq\":" + std::to_string(p.value) + "}";
                            p.request = "PUT " + p.path +
                                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                                        p.token +
                                        "\r\nContent-Type: application/json\r\nContent-Length: " +
                                        std::to_string(body.size()) + "\r\n\r\n" + body;
                            p.sent = 0;
                            p.answer.clear();
                            p.waiting = true;
                            pushOut(p, i);
                            if (p.finished) continue;
                        } else {
                            next = std::min(next, p.planned);
                        }
                    } else if (now > giveUp) {
                        fail(p);
                        continue;
                    }
                    ++live;
                }
                if (live == 0) break;
                timespec wait{1, 0};  // at most a second, to notice a server that went quiet
                if (next != Clock::time_point::max()) {
                    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(next - now);
                    wait = ns.count() < 1'000'000'000
                               ? timespec{0, static_cast<long>(std::max<int64_t>(0, ns.count()))}
                               : wait;
                }
                int n = ::epoll_pwait2(ep, events.data(), static_cast<int>(events.size()), &wait,
                                       nullptr);
                for (int k = 0; k < n; ++k) {
                    size_t i = events[static_cast<size_t>(k)].data.u64;
                    auto& p = players[i];
                    if (p.finished) continue;
                    if (events[static_cast<size_t>(k)].events & EPOLLOUT) {
                        pushOut(p, i);
                        if (p.finished) continue;
                        if (p.sent == p.request.size()) {
                            epoll_event e{};
                            e.events = EPOLLIN;
                            e.data.u64 = i;
                            ::epoll_ctl(ep, EPOLL_CTL_MOD, p.fd, &e);
                        }
                    }
                    char buf[4096];
                    ssize_t got = ::recv(p.fd, buf, sizeof buf, 0);
                    if (got == 0 || (got < 0 && errno != EAGAIN)) {
                        fail(p);
                        continue;
                    }
                    if (got < 0) continue;
                    p.answer.append(buf, static_cast<size_t>(got));
                    int status = 0;
                    if (!p.waiting || WholeAnswer(p.answer, status) == 0) continue;
                    auto done = Clock::now();
                    if (status != 200) ++errors;
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(done - p.planned).count());
                    p.waiting = false;
                    p.planned = intervalMs > 0 ? p.planned + Ms(intervalMs) : done;
                }
            }
            for (auto& p : players)
                if (p.fd >= 0) ::close(p.fd);
            ::close(ep);
        });
    }
    while (ready < threads)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    start = Clock::now();
    go = true;
    for (auto& t : drivers)
        t.join();
    Figures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    f.writes = all.size();
    f.errors = errors;
    if (!all.empty()) {
        f.median = all[all.size() / 2];
        f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return f;
}

void Print(const char* store, const char* mode, const Figures& f) {
    std::printf(
        "%-10s %-28s %7zu writes %6.0f writes/s  median %6.2f ms  p99 %7.2f ms  errors %zu\n",
        store, mode, f.writes, f.writes / f.seconds, f.median, f.p99, f.errors);
    std::fflush(stdout);
}

// "$1" placeholders as `names` call them: pgbench's ":name" or SQLite's "?1".
std::string Placeholders(std::string sql, const std::vector<std::string>& names) {
    for (size_t i = names.size(); i >= 1; --i) {
        std::string from = std::to_string(i);
        from.insert(0, 1, '$');  // not "$" + ...: GCC 12 at -O3 warns of an overlap there
        for (auto at = sql.find(from); at != std::string::npos; at = sql.find(from, at))
            sql.replace(at, from.size(), names[i - 1]);
    }
    return sql;
}

// pgbench's transactions per second, `clients` of them each running the server's credits
// write (token check and upsert, prepared) on its own row of the database at `url`.
double Pgbench(const std::string& url, int clients, double seconds, const std::string& dir) {
    vptest::serverproc::RunAs me;
    const std::string bin = vptest::serverproc::BinDir(), log = dir + "/pgbench.log";
    // A user per client, named and keyed by pgbench's client number.
    if (vptest::serverproc::Run({bin + "/psql", "-q", "-c",
                                 "INSERT INTO users SELECT i::text, i::text, 0 FROM "
                                 "generate_series(0, " +
                                     std::to_string(clients - 1) + ") i",
                                 url},
                                me, log) != 0) {
        std::fprintf(stderr, "psql failed: %s\n", vptest::ReadText(log).c_str());
        return 0;
    }
    const std::string script = dir + "/write.sql";
    vptest::WriteText(script,
                      "\\set wseq :wseq + 1\n" +
                          Placeholders(vpserver::sql::kWriteOwnCredits,
                                       {":client_id", ":client_id", ":wseq", ":wseq", ":now"}) +
                          ";\n");
    int rc = vptest::serverproc::Run(
        {bin + "/pgbench", "-n", "-M", "prepared", "-c", std::to_string(clients), "-j",
         std::to_string(std::min(clients, 8)), "-T",
         std::to_string(std::max(1, static_cast<int>(seconds + 0.5))), "-D", "wseq=0", "-D",
         "now=1700000000", "-f", script, url},
        me, log);
    std::string out = vptest::ReadText(log);
    auto at = out.find("tps = ");
    if (rc != 0 || at == std::string::npos) {
        std::fprintf(stderr, "pgbench failed: %s\n", out.c_str());
        return 0;
    }
    return std::atof(out.c_str() + at + 6);
}

// SQLite's limit for batched writes: the server's statement for `clients` players, one
// transaction per round of them, on the file at `path` with the server's settings (the same
// sync setting, temporary tables in memory, a checkpoint every 1,000 pages of log).
double SqliteBatchedLimit(const std::string& path, int clients, double seconds, bool syncFull) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                        (syncFull ? "FULL" : "NORMAL") +
                        "; PRAGMA foreign_keys=ON; PRAGMA temp_store=MEMORY;"
                        " PRAGMA wal_autocheckpoint=1000; BEGIN;";
    for (int c = 0; c < clients; ++c) {
        std::string n = std::to_string(c);
        setup += "INSERT INTO users VALUES ('limit" + n + "', 'limit" + n + "', 0);";
    }
    setup += "COMMIT;";
    sqlite3_stmt* write = nullptr;
    std::string sql = Placeholders(vpserver::sql::kWriteCredits, {"?1", "?2", "?3", "?4"});
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &write, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 0;
    }
    size_t writes = 0;
    auto start = Clock::now();
    auto end = start + std::chrono::duration<double>(seconds);
    for (int64_t round = 1; Clock::now() < end; ++round) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int c = 0; c < clients; ++c) {
            std::string uid = std::to_string(c);
            uid.insert(0, "limit");
            sqlite3_bind_text(write, 1, uid.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(write, 2, round);
            sqlite3_bind_int64(write, 3, round);
            sqlite3_bind_int64(write, 4, 1700000000);
            while (sqlite3_step(write) == SQLITE_ROW) {
            }
            sqlite3_reset(write);
            ++writes;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    double rate = writes / std::chrono::duration<double>(Clock::now() - start).count();
    sqlite3_finalize(write);
    sqlite3_close(db);
    return rate;
}

void PrintAgainst(const char* store, const char* baseline, double writesPerSecond,
                  const Figures& server) {
    double ours = server.writes / server.seconds;
    std::printf("%-10s %-28s %6.0f writes/s  server flat out / this = %.2f (target >= 0.50)\n",
                store, baseline, writesPerSecond,
                writesPerSecond > 0 ? ours / writesPerSecond : 0.0);
    std::fflush(stdout);
}

// SQLite: paced and flat-out writes through the server, then the batched limit of the file.
size_t SqliteWrites(int clients, double seconds, const std::vector<std::string>& serverArgs) {
    auto server = vptest::ServerProcess::Sqlite(serverArgs);
    auto paced = Load(*server, clients, seconds, 50);
    Print("sqlite", "paced, 20 writes/s each", paced);
    auto flat = Load(*server, clients, seconds, 0);
    Print("sqlite", "flat out", flat);
    server->Stop();
    bool syncFull = std::find(serverArgs.begin(), serverArgs.end(), "normal") == serverArgs.end();
    double limit = SqliteBatchedLimit(server->DatabaseUrl().substr(7), clients, seconds, syncFull);
    PrintAgainst("sqlite", syncFull ? "batched limit, sync full" : "batched limit, sync normal",
                 limit, flat);
    return paced.errors + flat.errors + (limit > 0 ? 0 : 1);
}

// PostgreSQL: paced and flat-out writes through the server, then pgbench with the server's
// statement for one write on the same cluster. The server batches its writes on a few of its
// database connections: flat out is measured again with a pool as large as the clients' (up
// to 64), beside the default.
size_t PostgresWrites(int clients, double seconds, const std::vector<std::string>& serverArgs) {
    auto server = vptest::ServerProcess::Postgres(serverArgs);
    auto paced = Load(*server, clients, seconds, 50);
    Print("postgresql", "paced, 20 writes/s each", paced);
    auto flat = Load(*server, clients, seconds, 0);
    Print("postgresql", "flat out", flat);
    size_t errors = paced.errors + flat.errors;
    std::optional<Figures> wide;
    std::string pool = std::to_string(std::min(clients, 64));
    if (std::find(serverArgs.begin(), serverArgs.end(), "--db-connections") == serverArgs.end()) {
        auto args = serverArgs;
        args.insert(args.end(), {"--db-connections", pool});
        auto wider = vptest::ServerProcess::OnDatabase(server->DatabaseUrl(), args);
        wide = Load(*wider, clients, seconds, 0);
        Print("postgresql", ("flat out, " + pool + " db connections").c_str(), *wide);
        errors += wide->errors;
    }
    vptest::ScratchDir dir;
    double tps = Pgbench(server->DatabaseUrl(), clients, seconds, dir.path().string());
    PrintAgainst("postgresql", "pgbench, the same statement", tps, flat);
    if (wide) PrintAgainst("postgresql", ("  the same, server with " + pool).c_str(), tps, *wide);
    return errors + (tps > 0 ? 0 : 1);
}

// Peak resident memory of a process, from the kernel's high-water mark, in MB.
double PeakMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// Keep-alive connections that made one request and then wait: each still answers at the end.
struct IdleConnections {
    std::vector<vptest::RawConnection> conns;
    size_t failed = 0;

    IdleConnections(int port, int n) {
        conns.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            conns.emplace_back(port);
            if (!Ask(conns.back())) ++failed;
        }
    }
    static bool Ask(vptest::RawConnection& c) {
        // No token: answered 401 without the database, and the connection stays open.
        return c.Send(vptest::RawRequest("GET", "/v1/auth/me")) && c.Read().status == 401;
    }
    size_t StillOpen() {
        size_t open = 0;
        for (auto& c : conns)
            open += Ask(c) ? 1 : 0;
        return open;
    }
};

void IdleAndWriters(const char* store, vptest::ServerProcess& server, int idle, int writers,
                    double seconds, size_t& errors) {
    IdleConnections held(server.Port(), idle);
    // Each player writes once a second, as a player's balance changes.
    auto f = Load(server, writers, seconds, 1000);
    size_t open = held.StillOpen();
    char mode[64];
    std::snprintf(mode, sizeof mode, "%d writing 1/s, %d idle", writers, idle);
    Print(store, mode, f);
    std::printf(
        "%-10s %-28s %zu of %d idle connections still answered (target: all), "
        "p99 target <= 50 ms\n",
        store, "", open, idle);
    errors += f.errors + held.failed + (static_cast<size_t>(idle) - open);
}

// Connections that send their head one byte a second; each that the server cuts off at its
// head deadline is replaced, so `n` of them are always there.
void SlowHeaders(vptest::ServerProcess& server, int n, int probes, double seconds, size_t& errors) {
    std::atomic<bool> done{false};
    std::atomic<size_t> cutOff{0};
    std::thread trickle([&] {
        const std::string head =
            "GET /v1/auth/me HTTP/1.1\r\nHost: h\r\nX-Slow: " + std::string(1000, 's') + "\r\n\r\n";
        std::vector<vptest::RawConnection> conns;
        std::vector<size_t> at(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i)
            conns.emplace_back(server.Port());
        while (!done) {
            for (size_t i = 0; i < conns.size(); ++i) {
                if (!conns[i].Send(head.substr(at[i]++ % head.size(), 1))) {
                    ++cutOff;
                    conns[i] = vptest::RawConnection(server.Port());
                    at[i] = 0;
                }
            }
            for (int t = 0; t < 10 && !done; ++t)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto f = Load(server, probes, seconds, 50);
    done = true;
    trickle.join();
    char mode[64];
    std::snprintf(mode, sizeof mode, "%d probes, %d slow heads", probes, n);
    Print("sqlite", mode, f);
    std::printf(
        "%-10s %-28s %zu slow heads cut off at their 2 s deadline and replaced, "
        "p99 target <= 50 ms\n",
        "", "", cutOff.load());
    errors += f.errors;
}

// Many clients at once sending what a hostile client sends; prints the server's peak memory.
void HostileBodies(vptest::ServerProcess& server, int each, size_t megabytes, size_t& errors) {
    double before = PeakMegabytes(server.Pid());
    vptest::Api api(server.Url());
    auto [uid, token] = api.SignIn();
    const std::string put = "PUT /v1/db/users/" + uid + "/credits HTTP/1.1\r\nHost: h\r\n" +
                            "Authorization: Bearer " + token + "\r\n";
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    std::string lines;
    for (int i = 0; i < 8192; ++i)
        lines += "X-A: 1\r\n";
    const std::string gzip(261 * 1024, '\x1f');  // the size of a 256 MB gzip bomb
    struct Kind {
        const char* what;
        std::string head, block;
        size_t total;
        int status;
    } kinds[] = {
        {"chunked body", put + "Transfer-Encoding: chunked\r\n\r\n", chunk, megabytes << 20, 413},
        {"header lines", "GET /v1/auth/me HTTP/1.1\r\nHost: h\r\n", lines, 8000000, 431},
        {"gzip body",
         put + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(gzip.size()) +
             "\r\n\r\n",
         gzip, gzip.size(), 415},
        {"long body", put + "Content-Length: 268435456\r\n\r\n", chunk, megabytes << 20, 413},
    };
    std::atomic<size_t> wrong{0};
    std::vector<std::thread> threads;
    for (const auto& k : kinds)
        for (int i = 0; i < each; ++i)
            threads.emplace_back([&] {
                vptest::RawConnection c(server.Port());
                c.Send(k.head);
                size_t sent = 0;
                int status = 0;
                while (sent < k.total && !status) {
                    if (!c.Send(k.block)) break;
                    sent += k.block.size();
                    status = c.Read(std::chrono::milliseconds(0)).status;
                }
                if (!status) status = c.Read(std::chrono::seconds(5)).status;
                if (status != k.status) {
                    ++wrong;
                    std::fprintf(stderr, "%s: answered %d, not %d\n", k.what, status, k.status);
                }
            });
    for (auto& t : threads)
        t.join();
    // The server still answers, and its memory stayed small.
    if (api.Call("GET", "/v1/db/users/" + uid + "/credits", "", token).status != 200) ++wrong;
    std::printf(
        "sqlite     %d each of: %zu MB chunked bodies, a million header lines, 261 KB "
        "gzip bodies, 256 MB announced bodies: %zu wrong answers; peak resident memory "
        "%.1f MB (%.1f MB before; target <= 100 MB)\n",
        each, megabytes, wrong.load(), PeakMegabytes(server.Pid()), before);
    errors += wrong;
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 100;
    double seconds = 5;
    int idle = 10000, writers = 1000, slow = 300, hostile = 25;
    size_t hostileMegabytes = 256;
    std::string which = "both";
    std::vector<std::string> serverArgs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--smoke") {
            // The test suite's run: a taste on SQLite, to show the bench still works.
            clients = 10;
            seconds = 0.3;
            which = "sqlite";
            idle = 200;
            writers = 20;
            slow = 20;
            hostile = 2;
            hostileMegabytes = 16;
        } else if (a == "--clients" && i + 1 < argc) {
            clients = std::atoi(argv[++i]);
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--store" && i + 1 < argc) {
            which = argv[++i];
        } else if (a == "--sqlite-sync" && i + 1 < argc) {
            serverArgs.insert(serverArgs.end(), {"--sqlite-sync", argv[++i]});
        } else if (a == "--db-connections" && i + 1 < argc) {
            serverArgs.insert(serverArgs.end(), {"--db-connections", argv[++i]});
        } else if (a == "--threads" && i + 1 < argc) {
            serverArgs.insert(serverArgs.end(), {"--threads", argv[++i]});
        } else {
            std::fprintf(stderr,
                         "usage: vp_server_bench [--clients N] [--seconds S] "
                         "[--store sqlite|postgresql|both] [--sqlite-sync full|normal] "
                         "[--db-connections N] [--threads N] [--smoke]\n");
            return 2;
        }
    }
    if (clients < 1 || seconds <= 0) return 2;
    vptest::RaiseFileLimit();  // 10,000 idle connections and more
    std::printf(
        "%d clients, %.1f s per run; paced: each client writes every 50 ms "
        "(%d writes/s offered)\n",
        clients, seconds, clients * 20);
    std::printf("targets on SQLite, paced: median <= 5 ms, p99 <= 50 ms, >= 2000 writes/s\n");
    size_t errors = 0;
    if (which == "both" || which == "sqlite") errors += SqliteWrites(clients, seconds, serverArgs);
    if (which == "both" || which == "postgresql")
        errors += PostgresWrites(clients, seconds, serverArgs);
    for (const std::string store : {"sqlite", "postgresql"}) {
        if (which != "both" && which != store) continue;
        // Room for the idle and the writing connections under the server's cap.
        std::vector<std::string> many = serverArgs;
        many.insert(many.end(), {"--max-connections", std::to_string(idle + writers + 500)});
        auto crowded = store == "sqlite" ? vptest::ServerProcess::Sqlite(many)
                                         : vptest::ServerProcess::Postgres(many);
        IdleAndWriters(store.c_str(), *crowded, idle, writers, seconds, errors);
    }
    if (which == "both" || which == "sqlite") {
        // A short head deadline, so slow heads are cut off and replaced within the run.
        std::vector<std::string> shortHeads = serverArgs;
        shortHeads.insert(shortHeads.end(), {"--head-timeout", "2"});
        auto server = vptest::ServerProcess::Sqlite(shortHeads);
        SlowHeaders(*server, slow, clients, seconds, errors);
        server = vptest::ServerProcess::Sqlite(serverArgs);
        HostileBodies(*server, hostile, hostileMegabytes, errors);
    }
    return errors == 0 ? 0 : 1;
}
