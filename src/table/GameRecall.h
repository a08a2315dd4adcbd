#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/GameMode.h"
#include "platform/engine/component.h"
#include "platform/engine/datetime.h"
#include "platform/engine/ui.h"
#include "table/GamePlayVideoPoker.h"

class DoubleNothing;

namespace quorl::VideoPoker {

class Card;
class GamePlayVideoPoker;
class PokerHand;

// The last hands played, kept for the player to look back on: what was dealt and held, what
// was drawn, what it paid, and the Double or Nothing guesses on its win. Sits beside the table
// and records through the dealer's and Double or Nothing's hooks; every change is saved.
class GameRecall : public engine::Component {
  public:
    static constexpr size_t kMaxHands = 100;
    // One text entry of the settings store, saved with the balance.
    static constexpr const char* kKey = "GameRecall";

    struct Round {
        engine::Picture card;  // the card turned over
        std::string guess;     // "red", "black", "hearts", "diamonds", "clubs" or "spades"
        bool won = false;
        std::int64_t stake = 0;  // after the guess
        bool operator==(const Round&) const = default;
    };
    struct Hand {
        engine::DateTime time;
        GameMode mode = GameMode::JACKS_OR_BETTER;
        std::int64_t bet = 0;
        // Both in the places of the row, left to right; a held card is in both.
        std::array<engine::Picture, 5> dealt;
        std::array<bool, 5> held{};
        std::array<engine::Picture, 5> final;
        std::int32_t pokerHaneId = 0;
        std::string label;  // the evaluator's name of the category; empty for no win
        std::int64_t win = 0;
        std::vector<Round> rounds;
        bool operator==(const Hand&) const = default;
    };

    void Awake() override;
    // Oldest first.
    const std::deque<Hand>& hands() const { return hands_; }

    // The hands in the settings store, oldest first; a damaged entry is logged and read as none.
    static std::deque<Hand> Stored();
    static std::string Serialize(const std::deque<Hand>& hands);
    // Nothing when the text is not a list of good hands.
    static std::optional<std::deque<Hand>> Deserialize(const std::string& text);

    // Hooks. The dealer, about to draw: the cards of the row and which are held.
    static void Drawn(GamePlayVideoPoker* table, const std::vector<engine::Element*>& cards);
    // The dealer has judged the final cards (the evaluator still holds its result).
    static void Judged(GamePlayVideoPoker* table, const std::vector<Card*>& cards, PokerHand& hand);
    // The extra hands of a round of several hands, drawn beside the row: recorded after the
    // main hand, each as a hand of its own.
    static void DrawnMany(GamePlayVideoPoker* table,
                          const std::vector<GamePlayVideoPoker::DrawnHand>& hands);
    // Double or Nothing has settled a guess; its stake is the one after the guess.
    static void Guessed(GamePlayVideoPoker* table, const DoubleNothing& game, bool won,
                        std::int64_t stakeBefore);

  private:
    static GameRecall* Of(GamePlayVideoPoker* table);
    void Save();

    std::deque<Hand> hands_;
    // The row as drawn, waiting for its judgement.
    std::optional<Hand> drawn_;
    std::vector<Hand> drawnMany_;
    // The newest hand's win may still be staked: its guesses follow it.
    bool stakeOpen_ = false;
};

}  // namespace quorl::VideoPoker
