// Load figures for videopoker-server: many players writing their credits at once, on SQLite
// and on PostgreSQL. It prints its figures; nothing here passes or fails on speed.
//
//   vp_server_bench [--clients N] [--seconds S] [--store sqlite|postgresql|both]
//                   [--sqlite-sync full|normal] [--smoke]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "server/http_client.h"
#include "support/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Figures {
    size_t writes = 0, errors = 0;
    double seconds = 0, median = 0, p99 = 0;  // latencies in ms
};

// Each client writes rising balances to its own record for `seconds`. With `interval` > 0 it
// writes on a fixed schedule and latency counts from the planned moment, so a stalled server
// shows in the figures; with 0 it writes back to back.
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
                auto a = api.Call("PUT", path, json{{"value", value}}, token);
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
            serverArgs = {"--sqlite-sync", argv[++i]};
        } else {
            std::fprintf(
                stderr,
                "usage: vp_server_bench [--clients N] [--seconds S] "
                "[--store sqlite|postgresql|both] [--sqlite-sync full|normal] [--smoke]\n");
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
    for (const std::string store : {"sqlite", "postgresql"}) {
        if (which != "both" && which != store) continue;
        auto server = store == "sqlite" ? vptest::ServerProcess::Sqlite(serverArgs)
                                        : vptest::ServerProcess::Postgres();
        auto paced = Load(server->Url(), clients, seconds, 50);
        Print(store.c_str(), "paced, 20 writes/s each", paced);
        auto flat = Load(server->Url(), clients, seconds, 0);
        Print(store.c_str(), "flat out", flat);
        errors += paced.errors + flat.errors;
    }
    return errors == 0 ? 0 : 1;
}
