#pragma once

#include "platform/engine/world.h"

namespace scenes {

// The start-up scene: until the splash screen exists it only holds the process-wide objects.
inline constexpr const char* kStartScene = "Splash";

// The poker table, opened in the variant set on the player state.
inline constexpr const char* kTableScene = "GamePlayVideoPoker";
void RegisterTableScene(engine::World& world);

// Registers every scene of the game by name.
void RegisterScenes(engine::World& world);

// The process-wide objects every scene carries its own copy of; a later copy finds the
// instance taken and destroys itself, so any scene can be loaded first.
void AddProcessWideObjects(engine::World& world);

}  // namespace scenes
