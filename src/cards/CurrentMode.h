#pragma once

#include "cards/GameMode.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker {

// The variant of this table visit. Without the player state (a bare test rig) the cards
// behave as in Jacks or Better, the variant without wild cards.
inline GameMode CurrentGameMode() {
    return VideoPokerController::Instance ? VideoPokerController::Instance->mode
                                          : GameMode::JACKS_OR_BETTER;
}

}  // namespace quorl::VideoPoker
