#include <string>
#include <vector>

#include "table_fixture.h"

namespace tabletest {
namespace {

class RoundTest : public TableTest {
  protected:
    std::vector<std::int64_t> BalancePerFrame(int frames) {
        std::vector<std::int64_t> out;
        for (int i = 0; i < frames; ++i) {
            out.push_back(Coins());
            eng.Step(kFrame);
        }
        return out;
    }
};

TEST_F(RoundTest, DealCountsTheBetOutAndLocksTheControlsUntilDraw) {
    Open();
    TapOrFail("Deal");
    EXPECT_FALSE(table->bDeal);
    EXPECT_EQ(Played("coinSound"), 1);
    EXPECT_EQ(table->roundBetAmount(), 1000);
    for (const char* locked : {"Deal", "BottomUI/Bet", "BottomUI/MaxBet",
                               "BottomUI/Chips/Chip1/Chip", "BottomUI/Chips/Chip5/Chip"})
        EXPECT_FALSE(Interactable(locked)) << locked;
    Run(1.0);
    EXPECT_EQ(Coins(), 499000);
    // The text changes only at the end of the two seconds.
    Run(1.0 - kFrame);
    EXPECT_EQ(TextOf("Deal/Text"), "Deal");
    EXPECT_FALSE(Interactable("Deal"));
    EXPECT_FALSE(Must("HoldText").activeSelf());
    Run(kFrame);
    EXPECT_EQ(TextOf("Deal/Text"), "Draw");
    EXPECT_TRUE(Interactable("Deal"));
    EXPECT_TRUE(Must("HoldText").activeSelf());
    EXPECT_FALSE(Interactable("BottomUI/Bet"));
    EXPECT_FALSE(Interactable("BottomUI/Chips/Chip2/Chip"));
    // The button pulses once: up to 1.1 in 0.1 s, back to 1 after another 0.2 s.
    Run(0.1);
    EXPECT_FLOAT_EQ(Must("Deal").localScale.x, 1.1f);
    Run(0.25);
    EXPECT_FLOAT_EQ(Must("Deal").localScale.x, 1.0f);

    const int vibrations = eng.recorder().vibrations;
    TapOrFail("Deal");
    EXPECT_TRUE(table->bDeal);
    EXPECT_EQ(eng.recorder().vibrations, vibrations + 1);
    EXPECT_FALSE(Must("HoldText").activeSelf());
    EXPECT_FALSE(Interactable("Deal"));
    for (const char* open : {"BottomUI/Bet", "BottomUI/MaxBet", "BottomUI/Chips/Chip3/Chip"})
        EXPECT_TRUE(Interactable(open)) << open;
    Run(2.0 - kFrame);
    EXPECT_EQ(TextOf("Deal/Text"), "Draw");
    Run(kFrame);
    EXPECT_EQ(TextOf("Deal/Text"), "Deal");
    EXPECT_TRUE(Interactable("Deal"));
    EXPECT_EQ(Coins(), 499000);
}

TEST_F(RoundTest, DealNeedsTheWholeBet) {
    // 999 against 1000: the not-enough-chips panel and nothing else.
    Open({.coins = 999});
    TapOrFail("Deal");
    EXPECT_TRUE(Must("NoCash").activeSelf());
    EXPECT_TRUE(table->bDeal);
    EXPECT_TRUE(Interactable("Deal"));
    EXPECT_TRUE(Interactable("BottomUI/Bet"));
    Run(1.0);
    EXPECT_EQ(Coins(), 999);
    EXPECT_EQ(Played("coinSound"), 0);
    EXPECT_EQ(TextOf("Deal/Text"), "Deal");
    eng.world().LoadSceneNow(scenes::kStartScene);

    // Exactly the bet deals and ends at 0.
    Open({.coins = 1000});
    TapOrFail("Deal");
    EXPECT_FALSE(table->bDeal);
    Run(1.0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(TextOf("TopUI/Chips/Amount"), "0");
    EXPECT_FALSE(Must("NoCash").activeSelf());
}

// From the deal to the judgement nothing changes the bet: not the select-bet panel (which
// covers the Deal button from the moment it shows, so no round starts under it), not the
// chips bar, not max bet. The hand is paid on the bet counted out at the deal.
TEST_F(RoundTest, TheBetCannotChangeFromTheDealToTheJudgement) {
    Open({.draw = "2h 5h 9h Jh Kh"});
    const auto unchanged = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(table->currentBetAmount, 1000);
        EXPECT_EQ(eng.settings().GetInt("CurrentBetAmount"), 1000);
        EXPECT_EQ(TextOf("BottomUI/Bet/Amount"), "1K");
        EXPECT_EQ(TextOf("BottomUI/Chips/Chip1/Text"), "1K");
        EXPECT_EQ(TextOf("BottomUI/Chips/Chip5/Text"), "5K");
        EXPECT_TRUE(Must("BottomUI/Chips/Chip1/Highlight").activeSelf());
        EXPECT_EQ(TextOf("PayTable/Row7/Amt"), "50K");
    };
    TapOrFail("BottomUI/Bet");
    EXPECT_EQ(TapWhy("Deal"), "is covered by 'Canvas/SelectBet'");
    Run(0.5);
    TapOrFail("SelectBet/Image/Close");
    Run(0.4);
    TapOrFail("Deal");
    Run(0.6);
    unchanged("dealt");
    EXPECT_FALSE(Interactable("BottomUI/Bet"));
    Run(2.0);
    EXPECT_FALSE(Tap("BottomUI/Chips/Chip3/Chip"));  // holding: the bar is locked
    TapOrFail("Deal");

    // Drawn, not yet judged: the bet and max bet buttons are unlocked, but change nothing.
    TapOrFail("BottomUI/Chips/Chip3/Chip");
    TapOrFail("BottomUI/MaxBet");
    TapOrFail("BottomUI/Bet");
    Run(0.1);
    TapOrFail("SelectBet/Image/Grid/Bet9");
    unchanged("drawn, before the judgement");
    EXPECT_TRUE(table->bDeal);

    Run(1.3);
    EXPECT_EQ(table->winAmount, 6000);  // a flush on the 1000 counted out
    EXPECT_TRUE(table->winPending());
    unchanged("judged");
    // Judged: the panel, still up, sets the next round's bet.
    TapOrFail("SelectBet/Image/Grid/Bet9");
    EXPECT_EQ(table->currentBetAmount, 1000000);
    EXPECT_EQ(TextOf("PayTable/Row7/Amt"), "50M");
}

TEST_F(RoundTest, DealtHandsAreJudgedIntoTheirTier) {
    struct Case {
        const char* cards;
        const char* popUp;
        const char* amount;
        int chest;
    };
    const Case cases[] = {
        {"Jh Jd 3c 5s 8h", "WinPopUp0", "1,000", 30},     // jacks
        {"2h 5h 9h Jh Kh", "WinPopUp1", "6,000", 50},     // flush
        {"5c 6c 7c 8c 9c", "WinPopUp2", "50,000", 50},    // straight flush
        {"10s Js Qs Ks As", "WinPopUp3", "200,000", 50},  // royal flush
        {"2h 5d 9c Js 3h", "DealAgain", "NO WIN - DEAL AGAIN", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        eng.settings().SetInt("ChestCount", 0);
        Open({.draw = c.cards});
        DealAndDraw();
        Run(1.35);
        EXPECT_EQ(eng.settings().GetInt("ChestCount"), c.chest);
        Run(1.0);
        engine::Element* shown = Find(c.popUp);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->ActiveInHierarchy());
        EXPECT_EQ(TextOf(std::string(c.popUp) + (c.chest == 10 ? "/Image/Text" : "/Amt")),
                  c.amount);
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(RoundTest, EachWinGetsItsTierAfterOneSecond) {
    struct Case {
        int hand;
        int strength;
        const char* clip;
        const char* popUp;
        const char* amount;
    };
    const Case cases[] = {
        {1, 1, "youWinWinSound", "WinPopUp0", "1,000"},
        {3, 2, "youWinWinSound", "WinPopUp0", "2,000"},
        {4, 4, "bigWinWinSound", "WinPopUp1", "4,000"},
        {5, 6, "bigWinWinSound", "WinPopUp1", "6,000"},  // a flush on 1000
        {6, 8, "megaWinSound", "WinPopUp2", "8,000"},
        {8, 50, "megaWinSound", "WinPopUp2", "50,000"},  // straight flush
        {9, 100, "megaWinSound", "WinPopUp2", "100,000"},
        {10, 200, "jackpotWinSound", "WinPopUp3", "200,000"},  // royal flush
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popUp + std::string(" ") + c.amount);
        Open();
        TapOrFail("Deal");  // dealt, not drawn: no judgement of the dealer's own
        Run(2.0);
        table->ShowingWinPanel(c.strength, c.hand);
        Run(1.0 - kFrame);
        EXPECT_EQ(Played(c.clip), 0);
        EXPECT_EQ(PopUpNamed(c.popUp), nullptr);
        Run(kFrame);
        EXPECT_EQ(Played(c.clip), 1);
        engine::Element* pop = PopUpNamed(c.popUp);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(TextOf(std::string(c.popUp) + "/Amt"), c.amount);
        EXPECT_FALSE(pop->Find("Amt")->activeSelf());
        EXPECT_FALSE(pop->Find("Doubleup")->activeSelf());
        // Not credited until collected.
        Run(1.0);
        EXPECT_EQ(Coins(), 499000);
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.recorder().played.clear();
    }
}

TEST_F(RoundTest, LosingHandBringsTheDealAgainPromptUntilTheNextDeal) {
    Open({.draw = "2h 5d 9c Js 3h"});
    DealAndDraw();
    // Judged 1.3 s after the draw; the prompt comes half a second later.
    Run(1.8 - 2 * kFrame);
    EXPECT_EQ(table->winAmount, 0);
    EXPECT_FALSE(Must("DealAgain").activeSelf());
    EXPECT_EQ(Played("noWinSound"), 0);
    Run(3 * kFrame);
    EXPECT_TRUE(Must("DealAgain").activeSelf());
    EXPECT_EQ(Played("noWinSound"), 1);
    Run(0.5);
    EXPECT_FLOAT_EQ(Must("DealAgain/Image").localScale.x, 1.0f);
    TapOrFail("Deal");
    EXPECT_FALSE(Must("DealAgain").activeSelf());
    EXPECT_EQ(CountNamed("WinPopUp0"), 0);
}

TEST_F(RoundTest, CollectingCountsExactlyTheAmountInFiftySteps) {
    Open();
    const std::int64_t before = Coins();
    table->CollectAmount(1234);
    EXPECT_TRUE(Logged("IncAmt24"));
    EXPECT_EQ(Played("coinSound"), 1);
    std::vector<std::int64_t> steps;
    std::int64_t last = before;
    for (int frame = 0; frame < 80; ++frame) {
        const std::int64_t now = Coins();
        if (now != last) steps.push_back(now - last);
        last = now;
        eng.Step(kFrame);
    }
    ASSERT_EQ(steps.size(), 50u);
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        EXPECT_EQ(steps[i], 24);
    EXPECT_EQ(steps.back(), 1234 - 49 * 24);
    EXPECT_EQ(Coins(), before + 1234);
    EXPECT_EQ(table->runningCounts(), 0u);
}

TEST_F(RoundTest, CountsThatOverlapEachApplyTheirOwnSteps) {
    Open({.coins = 10000});
    table->CollectAmount(5000);
    Run(0.3);
    TapOrFail("Deal");  // the next bet counts out while the collect still counts in
    EXPECT_EQ(table->runningCounts(), 2u);
    Run(1.0);
    EXPECT_EQ(Coins(), 10000 + 5000 - 1000);
    EXPECT_EQ(table->runningCounts(), 0u);
}

TEST_F(RoundTest, MaxBetWhileTheDealButtonIsLockedOnlyVibrates) {
    Open();
    DealAndDraw();
    Run(1.0);
    // Drawn: max bet is unlocked again but the Deal/Draw button is not.
    ASSERT_TRUE(Interactable("BottomUI/MaxBet"));
    ASSERT_FALSE(Interactable("Deal"));
    const int vibrations = eng.recorder().vibrations;
    const std::int64_t coins = Coins();
    TapOrFail("BottomUI/MaxBet");
    EXPECT_EQ(eng.recorder().vibrations, vibrations + 1);
    EXPECT_EQ(table->currentBetAmount, 1000);
    EXPECT_TRUE(table->bDeal);
    Run(1.0);
    EXPECT_EQ(Coins(), coins);
    // Once Deal is pressable again, max bet bets the top covered level and deals; a win of
    // the last hand still waiting is credited first.
    const std::int64_t waiting = table->winPending() ? table->winAmount : 0;
    TapOrFail("BottomUI/MaxBet");
    EXPECT_EQ(table->currentBetAmount, 100000);
    EXPECT_FALSE(table->bDeal);
    Run(1.0);
    EXPECT_EQ(Coins(), coins + waiting - 100000);
}

}  // namespace
}  // namespace tabletest
