#include "platform/draw/offscreen.h"
#include "platform/draw/png.h"
#include "platform/engine/engine.h"

namespace draw {

Offscreen* Offscreen::Shared(std::string& why) {
    static std::unique_ptr<Offscreen> shared;
    if (!shared) {
        Fonts* fonts = Fonts::Shared(why);
        if (!fonts) return nullptr;
        shared = std::make_unique<Offscreen>(*fonts);
    }
    return shared.get();
}

const Bitmap& Offscreen::Draw(const engine::World& world) {
    renderer_.RenderChanged(world, frame_);
    return frame_;
}

bool SaveScreenshot(engine::Engine& eng, const std::string& pngPath, std::string& error) {
    Offscreen* off = Offscreen::Shared(error);
    if (!off) return false;
    return WritePng(off->Draw(eng.world()), pngPath, error);
}

}  // namespace draw
