/*
 * Checks that a chip balance and the ledger lines explaining it stay in agreement, first on a
 * ledger alone and then through a controller running in a loaded scene. The plain tests add or
 * parse lines and read back the opening balance, the lines and the refusal text. The fixture tests
 * put text into the settings, start the game on it and compare the balance, ledger and log that
 * result. Settings carry the state from one start to the next, so a restart is played by clearing
 * the static Instance and calling Start again, and checks then go through the reference the newest
 * start returned.
 */
#include "player/ChipLedger.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"
#include "support/ledger_check.h"

using quorl::VideoPoker::ChipLedger;
using quorl::VideoPoker::FiguresOf;
using quorl::VideoPoker::VideoPokerController;
namespace ChipReason = quorl::VideoPoker::ChipReason;

namespace {

TEST(ChipLedgerTest, DroppingTheOldestLinesKeepsTheBalanceBeforeThem) {
    ChipLedger ledger(1000);
    std::int64_t balance = 1000;
    // Five lines more than the ledger keeps. Each amount equals its index, so the dropped lines
    // are the amounts 0 to 4 and the oldest survivor must be 5.
    for (size_t i = 0; i < ChipLedger::kMaxLines + 5; ++i) {
        balance += static_cast<std::int64_t>(i);
        ledger.Add("2026-12-24T07:00:00", "win", static_cast<std::int64_t>(i), balance);
    }
    ASSERT_EQ(ledger.lines().size(), ChipLedger::kMaxLines);
    EXPECT_EQ(ledger.lines().front().amount, 5);
    // The dropped amounts are folded into the opening balance, here 1000 + 10 = 1010. Opening plus
    // the remaining amounts therefore still reaches the final balance; without the fold the books
    // would be 10 short.
    EXPECT_EQ(ledger.opening(), 1000 + 0 + 1 + 2 + 3 + 4);
    EXPECT_TRUE(FiguresOf(balance, 0, ledger).Holds());
    // The text is what the lines say, whatever was dropped on the way.
    const auto back = ChipLedger::Parse(ledger.Text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->opening(), ledger.opening());
    EXPECT_EQ(back->lines(), ledger.lines());
}

TEST(ChipLedgerTest, ReasonsAreOneWordAndBadTextIsRefused) {
    ChipLedger ledger(0);
    ledger.Add("2026-12-24T07:00:00", "free spin", 5, 5);
    ledger.Add("2026-12-24T07:00:01", "", 1, 6);
    // Fields in the text are separated by spaces, so a reason holding a space would read back as
    // an extra field and an empty one as a missing field. Add replaces both, which is what lets
    // the round trip below return equal lines.
    EXPECT_EQ(ledger.lines()[0].reason, "free-spin");
    EXPECT_EQ(ledger.lines()[1].reason, ChipReason::kUnnamed);
    EXPECT_EQ(ChipLedger::Parse(ledger.Text())->lines(), ledger.lines());

    const struct {
        const char* text;
        const char* why;
    } bad[] = {
        {"", "no opening balance"},
        {"2026-12-24T07:00:00 bet -1000 499000\n", "line 1: no opening balance"},
        {"opening 5\n2026-12-24T07:00:00 bet x 4\n", "line 2: not TIME REASON AMOUNT BALANCE"},
        {"opening 5\n2026-12-24T07:00:00 bet -1\n", "line 2: not TIME REASON AMOUNT BALANCE"},
    };
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(ChipLedger::Parse(b.text, &why)) << b.text;
        EXPECT_EQ(why, b.why);
    }
}

class PlayerLedgerTest : public ::testing::Test {
  protected:
    // Plays one start of the game: the old scene is shut down, the start scene is loaded and one
    // frame runs before the controller is fetched. The settings live in eng and outlast this,
    // which is what makes a second call a restart rather than a new game.
    VideoPokerController& Start() {
        eng.Shutdown();
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.Step(1.0f / 60);
        return *VideoPokerController::Instance;
    }
    engine::Engine eng{{.seed = 1}};
};

