/*
 * Blends premultiplied ARGB bitmaps onto a frame in software. Finish scans final pixels once and
 * records per-row spans and whole-bitmap flags, which the unscaled path later uses to skip, copy
 * or fill instead of blending. Composite drops commands that paint nothing, clips the row range,
 * then picks either that path or a bilinear one for scaled and rotated images. Drawing writes only
 * to the given rows of dst and keeps no state between calls, so calls on disjoint row ranges write
 * disjoint pixels.
 */
#include "platform/draw/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace draw {

// Members initialise in declaration order, so px is sized from the clamped width and height; a
// negative size gives an empty bitmap.
Bitmap::Bitmap(int w, int h, std::uint32_t fill)
    : width(std::max(0, w)),
      height(std::max(0, h)),
      px(static_cast<size_t>(width) * height, fill) {}

// Needs the full pixel array, so it must come before Compact: Row(y) would run past the single
// pixel kept there.
void Bitmap::Finish() {
    spans.assign(height, Span{});
    // Assumed true for a non-empty bitmap, then cleared by the first row whose solid run is not
    // the full width.
    opaque = width > 0 && height > 0;
    uniform = !px.empty() &&
              std::all_of(px.begin(), px.end(), [&](std::uint32_t p) { return p == px[0]; });
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* r = Row(y);
        Span s;
        int b = 0, e = width;
        // Trims on the whole value, not on alpha alone: a pixel with zero alpha but some colour
        // still adds light when blended, so it must stay in the span.
        while (b < e && r[b] == 0)
            ++b;
        while (e > b && r[e - 1] == 0)
            --e;
        s.begin = b;
        s.end = e;
        // The widest opaque run: the copy in the middle of a blit.
        int best = 0, bestAt = b;
        // Alphas 0, 128, 255, 255, 128, 0 give begin 1, end 5 and solid [2, 4). On a tie the
        // leftmost run wins; with no opaque pixel the solid run is empty at b.
        for (int x = b; x < e;) {
            if ((r[x] >> 24) != 255) {
                ++x;
                continue;
            }
            int run = x;
            while (run < e && (r[run] >> 24) == 255)
                ++run;
            if (run - x > best) {
                best = run - x;
                bestAt = x;
            }
            x = run;
        }
        s.solidBegin = bestAt;
        s.solidEnd = bestAt + best;
        spans[y] = s;
        if (s.solidBegin != 0 || s.solidEnd != width) opaque = false;
    }
}

// Width, height and spans keep describing the full size, so clipping still works, but readers must
// take px[0] instead of indexing by position. Does nothing before Finish.
void Bitmap::Compact() {
    if (!Finished() || !uniform || px.size() <= 1) return;
    px.assign(1, px[0]);
    px.shrink_to_fit();
}

// Colour is multiplied by alpha because the pixels are premultiplied: (1, 0.5, 0, 0.5) becomes
// 128, 64, 0, 128. The scale is 256, so that a factor of 1 survives the later shift by 8
// unchanged.
void SetTint(DrawCommand& cmd, float r, float g, float b, float a) {
    auto k = [](float v) {
        return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256));
    };
    cmd.tint[0] = k(r * a);
    cmd.tint[1] = k(g * a);
    cmd.tint[2] = k(b * a);
    cmd.tint[3] = k(a);
}

