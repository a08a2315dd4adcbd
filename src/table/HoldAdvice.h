#pragma once

#include "strategy/strategy.h"

namespace quorl::VideoPoker {

// What each category pays in the game, times the bet: the evaluator's strength.
strategy::Pays GamePays();

}  // namespace quorl::VideoPoker
