/*
 * Paints shapes and pictures into bitmaps in software. The shape functions pair a signed distance
 * function with a colour function and hand both to Fill, which splits the rows through
 * ParallelRows and blends each covered pixel. Draw and DrawScaled instead describe the source as a
 * DrawCommand for Composite, while BlurAlpha and HalfTurn return new bitmaps. No state is kept
 * between calls.
 */
#include "platform/draw/paint.h"

#include <future>
#include <numbers>
#include <thread>

#include "platform/engine/threads.h"

namespace draw::paint {

// Bands run at the same time, so rows must write only to its own band. The height must be at least
// 1, which Fill ensures by returning early on an empty box.
void ParallelRows(int height, long long pixels, const std::function<void(int, int)>& rows) {
    // Big pictures (the felt, panels) are painted by several threads, a band of rows each.
    constexpr long long kWorth = 200000;
    const int cores = VP_THREADS ? static_cast<int>(std::thread::hardware_concurrency()) : 1;
    // One thread per 200000 pixels, capped by cores, height and 8: a million pixels on 4 cores use
    // 4. An unknown core count of 0 is raised to 1.
    const int n = static_cast<int>(
        std::clamp<long long>(std::min<long long>(pixels / kWorth, cores), 1, std::min(height, 8)));
    if (n <= 1) {
        rows(0, height);
        return;
    }
    std::vector<std::future<void>> jobs;
    // Neighbouring bands share a bound, so no row is lost or repeated: height 10 in 3 bands gives
    // 0-3, 3-6 and 6-10. The caller paints the first itself.
    for (int i = 1; i < n; ++i)
        jobs.push_back(
            std::async(std::launch::async, [&, i] { rows(height * i / n, height * (i + 1) / n); }));
    rows(0, height / n);
    // The jobs refer to rows by reference and must end before this returns; get also passes on an
    // exception.
    for (auto& j : jobs)
        j.get();
}

float Polygon(float px, float py, const std::vector<Vec>& v) {
    const size_t n = v.size();
    // Too few points count as far outside, so nothing is painted.
    if (n < 3) return 1e9f;
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = px - v[i].x, wy = py - v[i].y;
        // Clamping finds the nearest point on the edge, not on its endless line; the tiny term
        // avoids dividing by zero when two points coincide.
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey + 1e-12f), 0.0f, 1.0f);
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // Even-odd crossing test.
        if ((v[i].y > py) != (v[j].y > py) &&
            px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    // d holds a squared distance until here, which saves a root per edge.
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

// Stops must be in ascending order, and the end colours hold beyond them. With stops at 0.2 and
// 0.6, t = 0.3 mixes a quarter of the second colour. No stops give opaque black.
Rgba Ramp(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().t) return stops.front().c;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].t) {
            const float span = stops[i].t - stops[i - 1].t;
            return Mix(stops[i - 1].c, stops[i].c, span > 0 ? (t - stops[i - 1].t) / span : 1);
        }
    return stops.back().c;
}

void FillRoundRect(Bitmap& b, float cx, float cy, float hw, float hh, float r, const Rgba& c,
                   float soft) {
    FillRoundRectWith(b, cx, cy, hw, hh, r, Solid{c}, soft);
}

void StrokeRoundRect(Bitmap& b, float cx, float cy, float hw, float hh, float r, float width,
                     const Rgba& c) {
    StrokeRoundRectWith(b, cx, cy, hw, hh, r, width, Solid{c});
}

void FillCircle(Bitmap& b, float cx, float cy, float r, const Rgba& c, float soft) {
    FillCircleWith(b, cx, cy, r, Solid{c}, soft);
}

void StrokeCircle(Bitmap& b, float cx, float cy, float r, float width, const Rgba& c) {
    // Taking the absolute distance less w makes a ring: for r 10 and width 4, a point 11 from the
    // centre gives -1, one at 13 gives 1.
    const float w = width / 2;
    Fill(
        b, cx - r - w, cy - r - w, cx + r + w, cy + r + w,
        [&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, r)) - w; }, Solid{c});
}

void FillPolygon(Bitmap& b, const std::vector<Vec>& pts, const Rgba& c, float soft) {
    FillPolygonWith(b, pts, Solid{c}, soft);
}

void Line(Bitmap& b, Vec p, Vec q, float width, const Rgba& c) {
    // The distance is measured from the segment, so the ends are round and equal points give a
    // dot.
    const float r = width / 2;
    Fill(
        b, std::min(p.x, q.x) - r, std::min(p.y, q.y) - r, std::max(p.x, q.x) + r,
        std::max(p.y, q.y) + r, [&](float x, float y) { return Segment(x, y, p, q, r); }, Solid{c});
}

