/*
 * Draws a world into a bitmap kept for its recipes and writes it out as a PNG; failures come back
 * through the error string.
 */
#include "platform/draw/offscreen.h"

#include <cmath>
#include <map>

#include "platform/draw/png.h"
#include "platform/engine/engine.h"

namespace draw {

Offscreen* Offscreen::Shared(const Recipes& recipes, std::string& why) {
    static std::map<const Recipes*, std::unique_ptr<Offscreen>> shared;
    std::unique_ptr<Offscreen>& off = shared[&recipes];
    if (!off) {
        Fonts* fonts = Fonts::Shared(why);
        // The empty entry stays in the map, so the next call with these recipes tries the fonts
        // again.
        if (!fonts) return nullptr;
        off = std::make_unique<Offscreen>(*fonts, recipes);
    }
    return off.get();
}

const Bitmap& Offscreen::Draw(const engine::World& world) {
    const engine::Vector2 canvas = world.canvasSize();
    const int w = static_cast<int>(std::lround(canvas.x)),
              h = static_cast<int>(std::lround(canvas.y));
    // The bitmap is replaced only when the rounded canvas size changes; otherwise the renderer
    // gets the previous frame to update.
    if (frame_.width != w || frame_.height != h) frame_ = Bitmap(w, h);
    renderer_.RenderChanged(world, frame_);
    return frame_;
}

bool SaveScreenshot(engine::Engine& eng, const Recipes& recipes, const std::string& pngPath,
                    std::string& error) {
    Offscreen* off = Offscreen::Shared(recipes, error);
    if (!off) return false;
    return WritePng(off->Draw(eng.world()), pngPath, error);
}

}  // namespace draw
