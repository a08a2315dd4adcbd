#pragma once

#include "cards/GameMode.h"
#include "cards/judge.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker {

// The variant of this table visit. Without the player state (a bare test rig) the cards
// behave as in Jacks or Better, the variant without wild cards.
inline GameMode CurrentGameMode() {
    return VideoPokerController::Instance ? VideoPokerController::Instance->mode
                                          : GameMode::JACKS_OR_BETTER;
}

// What the variant of this visit pays, by category id.
inline Pays CurrentPays() {
    return VideoPokerController::Instance
               ? VideoPokerController::Instance->PaysFor(CurrentGameMode())
               : DefaultPays(CurrentGameMode());
}

}  // namespace quorl::VideoPoker
