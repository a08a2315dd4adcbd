/*
 * Checks the chip ledger, a capped list of balance changes on top of an opening balance, together
 * with its text form and the way the player controller keeps it across restarts. The first two
 * tests use a bare ChipLedger. The others run the start scene in an engine that is shut down and
 * started again, so what one run left in the settings is what the next one loads.
 */
#include "player/ChipLedger.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"
#include "support/ledger_check.h"

using quorl::VideoPoker::ChipLedger;
using quorl::VideoPoker::FiguresOf;
using quorl::VideoPoker::VideoPokerController;
namespace ChipReason = quorl::VideoPoker::ChipReason;

namespace {

// Amounts run 0, 1, 2 and so on, so the five lines beyond the cap carry 0 to 4. Dropping them has
// to move their sum, 10, into the opening balance, which goes from 1000 to 1010. Otherwise opening
// plus lines would no longer reach the balance.
TEST(ChipLedgerTest, DroppingTheOldestLinesKeepsTheBalanceBeforeThem) {
    ChipLedger ledger(1000);
    std::int64_t balance = 1000;
    for (size_t i = 0; i < ChipLedger::kMaxLines + 5; ++i) {
        balance += static_cast<std::int64_t>(i);
        ledger.Add("2026-12-24T07:00:00", "win", static_cast<std::int64_t>(i), balance);
    }
    ASSERT_EQ(ledger.lines().size(), ChipLedger::kMaxLines);
    EXPECT_EQ(ledger.lines().front().amount, 5);
    EXPECT_EQ(ledger.opening(), 1000 + 0 + 1 + 2 + 3 + 4);
    EXPECT_TRUE(FiguresOf(balance, 0, ledger).Holds());
    // The text is what the lines say, whatever was dropped on the way.
    const auto back = ChipLedger::Parse(ledger.Text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->opening(), ledger.opening());
    EXPECT_EQ(back->lines(), ledger.lines());
}

// Spaces separate the fields of a line in the text form, so a reason holding a space would read
// back as two fields. The space becomes a hyphen, and an empty reason is replaced by a word.
TEST(ChipLedgerTest, ReasonsAreOneWordAndBadTextIsRefused) {
    ChipLedger ledger(0);
    ledger.Add("2026-12-24T07:00:00", "free spin", 5, 5);
    ledger.Add("2026-12-24T07:00:01", "", 1, 6);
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
    // The settings outlive the shutdown. The returned controller belongs to the scene just loaded,
    // so a reference from an earlier call must not be used after this one.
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
    // 49 steps of 24 move 1176 of the 1234 chips and leave 58 to be saved. The ledger has to agree
    // with the balance at each step, while the count is still under way.
    for (int i = 0; i < 49; ++i) {
        player.UpdateCoin(24, id);
        ASSERT_TRUE(vptest::LedgerHolds());
    }
    EXPECT_EQ(eng.settings().GetString(VideoPokerController::COUNTS), "58");
    player.FinishCount(id);
    EXPECT_EQ(player.GetCoins(), 501234);
    ASSERT_EQ(player.ledger().lines().size(), 1u);
    const auto& line = player.ledger().lines().back();
    EXPECT_EQ(line.reason, "win");
    EXPECT_EQ(line.amount, 1234);
    EXPECT_EQ(line.balance, 501234);
    EXPECT_FALSE(eng.settings().HasKey(VideoPokerController::COUNTS));
    EXPECT_TRUE(vptest::LedgerHolds());
}

TEST_F(PlayerLedgerTest, AStartFinishesACountAndRecordsABalanceChangedOutside) {
    auto& player = Start();
    // Only 20 of the 1000 chips are counted off before the restart, so the next start has 980 left
    // to take.
    const auto id = player.BeginCount(-1000, ChipReason::kBet);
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
    // The new line covers the gap between the last recorded balance and the loaded one: 750000 -
    // 499000 = 251000.
    EXPECT_EQ(edited.ledger().lines().back().amount, 251000);
    EXPECT_TRUE(vptest::LedgerHolds());

    // A damaged ledger starts again from the balance, which is kept.
    eng.settings().SetString(VideoPokerController::LEDGER, "garbage");
    VideoPokerController::Instance = nullptr;
    auto& fresh = Start();
    EXPECT_EQ(fresh.GetCoins(), 750000);
    EXPECT_EQ(fresh.ledger().opening(), 750000);
    EXPECT_TRUE(fresh.ledger().lines().empty());
    EXPECT_TRUE(vptest::LedgerHolds());
}

}  // namespace