namespace {

// Truncates each product. 0xFF808080 with only the alpha tint at 128 gets alpha 127, and the
// colours, still 128, are capped to 127.
inline std::uint32_t Mul(std::uint32_t p, const std::uint16_t* t) {
    const std::uint32_t a = ((p >> 24) * t[3]) >> 8;
    const std::uint32_t r = (((p >> 16) & 255) * t[0]) >> 8;
    const std::uint32_t g = (((p >> 8) & 255) * t[1]) >> 8;
    const std::uint32_t b = ((p & 255) * t[2]) >> 8;
    // Keep the pixel premultiplied when a channel tint is brighter than the alpha tint.
    return PackArgb(a, std::min(r, a), std::min(g, a), std::min(b, a));
}

// Branch-free loops the compiler vectorises; AVX2 where the processor has it. Not under the
// sanitizers: their instrumented resolvers run before the sanitizer's runtime is ready.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VP_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VP_VECTOR_CLONES
#endif

// Same arithmetic as Over without its early exits. The two rows must not overlap, as __restrict
// promises.
VP_VECTOR_CLONES void BlendRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s,
                               int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t src = s[i], dst = d[i];
        const std::uint32_t k = 255 - (src >> 24);
        // Stretches 0..255 to 0..256: under a fully transparent source k is 255 and kk 256, so dst
        // comes back exactly. With 255 a white pixel would drop to 254 on each blend.
        const std::uint32_t kk = k + (k >> 7);
        // Red and blue share one multiply: 255 * 256 still fits 16 bits, so blue cannot carry into
        // red.
        const std::uint32_t rb = (((dst & 0x00FF00FFu) * kk) >> 8) & 0x00FF00FFu;
        // Alpha and green are moved down before the multiply, which leaves their high bytes
        // already in place, so no shift follows.
        const std::uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * kk) & 0xFF00FF00u;
        // Plain addition cannot carry between channels as long as no source channel exceeds its
        // alpha; the scaled dst channel is at most 255 minus that alpha.
        d[i] = src + rb + ag;
    }
}

// One premultiplied colour over a run of pixels (a dimming overlay).
VP_VECTOR_CLONES void FillRow(std::uint32_t* __restrict d, std::uint32_t src, int n) {
    // The source is constant, so its weight is computed once for the run.
    const std::uint32_t k = 255 - (src >> 24);
    const std::uint32_t kk = k + (k >> 7);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t dst = d[i];
        const std::uint32_t rb = (((dst & 0x00FF00FFu) * kk) >> 8) & 0x00FF00FFu;
        const std::uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * kk) & 0xFF00FF00u;
        d[i] = src + rb + ag;
    }
}

// Mul and BlendRow merged into one loop. The tint arithmetic must stay equal to Mul's, or uniform
// and ordinary bitmaps would tint differently.
VP_VECTOR_CLONES void TintRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n,
                              const std::uint16_t* t) {
    const std::uint32_t t0 = t[0], t1 = t[1], t2 = t[2], t3 = t[3];
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = s[i];
        const std::uint32_t a = ((p >> 24) * t3) >> 8;
        const std::uint32_t r = std::min((((p >> 16) & 255) * t0) >> 8, a);
        const std::uint32_t g = std::min((((p >> 8) & 255) * t1) >> 8, a);
        const std::uint32_t b = std::min(((p & 255) * t2) >> 8, a);
        const std::uint32_t src = (a << 24) | (r << 16) | (g << 8) | b;
        const std::uint32_t dst = d[i];
        const std::uint32_t k = 255 - a;
        const std::uint32_t kk = k + (k >> 7);
        const std::uint32_t rb = (((dst & 0x00FF00FFu) * kk) >> 8) & 0x00FF00FFu;
        const std::uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * kk) & 0xFF00FF00u;
        d[i] = src + rb + ag;
    }
}

bool NearlyInteger(float v, float want) {
    return std::fabs(v - want) < 1e-3f;
}

// Finished is required because the exact path reads spans. The translation is not tested: a
// fractional offset is rounded to a whole pixel there. The bitmap must not be null.
bool Exact(const DrawCommand& cmd) {
    const PixelTransform& m = cmd.m;
    return cmd.bitmap->Finished() && std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f &&
           NearlyInteger(m.a, 1) && NearlyInteger(m.d, 1);
}

