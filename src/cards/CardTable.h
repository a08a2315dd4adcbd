#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace engine {
class Element;
}

namespace quorl::VideoPoker {

class Card;
class PokerHand;

// The table the cards lie on, as the cards and the dealer see it. The table screen, which
// lives above them, implements it: the dealer reports each draw and judgement to it.
class CardTable : public engine::Component {
  public:
    // True while the next Deal/Draw press deals a new hand.
    virtual bool DealsNext() const = 0;
    // The row about to be drawn: its cards as they lie, held or not.
    virtual void HandDrawn(const std::vector<engine::Element*>& cards) = 0;
    // The judged hand: its final cards, the evaluator that judged them and the chest points
    // the hand earns.
    virtual void HandJudged(const std::vector<Card*>& cards, PokerHand& hand, int chestPoints) = 0;
    // A new deal begins: the last win's cards are no longer shown.
    virtual void HandCleared() = 0;
};

}  // namespace quorl::VideoPoker
