#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/servers.h"

using nlohmann::json;

namespace {

class ServerKill : public ::testing::TestWithParam<std::string> {};

// Players keep writing rising balances while the server is killed with SIGKILL: after a
// restart every record holds the last balance the server acknowledged, or the one that was
// in flight when it died, never an older one. Each write carries its number, as the game's do.
TEST_P(ServerKill, LosesNoAcknowledgedWrite) {
    // SQLite is killed in both its sync modes: even unsynced commits must outlive the process.
    auto server = GetParam() == "postgresql" ? vptest::ServerProcess::Postgres()
                  : GetParam() == "sqlite"
                      ? vptest::ServerProcess::Sqlite()
                      : vptest::ServerProcess::Sqlite({"--sqlite-sync", "normal"});
    constexpr int kPlayers = 24;
    struct Player {
        std::string uid, token;
        int64_t acked = 0;
    };
    std::vector<Player> players(kPlayers);
    std::atomic<int> acknowledged{0}, signedIn{0};
    std::vector<std::thread> writers;
    auto t0 = std::chrono::steady_clock::now();
    for (auto& p : players) {
        writers.emplace_back([&] {
            vptest::Api api(server->Url());
            auto a = api.Call("POST", "/v1/auth/anonymous", "{}");
            if (a.status == 200) {
                p.uid = a.body["uid"];
                p.token = a.body["token"];
            } else {
                p.uid = "sign-in answered " + std::to_string(a.status) + " " + a.error + " after " +
                        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - t0)
                                           .count()) +
                        " ms";
            }
            // Everyone starts writing together, so the kill finds them all mid-load.
            ++signedIn;
            while (signedIn < kPlayers)
                std::this_thread::yield();
            if (p.token.empty()) return;
            for (int64_t value = 1;; ++value) {
                auto a = api.Call("PUT", vptest::CreditsPath(p.uid),
                                  json{{"value", value}, {"seq", value}}, p.token);
                if (a.status != 200) return;  // the server is gone
                p.acked = value;
                ++acknowledged;
            }
        });
    }
    // Kill once the load is well under way.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (acknowledged < 3000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server->Kill();
    for (auto& t : writers)
        t.join();
    ASSERT_GE(acknowledged.load(), 3000);

    server->Restart();
    vptest::Api api(server->Url());
    for (const auto& p : players) {
        ASSERT_FALSE(p.token.empty()) << p.uid;
        auto read = api.Call("GET", vptest::CreditsPath(p.uid), "", p.token);
        ASSERT_EQ(read.status, 200) << server->Log();
        if (p.acked == 0) continue;  // killed before its first acknowledged write
        auto value = read.body["value"].get<int64_t>();
        EXPECT_TRUE(value == p.acked || value == p.acked + 1)
            << "acknowledged " << p.acked << ", found " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerKill,
                         ::testing::Values("sqlite", "sqlite-sync-normal", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param == "sqlite-sync-normal" ? "SQLiteSyncNormal"
                                                                       : vptest::StoreName(info);
                         });

}  // namespace
