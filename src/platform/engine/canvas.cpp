#include "platform/engine/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScreenFit FitScreen(float w, float h, Insets in) {
    ScreenFit fit;
    if (!(w > 0) || !(h > 0)) return fit;
    // Edges that leave no safe area are not taken into account.
    if (!(w - in.left - in.right > 0) || !(h - in.top - in.bottom > 0)) in = {};
    const float sw = w - in.left - in.right, sh = h - in.top - in.bottom;
    fit.scale = std::min(sw / kCanvasWidth, sh / kCanvasHeight);
    // Whole units, so that a screenshot's size is the canvas's.
    fit.canvas = {std::clamp(std::round(w / fit.scale), float{kCanvasWidth}, kWidestCanvas),
                  std::clamp(std::round(h / fit.scale), float{kCanvasHeight}, kTallestCanvas)};
    fit.x = (w - fit.canvas.x * fit.scale) / 2;
    fit.y = (h - fit.canvas.y * fit.scale) / 2;
    // What of each unsafe edge lies on the canvas rather than in a bar.
    const auto onCanvas = [&](float edge, float bar) {
        return std::max(0.0f, edge - bar) / fit.scale;
    };
    fit.safe = {onCanvas(in.top, fit.y), onCanvas(in.right, fit.x), onCanvas(in.bottom, fit.y),
                onCanvas(in.left, fit.x)};
    return fit;
}

}  // namespace engine
