#pragma once

#include "platform/engine/world.h"

namespace scenes {

// The player's statistics against best play, opened from the settings panel; made anew at
// each opening and destroyed when closed.
engine::Template StatisticsTemplate();

}  // namespace scenes
