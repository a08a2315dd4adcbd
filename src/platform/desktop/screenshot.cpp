/*
 * Renders the world into a bitmap in memory, through one shared Offscreen, and writes it as a PNG.
 */
#include "platform/desktop/desktop.h"
#include "platform/desktop/offscreen.h"
#include "platform/desktop/png.h"

namespace desktop {

Offscreen* Offscreen::Shared(std::string& why) {
    static std::unique_ptr<Offscreen> shared;
    // If the fonts fail, shared stays empty and the next call tries again.
    if (!shared) {
        Fonts* fonts = Fonts::Shared(why);
        if (!fonts) return nullptr;
        shared = std::make_unique<Offscreen>(*fonts);
    }
    return shared.get();
}

// The returned reference is to frame_, which the next Draw overwrites.
const Bitmap& Offscreen::Draw(const engine::World& world) {
    renderer_.Render(world, frame_);
    return frame_;
}

bool SaveScreenshot(engine::Engine& eng, const std::string& pngPath, std::string& error) {
    Offscreen* off = Offscreen::Shared(error);
    if (!off) return false;
    return WritePng(off->Draw(eng.world()), pngPath, error);
}

}  // namespace desktop
