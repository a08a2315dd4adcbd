// Load figures for videopoker-server: many players writing their credits at once, on SQLite
// and on PostgreSQL, beside what each database does alone with the server's own statement
// (pgbench on the same cluster; SQLite's batched commits with the same sync setting). It
// prints its figures; nothing here passes or fails on speed.
//
//   vp_server_bench [--clients N] [--seconds S] [--store sqlite|postgresql|both]
//                   [--sqlite-sync full|normal] [--db-connections N] [--smoke]

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/credits_sql.h"
#include "server/http_client.h"
#include "support/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Figures {
    size_t writes = 0, errors = 0;
    double seconds = 0, median = 0, p99 = 0;  // latencies in ms
};

// Each client writes rising balances to its own record for `seconds`, each numbered as the
// game numbers them. With `interval` > 0 it writes on a fixed schedule and latency counts
// from the planned moment, so a stalled server shows in the figures; with 0 it writes back to
// back.
Figures Load(const std::string& url, int clients, double seconds, double intervalMs) {
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::atomic<size_t> errors{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    Clock::time_point start;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            vptest::Api api(url);
            auto [uid, token] = api.SignIn();
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (token.empty()) {
                ++errors;
                return;
            }
            auto& mine = latencies[static_cast<size_t>(c)];
            const std::string path = "/v1/db/users/" + uid + "/credits";
            auto end = start + std::chrono::duration<double>(seconds);
            // Spread the clients over one interval so they do not all fire together.
            auto planned =
                start + std::chrono::duration<double, std::milli>(intervalMs * c / clients);
            for (int64_t value = 1;; ++value) {
                if (intervalMs > 0) {
                    std::this_thread::sleep_until(planned);
                } else {
                    planned = Clock::now();
                }
                if (planned >= end) break;
                auto a = api.Call("PUT", path, json{{"value", value}, {"seq", value}}, token);
                auto done = Clock::now();
                if (a.status != 200) ++errors;
                mine.push_back(std::chrono::duration<double, std::milli>(done - planned).count());
                if (intervalMs > 0)
                    planned += std::chrono::duration<double, std::milli>(intervalMs);
            }
        });
    }
    while (ready < clients)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    start = Clock::now();
    go = true;
    for (auto& t : threads)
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
// transaction per round of them, on the file at `path` with the same sync setting.
double SqliteBatchedLimit(const std::string& path, int clients, double seconds, bool syncFull) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                        (syncFull ? "FULL" : "NORMAL") + "; PRAGMA foreign_keys=ON; BEGIN;";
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
    auto paced = Load(server->Url(), clients, seconds, 50);
    Print("sqlite", "paced, 20 writes/s each", paced);
    auto flat = Load(server->Url(), clients, seconds, 0);
    Print("sqlite", "flat out", flat);
    server->Stop();
    bool syncFull = std::find(serverArgs.begin(), serverArgs.end(), "normal") == serverArgs.end();
    double limit = SqliteBatchedLimit(server->DatabaseUrl().substr(7), clients, seconds, syncFull);
    PrintAgainst("sqlite", syncFull ? "batched limit, sync full" : "batched limit, sync normal",
                 limit, flat);
    return paced.errors + flat.errors + (limit > 0 ? 0 : 1);
}

// PostgreSQL: paced and flat-out writes through the server, then pgbench with the server's
// statement on the same cluster. Each commit waits for the log's flush, so the writes a
// server has in flight are its database connections: flat out is measured again with a pool
// as large as the clients' (up to 64), beside the default.
size_t PostgresWrites(int clients, double seconds, const std::vector<std::string>& serverArgs) {
    auto server = vptest::ServerProcess::Postgres(serverArgs);
    auto paced = Load(server->Url(), clients, seconds, 50);
    Print("postgresql", "paced, 20 writes/s each", paced);
    auto flat = Load(server->Url(), clients, seconds, 0);
    Print("postgresql", "flat out", flat);
    size_t errors = paced.errors + flat.errors;
    std::optional<Figures> wide;
    std::string pool = std::to_string(std::min(clients, 64));
    if (std::find(serverArgs.begin(), serverArgs.end(), "--db-connections") == serverArgs.end()) {
        auto args = serverArgs;
        args.insert(args.end(), {"--db-connections", pool});
        auto wider = vptest::ServerProcess::OnDatabase(server->DatabaseUrl(), args);
        wide = Load(wider->Url(), clients, seconds, 0);
        Print("postgresql", ("flat out, " + pool + " db connections").c_str(), *wide);
        errors += wide->errors;
    }
    vptest::ScratchDir dir;
    double tps = Pgbench(server->DatabaseUrl(), clients, seconds, dir.path().string());
    PrintAgainst("postgresql", "pgbench, the same statement", tps, flat);
    if (wide) PrintAgainst("postgresql", ("  the same, server with " + pool).c_str(), tps, *wide);
    return errors + (tps > 0 ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 100;
    double seconds = 5;
    std::string which = "both";
    std::vector<std::string> serverArgs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--smoke") {
            // The test suite's run: a taste on SQLite, to show the bench still works.
            clients = 10;
            seconds = 0.3;
            which = "sqlite";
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
        } else {
            std::fprintf(stderr,
                         "usage: vp_server_bench [--clients N] [--seconds S] "
                         "[--store sqlite|postgresql|both] [--sqlite-sync full|normal] "
                         "[--db-connections N] [--smoke]\n");
            return 2;
        }
    }
    if (clients < 1 || seconds <= 0) return 2;
    std::printf(
        "%d clients, %.1f s per run; paced: each client writes every 50 ms "
        "(%d writes/s offered)\n",
        clients, seconds, clients * 20);
    std::printf("targets on SQLite, paced: median <= 5 ms, p99 <= 50 ms, >= 2000 writes/s\n");
    size_t errors = 0;
    if (which == "both" || which == "sqlite") errors += SqliteWrites(clients, seconds, serverArgs);
    if (which == "both" || which == "postgresql")
        errors += PostgresWrites(clients, seconds, serverArgs);
    return errors == 0 ? 0 : 1;
}
