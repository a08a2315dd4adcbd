#pragma once

#include "platform/engine/world.h"

namespace scenes {

// The slot bonus panel that the main menu opens under its canvas: three reels, the lever,
// the win bar, with the outcome table of the content values.
engine::Template SlotMachineTemplate();

}  // namespace scenes
