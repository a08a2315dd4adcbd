#pragma once

#include "platform/engine/math.h"

namespace engine {

// The portrait reference canvas the scenes are laid out on, in canvas units with the origin
// at its centre and y up. Each platform scales it to fit its screen.
inline constexpr int kCanvasWidth = 1080;
inline constexpr int kCanvasHeight = 1920;
inline constexpr Vector2 kCanvasSize{kCanvasWidth, kCanvasHeight};

}  // namespace engine
