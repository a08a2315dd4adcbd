#include <map>
#include <vector>

#include "menu/BonusPayout.h"
#include "menu/MiniGameSlots.h"
#include "menu/StartSlotMiniGame.h"
#include "menu/bonus_fixture.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/SoundManager.h"
#include "scenes/content.h"
#include "scenes/slot_machine.h"

namespace bonustest {
namespace {

// A table of `weights.size()` rows (at least ten) with the given weights; row r pays
// gains[r] when it has one, and the tenth row is "Tenth".
std::vector<AllGainsManiaPot> Rows(const std::vector<float>& weights,
                                   const std::map<size_t, int>& gains = {}) {
    std::vector<AllGainsManiaPot> rows;
    for (size_t i = 0; i < weights.size(); ++i) {
        AllGainsManiaPot r;
        r.name = i == 9 ? "Tenth" : "Row" + std::to_string(i);
        r.probabilityWeight = weights[i];
        if (auto g = gains.find(i); g != gains.end()) {
            r.isWinning = true;
            r.GainValue = g->second;
        }
        rows.push_back(r);
    }
    return rows;
}

class SlotTableTest : public BonusTest {
  protected:
    MiniGameSlots& Table(std::vector<AllGainsManiaPot> rows) {
        auto& root = eng.world().CreateRoot("Table");
        auto& t = root.AddComponent<MiniGameSlots>();
        t.ManiaPotAllGains = std::move(rows);
        t.ValidateTable();
        return t;
    }
};

TEST_F(SlotTableTest, WeightsGiveIntervalsAndOnlyDrawsInsideOneYieldItsRow) {
    auto& t = Table(Rows({1, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
    const auto& r = t.ManiaPotAllGains;
    EXPECT_EQ(t.probabilityTotalWeight, 4);
    EXPECT_EQ((std::vector<float>{r[0].probabilityRangeFrom, r[0].probabilityRangeTo,
                                  r[1].probabilityRangeFrom, r[1].probabilityRangeTo,
                                  r[2].probabilityRangeFrom, r[2].probabilityRangeTo}),
              (std::vector<float>{0, 1, 1, 1, 1, 4}));
    EXPECT_EQ(r[0].probabilityPercent, 25);
    EXPECT_EQ(r[2].probabilityPercent, 75);
    // On a boundary or at either end no row's open interval holds the draw.
    for (float at : {0.0f, 1.0f, 4.0f}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(t.PickAt(at).name, "Tenth");
    }
    EXPECT_EQ(Logged("Item couldn't be picked... Be sure that all of your active loot drop "
                     "tables have assigned at least one item!"),
              3);
    EXPECT_EQ(t.PickAt(0.5f).name, "Row0");
    EXPECT_EQ(t.PickAt(1.001f).name, "Row2");
    EXPECT_EQ(t.PickAt(3.999f).name, "Row2");

    std::map<std::string, int> drawn;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i)
        ++drawn[t.PickLootGain().name];
    EXPECT_EQ(drawn.count("Row1"), 0u);
    EXPECT_NEAR(drawn["Row0"] / double(kDraws), 0.25, 0.02);
    EXPECT_NEAR(drawn["Row2"] / double(kDraws), 0.75, 0.02);
}

TEST_F(SlotTableTest, AnAllZeroTableYieldsTheTenthRowEveryTime) {
    auto& t = Table(Rows(std::vector<float>(12, 0)));
    EXPECT_EQ(t.probabilityTotalWeight, 0);
    EXPECT_EQ(t.ManiaPotAllGains[3].probabilityPercent, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(t.PickLootGain().name, "Tenth");
    // Too short a table for a tenth row: the failed draw pays nothing.
    auto& shortTable = Table(Rows({0, 0, 0}));
    const AllGainsManiaPot none = shortTable.PickLootGain();
    EXPECT_FALSE(none.isWinning);
    EXPECT_EQ(none.GainValue, 0);
}

TEST_F(SlotTableTest, ANegativeWeightIsResetWithItsMessage) {
    auto rows = Rows({2, -5, 3, 0, 0, 0, 0, 0, 0, 0});
    rows[1].probabilityRangeFrom = 7;
    rows[1].probabilityRangeTo = 9;
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].id = 40;
    auto& t = Table(rows);
    EXPECT_EQ(Logged("You can't have negative weight on an item. Reseting item's weight to 0."), 1);
    const auto& r = t.ManiaPotAllGains;
    EXPECT_EQ(r[1].probabilityWeight, 0);
    // This pass leaves its interval; the rows after it carry on from the sum so far.
    EXPECT_EQ(r[1].probabilityRangeFrom, 7);
    EXPECT_EQ(r[1].probabilityRangeTo, 9);
    EXPECT_EQ(r[2].probabilityRangeFrom, 2);
    EXPECT_EQ(t.probabilityTotalWeight, 5);
    // Edited again: an empty interval, and every row numbered by its place.
    t.OnValidate();
    EXPECT_EQ(r[1].probabilityRangeFrom, 2);
    EXPECT_EQ(r[1].probabilityRangeTo, 2);
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].id, static_cast<int>(i));
    EXPECT_EQ(Logged("Reseting item's weight"), 1);
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(t.PickLootGain().name, "Row1");
}

// The panel as the menu opens it: made from its template under the screen's canvas. Its
// table comes from the content values, here one whose rows all draw `gain`.
class SlotPanelTest : public BonusTest {
  protected:
    void TearDown() override { scenes::SetContent(saved); }