// Unscaled, unrotated: copy opaque runs, blend the margins.
void CompositeExact(Bitmap& dst, const DrawCommand& cmd, int y0, int y1) {
    const Bitmap& src = *cmd.bitmap;
    // Halves round upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2. CoversOpaquely
    // repeats this rounding and must agree with it.
    const int ox = static_cast<int>(std::floor(cmd.m.tx + 0.5f));
    const int oy = static_cast<int>(std::floor(cmd.m.ty + 0.5f));
    const int fillW = std::clamp(static_cast<int>(std::lround(cmd.fill * src.width)), 0, src.width);
    // Frame rows become source rows: with y0 = 100 and oy = 90, copying starts at source row 10.
    // Composite has already clipped rows to dst, but columns are clipped only here.
    const int syBegin = std::max(0, y0 - oy), syEnd = std::min(src.height, y1 - oy);
    const int xMin = std::max(0, -ox), xMax = std::min(fillW, dst.width - ox);
    if (xMin >= xMax) return;
    const bool tinted = cmd.Tinted();
    for (int sy = syBegin; sy < syEnd; ++sy) {
        const Bitmap::Span& sp = src.spans[sy];
        const int b = std::max(sp.begin, xMin), e = std::min(sp.end, xMax);
        if (b >= e) continue;
        // Shifted by ox so one source column indexes both rows; b is at least -ox, which keeps
        // writes inside the frame row.
        std::uint32_t* d = dst.Row(sy + oy) + ox;
        // Must come before src.Row(sy), since a compacted bitmap has no rows, only px[0].
        if (src.uniform) {
            // One colour (tinted as TintRow would), filled.
            const std::uint32_t c = tinted ? Mul(src.px[0], cmd.tint) : src.px[0];
            if (c >> 24 == 255)
                std::fill(d + b, d + e, c);
            else
                FillRow(d + b, c, e - b);
            continue;
        }
        const std::uint32_t* s = src.Row(sy);
        if (tinted) {
            TintRow(d + b, s + b, e - b, cmd.tint);
            continue;
        }
        // Confines the solid run to the visible part. For [10, 40), solid [5, 60) copies
        // everything, while solid [50, 60) collapses to 40 and the first BlendRow handles the
        // whole run.
        const int sb = std::clamp(sp.solidBegin, b, e), se = std::clamp(sp.solidEnd, sb, e);
        BlendRow(d + b, s + b, sb - b);
        if (se > sb) std::memcpy(d + sb, s + sb, static_cast<size_t>(se - sb) * 4);
        BlendRow(d + se, s + se, e - se);
    }
}

