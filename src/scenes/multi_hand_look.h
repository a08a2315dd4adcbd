#pragma once

#include <functional>

#include "platform/engine/element.h"
#include "table/GamePlayVideoPoker.h"

namespace scenes {

// The band of the canvas between the top bar and the main hand's raised cards, in canvas
// units (y up): where multi-hand play puts the folded pay table, the chest bar and the extra
// hands. The table scene reads it from its own layout each time the hands are laid out.
struct HandsArea {
    float top = 0, bottom = 0;
};

// The HANDS control beside the bet, and the extra hands of multi-hand play above the main
// one: how they are laid out for each count, and how a card shows in them (full small cards
// up to ten hands; from 25 a grid of rank-and-suit tiles, two hands to a row, large enough to
// read on a phone, that a finger scrolls when it is taller than its room). With more than one
// hand the pay table folds into two columns, each row naming how many hands made it, and the
// chest bar moves up beside it.
void MultiHandLook(engine::Element& canvas, quorl::VideoPoker::GamePlayVideoPoker& table,
                   std::function<HandsArea()> area);

}  // namespace scenes