std::vector<Vec> Star(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting a quarter turn puts the first outer point at the top; outer and inner points
        // then alternate, 36 degrees apart for five points.
        const float ang = turn - std::numbers::pi_v<float> / 2 +
                          i * std::numbers::pi_v<float> / static_cast<float>(points);
        const float r = (i % 2) ? inner : outer;
        v.push_back({cx + std::cos(ang) * r, cy + std::sin(ang) * r});
    }
    return v;
}

void Draw(Bitmap& dst, const Bitmap& src, int ox, int oy, const Rgba& tint) {
    const bool plain = tint.r == 1 && tint.g == 1 && tint.b == 1 && tint.a == 1;
    DrawCommand cmd;
    cmd.bitmap = &src;
    cmd.m.tx = static_cast<float>(ox);
    cmd.m.ty = static_cast<float>(oy);
    if (!plain) SetTint(cmd, tint.r, tint.g, tint.b, tint.a);
    if (!src.Finished()) {
        // src is const, so a copy is finished instead. It has to outlive Composite, hence the call
        // inside this block.
        Bitmap copy = src;
        copy.Finish();
        cmd.bitmap = &copy;
        Composite(dst, cmd, 0, dst.height);
        return;
    }
    Composite(dst, cmd, 0, dst.height);
}

void DrawScaled(Bitmap& dst, const Bitmap& src, float x, float y, float w, float h,
                const Rgba& tint) {
    // Also keeps the scale below from dividing by zero.
    if (src.Empty()) return;
    DrawCommand cmd;
    cmd.bitmap = &src;
    cmd.m = {w / src.width, 0, 0, h / src.height, x, y};
    SetTint(cmd, tint.r, tint.g, tint.b, tint.a);
    Composite(dst, cmd, 0, dst.height);
}

Bitmap BlurAlpha(const Bitmap& mask, int r) {
    // The result is r pixels larger on each side, so a caller lining it up with the mask must draw
    // it r pixels further up and left.
    const int pad = r;
    const int w = mask.width + 2 * pad, h = mask.height + 2 * pad;
    std::vector<float> a(static_cast<size_t>(w) * h, 0), tmp(a.size(), 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            a[static_cast<size_t>(y + pad) * w + x + pad] = (mask.Row(y)[x] >> 24) / 255.0f;
    // Two passes of a box blur each way approximate a gaussian.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            float acc = 0;
            const float* row = &a[static_cast<size_t>(y) * w];
            float* out = &tmp[static_cast<size_t>(y) * w];
            // A running sum over 2 * r + 1 pixels: one enters at x + r, one leaves at x - r - 1.
            // Starting at -r fills the window before the first output, and pixels beyond the edge
            // count as transparent.
            for (int x = -r; x < w + r; ++x) {
                if (x + r < w) acc += row[x + r];
                if (x - r - 1 >= 0) acc -= row[x - r - 1];
                if (x >= 0 && x < w) out[x] = acc / (2 * r + 1);
            }
        }
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int y = -r; y < h + r; ++y) {
                if (y + r < h) acc += tmp[static_cast<size_t>(y + r) * w + x];
                if (y - r - 1 >= 0) acc -= tmp[static_cast<size_t>(y - r - 1) * w + x];
                if (y >= 0 && y < h) a[static_cast<size_t>(y) * w + x] = acc / (2 * r + 1);
            }
        }
    }
    Bitmap out(w, h);
    for (size_t i = 0; i < a.size(); ++i) {
        // Clamped because adding and subtracting floats can drift slightly out of range.
        const int v = static_cast<int>(std::clamp(a[i], 0.0f, 1.0f) * 255 + 0.5f);
        out.px[i] = PackArgb(v, v, v, v);
    }
    return out;
}

Bitmap HalfTurn(const Bitmap& src) {
    Bitmap out(src.width, src.height);
    const size_t n = src.px.size();
    // Reversing the pixel order flips both axes: in a 3 by 2 bitmap, index 0 at (0, 0) goes to 5
    // at (2, 1).
    for (size_t i = 0; i < n; ++i)
        out.px[i] = src.px[n - 1 - i];
    return out;
}

namespace {
// Each step can be undone, so different inputs never give the same result.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
}  // namespace

float Noise(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic makes negative coordinates and overflow wrap predictably.
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(x) * 73856093U ^
                                 static_cast<std::uint32_t>(y) * 19349663U ^ seed * 83492791U);
    // The low 16 bits, 0 to 65535, map to 0 to 2 and then to -1 to 1, both ends included.
    return (h & 0xFFFF) / 32767.5f - 1.0f;
}

}  // namespace draw::paint
