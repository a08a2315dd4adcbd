#pragma once

#include "platform/engine/element.h"
#include "table/GamePlayVideoPoker.h"

namespace scenes {

// The HANDS control beside the bet, and the extra hands of multi-hand play above the main
// one: how they are laid out for each count, and how a card shows in them (full small cards
// up to ten hands, a compact grid of rank-and-suit tiles from 25). With more than one hand
// the pay table folds into two columns, each row naming how many hands made it, and the
// chest bar moves up beside it.
void MultiHandLook(engine::Element& canvas, quorl::VideoPoker::GamePlayVideoPoker& table);

}  // namespace scenes