TEST_F(PlayerLedgerTest, ACountIsOneLineAndItsRestIsSavedWithTheBalance) {
    auto& player = Start();
    const auto id = player.BeginCount(1234, ChipReason::kWin);
    // Counts in 49 steps of 24, which is 1176 of the 1234. The books must hold after each step,
    // not just when the count is done.
    for (int i = 0; i < 49; ++i) {
        player.UpdateCoin(24, id);
        ASSERT_TRUE(vptest::LedgerHolds());
    }
    // The rest is 1234 - 1176 = 58. It is stored while the count is open, so a game closed at this
    // point can still be completed by the next start.
    EXPECT_EQ(eng.settings().GetString(VideoPokerController::COUNTS), "58");
    player.FinishCount(id);
    EXPECT_EQ(player.GetCoins(), 501234);
    ASSERT_EQ(player.ledger().lines().size(), 1u);
    const auto& line = player.ledger().lines().back();
    EXPECT_EQ(line.reason, "win");
    EXPECT_EQ(line.amount, 1234);
    EXPECT_EQ(line.balance, 501234);
    // A finished count removes its entry altogether instead of leaving a zero behind.
    EXPECT_FALSE(eng.settings().HasKey(VideoPokerController::COUNTS));
    EXPECT_TRUE(vptest::LedgerHolds());
}

TEST_F(PlayerLedgerTest, AStartFinishesACountAndRecordsABalanceChangedOutside) {
    auto& player = Start();
    const auto id = player.BeginCount(-1000, ChipReason::kBet);
    // Only 20 of the 1000 have been counted when the game goes, leaving -980 for the next start to
    // apply: 500000 - 20 - 980 = 499000.
    player.UpdateCoin(-20, id);
    // The game goes without finishing the count: the next start completes it, no new line.
    VideoPokerController::Instance = nullptr;
    auto& again = Start();
    EXPECT_EQ(again.GetCoins(), 499000);
    EXPECT_EQ(again.ledger().lines().size(), 1u);
    EXPECT_TRUE(vptest::LedgerHolds());

    // A balance edited behind the game's back gets a line of its own.
    eng.settings().SetString("coins", "750000");
    VideoPokerController::Instance = nullptr;
    auto& edited = Start();
    ASSERT_EQ(edited.ledger().lines().size(), 2u);
    EXPECT_EQ(edited.ledger().lines().back().reason, ChipReason::kBalanceLoaded);
    // The line records the difference between the edited balance and the one the ledger ended on:
    // 750000 - 499000 = 251000.
    EXPECT_EQ(edited.ledger().lines().back().amount, 251000);
    EXPECT_TRUE(vptest::LedgerHolds());

    // A damaged ledger starts again from the balance, which is kept, with a line saying so.
    eng.settings().SetString(VideoPokerController::LEDGER, "garbage");
    VideoPokerController::Instance = nullptr;
    auto& fresh = Start();
    EXPECT_EQ(fresh.GetCoins(), 750000);
    // The damaged text offers no history to build on, so the current balance becomes the opening
    // one and the restart line has amount 0. Balance and ledger agree again without inventing a
    // win or a bet.
    EXPECT_EQ(fresh.ledger().opening(), 750000);
    ASSERT_EQ(fresh.ledger().lines().size(), 1u);
    EXPECT_EQ(fresh.ledger().lines()[0].reason, ChipReason::kLedgerRestarted);
    EXPECT_EQ(fresh.ledger().lines()[0].amount, 0);
    EXPECT_TRUE(vptest::LedgerHolds());
}