    StartSlotMiniGame& Open(int gain) {
        scenes::Content c = saved;
        for (auto& row : c.ManiaPotAllGains)
            row.probabilityWeight = 0;
        auto& row = c.ManiaPotAllGains[3];
        row.probabilityWeight = 1;
        row.isWinning = gain > 0;
        row.GainValue = gain;
        scenes::SetContent(c);
        canvas = &eng.world().CreateRoot("Canvas");
        canvas->AddComponent<quorl::Utils::CoroutineUtility>();
        panel = &engine::Instantiate(scenes::SlotMachineTemplate(), canvas);
        slot = panel->GetComponent<StartSlotMiniGame>();
        opened = eng.clock().time();
        return *slot;
    }
    bool Gone() { return !canvas->Find("SlotMachine"); }
    // Whether reel i (0..2) has stopped on the drawn row's picture.
    bool Stopped(size_t i) {
        const auto& row = slot->selectedGain;
        const engine::Picture& want = i == 0 ? row.Row1 : i == 1 ? row.Row2 : row.Row3;
        return slot->AnimRoll[i]->current() != "Rolling" && slot->ImgRoll[i]->sprite == want;
    }
    // Runs until `seconds` after the lever's automatic pull, a second after opening.
    void RunToAfterPull(double seconds) {
        const double until = opened + 1.0 + seconds;
        while (eng.clock().time() < until - 1e-6)
            eng.Step(static_cast<float>(std::min<double>(kFrame, until - eng.clock().time())));
    }
    int Played(const std::string& clip) { return eng.recorder().CountPlayed(clip); }
    std::string BarText() {
        return slot->WinCoinBar->Find("Text")->GetComponent<engine::Text>()->text;
    }

    scenes::Content saved = scenes::CurrentContent();
    engine::Element* canvas = nullptr;
    engine::Element* panel = nullptr;
    StartSlotMiniGame* slot = nullptr;
    double opened = 0;
};

TEST_F(SlotPanelTest, AWinningRowRollsStopsReelByReelPaysAndCloses) {
    Open(25000);
    const std::int64_t before = Coins();
    RunToAfterPull(-0.02);
    EXPECT_FALSE(slot->pulled());
    EXPECT_FALSE(slot->WinCoinBar->activeSelf());
    RunToAfterPull(0.02);
    EXPECT_TRUE(slot->pulled());
    EXPECT_EQ(slot->handle->GetComponent<engine::Image>()->sprite.name, "slot_lever_down");
    EXPECT_EQ(Played("slotRollingSound"), 1);
    for (engine::Animator* reel : slot->AnimRoll)
        EXPECT_EQ(reel->current(), "Rolling");

    struct Moment {
        double after;  // seconds after the pull
        int stopped;   // reels at rest on the row
        bool paid;
    };
    for (const Moment& m : {Moment{2.48, 0, false}, Moment{2.52, 1, false}, Moment{2.98, 1, false},
                            Moment{3.02, 2, false}, Moment{3.48, 2, false}, Moment{3.52, 3, false},
                            Moment{4.48, 3, false}, Moment{4.52, 3, true}}) {
        SCOPED_TRACE(m.after);
        RunToAfterPull(m.after);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Stopped(i), static_cast<int>(i) < m.stopped) << "reel " << i + 1;
        EXPECT_EQ(Played("slotStopRollingSound"), m.stopped);
        EXPECT_EQ(Coins(), before + (m.paid ? 25000 : 0));
        EXPECT_EQ(slot->WinCoinBar->activeSelf(), m.paid);
        EXPECT_FALSE(slot->NoWinText->activeSelf());
    }
    EXPECT_EQ(BarText(), "25,000");
    EXPECT_EQ(Played("slotWinSound"), 1);
    EXPECT_EQ(Played("slotNoWinSound"), 0);
    EXPECT_TRUE(slot->WinParticle->IsPlaying());
    EXPECT_FALSE(slot->soundSFX->isPlaying());

