/*
 * Plays the chest bar and the new player's gift on an opened table, mostly by taps, and checks the
 * outcome in the settings, the texts on screen and the balance. Chest state is written to the
 * settings before the table opens, so a test can start one point short of a full bar. Both rewards
 * are pressed more than once to show that they pay a single time. Time is stepped by hand, because
 * panels linger after the press that settles them.
 */
#include <string>

#include "support/ledger_check.h"
#include "table/DoubleNothing.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

// Reads the chest from both ends: the points as saved in the settings, and the text, fill and
// animation the table shows for them.
class ChestTest : public TableTest {
  protected:
    // Both settings are written before Open(); `collected` picks the tier, so 0 needs 800 points
    // and 3 needs 2800.
    GamePlayVideoPoker& OpenWithChest(std::int32_t points, std::int32_t collected = 0) {
        eng.settings().SetInt("ChestCount", points);
        eng.settings().SetInt("ChestCollectCount", collected);
        return Open();
    }
    std::string Shown() { return table->chestFillText->text; }
    float Fill() { return table->chestFillbar->fillAmount; }
    // Needs at least one trigger to have fired, since it takes the last of the list.
    const std::string& LastTrigger() {
        return table->topChest->GetComponent<engine::Animator>()->fired().back();
    }
    std::int32_t Points() { return eng.settings().GetInt("ChestCount"); }
};

