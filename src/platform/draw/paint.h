#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/draw/bitmap.h"

// Anti-aliased vector painting on bitmaps, for the pictures the game draws at start-up.
// Shapes are signed distance functions (negative inside, in pixels); colours are straight alpha.
namespace draw::paint {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba Hex(std::uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
inline Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
inline Rgba Shade(const Rgba& c, float k) {  // k > 1 lighter, < 1 darker
    if (k >= 1) return Mix(c, {1, 1, 1, c.a}, std::min(1.0f, k - 1));
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

struct Vec {
    float x = 0, y = 0;
};

// Writes colour c with coverage cov over the pixel (source over).
inline void Plot(std::uint32_t& px, const Rgba& c, float cov) {
    const float a = std::clamp(c.a * cov, 0.0f, 1.0f);
    if (a <= 0) return;
    const float da = ((px >> 24) & 255) / 255.0f, dr = ((px >> 16) & 255) / 255.0f,
                dg = ((px >> 8) & 255) / 255.0f, db = (px & 255) / 255.0f;
    const float k = 1 - a;
    auto q = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    px = PackArgb(q(a + da * k), q(c.r * a + dr * k), q(c.g * a + dg * k), q(c.b * a + db * k));
}

// Coverage of a pixel whose centre lies at signed distance d; soft > 1 blurs the edge.
inline float Coverage(float d, float soft = 1) {
    return std::clamp(0.5f - d / soft, 0.0f, 1.0f);
}

// Calls rows(y0, y1) over [0, height), on several threads when the area is large.
void ParallelRows(int height, long long pixels, const std::function<void(int, int)>& rows);

// Fills shape sd(x, y) with colour col(x, y) inside the box [x0, x1) x [y0, y1).
template <class Sd, class Col>
void Fill(Bitmap& bmp, float x0, float y0, float x1, float y1, Sd&& sd, Col&& col, float soft = 1) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - soft)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - soft)));
    const int ix1 = std::min(bmp.width, static_cast<int>(std::ceil(x1 + soft)));
    const int iy1 = std::min(bmp.height, static_cast<int>(std::ceil(y1 + soft)));
    if (ix0 >= ix1 || iy0 >= iy1) return;
    ParallelRows(iy1 - iy0, static_cast<long long>(ix1 - ix0) * (iy1 - iy0), [&](int r0, int r1) {
        for (int y = iy0 + r0; y < iy0 + r1; ++y) {
            std::uint32_t* row = bmp.Row(y);
            const float py = y + 0.5f;
            for (int x = ix0; x < ix1; ++x) {
                const float px = x + 0.5f;
                const float cov = Coverage(sd(px, py), soft);
                if (cov <= 0) continue;
                Plot(row[x], col(px, py), cov);
            }
        }
    });
}

// Signed distances.
inline float RoundRect(float px, float py, float cx, float cy, float hw, float hh, float r) {
    r = std::min({r, hw, hh});
    const float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float Circle(float px, float py, float cx, float cy, float r) {
    return std::hypot(px - cx, py - cy) - r;
}
inline float Ellipse(float px, float py, float cx, float cy, float rx, float ry) {
    const float nx = (px - cx) / rx, ny = (py - cy) / ry;
    const float k = std::sqrt(nx * nx + ny * ny);
    // First-order distance: exact on circles, good enough for mild ellipses.
    const float gx = nx / rx, gy = ny / ry;
    const float g = std::sqrt(gx * gx + gy * gy);
    return g > 1e-6f ? (k - 1) * k / g : -std::min(rx, ry);
}
inline float Segment(float px, float py, Vec a, Vec b, float r) {
    const float bax = b.x - a.x, bay = b.y - a.y, pax = px - a.x, pay = py - a.y;
    const float h =
        std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay + 1e-9f), 0.0f, 1.0f);
    return std::hypot(pax - bax * h, pay - bay * h) - r;
}
// Polygon (any winding, simple or not: even-odd inside).
float Polygon(float px, float py, const std::vector<Vec>& pts);

// Gradients.
struct Stop {
    float t;
    Rgba c;
};
Rgba Ramp(const std::vector<Stop>& stops, float t);

