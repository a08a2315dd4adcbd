#pragma once

#include "platform/engine/world.h"

namespace scenes {

// The words of the notice shown while the player's progress cannot be saved.
inline constexpr const char* kSaveProblemText = "Progress cannot be saved";

// The process-wide notice that progress cannot be saved: a small strip under the top bar,
// hidden until saving fails.
void AddSaveProblemNotice(engine::World& world);

}  // namespace scenes
