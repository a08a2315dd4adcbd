#pragma once

#include <string_view>

#include "common/GameMode.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"

namespace quorl::Utils {
class CoroutineUtility;
}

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
    // The card's place in the row; holding raises it 50 above, releasing brings it back.
    engine::Vector3 rowPosition;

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

    // Moves the card to target over seconds, replacing a move still running, so a tap while
    // the card slides in or rises cannot leave it between two places.
    void SlideTo(engine::Vector3 target, float seconds);

    // Wild in the current variant: every deuce in Deuces Wild, the joker in Joker Poker.
    bool IsWild() const;

    // A face's rank and suit, from its picture's name.
    static Value StringToFaceValue(std::string_view input);
    static Suite StringToSuite(std::string_view input);

  private:
    // A drawn hand takes no holds: its cards ignore taps until the judgement re-enables the
    // winners.
    void DisbaleCards();
    engine::Routine CheckForLock();

    bool bLock = false;
    bool bDropped = false;
    engine::Ref<quorl::Utils::CoroutineUtility> mover_;
    engine::RoutineId move_;
};

}  // namespace quorl::VideoPoker
