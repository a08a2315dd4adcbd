#pragma once

#include "platform/draw/recipes.h"

namespace art {

// The game's own pictures and sounds, for the platforms to draw and play.
const draw::Recipes& GameRecipes();

}  // namespace art
