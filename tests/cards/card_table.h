#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/PokerHand.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "player/VideoPokerController.h"
#include "scenes/card_content.h"
#include "scenes/scenes.h"
#include "table/GamePlayVideoPoker.h"

namespace cards_test {

using namespace quorl::VideoPoker;

// Faces from QA tokens ("Ah 10d JK").
inline std::vector<engine::Picture> Faces(std::string_view tokens) {
    std::vector<engine::Picture> out;
    size_t i = 0;
    while (i < tokens.size()) {
        const size_t end = std::min(tokens.find(' ', i), tokens.size());
        if (end > i) {
            auto face = scenes::FaceForToken(tokens.substr(i, end - i));
            EXPECT_TRUE(face) << tokens.substr(i, end - i);
            if (face) out.push_back(*face);
        }
        i = end + 1;
    }
    return out;
}

// The QA card table of the game, opened in a variant, optionally with stacked cards.
class CardTable : public ::testing::Test {
  protected:
    engine::Engine eng{{.seed = 1}};
    Deck* deck = nullptr;
    GamePlayVideoPoker* table = nullptr;

    void SetUp() override {
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
    }

    void Open(GameMode mode, std::string_view stacked = {}) {
        // The menu sets the variant before it loads the table, so the deck is filled for it.
        VideoPokerController::Instance->mode = mode;
        eng.world().LoadSceneNow(scenes::kCardsTestScene);
        deck = engine::FindObjectOfType<Deck>();
        table = engine::FindObjectOfType<GamePlayVideoPoker>();
        ASSERT_TRUE(deck && table);
        if (!stacked.empty()) deck->StackNextCards(Faces(stacked));
        eng.Step(1.0f / 60);  // set-up lays out the first hand
    }

    // A tap on the Deal/Draw button of the table, then the time until the next tap is allowed.
    void Press(double wait = 2.0) {
        TapDeal();
        eng.Run(wait);
    }
    void TapDeal() {
        std::string why;
        EXPECT_TRUE(engine::TapElement(
            eng.world(), *eng.world().FindRoot("CardsTable")->Find("DealButton"), why))
            << "cannot tap DealButton: " << why;
    }

    std::vector<Card*> Cards() const {
        std::vector<Card*> out;
        for (auto& child : deck->element().children())
            if (auto* c = child->GetComponent<Card>(); c && !child->IsDestroyed()) out.push_back(c);
        return out;
    }
    std::vector<std::string> FaceNames() const {
        std::vector<std::string> out;
        for (Card* c : Cards())
            out.push_back(c->cardFace.name);
        return out;
    }

    // A tap as the player makes it, through the hit test.
    bool Tap(Card* card) {
        std::string why;
        return engine::TapElement(eng.world(), card->element(), why);
    }
    static bool Shows(Card* card, const char* child) {
        return card->element().Find(child)->activeSelf();
    }
    int Played(const std::string& clip, size_t from = 0) {
        return eng.recorder().CountPlayed(clip, from);
    }
    bool Logged(std::string_view line, size_t from = 0) {
        const auto& log = eng.log();
        for (size_t i = std::max(from, log.firstIndex()); i < log.endIndex(); ++i)
            if (log.At(i) == line) return true;
        return false;
    }
};

}  // namespace cards_test