struct Linear {
    Vec p0, p1;
    std::vector<Stop> stops;
    Rgba operator()(float x, float y) const {
        const float dx = p1.x - p0.x, dy = p1.y - p0.y;
        const float t = ((x - p0.x) * dx + (y - p0.y) * dy) / (dx * dx + dy * dy + 1e-9f);
        return Ramp(stops, t);
    }
};
struct Radial {
    Vec c;
    float r;
    std::vector<Stop> stops;
    Rgba operator()(float x, float y) const {
        return Ramp(stops, std::hypot(x - c.x, y - c.y) / std::max(r, 1e-3f));
    }
};
struct Solid {
    Rgba c;
    Rgba operator()(float, float) const { return c; }
};

// Convenience fills.
void FillRoundRect(Bitmap& b, float cx, float cy, float hw, float hh, float r, const Rgba& c,
                   float soft = 1);
template <class Col>
void FillRoundRectWith(Bitmap& b, float cx, float cy, float hw, float hh, float r, Col&& col,
                       float soft = 1) {
    Fill(
        b, cx - hw, cy - hh, cx + hw, cy + hh,
        [&](float x, float y) { return RoundRect(x, y, cx, cy, hw, hh, r); }, col, soft);
}
void StrokeRoundRect(Bitmap& b, float cx, float cy, float hw, float hh, float r, float width,
                     const Rgba& c);
template <class Col>
void StrokeRoundRectWith(Bitmap& b, float cx, float cy, float hw, float hh, float r, float width,
                         Col&& col) {
    const float w = width / 2;
    Fill(
        b, cx - hw - w, cy - hh - w, cx + hw + w, cy + hh + w,
        [&](float x, float y) { return std::fabs(RoundRect(x, y, cx, cy, hw, hh, r)) - w; }, col);
}
void FillCircle(Bitmap& b, float cx, float cy, float r, const Rgba& c, float soft = 1);
template <class Col>
void FillCircleWith(Bitmap& b, float cx, float cy, float r, Col&& col, float soft = 1) {
    Fill(
        b, cx - r, cy - r, cx + r, cy + r,
        [&](float x, float y) { return Circle(x, y, cx, cy, r); }, col, soft);
}
void StrokeCircle(Bitmap& b, float cx, float cy, float r, float width, const Rgba& c);
void FillPolygon(Bitmap& b, const std::vector<Vec>& pts, const Rgba& c, float soft = 1);
template <class Col>
void FillPolygonWith(Bitmap& b, const std::vector<Vec>& pts, Col&& col, float soft = 1) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Fill(
        b, x0, y0, x1, y1, [&](float x, float y) { return Polygon(x, y, pts); }, col, soft);
}
void Line(Bitmap& b, Vec p, Vec q, float width, const Rgba& c);

// A five-pointed (or n-pointed) star.
std::vector<Vec> Star(float cx, float cy, float outer, float inner, int points = 5, float turn = 0);

// Source-over of another bitmap at an integer offset, multiplied by a colour.
void Draw(Bitmap& dst, const Bitmap& src, int ox, int oy, const Rgba& tint = {1, 1, 1, 1});
// The same with the source stretched into the box (bilinear).
void DrawScaled(Bitmap& dst, const Bitmap& src, float x, float y, float w, float h,
                const Rgba& tint = {1, 1, 1, 1});
// A mask (its alpha) painted with a colour function at an offset.
template <class Col>
void DrawMask(Bitmap& dst, const Bitmap& mask, int ox, int oy, Col&& col) {
    for (int y = 0; y < mask.height; ++y) {
        const int dy = y + oy;
        if (dy < 0 || dy >= dst.height) continue;
        const std::uint32_t* s = mask.Row(y);
        std::uint32_t* d = dst.Row(dy);
        for (int x = 0; x < mask.width; ++x) {
            const int dx = x + ox;
            if (dx < 0 || dx >= dst.width || !(s[x] >> 24)) continue;
            Plot(d[dx], col(dx + 0.5f, dy + 0.5f), (s[x] >> 24) / 255.0f);
        }
    }
}

// A soft blur of the alpha of a mask, for glows and drop shadows (box blur, radius r).
Bitmap BlurAlpha(const Bitmap& mask, int r);
// Rotates a bitmap by a half turn (the lower corner index of a card).
Bitmap HalfTurn(const Bitmap& src);

// Deterministic noise in -1..1 for textures (felt, wood).
float Noise(int x, int y, std::uint32_t seed);

}  // namespace draw::paint
