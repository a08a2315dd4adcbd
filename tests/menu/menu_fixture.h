#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "menu/MainMenuVP.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"
#include "support/screen_fixture.h"

namespace menutest {

using quorl::VideoPoker::MainMenuVP;
using quorl::VideoPoker::VideoPokerController;

using vptest::kFrame;
constexpr double kHouseVideoSeconds = 5;  // the house videos' built-in length

// The main menu in a headless engine, with the game's own house videos: opened on a balance
// at a wall-clock moment, and driven by taps through the hit test.
class MenuTest : public vptest::ScreenTest {
  protected:
    engine::Element& Root() override { return menu->element(); }

    struct Setup {
        std::int64_t coins = 500000;
    };

    MainMenuVP& Open(Setup s) {
        eng.clock().SetWallClock(engine::DateTime::FromCivil(2026, 12, 24, 9, 0, 0));
        StartWith(s.coins);
        eng.world().LoadSceneNow(scenes::kMainMenuScene);
        eng.Step(kFrame);
        menu = engine::FindObjectOfType<MainMenuVP>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    MainMenuVP& Open() { return Open(Setup{}); }
    // The menu opened again, as the table's back button does, on this balance.
    MainMenuVP& Reopen(std::int64_t coins) {
        SetCoins(coins);
        eng.world().LoadSceneNow(scenes::kMainMenuScene);
        eng.Step(kFrame);
        menu = engine::FindObjectOfType<MainMenuVP>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    bool Interactable(const std::string& path) {
        engine::Element* e = Find(path);
        auto* b = e ? e->GetComponent<engine::Button>() : nullptr;
        return b && b->interactable;
    }
    bool Shown(const std::string& path) {
        engine::Element* e = Find(path);
        return e && e->ActiveInHierarchy();
    }
    // The first second of a menu: the house videos become ready and the day's bonus shows,
    // which the player closes.
    void SettleIn() {
        Run(1.1);
        if (Shown("dailyBonusPopUp")) {
            TapOrFail("dailyBonusPopUp/Image/Close");
            eng.Step(kFrame);
        }
    }
    // The house video on screen plays to its end and is closed; its report lands.
    void WatchToTheEnd() {
        Run(kHouseVideoSeconds + 0.1);
        TapOrFail("/RewardedVideo/Image/Close");
        eng.Step(kFrame);
    }
    // The wall clock jumps, as a player who leaves the phone for a while finds it.
    void Later(double seconds) { eng.clock().MoveWallClock(seconds); }
    bool Logged(const std::string& text) {
        for (auto& l : eng.log().lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    MainMenuVP* menu = nullptr;
};

}  // namespace menutest