// The weights add up to 256, so each channel's sum fits 16 bits and equal inputs come back
// unchanged. Channels 0 and 200 at f = 64 give 50.
inline std::uint32_t Lerp2(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
    // f in 0..256; two channels at a time.
    const std::uint32_t prb = p & 0x00FF00FFu, pag = (p >> 8) & 0x00FF00FFu;
    const std::uint32_t qrb = q & 0x00FF00FFu, qag = (q >> 8) & 0x00FF00FFu;
    const std::uint32_t rb = ((prb * (256 - f) + qrb * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = ((pag * (256 - f) + qag * f)) & 0xFF00FF00u;
    return rb | ag;
}

// Scaled or rotated: bilinear samples of the inverse-mapped pixel centre.
void CompositeGeneral(Bitmap& dst, const DrawCommand& cmd, int y0, int y1) {
    const Bitmap& src = *cmd.bitmap;
    const PixelTransform& m = cmd.m;
    const float det = m.a * m.d - m.b * m.c;
    // A zero determinant means the image is squashed to a line or point and has no inverse.
    if (std::fabs(det) < 1e-9f) return;
    // Inverse: source = I * (dest - t).
    const float ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const int fillW = std::clamp(static_cast<int>(std::lround(cmd.fill * src.width)), 0, src.width);
    if (fillW <= 0) return;
    const float W = static_cast<float>(fillW), H = static_cast<float>(src.height);

    // Destination bounding box of the (filled) source rectangle.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    // Under rotation or mirroring any corner can be the extreme one, so all four are mapped.
    const float cx[4] = {0, W, 0, W}, cy[4] = {0, 0, H, H};
    for (int i = 0; i < 4; ++i) {
        const float x = m.a * cx[i] + m.b * cy[i] + m.tx;
        const float y = m.c * cx[i] + m.d * cy[i] + m.ty;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const int bx0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int bx1 = std::min(dst.width, static_cast<int>(std::ceil(maxX)) + 1);
    const int by0 = std::max(y0, static_cast<int>(std::floor(minY)) - 1);
    const int by1 = std::min(y1, static_cast<int>(std::ceil(maxY)) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;

    const bool tinted = cmd.Tinted();
    const int sw = fillW, sh = src.height;
    const bool one = src.compact();
    // Transparent outside the filled area, which fades the edges, including the cut made by a
    // partial fill. The limit is fillW, but the row stride stays the full width.
    auto texel = [&](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        return one ? src.px[0] : src.px[static_cast<size_t>(y) * src.width + x];
    };

    for (int y = by0; y < by1; ++y) {
        const float py = y + 0.5f - m.ty;
        // Source coordinates (shifted by half a texel for bilinear) at x = bx0, and per-pixel
        // steps.
        const float px0 = bx0 + 0.5f - m.tx;
        // The half texel puts integer u on texel centres: with no transform, frame column 0 gives
        // u = 0 and samples texel 0 alone.
        float u = ia * px0 + ib * py - 0.5f;
        float v = ic * px0 + id * py - 0.5f;
        // Narrow the row to where the sample can touch the source: -1 < u < W, -1 < v < H.
        float lo = 0, hi = static_cast<float>(bx1 - bx0);
        // Solves low < start + step * t < high for the column offset t. Start -5, step 0.5 and low
        // -1 give t = 8; a negative step swaps the ends. With no step the row is either kept whole
        // or emptied by setting hi below lo.
        auto narrow = [&](float start, float step, float low, float high) {
            if (std::fabs(step) < 1e-12f) {
                if (start <= low || start >= high) hi = lo - 1;
                return;
            }
            float t0 = (low - start) / step, t1 = (high - start) / step;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        };
        narrow(u, ia, -1.0f, W);
        narrow(v, ic, -1.0f, H);
        if (hi <= lo) continue;
        // Rounded outwards so float error cannot drop an edge pixel; the test inside the loop
        // rejects the surplus.
        const int xs = bx0 + std::max(0, static_cast<int>(std::floor(lo)));
        const int xe = bx0 + std::min(bx1 - bx0, static_cast<int>(std::ceil(hi)) + 1);
        u += ia * (xs - bx0);
        v += ic * (xs - bx0);
        std::uint32_t* d = dst.Row(y);
        for (int x = xs; x < xe; ++x, u += ia, v += ic) {
            if (u <= -1.0f || v <= -1.0f || u >= W || v >= H) continue;
            // Floor, not a plain cast: u = -0.3 must give texel -1 with fraction 0.7, whereas a
            // cast would give texel 0 and a negative fraction.
            const float fu = std::floor(u), fv = std::floor(v);
            const int x0 = static_cast<int>(fu), yy0 = static_cast<int>(fv);
            // Can reach 256 when u is a tiny negative and the subtraction rounds to 1; Lerp2
            // accepts that weight.
            const std::uint32_t fx = static_cast<std::uint32_t>((u - fu) * 256);
            const std::uint32_t fy = static_cast<std::uint32_t>((v - fv) * 256);
            std::uint32_t p00, p10, p01, p11;
            // A compacted bitmap cannot take the pointer route below, which would read past its
            // one pixel. At the edges texel handles both kinds.
            if (one && x0 >= 0 && yy0 >= 0 && x0 + 1 < sw && yy0 + 1 < sh) {
                p00 = p10 = p01 = p11 = src.px[0];
            } else if (x0 >= 0 && yy0 >= 0 && x0 + 1 < sw && yy0 + 1 < sh) {
                const std::uint32_t* r0 = src.px.data() + static_cast<size_t>(yy0) * src.width + x0;
                p00 = r0[0];
                p10 = r0[1];
                p01 = r0[src.width];
                p11 = r0[src.width + 1];
            } else {
                p00 = texel(x0, yy0);
                p10 = texel(x0 + 1, yy0);
                p01 = texel(x0, yy0 + 1);
                p11 = texel(x0 + 1, yy0 + 1);
            }
            std::uint32_t s = Lerp2(Lerp2(p00, p10, fx), Lerp2(p01, p11, fx), fy);
            if (!s) continue;
            if (tinted) s = Mul(s, cmd.tint);
            d[x] = Over(d[x], s);
        }
    }
}

}  // namespace

// Errs towards false: a scaled bitmap that does hide the frame is not recognised. At offset -10 a
// 1920-wide frame needs a bitmap at least 1930 wide.
bool CoversOpaquely(const DrawCommand& cmd, int w, int h) {
    if (!cmd.bitmap || !cmd.bitmap->opaque || cmd.Tinted() || cmd.fill < 1 || !Exact(cmd))
        return false;
    const int ox = static_cast<int>(std::floor(cmd.m.tx + 0.5f));
    const int oy = static_cast<int>(std::floor(cmd.m.ty + 0.5f));
    return ox <= 0 && oy <= 0 && ox + cmd.bitmap->width >= w && oy + cmd.bitmap->height >= h &&
           cmd.clipY0 <= 0 && cmd.clipY1 >= h;
}

namespace {
bool DrawsNothing(const DrawCommand& cmd) {
    // The negated comparison also catches a NaN fill. Zero alpha tint suffices because the tinting
    // caps colours to alpha, leaving every pixel zero.
    if (!cmd.bitmap || cmd.bitmap->Empty() || !(cmd.fill > 0) || cmd.tint[3] == 0) return true;
    // An element sent to infinity (or NaN) by a bad value draws nothing.
    for (float v : {cmd.m.a, cmd.m.b, cmd.m.c, cmd.m.d, cmd.m.tx, cmd.m.ty})
        if (!std::isfinite(v) || std::fabs(v) > 1e7f) return true;
    return false;
}
}  // namespace

void RowsTouched(const DrawCommand& cmd, int frameHeight, int& y0, int& y1) {
    y0 = y1 = 0;
    if (DrawsNothing(cmd)) return;
    const PixelTransform& m = cmd.m;
    const float w = static_cast<float>(cmd.bitmap->width);  // the whole width: a fill only narrows
    const float h = static_cast<float>(cmd.bitmap->height);
    float lo = 1e30f, hi = -1e30f;
    // The mapping is affine, so the extreme rows lie at corners.
    for (float x : {0.0f, w})
        for (float y : {0.0f, h}) {
            lo = std::min(lo, m.c * x + m.d * y + m.ty);
            hi = std::max(hi, m.c * x + m.d * y + m.ty);
        }
    // A row of margin each side: bilinear samples and the rounding of exact copies.
    y0 = std::clamp(static_cast<int>(std::floor(lo)) - 1, 0, frameHeight);
    // The end is exclusive, hence 2 for a margin of one row: a bitmap 10 high at ty = 5 yields [4,
    // 17). The lower bound y0 prevents an inverted range.
    y1 = std::clamp(static_cast<int>(std::ceil(hi)) + 2, y0, frameHeight);
    y0 = std::clamp(std::max(y0, cmd.clipY0), 0, frameHeight);
    // A clip that misses the bitmap ends with y1 equal to y0, the empty range.
    y1 = std::clamp(std::min(y1, cmd.clipY1), y0, frameHeight);
}

void Composite(Bitmap& dst, const DrawCommand& cmd, int y0, int y1) {
    if (DrawsNothing(cmd)) return;
    // Intersects the caller's rows, the frame and the clip; both paths index dst rows without
    // checking them again.
    y0 = std::max({0, y0, cmd.clipY0});
    y1 = std::min({dst.height, y1, cmd.clipY1});
    if (y0 >= y1) return;
    if (Exact(cmd))
        CompositeExact(dst, cmd, y0, y1);
    else
        CompositeGeneral(dst, cmd, y0, y1);
}

}  // namespace draw