    // Shown for 2 s, closing from 6.5 s, gone at 7.0 s (each step within a frame).
    RunToAfterPull(6.48);
    EXPECT_EQ(panel->Find("Image")->localScale.x, 1.0f);
    RunToAfterPull(6.9);
    EXPECT_LT(panel->Find("Image")->localScale.x, 1.0f);
    EXPECT_FALSE(Gone());
    RunToAfterPull(6.98);
    EXPECT_FALSE(Gone());
    RunToAfterPull(7.04);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Coins(), before + 25000);
    EXPECT_EQ(Paid("slot-bonus"), (std::vector<std::int64_t>{25000}));
    EXPECT_TRUE(LedgerHolds());
}

TEST_F(SlotPanelTest, ARowThatPaysNothingCreditsNothing) {
    Open(0);
    const std::int64_t before = Coins();
    RunToAfterPull(4.6);
    EXPECT_EQ(Played("slotNoWinSound"), 1);
    EXPECT_EQ(Played("slotWinSound"), 0);
    EXPECT_FALSE(slot->WinCoinBar->activeSelf());
    EXPECT_TRUE(slot->NoWinText->activeSelf());
    EXPECT_EQ(slot->NoWinText->GetComponent<engine::Text>()->text, "No win");
    RunToAfterPull(7.1);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(Paid("slot-bonus").empty());
}

// The lever takes one pull: a second, while the reels roll or after, changes nothing.
TEST_F(SlotPanelTest, ASecondPullOfTheLeverDoesNothing) {
    Open(25000);
    const std::int64_t before = Coins();
    RunToAfterPull(1.0);
    engine::Element* lever = slot->handle;
    EXPECT_EQ(TapWhy(lever), "");
    RunToAfterPull(2.52);
    EXPECT_EQ(Stopped(0), true);
    EXPECT_EQ(Stopped(1), false);
    RunToAfterPull(5.0);
    EXPECT_EQ(TapWhy(lever), "");
    RunToAfterPull(7.1);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Logged("Slot bonus drew row"), 1);
    EXPECT_EQ(Played("slotRollingSound"), 1);
    EXPECT_EQ(Played("slotStopRollingSound"), 3);
    EXPECT_EQ(Coins(), before + 25000);
    EXPECT_EQ(Paid("slot-bonus").size(), 1u);
}

// A player quicker than the lever pulls it first; its own pull a moment later is the second.
TEST_F(SlotPanelTest, APullBeforeTheAutomaticOneTakesItsPlace) {
    Open(25000);
    const std::int64_t before = Coins();
    RunToAfterPull(-0.5);
    EXPECT_EQ(TapWhy(slot->handle), "");
    EXPECT_TRUE(slot->pulled());
    // The reels stop 2.5 s after the player's pull, not the automatic one.
    RunToAfterPull(1.98);
    EXPECT_FALSE(Stopped(0));
    RunToAfterPull(2.02);
    EXPECT_TRUE(Stopped(0));
    RunToAfterPull(7.1);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Logged("Slot bonus drew row"), 1);
    EXPECT_EQ(Coins(), before + 25000);
}

// Leaving the menu while the reels roll pays a drawn win once; a row that pays nothing
// leaves nothing to pay.
TEST_F(SlotPanelTest, LeavingWhileTheReelsRollPaysADrawnWinOnce) {
    for (int gain : {25000, 0}) {
        SCOPED_TRACE(gain);
        Open(gain);
        const std::int64_t before = Coins();
        RunToAfterPull(2.0);
        EXPECT_EQ(Coins(), before);
        eng.world().LoadSceneNow(scenes::kMainMenuScene);
        EXPECT_EQ(Coins(), before + gain);
        Run(8);
        quorl::VideoPoker::BonusHold::PayAll();
        EXPECT_EQ(Coins(), before + gain);
    }
    EXPECT_EQ(Paid("slot-bonus"), (std::vector<std::int64_t>{25000}));
    EXPECT_TRUE(LedgerHolds());
}

TEST_F(SlotPanelTest, WithSoundsOffThePanelIsSilent) {
    SoundManager::Instance->IsSoundOn(false);
    Open(25000);
    RunToAfterPull(7.1);
    for (const char* clip :
         {"slotRollingSound", "slotStopRollingSound", "slotWinSound", "slotNoWinSound"})
        EXPECT_EQ(Played(clip), 0) << clip;
}

}  // namespace
}  // namespace bonustest
