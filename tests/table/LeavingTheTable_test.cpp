#include <functional>
#include <string>

#include "table/DoubleNothing.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

class LeavingTest : public TableTest {
  public:
    // The cases below play through these.
    using TableTest::DealAndDraw;
    using TableTest::eng;
    using TableTest::Run;
    using TableTest::table;
    using TableTest::TapOrFail;
    // The flush on the 1000 bet, judged 1.3 s after the draw.
    void DealDrawAndWin() {
        DealAndDraw();
        Run(1.35);
    }
};

// Whatever is in flight when the table goes is settled once: nothing lost, nothing twice.
TEST_F(LeavingTest, WhatIsInFlightIsSettledOnce) {
    struct Case {
        const char* what;
        std::function<void(LeavingTest&)> play;
        std::int64_t change;  // balance change from opening to after leaving
    };
    const Case cases[] = {
        {"a count-up half way",
         [](LeavingTest& t) {
             t.table->CollectAmount(1234);
             t.Run(0.2);
         },
         1234},
        {"the bet's count-down",
         [](LeavingTest& t) {
             t.TapOrFail("Deal");
             t.Run(0.1);
         },
         -1000},
        {"a drawn hand while the replaced cards still slide off",
         [](LeavingTest& t) {
             t.DealAndDraw();
             t.Run(0.1);
         },
         -1000 + 6000},
        {"a drawn hand before its judgement",
         [](LeavingTest& t) {
             t.DealAndDraw();
             t.Run(0.5);
         },
         -1000 + 6000},
        {"a judged win before its pop-up",
         [](LeavingTest& t) {
             t.DealDrawAndWin();
             t.Run(0.5);
         },
         -1000 + 6000},
        {"a judged win in its pop-up",
         [](LeavingTest& t) {
             t.DealDrawAndWin();
             t.Run(2.0);
         },
         -1000 + 6000},
        {"a collected win counting in",
         [](LeavingTest& t) {
             t.DealDrawAndWin();
             t.Run(1.6);
             t.TapOrFail("WinPopUp1/Image/Collect");
             t.Run(0.3);
         },
         -1000 + 6000},
        {"an open Double or Nothing stake after a right guess",
         [](LeavingTest& t) {
             t.DealDrawAndWin();
             t.Run(1.6);
             t.TapOrFail("WinPopUp1/Doubleup");
             t.TapOrFail("DoubleOrNothing/Image/Black");
             t.Run(0.5);
         },
         -1000 + 12000},
        // The guess is decided when it is made: the first ever always wins.
        {"a Double or Nothing card still turning",
         [](LeavingTest& t) {
             t.eng.settings().SetInt("DoubleNothingWinCount", 0);
             t.DealDrawAndWin();
             t.Run(1.6);
             t.TapOrFail("WinPopUp1/Doubleup");
             t.TapOrFail("DoubleOrNothing/Image/Black");
             t.Run(0.1);
         },
         -1000 + 12000},
        {"a closed Double or Nothing counting in",
         [](LeavingTest& t) {
             t.DealDrawAndWin();
             t.Run(1.6);
             t.TapOrFail("WinPopUp1/Doubleup");
             t.TapOrFail("DoubleOrNothing/Image/Close");
             t.Run(0.2);
         },
         -1000 + 6000},
        {"the new-player gift being counted in",
         [](LeavingTest& t) {
             t.table->winAmount = 0;
             t.table->ShowNewPlayerBonusPopup();
             t.TapOrFail("NewPlayerBonus/Image/Take");
             t.Run(0.2);
         },
         1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open({.draw = "2h 5h 9h Jh Kh"});
        const std::int64_t start = Coins();
        c.play(*this);
        eng.world().LoadSceneNow(scenes::kStartScene);
        EXPECT_EQ(Coins() - start, c.change);
        EXPECT_EQ(eng.settings().GetString("coins"), std::to_string(Coins()));
        // Nothing else arrives later.
        Run(3.0);
        EXPECT_EQ(Coins() - start, c.change);
    }
}

TEST_F(LeavingTest, EngineShutdownSettlesARunningCountBeforeThePlayerStateGoes) {
    Open();
    table->CollectAmount(5000);
    Run(0.1);
    eng.Shutdown();
    EXPECT_EQ(eng.settings().GetString("coins"), "505000");
}

TEST_F(LeavingTest, QuittingBeforeTheJudgementPaysTheDrawnHand) {
    Open({.draw = "2h 5h 9h Jh Kh"});
    DealAndDraw();
    Run(1.0);  // the bet is counted out; the flush is judged at 1.3 s
    eng.Shutdown();
    EXPECT_EQ(eng.settings().GetString("coins"), std::to_string(500000 - 1000 + 6000));
    EXPECT_EQ(eng.settings().GetInt("totalGamesPlayed"), 1);
}

TEST_F(LeavingTest, TheSettingsPanelIsDestroyedWhenItCloses) {
    Open();
    for (int i = 0; i < 3; ++i) {
        TapOrFail("TopUI/Settings");
        Run(0.5);
        TapOrFail("Settings/Image/SidePopUp/Close");
        Run(1.1);
    }
    EXPECT_EQ(CountNamed("Settings"), 0);
}

// Closed before its background took touches, the settings panel leaves the table usable while
// it plays its exit; its background would otherwise take the tap meant for Deal.
TEST_F(LeavingTest, SettingsClosedEarlyLeaveTheTableTouchable) {
    Open();
    TapOrFail("TopUI/Settings");
    Run(0.5);
    TapOrFail("Settings/Image/SidePopUp/Close");
    Run(0.7);
    engine::Element* panel = PopUpNamed("Settings");
    ASSERT_NE(panel, nullptr);  // still playing its exit
    EXPECT_FALSE(panel->GetComponent<engine::Image>()->raycastTarget);
    TapOrFail("Deal");
    EXPECT_FALSE(table->bDeal);
}

}  // namespace
}  // namespace tabletest
