/*
 * Checks how the controller loads, changes and stores the player's balance, counters and cooldown
 * times, in the settings store and in a cloud record. The fixture installs recording doubles for
 * sign-in and database; Create then presets the settings, loads the start scene and steps one
 * frame, so the controller picks up its state as at a launch. Tests call the controller and read
 * back the settings, the save count, the log and the collected writes. Ordered writes stay open
 * until a test answers them, which lets it play late, failed and foreign answers. After Shutdown,
 * Create can run again on the same engine to stand for the next launch.
 */
#include "player/VideoPokerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "platform/engine/engine.h"
#include "scenes/scenes.h"

using quorl::VideoPoker::VideoPokerController;

namespace {

// Answers inside the call itself, so no test has to wait for sign-in.
struct RecordingAuth : services::Auth {
    // Empty means no user, and then the controller sends no cloud writes. A test that wants them
    // sets this before Create.
    std::optional<std::string> uid;
    void CheckDependencies(std::function<void(bool)> done) override { done(true); }
    void FixDependencies(std::function<void()> done) override { done(); }
    // Completes with an empty id and leaves uid alone, so CurrentUserId still gives just what the
    // test put there.
    void SignInAnonymously(
        std::function<void(services::TaskStatus, const std::string&)> done) override {
        done(services::TaskStatus::Completed, "");
    }
    std::optional<std::string> CurrentUserId() const override { return uid; }
};

// Records the writes; the test answers the ordered ones when it chooses.
struct RecordingDb : services::RealtimeDatabase {
    // Plain and ordered writes share one list, in the order they were sent. A plain write is kept
    // with seq 0 and an empty answer, so Answer may be used only on ordered ones.
    struct Call {
        std::string path;
        services::DbValue value;
        std::int64_t seq = 0;
        // Kept after use, so one write can be answered twice: first as failed, later as completed.
        std::function<void(services::TaskStatus, const services::DbEntry&)> answer;
    };
    std::vector<Call> writes;
    // Completes at once with a default entry, so a read never stays open during a test.
    void ReadEntry(
        const std::string&,
        std::function<void(services::TaskStatus, const services::DbEntry&)> done) override {
        done(services::TaskStatus::Completed, {});
    }
    // The callback is dropped: code that waits for a plain write to finish hears nothing here.
    void Write(const std::string& path, services::DbValue v,
               std::function<void(services::TaskStatus)>) override {
        writes.push_back({path, std::move(v), 0, {}});
    }
    void WriteOrdered(
        const std::string& path, services::DbValue v, std::int64_t seq,
        std::function<void(services::TaskStatus, const services::DbEntry&)> done) override {
        writes.push_back({path, std::move(v), seq, std::move(done)});
    }
    // Answers write i as the record would when it holds `stored`.
    void Answer(size_t i, services::DbEntry stored,
                services::TaskStatus s = services::TaskStatus::Completed) {
        writes.at(i).answer(s, stored);
    }
};

class PlayerStateTest : public ::testing::Test {
  protected:
    // The doubles go in before Create loads a scene, so the objects made by that scene find them.
    void SetUp() override {
        services::InstallAuth(auth);
        services::InstallDatabase(db);
    }
    // The installed services are process-wide and would otherwise outlast the fixture into the
    // next test.
    void TearDown() override { services::UninstallAll(); }

    // Builds the process-wide objects the way every scene does, with the store preset.
    VideoPokerController& Create(
        const std::map<std::string, engine::SettingsStore::Value>& pre = {}) {
        // Just one of the three get_if calls matches, so a value is stored under its own type. The
        // balance tests depend on this, as the same key is read differently as integer, float or
        // text. It must happen before the scene loads, because the balance is read then.
        for (auto& [k, v] : pre) {
            if (auto* i = std::get_if<std::int32_t>(&v)) eng.settings().SetInt(k, *i);
            if (auto* f = std::get_if<float>(&v)) eng.settings().SetFloat(k, *f);
            if (auto* s = std::get_if<std::string>(&v)) eng.settings().SetString(k, *s);
        }
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.Step(1.0f / 60);
        // The reference holds until Shutdown; after another Create, use the one it returns.
        return *VideoPokerController::Instance;
    }

