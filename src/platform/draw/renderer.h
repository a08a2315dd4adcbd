#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw/bands.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/fonts.h"
#include "platform/draw/recipes.h"
#include "platform/engine/canvas.h"

namespace engine {
class World;
class Element;
class Text;
}  // namespace engine

namespace draw {

using engine::kCanvasHeight;
using engine::kCanvasWidth;

// Draws the element tree in tree order: each element's image, then its text, then its
// particles, then its children. Pictures and text are painted once and kept in a cache.
class Renderer {
  public:
    // workers: threads that composite bands of the frame beside the caller (-1: by machine).
    Renderer(Fonts& fonts, const Recipes& recipes, int workers = -1)
        : fonts_(fonts), recipes_(recipes), bands_(workers) {}

    // Draws the world onto frame (any size; the world's canvas is scaled to the frame's width).
    void Render(const engine::World& world, Bitmap& frame);
    // The same, compositing only the bands whose draw commands differ from the last frame this
    // renderer drew; frame must still hold that frame's pixels (a frame of another size or
    // buffer is drawn whole).
    void RenderChanged(const engine::World& world, Bitmap& frame);

    // Rows of frame pixels per band of change tracking.
    static constexpr int kBandRows = 16;
    struct Rows {
        int y0, y1;
    };
    // The row ranges the last Render or RenderChanged composited, top to bottom, and how many
    // bands they hold.
    const std::vector<Rows>& changedRows() const { return changed_; }
    int bandsComposited() const { return bandsComposited_; }
    // Bytes the painted pictures and texts kept for the next frames hold.
    size_t CacheBytes() const { return pictureBytes_ + textBytes_; }
    size_t PictureBytes() const { return pictureBytes_; }
    // Bytes of the pictures the last frame had to paint (none when all were cached).
    size_t PaintedBytes() const { return paintedBytes_; }
    size_t TextBytes() const { return textBytes_; }
    // What the caches may hold for frames of this size (a screen's pictures may go over).
    static size_t PictureBudget(int frameWidth, int frameHeight);
    static size_t TextBudget(int frameWidth, int frameHeight);
    static size_t FrameBytes(int frameWidth, int frameHeight) {
        return static_cast<size_t>(std::max(frameWidth, 1)) *
               static_cast<size_t>(std::max(frameHeight, 1)) * 4;
    }

    // Ahead of a screen: the pictures another element tree (the next screen, built aside)
    // shows in a frame of this size are queued, then WarmSome paints them a few at a time
    // while the frames have nothing else to do, so that the screen's first frame finds them.
    void QueueWarm(const engine::World& aside, int frameWidth, int frameHeight);
    // Paints queued pictures for about `ms` (one at least, none beyond the picture budget);
    // true while some are left.
    bool WarmSome(double ms);

    // The two halves of Render: building the draw list (painting what is missing), then
    // compositing rows [y0, y1) of it, which may run on several threads at once.
    void Build(const engine::World& world, int frameWidth, int frameHeight);
    void Composite(Bitmap& frame, int y0, int y1) const;

    const std::vector<DrawCommand>& commands() const { return commands_; }

    static constexpr float kDim = 0.55f;        // brightness of a button that is not interactable
    static constexpr float kParticleSize = 36;  // canvas units

  private:
    struct Entry {
        Bitmap bitmap;
        std::uint64_t id = 0;  // DrawCommand::contentId
        std::uint64_t used = 0;
        int insetX = 0, insetY = 0;  // text: where the letters' block starts in the bitmap
        int innerW = 0, innerH = 0;  // text: the letters' block without its shadow
    };
    struct Pending {
        std::string name;
        int w, h;
        Entry* entry;
    };
    // A picture for this frame's list, painted (with the others missing) before compositing.
    const Entry& Request(const std::string& name, int w, int h);
    void PaintPending();
    // clip: the frame rows the element may paint (those of the scroll view it is clipped to).
    void Visit(const engine::Element& e, float dim, Rows clip);
    void DrawText(const engine::Element& e, const engine::Text& t, const PixelTransform& world,
                  float dim);
    const Entry& TextBitmap(const std::string& text, int px, bool bold, int align, int boxW,
                            int boxH, bool shadow);
    // Drops the entries not drawn this frame, oldest first, while `bytes` is over `budget`
    // (down to three quarters of it).
    void Trim(std::unordered_map<std::string, Entry>& map, size_t& bytes, size_t budget);
    void Evict();
    // Per band, a hash of the commands that touch it, in order.
    void HashBands(int frameWidth, int frameHeight, std::vector<std::uint64_t>& out) const;
    void CompositeBands(Bitmap& frame, const std::vector<bool>& dirty);

    Fonts& fonts_;
    const Recipes& recipes_;
    BandPool bands_;
    float scale_ = 1;  // frame pixels per canvas unit
    int frameWidth_ = kCanvasWidth, frameHeight_ = kCanvasHeight;
    PixelTransform canvas_;
    std::vector<DrawCommand> commands_;
    std::unordered_map<std::string, Entry> pictures_, texts_;
    std::vector<Pending> pending_;
    struct Warm {
        std::string name;
        int w, h;
    };
    std::vector<Warm> warm_;  // still to paint, in the order the walk met them
    bool queueing_ = false;   // a walk that only queues what it would paint
    size_t pictureBytes_ = 0, textBytes_ = 0;
    size_t paintedBytes_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t nextId_ = 0;
    // What the last frame drew, to tell which bands of the next one changed.
    std::vector<std::uint64_t> bandHash_, scratchHash_;
    const std::uint32_t* lastPixels_ = nullptr;
    int lastWidth_ = 0, lastHeight_ = 0;
    std::vector<Rows> changed_;
    int bandsComposited_ = 0;
};

}  // namespace draw
