#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"

namespace vptest {

// One frame at 60 frames a second.
inline constexpr float kFrame = 1.0f / 60;

// One screen of the game in a headless engine, driven as a player drives it: taps go through
// the hit test, time passes frame by frame. Paths start at the screen's canvas (Root()); a
// leading "/" starts at a root of the scene ("/RewardedVideo/Close").
class ScreenTest : public ::testing::Test {
  protected:
    // The screen's own element, where its pop-ups live too.
    virtual engine::Element& Root() = 0;

    // The process-wide objects on this balance, before the screen itself loads. The player
    // state outlives scenes: a second opening in one test sets it, on the ledger.
    void StartWith(std::int64_t coins) {
        eng.settings().SetString("coins", std::to_string(coins));
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        SetCoins(coins);
    }
    void SetCoins(std::int64_t coins) {
        if (Coins() != coins) Player().UpdateCoin(coins - Coins(), "test");
    }

    quorl::VideoPoker::VideoPokerController& Player() {
        return *quorl::VideoPoker::VideoPokerController::Instance;
    }
    std::int64_t Coins() { return Player().GetCoins(); }

    engine::Element* Find(const std::string& path) {
        if (!path.empty() && path[0] == '/') {
            const size_t slash = path.find('/', 1);
            engine::Element* root = eng.world().FindRoot(path.substr(1, slash - 1));
            if (!root || slash == std::string::npos) return root;
            return root->Find(path.substr(slash + 1));
        }
        return Root().Find(path);
    }
    std::string TextOf(const std::string& path) {
        engine::Element* e = Find(path);
        auto* t = e ? e->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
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
    int Played(const std::string& clip) { return eng.recorder().CountPlayed(clip); }
    // The screen's pop-ups of this name that are not on their way out.
    int CountNamed(const std::string& name) {
        int n = 0;
        for (auto& ch : Root().children())
            if (ch->name == name && !ch->IsDestroyed()) ++n;
        return n;
    }

    engine::Engine eng{{.seed = 1}};
};

}  // namespace vptest
