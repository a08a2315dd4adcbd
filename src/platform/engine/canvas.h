#pragma once

#include "platform/engine/math.h"

namespace engine {

// The portrait canvas the scenes are laid out on, in canvas units with the origin at its centre
// and y up. A screen taller than 9:16 gets a taller canvas (up to 9:21), a wider one a wider
// canvas (up to 3:4); the scenes' anchors put the extra room where it belongs.
inline constexpr int kCanvasWidth = 1080;
inline constexpr int kCanvasHeight = 1920;
inline constexpr Vector2 kCanvasSize{kCanvasWidth, kCanvasHeight};
inline constexpr float kTallestCanvas = 2520;  // 9:21
inline constexpr float kWidestCanvas = 1440;   // 3:4

// Edges of a screen or a canvas that notches and rounded corners take.
struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
    constexpr bool operator==(const Insets&) const = default;
};

// How a screen shows the canvas.
struct ScreenFit {
    Vector2 canvas = kCanvasSize;  // canvas units
    float scale = 1;               // screen pixels per canvas unit
    float x = 0, y = 0;            // the canvas's top-left corner on the screen (the bars)
    Insets safe;                   // in canvas units, from the canvas's edges
};

// The canvas for a screen of w x h pixels whose edges `insets` (pixels) are not safe: the
// 1080 x 1920 column as large as the safe area holds, the canvas as far around it as the
// screen reaches within 9:21 and 3:4, bars beyond. A degenerate screen gets the plain canvas.
ScreenFit FitScreen(float w, float h, Insets insets = {});

}  // namespace engine