TEST(ChipLedgerTest, ALedgerAddsUpWhenEveryLineFollowsTheOneBefore) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // These texts are all well formed, so Parse accepts them and AddsUp has to judge the figures.
    // AddsUp numbers ledger entries from 1, not counting the opening line as Parse does. The bet
    // of 20 from 10 is refused although -10 is the right sum, because a balance may not go below
    // zero.
    const struct {
        std::string text;
        const char* why;  // empty: it adds up
    } cases[] = {
        {"opening 500000\nT win 5000 505000\nT bet -5 504995\n", ""},
        {"opening 0\nT balance-loaded " + std::to_string(kMax) + " " + std::to_string(kMax) + "\n",
         ""},
        {"opening 500000\nT win 5000 500001\n", "line 1: 500000 + 5000 is not 500001"},
        {"opening -5\n", "a negative opening balance -5"},
        {"opening 10\nT bet -20 -10\n", "line 1: 10 + -20 is not -10"},
        // The 64-bit edge: a sum that would overflow does not add up.
        {"opening " + std::to_string(kMax) + "\nT win 1 " + std::to_string(kMax) + "\n", "is not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ledger = ChipLedger::Parse(c.text);
        ASSERT_TRUE(ledger);
        std::string why;
        EXPECT_EQ(ledger->AddsUp(&why), std::string(c.why).empty());
        // Searching for an empty string succeeds at position 0, so the rows that add up pass here
        // whatever why holds; the check above is the one that decides them.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// What the books load from outside (the file, a count, the record's copy) is checked before
// it counts: what is out of the balance's range is refused and logged, and the last good
// balance is kept.
TEST_F(PlayerLedgerTest, TheBooksTakeOnlyWhatIsInTheBalancesRange) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const std::string intact = "opening 500000\n2026-12-24T07:00:00 win 5000 505000\n";
    struct Case {
        const char* name;
        std::map<std::string, std::string> texts;  // settings text entries
        std::int64_t balance;
        const char* logged;
        // Null where the row makes no claim about the newest line; the reason check is then
        // skipped.
        const char* lastReason;  // the newest ledger line's reason
    };
    // In the row with a count, the ledger's 505000 already includes the 5000 still to be counted.
    // Adding the stored count on top would give 510000 and pay it twice. In the row that leaves
    // the range, kMax - 1 + 10 would overflow, so the balance stays as it was.
    const Case cases[] = {
        {"a damaged balance beside an intact ledger takes the ledger's",
         {{"coins", "12abc"}, {"ChipLedger", intact}},
         505000,
         "The balance is taken from the chip ledger: 505000",
         "win"},
        {"a negative balance is refused",
         {{"coins", "-5"}, {"ChipLedger", intact}},
         505000,
         "Stored balance \"coins\" \"-5\" is outside the balance's range",
         "win"},
        {"a damaged balance with a count: the ledger's balance holds the count",
         {{"coins", "x"}, {"ChipLedger", intact}, {"ChipCounts", "5000"}},
         505000,
         "is in the ledger's balance",
         "win"},
        {"a count that leaves the range is dropped",
         {{"coins", std::to_string(kMax - 1)}, {"ChipCounts", "10"}},
         kMax - 1,
         "Stored count \"10\" would take the balance out of its range",
         nullptr},
        {"a ledger that does not add up starts again at the balance",
         {{"coins", "777"}, {"ChipLedger", "opening 500000\nT win 5000 500001\n"}},
         777,
         "Chip ledger does not add up (line 1",
         "ledger-restarted"},
        {"the record's copy is this start's balance",
         {{"coins", "500000"},
          {"ChipLedger", "opening 500000\n"},
          {"CreditsFromCloud", "123456789 7"}},
         123456789,
         "The cloud record's balance 123456789 is this start's balance",
         "balance-loaded"},
        {"a negative record copy is refused",
         {{"coins", "500000"}, {"CreditsFromCloud", "-5 7"}},
         500000,
         "\"CreditsFromCloud\" \"-5 7\" is not a balance",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng.Shutdown();
        // Rows leave out keys on purpose, so entries from the row before must be gone or they
        // would be loaded as well.
        eng.settings().DeleteAll();
        for (const auto& [k, v] : c.texts)
            eng.settings().SetString(k, v);
        VideoPokerController::Instance = nullptr;
        // Only log lines from this position on are searched, so a message logged by an earlier row
        // cannot satisfy this one.
        const size_t from = eng.log().lines().size();
        auto& player = Start();
        EXPECT_EQ(player.GetCoins(), c.balance);
        EXPECT_EQ(eng.settings().GetString("coins"), std::to_string(c.balance));
        // The start uses up the record's copy and the stored counts, even when it refuses them.
        // Left in place, they would be considered again at the next start.
        EXPECT_FALSE(eng.settings().HasKey(VideoPokerController::FROM_CLOUD));
        EXPECT_FALSE(eng.settings().HasKey(VideoPokerController::COUNTS));
        EXPECT_TRUE(vptest::LedgerHolds());
        if (c.lastReason) {
            ASSERT_FALSE(player.ledger().lines().empty());
            EXPECT_EQ(player.ledger().lines().back().reason, c.lastReason);
        }
        bool found = false;
        for (size_t i = from; i < eng.log().lines().size(); ++i)
            found |= eng.log().lines()[i].find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.logged;
    }
}

// A record at the 64-bit edge followed by another balance loaded overflowed the line between
// them; now the second is refused and the ledger holds at every start.
TEST_F(PlayerLedgerTest, ABalanceAtThe64BitEdgeThenANegativeOneKeepsTheBooks) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    eng.settings().SetString(VideoPokerController::FROM_CLOUD, std::to_string(kMax) + " 1");
    auto& first = Start();
    EXPECT_EQ(first.GetCoins(), kMax);
    // With no stored balance the game begins at 500000, and the record's balance arrives as a line
    // for the difference.
    EXPECT_EQ(first.ledger().lines().back().amount, kMax - 500000);
    EXPECT_TRUE(vptest::LedgerHolds());
    // Too big for an integer entry: older builds get the nearest float.
    EXPECT_EQ(eng.settings().GetFloat("coin"), static_cast<float>(kMax));

    // Accepting -5 here would need a line of -5 - kMax, which lies 4 below the smallest 64-bit
    // value.
    eng.settings().SetString(VideoPokerController::FROM_CLOUD, "-5 2");
    VideoPokerController::Instance = nullptr;
    EXPECT_EQ(Start().GetCoins(), kMax);
    EXPECT_TRUE(vptest::LedgerHolds());
    // This time the bad value is the stored balance itself, and the good one has to come back from
    // the ledger.
    eng.settings().SetString("coins", "-5");
    VideoPokerController::Instance = nullptr;
    EXPECT_EQ(Start().GetCoins(), kMax);
    EXPECT_TRUE(vptest::LedgerHolds());
}

// "coins" text is the source; "coin" is written for older builds only, exact while it fits.
TEST_F(PlayerLedgerTest, TheLegacyCoinIsExactWhereTheStoreAllows) {
    eng.settings().SetString(VideoPokerController::FROM_CLOUD, "123456789 3");
    Start();
    // Comparing the whole Value checks the stored type as well as the number: 123456789 fits in 32
    // bits, so it must be an integer entry and not a float.
    EXPECT_EQ(eng.settings().Get("coin"), engine::SettingsStore::Value{std::int32_t{123456789}});
    EXPECT_EQ(eng.settings().GetString("coins"), "123456789");
    // A float "coin" beside a good "coins" changes nothing.
    eng.settings().SetFloat("coin", 123456792.0f);
    VideoPokerController::Instance = nullptr;
    EXPECT_EQ(Start().GetCoins(), 123456789);
}

// Random balances loaded from the file and the record (the edges of the range and beyond),
// counts left by a closed game, rewards and rounds: every chip stays on the books.
TEST_F(PlayerLedgerTest, RandomBooksAlwaysHold) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // Besides zero, negatives and the 64-bit limits, this holds 2^31, the first value too big for
    // a 32-bit integer, and 2^53 + 1, the first whole number a double cannot hold.
    const std::int64_t edges[] = {
        0,    -1,     -5,  std::int64_t{1} << 31, (std::int64_t{1} << 53) + 1, kMax, kMax - 1,
        kMin, 500000, 1000};
    // The fixed seed gives the same draws on each run, so a failing step can be reached again.
    std::mt19937_64 rng(18);
    const auto pick = [&] {
        // About a quarter of the picks are arbitrary 64-bit values, roughly half of them negative;
        // the rest come from the edges.
        return rng() % 4 == 0 ? static_cast<std::int64_t>(rng()) : edges[rng() % std::size(edges)];
    };
    auto* player = &Start();
    // The start brings in a new controller, so player is pointed at it here; the steps that follow
    // must not keep the old one.
    const auto restart = [&] {
        VideoPokerController::Instance = nullptr;
        player = &Start();
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        auto& prefs = eng.settings();
        // Values 0 to 4 each have a case and 5 to 8 fall to the default, so about four steps in
        // nine are rounds.
        switch (rng() % 9) {
            case 0:
                prefs.SetString("coins", std::to_string(pick()));
                restart();
                break;
            case 1:
                prefs.SetString(VideoPokerController::FROM_CLOUD,
                                std::to_string(pick()) + " " + std::to_string(rng() % 100));
                if (rng() % 2) prefs.SetInt(VideoPokerController::UNCONFIRMED, 1);
                restart();
                break;
            case 2:
                // Two counts in one entry, separated by a space, as when a game closes with more
                // than one still open.
                prefs.SetString(VideoPokerController::COUNTS,
                                std::to_string(pick()) + " " + std::to_string(pick()));
                restart();
                break;
            case 3:
                // The record reaches a running game here, with no restart, so it can arrive while
                // an earlier win is still being counted.
                player->TakeCloudRecord(
                    {services::DbValue{pick()}, static_cast<std::int64_t>(rng() % 100)});
                break;
            case 4: {
                const std::int64_t rewards[] = {5000, 50000, 1000000, INT32_MAX, pick()};
                player->UpdateCoin(rewards[rng() % std::size(rewards)], "reward");
                break;
            }
            default: {
                // A round: the bet counted out, a win counted in, either left unfinished at times.
                const std::int64_t bet = 1 + static_cast<std::int64_t>(rng() % 10000);
                // A bet the balance cannot cover is not played. The break leaves only the switch,
                // so the checks at the end of the step still run.
                if (player->GetCoins() < bet) break;
                const auto out = player->BeginCount(-bet, "bet");
                for (int i = 0; i < 49; ++i)
                    player->UpdateCoin(-bet / 50, out);
                // Division drops the remainder, so FinishCount has real work to do. A bet of 1234
                // goes out as 49 steps of -24, and the last -58 is taken here; a bet under 50 has
                // steps of 0 and is taken here entirely.
                player->FinishCount(out);
                const std::int64_t win = quorl::VideoPoker::SaturatingMul(bet, rng() % 201);
                const auto in = player->BeginCount(win, "win");
                const int steps = static_cast<int>(rng() % 51);
                for (int i = 0; i < steps; ++i)
                    player->UpdateCoin(win / 50, in);
                // A win with all 50 steps done is always finished, which settles what the division
                // left: 120 counts in as 50 times 2, leaving 20. Other wins are left open about
                // half the time, so later steps run with counts pending or restart on top of them.
                if (steps == 50 || rng() % 2) player->FinishCount(in);
                break;
            }
        }
        // Stops at the first step that breaks the books, since later steps would only build on the
        // wrong figures. The trace names the step.
        ASSERT_GE(player->GetCoins(), 0);
        ASSERT_TRUE(vptest::LedgerHolds());
    }
}

}  // namespace