    std::shared_ptr<RecordingAuth> auth = std::make_shared<RecordingAuth>();
    std::shared_ptr<RecordingDb> db = std::make_shared<RecordingDb>();
    // A fixed seed gives the same random draws in each run.
    engine::Engine eng{{.seed = 1}};
};

// The balance comes from the text in "coins" if it is readable, else from the older number in
// "coin", else it is 500000. The older number loses its sign and its fraction: -300 gives 300, and
// -2.75 gives 2.
TEST_F(PlayerStateTest, BalanceLoadCases) {
    struct Case {
        const char* name;
        std::map<std::string, engine::SettingsStore::Value> stored;
        std::int64_t balance;
        // Kept apart from the balance because a readable text is not rewritten: " 77 " loads as 77
        // and stays stored with its blanks, while a fallback value is written out.
        std::string coinsAfter;
    };
    const std::vector<Case> cases = {
        {"fresh install", {}, 500000, "500000"},
        {"legacy negative seed", {{"coin", std::int32_t{-300}}}, 300, "300"},
        {"blank text counts as absent",
         {{"coins", std::string("  ")}, {"coin", std::int32_t{42}}},
         42,
         "42"},
        {"text wins over legacy",
         {{"coins", std::string("123456789012")}, {"coin", std::int32_t{5}}},
         123456789012,
         "123456789012"},
        {"padded text", {{"coins", std::string(" 77 ")}}, 77, " 77 "},
        {"garbage falls back to the seed", {{"coins", std::string("12abc")}}, 500000, "500000"},
        {"out of range falls back",
         {{"coins", std::string("99999999999999999999")}},
         500000,
         "500000"},
        // The cloud fetch writes "coin" as a float: the seed is its whole number.
        {"float legacy seed", {{"coin", 12345678.0f}}, 12345678, "12345678"},
        {"float legacy seed with a fraction", {{"coin", -2.75f}}, 2, "2"},
        {"float legacy seed beyond 64 bits", {{"coin", 1e30f}}, 500000, "500000"},
        {"float legacy seed that is no number",
         {{"coin", std::numeric_limits<float>::quiet_NaN()}},
         500000,
         "500000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is shared by the cases. Without the wipe, the "coins" text written by one
        // case would win over the "coin" seed of the next.
        eng.Shutdown();
        eng.settings().DeleteAll();
        auto& vpc = Create(c.stored);
        EXPECT_EQ(vpc.GetCoins(), c.balance);
        EXPECT_EQ(eng.settings().GetString("coins"), c.coinsAfter);
    }
}

// A balance stored as a number (an old version, an edited file) is still the player's: a whole
// number in the balance's range is taken and rewritten as text; any other falls back to the
// seed (no ledger here).
TEST_F(PlayerStateTest, ABalanceOfTheWrongTypeIsReadWhenItHoldsAWholeNumber) {
    struct Case {
        const char* name;
        engine::SettingsStore::Value coins;
        std::int64_t balance;
        // A piece of the log line that must appear exactly once during the launch.
        const char* logged;
    };
    // 1e12f is expected as 999999995904 because floats of that size lie 65536 apart and this is
    // the nearest one to 10^12. The seed is 42 rather than the default 500000, so a fallback shows
    // that "coin" was really read.
    const Case cases[] = {
        {"integer", std::int32_t{123456}, 123456, "Stored balance 123456 is a number"},
        {"negative integer", std::int32_t{-5}, 42, "-5 is outside the balance's range"},
        {"whole float", 2.5e6f, 2500000, "Stored balance 2500000 is a number"},
        {"float beyond 32 bits", 1e12f, 999999995904, "is a number, not a text"},
        {"fraction", 12.5f, 42, "Stored balance \"coins\" (a number) 12.5 is not a whole number"},
        {"not a number", NAN, 42, "is not a whole number"},
        {"beyond 64 bits", 1e30f, 42, "is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng.Shutdown();
        eng.settings().DeleteAll();
        // The log keeps growing over the cases, so the search starts at the lines of this launch.
        const size_t from = eng.log().lines().size();
        auto& vpc = Create({{"coins", c.coins}, {"coin", std::int32_t{42}}});
        EXPECT_EQ(vpc.GetCoins(), c.balance);
        // Whether the number was taken or refused, "coins" ends up as text: 2.5e6f becomes
        // "2500000", and 12.5f becomes "42".
        EXPECT_EQ(eng.settings().GetString("coins"), std::to_string(c.balance));
        // Counted rather than just found, so a message logged twice fails too.
        int found = 0;
        for (size_t i = from; i < eng.log().lines().size(); ++i)
            found += eng.log().lines()[i].find(c.logged) != std::string::npos;
        EXPECT_EQ(found, 1);
    }
}

TEST_F(PlayerStateTest, GarbageBalanceIsLogged) {
    Create({{"coins", std::string("lots")}});
    bool found = false;
    for (auto& l : eng.log().lines())
        found |= l.find("not a whole number") != std::string::npos;
    EXPECT_TRUE(found);
    // The raw text is logged before it is judged, and as the very first line: nothing at startup
    // may log ahead of it.
    EXPECT_EQ(eng.log().lines().front(), "Coins : lots");
}

// A change of 0 still saves, takes a number and is sent.
TEST_F(PlayerStateTest, UpdateCoinSavesAndWritesTheCloudRecord) {
    auth->uid = "u1";
    auto& vpc = Create();
    // Taken after Create, so saves made while loading do not count.
    const int saves = eng.settings().saveCount();
    vpc.UpdateCoin(0);
    EXPECT_EQ(eng.settings().saveCount(), saves + 1);
    ASSERT_EQ(db->writes.size(), 1u);
    EXPECT_EQ(db->writes[0].path, "users/u1/credits");
    EXPECT_EQ(db->writes[0].value, services::DbValue{std::int64_t{500000}});
    EXPECT_EQ(db->writes[0].seq, 1);
    vpc.UpdateCoin(-1000);
    EXPECT_EQ(eng.settings().GetString("coins"), "499000");
    // The record gets the whole new balance, 500000 - 1000 = 499000, not the change. The newest
    // write alone is therefore enough to bring it up to date.
    EXPECT_EQ(db->writes.back().value, services::DbValue{std::int64_t{499000}});
    EXPECT_EQ(db->writes.back().seq, 2) << "every change is numbered, one higher";
}

TEST_F(PlayerStateTest, UpdateCoinWithoutUserSkipsTheCloud) {
    auto& vpc = Create();
    vpc.UpdateCoin(5);
    EXPECT_EQ(vpc.GetCoins(), 500005);
    EXPECT_EQ(eng.settings().GetString("coins"), "500005");
    EXPECT_TRUE(db->writes.empty());
}

// The balance stays in its range, 0 to 2^63 - 1: a change beyond it lands in part, and the
// ledger line says what landed.
TEST_F(PlayerStateTest, ChipArithmeticSaturates) {
    // Starting one below the top, adding 10 has room for 1, so the ledger records 1 and not 10.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    auto& vpc = Create({{"coins", std::to_string(kMax - 1)}});
    vpc.UpdateCoin(10);
    EXPECT_EQ(vpc.GetCoins(), kMax);
    EXPECT_EQ(vpc.ledger().lines().back().amount, 1);
    // The lowest 64-bit value has no positive counterpart, so the controller has to limit it
    // without negating it. The balance falls from 2^63 - 1 to 0, and the ledger records just that
    // much.
    vpc.UpdateCoin(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(vpc.GetCoins(), 0);
    EXPECT_EQ(vpc.ledger().lines().back().amount, -kMax);
    vpc.UpdateCoin(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(vpc.GetCoins(), 0);
    // A count announces its total first, is paid in by UpdateCoin with its id, and is closed by
    // FinishCount. The balance is 0 here, so all of kMax fits.
    const auto id = vpc.BeginCount(kMax, "win");
    vpc.UpdateCoin(kMax, id);
    vpc.UpdateCoin(5, id);  // more than the count brings: nothing moves
    vpc.FinishCount(id);
    EXPECT_EQ(vpc.GetCoins(), kMax);
    // The room is measured when the count begins: with the balance already at kMax, its rest
    // starts at 0 and finishing it adds nothing.
    const auto over = vpc.BeginCount(1000, "win");
    EXPECT_EQ(vpc.CountRest(over), 0) << "nothing of it fits";
    vpc.FinishCount(over);
    EXPECT_EQ(vpc.GetCoins(), kMax);
}

// The mark of a balance the record has not confirmed: set with every change, in the same save
// as "coins", and cleared only by the record's answer to the newest write.
TEST_F(PlayerStateTest, TheRecordConfirmsOnlyTheNewestWrite) {
    using services::DbEntry;
    using services::DbValue;
    auth->uid = "u1";
    auto& vpc = Create();
    EXPECT_FALSE(eng.settings().HasKey(VideoPokerController::UNCONFIRMED));
    // The balance goes 500000, 500100, 500050, sent under the numbers 1 and 2.
    vpc.UpdateCoin(100, "gift");
    vpc.UpdateCoin(-50, "bet");
    EXPECT_EQ(eng.settings().GetInt(VideoPokerController::UNCONFIRMED), 1);
    EXPECT_EQ(eng.settings().GetString(VideoPokerController::SEQ), "2");
    ASSERT_EQ(db->writes.size(), 2u);

    db->Answer(0, {DbValue{std::int64_t{500100}}, 1});
    EXPECT_TRUE(vpc.Unconfirmed()) << "an older write's answer";
    // The entry itself would match the newest write; the failed status alone keeps the mark set.
    db->Answer(1, {DbValue{std::int64_t{500050}}, 2}, services::TaskStatus::Faulted);
    EXPECT_TRUE(vpc.Unconfirmed()) << "a failed write";
    db->Answer(1, {DbValue{std::int64_t{500050}}, 2});
    EXPECT_FALSE(vpc.Unconfirmed());
    EXPECT_FALSE(eng.settings().HasKey(VideoPokerController::UNCONFIRMED));
    // A confirming answer triggers no further write.
    EXPECT_EQ(db->writes.size(), 2u);

    // A stale answer that names another balance under a number this device never sent (a
    // settings copy restored): the device sends its balance above it.
    vpc.UpdateCoin(1, "gift");
    // Write 2 went out as number 3 with 500051, but the record holds 7 under 40. The local balance
    // wins: it is sent again as 40 + 1 = 41, and the mark stays until that write is answered.
    db->Answer(2, {DbValue{std::int64_t{7}}, 40});
    EXPECT_TRUE(vpc.Unconfirmed());
    ASSERT_EQ(db->writes.size(), 4u);
    EXPECT_EQ(db->writes[3].seq, 41);
    EXPECT_EQ(db->writes[3].value, DbValue{std::int64_t{500051}});
    db->Answer(3, {DbValue{std::int64_t{500051}}, 41});
    EXPECT_FALSE(vpc.Unconfirmed());
    EXPECT_EQ(eng.settings().GetString(VideoPokerController::SEQ), "41");

    // Mark and number outlive the run.
    vpc.UpdateCoin(1, "gift");
    // The settings are not wiped here, so the new controller finds the mark and the number 41 + 1
    // = 42. The old reference must not be used past this line.
    eng.Shutdown();
    auto& again = Create();
    EXPECT_TRUE(again.Unconfirmed());
    EXPECT_EQ(again.CreditsSeq(), 42);
}

// The stored count picks the tier: 0, 1 and 2 have their own, and 3 or more, like a negative
// count, gets the last. The increment adds one only below 3, so 3 stays 3, 7 stays 7 and -1
// becomes 0.
TEST_F(PlayerStateTest, ChestTiers) {
    struct Case {
        std::int32_t stored;
        std::int32_t maxChest, reward, afterIncrement;
    };
    const Case cases[] = {
        {0, 800, 50000, 1},    {1, 1200, 500000, 2},  {2, 2000, 750000, 3},
        {3, 2800, 1000000, 3}, {7, 2800, 1000000, 7}, {-1, 2800, 1000000, 0},
    };
    auto& vpc = Create();
    EXPECT_EQ(vpc.maxChestAmount, 500);  // until the first lookup
    EXPECT_EQ(vpc.rewardThroughChest, 5000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        eng.settings().SetInt("ChestCollectCount", c.stored);
        // This getter also sets maxChestAmount and rewardThroughChest, so they must be read after
        // it.
        EXPECT_EQ(vpc.GetChestRecievedCount(), c.stored);
        EXPECT_EQ(vpc.maxChestAmount, c.maxChest);
        EXPECT_EQ(vpc.rewardThroughChest, c.reward);
        vpc.IncrementChestRecievedCount();
        EXPECT_EQ(eng.settings().GetInt("ChestCollectCount"), c.afterIncrement);
    }
}

TEST_F(PlayerStateTest, CountersPersistAndEveryWriteSaves) {
    auto& vpc = Create();
    const int saves = eng.settings().saveCount();
    vpc.UpdateChest(30);
    vpc.UpdateChest(10);
    EXPECT_EQ(vpc.GetChestCount(), 40);
    vpc.ResetChest();
    EXPECT_EQ(vpc.GetChestCount(), 0);
    vpc.IncrementTotalGamePlayed();
    vpc.IncrementTotalGamePlayed();
    EXPECT_EQ(vpc.GetTotalGamesPlayed(), 2);
    // Gives 0 while the player is still new and 1 once SetNotNewUser has run; callers must not
    // take it as a yes or no by its name.
    EXPECT_EQ(vpc.IsNewUser(), 0);
    vpc.SetNotNewUser();
    EXPECT_EQ(vpc.IsNewUser(), 1);
    vpc.IncrementDoubleNothingWinCount();
    EXPECT_EQ(vpc.GetDoubleNothingGameWinCount(), 1);
    vpc.IncrementStoreAdViewCount();
    vpc.IncrementStoreAdViewCount();
    EXPECT_EQ(vpc.GetSoterAdViewdCount(), 2);
    vpc.ResetAdViewCount();
    EXPECT_EQ(vpc.GetSoterAdViewdCount(), 0);
    // Ten writing calls were made above, the resets included, and each saves once; the getters
    // save nothing.
    EXPECT_EQ(eng.settings().saveCount(), saves + 10);
}

// A launch continues the count the last one stored, without anyone reading it first.
TEST_F(PlayerStateTest, TheGamesPlayedCountCarriesOverALaunch) {
    auto& vpc = Create({{"totalGamesPlayed", std::int32_t{41}}});
    // The field is filled at launch. Were it still 0, the increment would overwrite 41 with 1.
    EXPECT_EQ(vpc.totalGamesPlayed, 41);
    vpc.IncrementTotalGamePlayed();
    EXPECT_EQ(eng.settings().GetInt("totalGamesPlayed"), 42);
}

// The writers store one fixed text whatever the device culture; the getters give it back.
TEST_F(PlayerStateTest, TimesAreStoredInTheFixedForm) {
    auto& vpc = Create();
    // French dates put the day first, so a text that followed the culture would differ from the
    // ones expected below.
    eng.SetCulture(*engine::Culture::Find("fr-FR"));
    const auto now = engine::DateTime::FromCivil(2026, 12, 23, 23, 45, 10);
    eng.clock().SetWallClock(now.AddSeconds(0.4));
    // The two times differ when nothing is stored: the reward time is empty, while the store's
    // time reads as now, without the 0.4 second.
    EXPECT_EQ(vpc.GetTimeOfLastReward(), "");
    EXPECT_EQ(vpc.TimeOfLastReward(), std::nullopt);
    EXPECT_EQ(vpc.GetTimeForStoreAdReadyToShow(), "2026-12-23T23:45:10");
    EXPECT_EQ(vpc.TimeForStoreAdReadyToShow(), now);
    const int saves = eng.settings().saveCount();
    vpc.SetTimeOfLastReward();
    vpc.SetTimeForStoreAdReadyToShow();
    EXPECT_EQ(eng.settings().saveCount(), saves + 2);
    // The reward waits 30 minutes and the store 2 hours; from 23:45:10 both land on the next day.
    EXPECT_EQ(eng.settings().GetString("RewardCollectTime"), "2026-12-24T00:15:10");
    EXPECT_EQ(eng.settings().GetString("StoreAdTimer"), "2026-12-24T01:45:10");
    EXPECT_EQ(vpc.GetTimeOfLastReward(), "2026-12-24T00:15:10");
    EXPECT_EQ(vpc.TimeOfLastReward(), now.AddSeconds(1800));
    EXPECT_EQ(vpc.TimeForStoreAdReadyToShow(), now.AddSeconds(7200));
}

// A damaged time is a full wait from now, not a reward due; an old culture text still reads.
TEST_F(PlayerStateTest, ADamagedTimeWaitsItsFullCooldown) {
    auto& vpc = Create({{"RewardCollectTime", std::string("12/24/2026 12:15:10 AM")},
                        {"StoreAdTimer", std::string("not a time")}});
    const auto now = engine::DateTime::FromCivil(2026, 12, 24, 9, 0, 0);
    // Set after the launch, yet the damaged store time waits from 9:00 to 11:00: the wait is
    // worked out when the time is read, not when the controller loads.
    eng.clock().SetWallClock(now);
    EXPECT_EQ(vpc.TimeOfLastReward(), engine::DateTime::FromCivil(2026, 12, 24, 0, 15, 10));
    EXPECT_EQ(vpc.GetTimeForStoreAdReadyToShow(), "2026-12-24T11:00:00");
    // Written past the controller, and the getter still sees it, so the time is read from the
    // settings at each call. "0" is no time and gives 9:00 plus 30 minutes.
    eng.settings().SetString("RewardCollectTime", "0");
    EXPECT_EQ(vpc.GetTimeOfLastReward(), "2026-12-24T09:30:00");
}

TEST_F(PlayerStateTest, ASecondCopyDestroysItselfAndKeepsTheBalance) {
    auto& vpc = Create();
    // Moves the balance off its default, so a controller that started afresh from 500000 would
    // show.
    vpc.UpdateCoin(1);
    eng.world().LoadSceneNow(scenes::kStartScene);  // the scene brings its own copies
    eng.Step(1.0f / 60);
    // Comparing addresses shows that the first controller survived, not an equal one that took its
    // place.
    EXPECT_EQ(VideoPokerController::Instance, &vpc);
    EXPECT_EQ(eng.world().FindObjectsOfType<VideoPokerController>().size(), 1u);
    EXPECT_EQ(VideoPokerController::Instance->GetCoins(), 500001);
    EXPECT_TRUE(eng.recorder().keepScreenOn);
}

}  // namespace
