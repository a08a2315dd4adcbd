#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace draw {

// Premultiplied ARGB pixels (0xAARRGGBB), rows top to bottom, x right.
struct Bitmap {
    // Per row: every pixel outside [begin, end) is fully transparent and every pixel inside
    // [solidBegin, solidEnd) is opaque, so blits copy the middle and skip the margins.
    struct Span {
        int begin = 0, end = 0, solidBegin = 0, solidEnd = 0;
    };

    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    std::vector<Span> spans;
    bool opaque = false;   // every pixel opaque (known once finished)
    bool uniform = false;  // every pixel the same (known once finished)

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0);

    std::uint32_t* Row(int y) { return px.data() + static_cast<size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return px.data() + static_cast<size_t>(y) * width; }
    bool Empty() const { return width <= 0 || height <= 0; }
    size_t Bytes() const { return px.size() * sizeof(std::uint32_t); }
    // Computes the spans; call once the pixels are final.
    void Finish();
    bool Finished() const { return static_cast<int>(spans.size()) == height; }
    // A finished uniform bitmap keeps one pixel of its colour (a dimming overlay of a whole
    // screen is then 4 bytes); only compositing reads it after.
    void Compact();
    bool compact() const { return uniform && px.size() == 1 && width * height > 1; }
};

// Maps source pixel coordinates (x right, y down, pixel centres at +0.5) to destination ones.
struct PixelTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // x' = a*x + b*y + tx, y' = c*x + d*y + ty
    PixelTransform Then(const PixelTransform& in) const {
        return {a * in.a + b * in.c, a * in.b + b * in.d,        c * in.a + d * in.c,
                c * in.b + d * in.d, a * in.tx + b * in.ty + tx, c * in.tx + d * in.ty + ty};
    }
};

// One textured quad to composite.
struct DrawCommand {
    const Bitmap* bitmap = nullptr;
    PixelTransform m;
    // Multipliers of the premultiplied channels, 0..256 (256: unchanged).
    std::uint16_t tint[4] = {256, 256, 256, 256};  // r, g, b, a
    // Fraction of the source width drawn, from the left.
    float fill = 1;
    // Names the bitmap's pixels: commands with equal ids and fields draw the same.
    std::uint64_t contentId = 0;
    // Only frame rows [clipY0, clipY1) are painted: a scrolled list's view.
    int clipY0 = INT32_MIN, clipY1 = INT32_MAX;
    bool Tinted() const {
        return tint[0] != 256 || tint[1] != 256 || tint[2] != 256 || tint[3] != 256;
    }
};

// True when the command paints every pixel of a w x h frame opaquely, hiding what was there.
bool CoversOpaquely(const DrawCommand& cmd, int w, int h);

// The rows [y0, y1) of a frame of the given height that the command may touch (y0 == y1 when
// none).
void RowsTouched(const DrawCommand& cmd, int frameHeight, int& y0, int& y1);

// Composites the command onto dst ("source over"), touching only rows [y0, y1).
void Composite(Bitmap& dst, const DrawCommand& cmd, int y0, int y1);

// Tint multipliers from a straight-alpha colour (each 0..1): premultiplied like the pixels.
void SetTint(DrawCommand& cmd, float r, float g, float b, float a);

inline std::uint32_t PackArgb(int a, int r, int g, int b) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// "Source over" of premultiplied pixels.
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t src) {
    const std::uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0 && src == 0) return dst;
    const std::uint32_t k = 255 - sa;
    const std::uint32_t kk = k + (k >> 7);  // 0..256
    const std::uint32_t rb = (((dst & 0x00FF00FFu) * kk) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * kk) & 0xFF00FF00u;
    return src + rb + ag;
}

}  // namespace draw
