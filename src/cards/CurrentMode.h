#pragma once

#include "cards/judge.h"
#include "common/GameMode.h"

namespace quorl::VideoPoker {

// What the cards read of the player state, which lives above them: it fills these in when it
// is part of the program. The variant of this table visit, what a variant pays, and a hand
// played to its end.
struct PlayerHooks {
    GameMode (*currentMode)() = nullptr;
    Pays (*paysFor)(GameMode mode) = nullptr;
    void (*handPlayed)() = nullptr;
};
inline PlayerHooks playerHooks;

// The variant of this table visit. Without the player state (a bare test rig) the cards
// behave as in Jacks or Better, the variant without wild cards.
inline GameMode CurrentGameMode() {
    return playerHooks.currentMode ? playerHooks.currentMode() : GameMode::JACKS_OR_BETTER;
}

// What the variant of this visit pays, by category id.
inline Pays CurrentPays() {
    return playerHooks.paysFor ? playerHooks.paysFor(CurrentGameMode())
                               : DefaultPays(CurrentGameMode());
}

}  // namespace quorl::VideoPoker