TEST_F(ChestTest, HandsFillTheBarUntilItOpens) {
    struct Case {
        std::int32_t points;
        int add;
        std::int32_t after;
        const char* text;
        const char* trigger;
    };
    // All cases run on the first tier of 800 points: 360 / 800 is 45 %, 4 / 800 is 0.5 % and shows
    // as 0, and 799 / 800 is 99.875 % and shows as 99.
    const Case cases[] = {
        {790, 10, 800, "OPEN", "ChestAnim"},  // a losing hand fills it exactly
        {790, 30, 820, "OPEN", "ChestAnim"},  // a pair passes the mark
        {360, 0, 360, "45 %", "ChestIdle"},
        {4, 0, 4, "0 %", "ChestIdle"},  // the percentage is rounded down
        {12, 0, 12, "1 %", "ChestIdle"},
        {799, 0, 799, "99 %", "ChestIdle"},   // never "100 %" on a chest that does not open
        {820, 50, 820, "OPEN", "ChestAnim"},  // full: nothing more is added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        OpenWithChest(c.points);
        table->FillChestBar(c.add);
        EXPECT_EQ(Points(), c.after);
        EXPECT_EQ(Shown(), c.text);
        EXPECT_EQ(LastTrigger(), c.trigger);
        // The bar stops at full although the points may pass the mark: 820 / 800 would be 1.025.
        EXPECT_FLOAT_EQ(Fill(), std::min(1.0f, static_cast<float>(c.after) / 800.0f));
        // Leaves the table, so that the next case opens a new one on its own points.
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(ChestTest, ThePressBelowTheMarkDoesNothing) {
    OpenWithChest(799);
    TapOrFail("ChestBar/TopChest");
    eng.Step(kFrame);
    EXPECT_EQ(PopUpNamed("ChestReward"), nullptr);
    // No click sound either: the press is ignored, not just refused a pop-up.
    EXPECT_EQ(Played("buttonClickSound"), 0);
}

TEST_F(ChestTest, CollectingPaysTheTierOnceAndTheNextTierAppliesAtOnce) {
    OpenWithChest(800);
    const std::int64_t before = Coins();
    TapOrFail("ChestBar/TopChest");
    // One pop-up per full chest: it covers the chest at once.
    EXPECT_EQ(TapWhy("ChestBar/TopChest"), "is covered by 'Canvas/ChestReward'");
    EXPECT_EQ(CountNamed("ChestReward"), 1);
    EXPECT_EQ(TextOf("ChestReward/Image/Amount"), "50000 Chips");
    EXPECT_FALSE(Interactable("ChestReward/Image/Image"));  // no video ready yet
    TapOrFail("ChestReward/Image/Collect");
    // A second press while the pop-up is still up must add nothing, neither chips nor another step
    // of the collect count.
    Tap("ChestReward/Image/Collect");
    EXPECT_EQ(Coins(), before + 50000);
    EXPECT_EQ(eng.settings().GetInt("ChestCollectCount"), 1);
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(Shown(), "0 %");
    EXPECT_EQ(TextOf("TopUI/Chips/Amount"), engine::CurrentCulture().FormatN0(before + 50000));
    // The payment does not wait for the pop-up, which is still there 0.9 s after the press and
    // gone by 1.1 s.
    Run(0.9);
    EXPECT_NE(PopUpNamed("ChestReward"), nullptr);
    Run(0.2);
    EXPECT_EQ(PopUpNamed("ChestReward"), nullptr);
    // The second chest needs 1200 points from now on.
    table->FillChestBar(600);
    // 600 of 1200 points is half; against the old mark of 800 it would read 75 %.
    EXPECT_EQ(Shown(), "50 %");
    EXPECT_EQ(Player().maxChestAmount, 1200);
}

// 2790 of 2800 is 99.6 %, shown as 99, and ten more points reach the mark exactly.
TEST_F(ChestTest, FromTheFourthChestOnItNeeds2800AndPaysAMillion) {
    OpenWithChest(2790, 3);
    EXPECT_EQ(Shown(), "99 %");
    table->FillChestBar(10);
    EXPECT_EQ(Shown(), "OPEN");
    const std::int64_t before = Coins();
    TapOrFail("ChestBar/TopChest");
    EXPECT_EQ(TextOf("ChestReward/Image/Amount"), "1000000 Chips");
    TapOrFail("ChestReward/Image/Collect");
    EXPECT_EQ(Coins(), before + 1000000);
    // The collect count stays at 3, so the last tier repeats for later chests.
    EXPECT_EQ(eng.settings().GetInt("ChestCollectCount"), 3);
}

class NewPlayerTest : public TableTest {};

// The gift is kept until it is taken: a table left with its panel up offers it again, and
// once taken it is never offered again.
TEST_F(NewPlayerTest, TheGiftIsOfferedUntilItIsTaken) {
    Open({.newUser = true});
    // Loading the scene again makes a new table, so `table` has to be looked up afresh before it
    // is used.
    const auto reopen = [&] {
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.world().LoadSceneNow(scenes::kTableScene);
        eng.Step(kFrame);
        table = engine::FindObjectOfType<GamePlayVideoPoker>();
    };
    EXPECT_EQ(CountNamed("NewPlayerBonus"), 1);
    // The setting turns to 1 when the gift is taken, so 0 here means that showing the panel has
    // not used it up.
    EXPECT_EQ(eng.settings().GetInt("IsNewUser"), 0);
    EXPECT_EQ(TextOf("NewPlayerBonus/Image/Amount"), "1,000,000 CHIPS");
    reopen();
    EXPECT_EQ(CountNamed("NewPlayerBonus"), 1);
    // Two offers have paid nothing yet; the balance is still the opening one.
    EXPECT_EQ(Coins(), 500000);
    TapOrFail("NewPlayerBonus/Image/Take");
    EXPECT_EQ(eng.settings().GetInt("IsNewUser"), 1);
    Run(1);
    reopen();
    EXPECT_EQ(CountNamed("NewPlayerBonus"), 0);
    EXPECT_EQ(Coins(), 1500000);
    EXPECT_TRUE(vptest::LedgerHolds());
}

// The later presses, on either button, fall while the panel lingers; one gift on 500000 gives
// 1500000, a second would give 2500000.
TEST_F(NewPlayerTest, TakingTheGiftCountsItInOnce) {
    Open({.newUser = true});
    TapOrFail("NewPlayerBonus/Image/Take");
    Tap("NewPlayerBonus/Image/Take");
    Tap("NewPlayerBonus/Image/DoubleOrNothing");
    EXPECT_EQ(table->winAmount, 0);
    EXPECT_EQ(CountNamed("DoubleOrNothing"), 0);
    Run(0.25);
    EXPECT_NE(PopUpNamed("NewPlayerBonus"), nullptr);  // it lingers 0.3 s
    Tap("NewPlayerBonus/Image/Take");
    Run(1.0);
    EXPECT_EQ(PopUpNamed("NewPlayerBonus"), nullptr);
    EXPECT_EQ(Coins(), 1500000);
}

// The draws are left unstacked because the first guess wins whatever is drawn, and a colour guess
// pays double.
TEST_F(NewPlayerTest, StakingTheGiftDoublesItOnTheFirstGuess) {
    Open({.newUser = true});
    TapOrFail("NewPlayerBonus/Image/DoubleOrNothing");
    engine::Element* panel = PopUpNamed("DoubleOrNothing");
    ASSERT_NE(panel, nullptr);
    auto& dn = *panel->GetComponent<DoubleNothing>();
    EXPECT_EQ(dn.currentWinAmt, 1000000);
    TapOrFail("DoubleOrNothing/Image/Red");
    // Just past the 0.35 s the card takes to turn, when the guess has been judged.
    Run(0.4);
    EXPECT_EQ(dn.currentWinAmt, 2000000);
    Run(1.2);
    TapOrFail("DoubleOrNothing/Image/Close");
    Run(1.0);
    // The doubled stake replaces the gift: 500000 + 2000000, without the original million on top.
    EXPECT_EQ(Coins(), 2500000);
    EXPECT_EQ(table->winAmount, 0);
}

}  // namespace
}  // namespace tabletest
