#pragma once

#include <memory>
#include <string>

#include "platform/draw/bitmap.h"
#include "platform/draw/fonts.h"
#include "platform/draw/renderer.h"

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace draw {

// A frame of the world's canvas's size and the renderer that fills it, without any display.
class Offscreen {
  public:
    // workers: threads compositing beside the caller (-1: by machine).
    Offscreen(Fonts& fonts, const Recipes& recipes, int workers = -1)
        : renderer_(fonts, recipes, workers), frame_(kCanvasWidth, kCanvasHeight) {}
    // The process-wide one drawing these recipes, on the shared fonts; nullptr and why when
    // the fonts are missing.
    static Offscreen* Shared(const Recipes& recipes, std::string& why);

    // Draws the world into the frame, compositing only what changed since the last Draw.
    const Bitmap& Draw(const engine::World& world);
    Renderer& renderer() { return renderer_; }
    const Bitmap& frame() const { return frame_; }

  private:
    Renderer renderer_;
    Bitmap frame_;
};

// Draws the current element tree of eng offscreen at its canvas's size and writes a PNG.
bool SaveScreenshot(engine::Engine& eng, const Recipes& recipes, const std::string& pngPath,
                    std::string& error);

}  // namespace draw
