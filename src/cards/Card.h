#pragma once

#include <string_view>

#include "cards/GameMode.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"

namespace quorl::VideoPoker {

// One card lying on the table: its face, whether it is held, and its small animations.
// The card element carries an Image, an Animator with "Flip" (whose event calls ShowCard),
// a Button calling LockCard, and the hidden children "Lock" and "WildCard".
class Card : public engine::Component {
  public:
    engine::Picture cardFace;
    engine::Picture cardBg;
    Value cardNumber = Value::TWO;
    Suite cardSuite = Suite::CLUBS;
    bool bFlip = false;

    void SetCard(const engine::Picture& cardSprite, const engine::Picture& cardBG);
    void RevealCard();
    void ShowCard();
    void LockCard();
    void UnlockcardForDraw();
    void MoveCardUp();
    bool isLocked() const { return bLock; }
    void DropCard(float sec);
    // On its way off the table: no longer part of the hand.
    bool isDropped() const { return bDropped; }

    // Wild in the current variant: every deuce in Deuces Wild, the joker in Joker Poker.
    bool IsWild() const;

  private:
    static Value StringToFaceValue(std::string_view input);
    static Suite StringToSuite(std::string_view input);
    engine::Routine DisbaleCards();
    engine::Routine CheckForLock();

    // Moves on the scene's CoroutineUtility; x and y are taken from where the card is now.
    void MoveBy(float dy, float seconds);
    void MoveTo(engine::Vector3 target, float seconds);

    bool bLock = false;
    bool bDropped = false;
};

}  // namespace quorl::VideoPoker
