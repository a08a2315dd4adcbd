#pragma once

#include "platform/engine/ui.h"

namespace scenes {

// The chest's two animations, alike on every screen that shows it: "ChestAnim" wobbles the
// full chest until it is opened, "ChestIdle" brings it to rest.
void AddChestAnimations(engine::Animator& anim);

}  // namespace scenes
