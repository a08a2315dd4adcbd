#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/servers.h"

using nlohmann::json;
using vptest::CreditsPath;

namespace {

class OrderedWrites : public vptest::OnEachStore {};

json Write(int64_t value, int64_t seq) {
    return json{{"value", value}, {"seq", seq}};
}

// One player's writes in the order they arrive: only a number above the stored one lands, and
// a write without a number (an old client) lands as it always did and keeps the number.
TEST_P(OrderedWrites, ApplyOnlyAWriteNewerThanTheStoredOneAndAnswerWhatIsHeld) {
    auto api = this->api();
    auto [uid, token] = api.SignIn();
    auto empty = api.Call("GET", CreditsPath(uid), "", token);
    ASSERT_EQ(empty.status, 200);
    EXPECT_EQ(empty.body, (json{{"value", nullptr}, {"seq", 0}}));

    const int64_t top = std::numeric_limits<int64_t>::max();
    struct Step {
        json body;
        int status;
        json answer;  // without "error"
        json held;    // what a read finds after it
    } steps[] = {
        {Write(100, 5), 200, Write(100, 5), Write(100, 5)},
        {Write(200, 5), 409, Write(100, 5), Write(100, 5)},  // the same number again
        {Write(300, 3), 409, Write(100, 5), Write(100, 5)},  // an older one, arriving late
        {Write(400, 6), 200, Write(400, 6), Write(400, 6)},
        {json{{"value", 500}}, 200, json{{"value", 500}}, Write(500, 6)},
        {Write(600, 6), 409, Write(500, 6), Write(500, 6)},
        {Write(-7, 1000000), 200, Write(-7, 1000000), Write(-7, 1000000)},
        {Write(800, top), 200, Write(800, top), Write(800, top)},
        {Write(900, top), 409, Write(800, top), Write(800, top)},
    };
    for (const auto& s : steps) {
        auto a = api.Call("PUT", CreditsPath(uid), s.body, token);
        ASSERT_EQ(a.status, s.status) << s.body.dump() << " " << a.body.dump();
        json answer = a.body;
        if (s.status == 409) {
            EXPECT_EQ(answer["error"], "stale write");
            answer.erase("error");
        }
        EXPECT_EQ(answer, s.answer) << s.body.dump();
        EXPECT_EQ(api.Call("GET", CreditsPath(uid), "", token).body, s.held) << s.body.dump();
    }
}

// The game gave up on a write through a saturated server and sent a newer one through
// another: the late one, when it arrives, changes nothing.
TEST_P(OrderedWrites, AStaleWriteThroughASecondServerOnTheSameDatabaseChangesNothing) {
    auto second = vptest::ServerProcess::OnDatabase(server().DatabaseUrl());
    auto first = api();
    vptest::Api other(second->Url());
    auto [uid, token] = first.SignIn();
    ASSERT_EQ(other.Call("PUT", CreditsPath(uid), Write(2000, 2), token).status, 200);
    auto late = first.Call("PUT", CreditsPath(uid), Write(1000, 1), token);
    EXPECT_EQ(late.status, 409);
    EXPECT_EQ(late.body, (json{{"error", "stale write"}, {"value", 2000}, {"seq", 2}}));
    for (auto* a : {&first, &other})
        EXPECT_EQ(a->Call("GET", CreditsPath(uid), "", token).body, Write(2000, 2));
}

// Writes of one player race through two servers in any order: the record ends on the value of
// the highest number, every answer is consistent with it, and no write is both applied and
// answered as stale.
TEST_P(OrderedWrites, RacingWritesThroughTwoServersEndOnTheHighestNumber) {
    auto second = vptest::ServerProcess::OnDatabase(server().DatabaseUrl());
    auto [uid, token] = api().SignIn();
    constexpr int kThreads = 8, kPerThread = 40;
    std::atomic<int> applied{0}, stale{0}, wrong{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            vptest::Api a(server().Url()), b(second->Url());
            for (int i = 0; i < kPerThread; ++i) {
                int64_t seq = 1 + t + int64_t{kThreads} * i;
                auto r = ((t + i) % 2 ? a : b)
                             .Call("PUT", CreditsPath(uid), Write(seq * 10, seq), token);
                bool ok = r.status == 200 && r.body == Write(seq * 10, seq);
                bool older = r.status == 409 && r.body["seq"].is_number_integer() &&
                             r.body["seq"].get<int64_t>() >= seq &&
                             r.body["value"] == r.body["seq"].get<int64_t>() * 10;
                if (ok) ++applied;
                if (older) ++stale;
                if (!ok && !older) {
                    ++wrong;
                    std::lock_guard lock(failuresMutex);
                    failures.push_back(std::to_string(seq) + ": " + std::to_string(r.status) + " " +
                                       r.body.dump() + r.error);
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0) << (failures.empty() ? "" : failures[0]);
    EXPECT_EQ(applied + stale, kThreads * kPerThread);
    EXPECT_GT(applied.load(), 0);
    const int64_t last = int64_t{kThreads} * kPerThread;
    EXPECT_EQ(api().Call("GET", CreditsPath(uid), "", token).body, Write(last * 10, last));
}

// Writes of many players that arrive together share a commit: each is still answered with
// its own outcome, a refused or stale one among them changes nothing and fails no other.
TEST_P(OrderedWrites, WritesCommittedTogetherEachGetTheirOwnAnswer) {
    constexpr int kPlayers = 24, kRounds = 15;
    std::vector<std::pair<std::string, std::string>> players;
    for (int p = 0; p < kPlayers; ++p)
        players.push_back(api().SignIn());
    std::atomic<int> wrong{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        threads.emplace_back([&, p] {
            auto a = api();
            const auto& [uid, token] = players[static_cast<size_t>(p)];
            const auto& next = players[static_cast<size_t>((p + 1) % kPlayers)];
            for (int i = 1; i <= kRounds; ++i) {
                const int64_t seq = 2 * i, value = p * 1000 + i;
                struct Case {
                    const std::string& path;
                    const std::string& token;
                    json body;
                    int status;
                    json answer;
                } cases[] = {
                    {CreditsPath(uid), token, Write(value, seq), 200, Write(value, seq)},
                    {CreditsPath(uid),
                     token,
                     Write(-1, seq - 1),
                     409,
                     {{"error", "stale write"}, {"value", value}, {"seq", seq}}},
                    {CreditsPath(next.first), token, Write(-2, 99999), 403, nullptr},
                    {CreditsPath(uid), std::string(64, 'f'), Write(-3, 99999), 401, nullptr},
                };
                for (const auto& c : cases) {
                    auto r = a.Call("PUT", c.path, c.body, c.token);
                    bool ok = r.status == c.status &&
                              (c.answer.is_null() ? r.body.contains("error") : r.body == c.answer);
                    if (ok) continue;
                    ++wrong;
                    std::lock_guard lock(failuresMutex);
                    failures.push_back(c.body.dump() + ": " + std::to_string(r.status) + " " +
                                       r.body.dump() + r.error);
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0) << (failures.empty() ? "" : failures[0]);
    for (int p = 0; p < kPlayers; ++p) {
        const auto& [uid, token] = players[static_cast<size_t>(p)];
        EXPECT_EQ(api().Call("GET", CreditsPath(uid), "", token).body,
                  Write(p * 1000 + kRounds, 2 * kRounds));
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, OrderedWrites, ::testing::Values("sqlite", "postgresql"),
                         vptest::StoreName);

}  // namespace
