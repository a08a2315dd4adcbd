#pragma once

#include "platform/engine/world.h"

namespace scenes {

// The history panel of the last hands, opened from the settings panel; made anew at each
// opening and destroyed when closed.
engine::Template HistoryTemplate();

}  // namespace scenes
