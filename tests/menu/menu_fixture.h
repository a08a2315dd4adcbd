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

namespace menutest {

using quorl::VideoPoker::MainMenuVP;
using quorl::VideoPoker::VideoPokerController;

constexpr float kFrame = 1.0f / 60;
constexpr double kHouseVideoSeconds = 5;  // the house videos' built-in length

// The main menu in a headless engine, with the game's own house videos: opened on a balance
// at a wall-clock moment, and driven by taps through the hit test.
class MenuTest : public ::testing::Test {
  protected:
    struct Setup {
        std::int64_t coins = 500000;
    };

    MainMenuVP& Open(Setup s) {
        eng.settings().SetString("coins", std::to_string(s.coins));
        eng.clock().SetWallClock(engine::DateTime::FromCivil(2026, 12, 24, 9, 0, 0));
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        auto& player = *VideoPokerController::Instance;
        if (player.GetCoins() != s.coins) player.UpdateCoin(s.coins - player.GetCoins(), "test");
        eng.world().LoadSceneNow(scenes::kMainMenuScene);
        eng.Step(kFrame);
        menu = engine::FindObjectOfType<MainMenuVP>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    MainMenuVP& Open() { return Open(Setup{}); }
    // The menu opened again, as the table's back button does, on this balance.
    MainMenuVP& Reopen(std::int64_t coins) {
        if (Coins() != coins) Player().UpdateCoin(coins - Coins(), "test");
        eng.world().LoadSceneNow(scenes::kMainMenuScene);
        eng.Step(kFrame);
        menu = engine::FindObjectOfType<MainMenuVP>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    VideoPokerController& Player() { return *VideoPokerController::Instance; }
    std::int64_t Coins() { return Player().GetCoins(); }

    // Paths start at the menu's canvas; its pop-ups live there too. A leading "/" starts at
    // a root of the scene ("/RewardedVideo/Close").
    engine::Element* Find(const std::string& path) {
        if (!path.empty() && path[0] == '/') {
            const size_t slash = path.find('/', 1);
            engine::Element* root = eng.world().FindRoot(path.substr(1, slash - 1));
            if (!root || slash == std::string::npos) return root;
            return root->Find(path.substr(slash + 1));
        }
        return menu->element().Find(path);
    }
    std::string TextOf(const std::string& path) {
        engine::Element* e = Find(path);
        auto* t = e ? e->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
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
    // Why a tap on the element pressed nothing; empty when it pressed the button.
    std::string TapWhy(const std::string& path) {
        engine::Element* e = Find(path);
        if (!e) return "is missing";
        std::string why;
        engine::TapElement(eng.world(), *e, why);
        return why;
    }
    void TapOrFail(const std::string& path) {
        EXPECT_EQ(TapWhy(path), "") << "cannot tap " << path;
    }
    void Run(double seconds) { eng.Run(seconds, kFrame); }
    // The house video on screen plays to its end and is closed; its report lands.
    void WatchToTheEnd() {
        Run(kHouseVideoSeconds + 0.1);
        TapOrFail("/RewardedVideo/Image/Close");
        eng.Step(kFrame);
    }
    // The wall clock jumps, as a player who leaves the phone for a while finds it.
    void Later(double seconds) { eng.clock().MoveWallClock(seconds); }
    int Played(const std::string& clip) { return eng.recorder().CountPlayed(clip); }
    bool Logged(const std::string& text) {
        for (auto& l : eng.log().lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int CountNamed(const std::string& name) {
        int n = 0;
        for (auto& ch : menu->element().children())
            if (ch->name == name && !ch->IsDestroyed()) ++n;
        return n;
    }

    engine::Engine eng{{.seed = 1}};
    MainMenuVP* menu = nullptr;
};

}  // namespace menutest
