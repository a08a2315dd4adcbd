#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/GameMode.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "scenes/card_content.h"
#include "scenes/scenes.h"
#include "support/screen_fixture.h"
#include "table/DoubleNothing.h"
#include "table/GamePlayVideoPoker.h"

namespace tabletest {

using quorl::VideoPoker::GameMode;
using quorl::VideoPoker::GamePlayVideoPoker;
using quorl::VideoPoker::VideoPokerController;

using vptest::kFrame;

// The table scene in a headless engine, opened the way the menu opens it: the variant is set
// on the player state, then the scene loads and runs its first frame.
class TableTest : public vptest::ScreenTest {
  protected:
    engine::Element& Root() override { return table->element(); }

    // Balance and stored bet before the table opens; the gift panel is off unless asked for.
    struct Setup {
        GameMode mode = GameMode::JACKS_OR_BETTER;
        std::int64_t coins = 500000;
        std::int32_t bet = 1000;
        bool newUser = false;
        // Five cards the first draw brings in (no card held); the hand laid out before them
        // is kOpening, so no stacked card is already on the table.
        std::string draw{};
    };
    static constexpr const char* kOpening = "4d 6s 7h 8d Qc";

    GamePlayVideoPoker& Open(Setup s) {
        eng.settings().SetInt("CurrentBetAmount", s.bet);
        eng.settings().SetInt("IsNewUser", s.newUser ? 0 : 1);
        StartWith(s.coins);
        VideoPokerController::Instance->mode = s.mode;
        if (!s.draw.empty()) Stack(std::string(kOpening) + " " + s.draw);
        eng.world().LoadSceneNow(scenes::kTableScene);
        eng.Step(kFrame);
        table = engine::FindObjectOfType<GamePlayVideoPoker>();
        EXPECT_NE(table, nullptr);
        return *table;
    }
    GamePlayVideoPoker& Open() { return Open(Setup{}); }

    engine::Element& Must(const std::string& path) {
        engine::Element* e = Find(path);
        if (!e) ADD_FAILURE() << "no element " << path;
        return e ? *e : table->element();
    }
    bool Interactable(const std::string& path) {
        auto* b = Must(path).GetComponent<engine::Button>();
        return b && b->interactable;
    }
    // A tap as the player makes it, through the hit test: what covers the button takes it.
    bool Tap(const std::string& path) { return TapWhy(path).empty(); }

    // The dealer's next cards, in QA notation ("2h 10d JK").
    void Stack(const std::string& tokens) {
        std::vector<std::string> list;
        size_t i = 0;
        while (i < tokens.size()) {
            const size_t end = std::min(tokens.find(' ', i), tokens.size());
            if (end > i) list.push_back(tokens.substr(i, end - i));
            i = end + 1;
        }
        EXPECT_EQ(scenes::StackNextCards(list), "");
    }
    // Deal, wait for "Draw", and draw without holding a card.
    void DealAndDraw() {
        TapOrFail("Deal");
        Run(2.0);
        TapOrFail("Deal");
    }

    bool Logged(const std::string& line) {
        for (auto& l : eng.log().lines())
            if (l == line) return true;
        return false;
    }
    // The next pop-up of the canvas with this name, if any.
    engine::Element* PopUpNamed(const std::string& name) {
        for (auto& ch : table->element().children())
            if (ch->name == name && !ch->IsDestroyed()) return ch.get();
        return nullptr;
    }
    // The open Double or Nothing panel, if any.
    ::DoubleNothing* Panel() {
        engine::Element* p = PopUpNamed("DoubleOrNothing");
        return p ? p->GetComponent<::DoubleNothing>() : nullptr;
    }
    GamePlayVideoPoker* table = nullptr;
};

}  // namespace tabletest
