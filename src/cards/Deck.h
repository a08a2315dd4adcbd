#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cards/Card.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace quorl::VideoPoker {

class PokerHand;
class CardTable;

enum class DeckState : std::int32_t {
    CARDS_ON_DECK = 0,
    REVEAL_CARDS = 1,
    DRAW_CARDS = 2,
    GENERATE_NEW_CARDS = 3,
};

// The dealer: one component on the element that holds the five cards (and one child named
// "overlay"). Each CheckDeckState advances the deal/draw cycle by one step; the judgement
// runs after the draw, as long after as the play speed says, and is handed to the table.
class Deck : public engine::Component {
  public:
    std::vector<engine::Vector3> cardPositions;
    std::vector<engine::Picture> Cards52;  // 52 faces, then the joker
    engine::Template cardTemplate;
    std::vector<engine::Picture> tempCards;
    std::vector<engine::Vector3> dropCardPositions;
    engine::Picture cardBackSprite;
    std::vector<Card*> finalCards;
    DeckState deckState = DeckState::CARDS_ON_DECK;

    // What the last judgement handed to the table, kept for QA and tests.
    struct Judged {
        std::int32_t strength = 0;
        std::int32_t pokerHaneId = 0;
        std::int32_t chestPoints = 0;
        std::vector<engine::Picture> highCard;  // faces, in raising order
        int count = 0;                          // judgements so far
    };
    Judged lastJudged;

    void Awake() override;
    // A drawn hand still waiting for its judgement is judged on the way out, so the table
    // can credit its win instead of keeping a bet that was never paid on.
    void OnDestroy() override;

    void GenerateInitialDeck(const engine::Picture& cardBack);
    void CheckDeckState();

    // The hand on the table, in row order: its cards (not those on their way off).
    std::vector<Card*> HandCards() const;
    // Lays out a hand dealt before the game was closed: these faces, face up, in the row's
    // places, the held ones held, the rest of the variant's deck shuffled anew; the draw comes
    // next. False (nothing laid out) when the faces do not fit this dealer.
    bool RestoreHand(const std::vector<engine::Picture>& faces, const std::vector<bool>& holds,
                     const engine::Picture& back);
    // What the hand on the table pays now: strength and pokerHaneId, judged as the judgement
    // will judge it, without its effects.
    std::pair<std::int32_t, std::int32_t> JudgeHand();

    // QA only: the next cards dealt, in dealing order. Each is taken from the undealt deck
    // instead of a random one; a card no longer there is logged and a random one dealt.
    void StackNextCards(std::vector<engine::Picture> faces);
    size_t stackedCount() const { return stacked_.size(); }
    // QA only: the same for the next dealer created, when the table is not loaded yet.
    static void StackForNextDeck(std::vector<engine::Picture> faces);

    // Refills the undealt deck with the variant's full deck and shuffles it, as before every
    // deal after the first.
    void FillDeck();
    // Takes the next card of a deal out of the undealt deck: the stacked one when QA stacked
    // it, else one drawn uniformly. Nothing when the deck is empty.
    std::optional<engine::Picture> TakeCard();

  private:
    // A card from the undealt deck at start, sliding to its place in the row when it is not
    // there already.
    Card* DealCard(engine::Vector3 start, engine::Vector3 place, const engine::Picture& back);
    std::vector<engine::Element*> CardChildren() const;
    PokerHand* Evaluator() const;

    void DrawCards();
    void CheckDeckForResult();
    void ResetDeck();
    engine::Routine GenerateNewCards();
    engine::Routine RevealCardAnimation();

    std::deque<engine::Picture> stacked_;
    // The table that dealt the hand being judged; scene lookups fail while a world shuts down.
    engine::Ref<CardTable> judgeFor_;
    bool leaving_ = false;
};

}  // namespace quorl::VideoPoker
