#pragma once

#include "common/scene_names.h"
#include "platform/engine/world.h"

namespace scenes {

void RegisterTableScene(engine::World& world);
// The start-up screen: music, the sign-in, the cloud balance, then the main menu.
void BuildStartScene(engine::World& world);
void RegisterMenuScene(engine::World& world);
void RegisterSpinWheelScene(engine::World& world);

// Registers every scene of the game by name.
void RegisterScenes(engine::World& world);

// The process-wide objects every scene carries its own copy of; a later copy finds the
// instance taken and destroys itself, so any scene can be loaded first.
void AddProcessWideObjects(engine::World& world);

}  // namespace scenes
