#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"
#include "support/ledger_check.h"

namespace bonustest {

using quorl::VideoPoker::VideoPokerController;
using vptest::LedgerHolds;

constexpr float kFrame = 1.0f / 60;

// A headless game with the player state loaded and the wall clock set, for the bonus screens.
class BonusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng.clock().SetWallClock(engine::DateTime::FromCivil(2026, 12, 24, 9, 0, 0));
        eng.settings().SetString("coins", "500000");
        scenes::RegisterScenes(eng.world());
        // The main menu the bonus screens return to, until the game has one.
        if (!eng.world().HasScene(scenes::kMainMenuScene))
            eng.world().RegisterScene(scenes::kMainMenuScene, [](engine::World& w) {
                scenes::AddProcessWideObjects(w);
                w.CreateRoot("Menu");
            });
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.Step(kFrame);
    }

    std::int64_t Coins() { return VideoPokerController::Instance->GetCoins(); }
    void Run(double seconds, float step = kFrame) { eng.Run(seconds, step); }

    // A tap as a finger makes it, through the hit test; why it pressed nothing, or empty.
    std::string TapWhy(engine::Element* e) {
        if (!e) return "is missing";
        std::string why;
        engine::TapElement(eng.world(), *e, why);
        return why;
    }
    int Logged(const std::string& part) {
        int n = 0;
        for (auto& l : eng.log().lines())
            n += l.find(part) != std::string::npos;
        return n;
    }
    // Ledger lines of one reason.
    std::vector<std::int64_t> Paid(const std::string& reason) {
        std::vector<std::int64_t> out;
        for (auto& line : VideoPokerController::Instance->ledger().lines())
            if (line.reason == reason) out.push_back(line.amount);
        return out;
    }

    engine::Engine eng{{.seed = 1}};
};

}  // namespace bonustest
