#pragma once

#include <vector>

#include "cards/GameMode.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace scenes {

// The card template: the card element with its image, animator ("Flip"), button and the
// "Lock" and "WildCard" children.
engine::Template CardTemplate();
// The 52 faces, then the joker.
std::vector<engine::Picture> CardFaces();
// The card back of a variant.
engine::Picture CardBack(quorl::VideoPoker::GameMode mode);

}  // namespace scenes
