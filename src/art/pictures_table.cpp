// The table: felt, bars, balance plate, logo, pay-table rows, chips, coins and the chest.

#include <cmath>
#include <numbers>

#include "art/pictures_internal.h"

namespace art::pictures {

namespace {

// Paints the table pictures into a Bitmap whose size the caller has already chosen, deriving
// shapes from its width and height and setting pixel minimums where thin trims could vanish. The
// felt and the bars overwrite whole rows in parallel through Opaque, which clamps before packing,
// so added grain cannot wrap a byte: 1.02 gives 255 and 0.5 gives 128. The other pictures are
// stacks of fills in which later calls cover earlier ones, so call order is part of each drawing.
// Shapes passed to Fill are signed distances, negative inside, and taking the larger of two keeps
// their overlap.
std::uint32_t Opaque(const Rgba& c) {
    auto q = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return PackArgb(255, q(c.r), q(c.g), q(c.b));
}

// A horizontal bar: a dark glossy body with a gold trim on one edge.
void Bar(Bitmap& b, const Scheme& s, bool trimAtBottom) {
    // Both bars share this body. The flag mirrors the gradient, the trim and the shadow, so a
    // change here shows in PaintTopBar and PaintBottomBar alike.
    const int w = b.width, h = b.height;
    const Rgba top = Shade(s.feltDark, 0.55f), bottom = Shade(s.feltDark, 1.05f);
    // The trim is 3.5% of the height but at least 3 pixels: a 200-pixel bar gets 7, a 60-pixel bar
    // gets 3 instead of 2.1.
    const float trim = std::max(3.0f, h * 0.035f);
    // The cast comes before the multiplication so that the work estimate is computed in 64 bits.
    // The callback writes just the rows from y0 up to y1, so parallel calls must not be given
    // overlapping ranges.
    ParallelRows(h, static_cast<long long>(w) * h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float t = (y + 0.5f) / h;
            // tt runs from 0 at the plain edge to 1 at the trimmed edge whichever way up the bar
            // is, so the colour steps below need no second case.
            const float tt = trimAtBottom ? t : 1 - t;
            Rgba c = Mix(top, bottom, tt);
            // The gloss is strongest at the plain edge, a factor of 1.12, and falls to exactly 1
            // at tt = 0.45, so there is no visible step where it stops.
            if (tt < 0.45f) c = Shade(c, 1.0f + 0.12f * (1 - tt / 0.45f));
            std::uint32_t* row = b.Row(y);
            for (int x = 0; x < w; ++x) {
                const float n = Noise(x, y, 7) * 0.018f;
                row[x] = Opaque({c.r + n, c.g + n, c.b + n, 1});
            }
        }
    });
    // For a 200-pixel bar with a 7-pixel trim the band is 193 to 200 at the bottom, or 0 to 7 at
    // the top. The gold ramp uses the same two limits and so spans its full range inside the band.
    const float ty0 = trimAtBottom ? h - trim : 0, ty1 = trimAtBottom ? h : trim;
    const Linear gold = GoldRamp(ty0, ty1);
    Fill(
        b, 0, ty0, static_cast<float>(w), ty1,
        [&](float, float y) { return std::max(ty0 - y, y - ty1); }, gold);
    // A soft shadow where the bar meets the trim.
    const float sy = trimAtBottom ? ty0 - trim : ty1;
    // The strip lies on the body side of the trim: 186 to 193 for a bottom trim on a 200-pixel
    // bar, 7 to 14 for a top one. The gradient's end points swap with the flag so that the dark
    // end touches the gold.
    Fill(
        b, 0, sy, static_cast<float>(w), sy + trim,
        [&](float, float y) { return std::max(sy - y, y - sy - trim); },
        Linear{{0, trimAtBottom ? sy + trim : sy},
               {0, trimAtBottom ? sy : sy + trim},
               {{0, Rgba{0, 0, 0, 0.45f}}, {1, Rgba{0, 0, 0, 0}}}});
}

}  // namespace

void PaintTable(Bitmap& b, const Scheme& s) {
    const int w = b.width, h = b.height;
    // The light falls a little above the middle, at 45% of the height, and the darkening spreads
    // out from there.
    const float cx = w / 2.0f, cy = h * 0.45f;
    const float reach = std::hypot(w * 0.62f, h * 0.58f);
    // The weave spacing scales with the width: 96 pixels at 1080 wide, 48 at 540. The pattern
    // therefore keeps its proportions at other resolutions.
    const float sp = 96.0f * w / 1080.0f;
    const float k = 0.70710678f;
    // Cloudy variation from a coarse grid of noise, smoothed between its points.
    const int gw = w / 6 + 2, gh = h / 6 + 2;
    // Points are 6 pixels apart, and the two extra columns and rows leave room for the right and
    // lower neighbours read below. At w = 1080 there are 182 columns, while the last pixel reads
    // columns 179 and 180. The grid must be complete before the parallel pass, which reads it
    // without locking.
    std::vector<float> grid(static_cast<size_t>(gw) * gh);
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx)
            grid[static_cast<size_t>(gy) * gw + gx] = Noise(gx, gy, 5);
    ParallelRows(h, static_cast<long long>(w) * h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* row = b.Row(y);
            const float dy = (y - cy) * 0.8f;
            const float fy = y / 6.0f;
            const int gy = static_cast<int>(fy);
            const float ty = fy - gy;
            for (int x = 0; x < w; ++x) {
                const float d = std::sqrt((x - cx) * (x - cx) + dy * dy) / reach;
                // Squaring d keeps the centre evenly lit and moves the darkening outwards. On a
                // 1080 by 1920 table a bottom corner has d near 0.77, so the mix there is about
                // 0.74 and the felt does not quite reach feltDark.
                const Rgba c = Mix(s.feltLight, s.feltDark, std::min(1.0f, d * d * 1.25f));
                // A faint diamond weave in the felt and a fine grain.
                const float t1 = (x + y) * k, t2 = (x - y) * k + 1e4f;
                // Distance to the nearest multiple of sp, so lines repeat without a loop. With sp
                // = 96 and t1 = 200 the nearest line is at 192 and l1 is 8. The factor k turned x
                // + y into a true pixel distance across the diagonal.
                const float l1 = std::fabs(t1 - std::round(t1 / sp) * sp);
                const float l2 = std::fabs(t2 - std::round(t2 / sp) * sp);
                // The nearer of the two line families wins, so crossings are no brighter than
                // single lines. Strength is full within half a pixel of a line and zero from 1.5
                // pixels on, which softens the edges.
                const float weave = std::clamp(1.5f - std::min(l1, l2), 0.0f, 1.0f) * 0.035f;
                const float fx = x / 6.0f;
                const int gx = static_cast<int>(fx);
                const float tx = fx - gx;
                const float* g0 = &grid[static_cast<size_t>(gy) * gw + gx];
                // Bilinear blend of the four surrounding grid points: first along x on the upper
                // and lower rows, then between those rows by ty. Neighbouring cells share their
                // edge points, so no seams appear.
                const float cloud = (g0[0] + (g0[1] - g0[0]) * tx) * (1 - ty) +
                                    (g0[gw] + (g0[gw + 1] - g0[gw]) * tx) * ty;
                const float g = weave + Noise(x, y, 3) * 0.022f + cloud * 0.012f;
                row[x] = Opaque({c.r + g, c.g + g, c.b + g, 1});
            }
        }
    });
}

void PaintTopBar(Bitmap& b, const Scheme& s) {
    Bar(b, s, true);
}
void PaintBottomBar(Bitmap& b, const Scheme& s) {
    Bar(b, s, false);
}

void PaintChipBase(Bitmap& b, const Scheme& s) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The inner radius used below is r - border, which equals half the inner height, so the body's
    // ends stay round and the gold rim keeps an even width. At h = 100 the border is 6 and the
    // inner radius 44.
    const float r = h / 2, border = std::max(2.0f, h * 0.06f);
    FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r, GoldRamp(0, h));
    FillRoundRectWith(
        b, w / 2, h / 2, w / 2 - border, h / 2 - border, r - border,
        Linear{
            {0, border},
            {0, h - border},
            {{0, Hex(0x03040A)}, {0.5f, Shade(s.feltDark, 0.6f)}, {1, Shade(s.feltDark, 0.9f)}}});
    // Inner shadow along the top edge.
    FillRoundRectWith(
        b, w / 2, h / 2, w / 2 - border, h / 2 - border, r - border,
        Linear{{0, border}, {0, h * 0.45f}, {{0, Rgba{0, 0, 0, 0.5f}}, {1, Rgba{0, 0, 0, 0}}}});
}

void PaintLogo(Bitmap& b, Fonts& f, const Scheme& s) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    TextStyle st;
    st.face = Face::SansBold;
    st.outline = Hex(0x3A1E00);
    st.outlinePx = std::max(2, static_cast<int>(h * 0.045f));
    st.shadow = Rgba{0, 0, 0, 0.6f};
    st.shadowBlur = std::max(2, static_cast<int>(h * 0.05f));
    st.shadowDy = h * 0.03f;
    const std::string title = s.title;
    // One line, or two when the picture is tall enough for bigger letters that way.
    int w1 = 0, h1 = 0;
    // Widths are measured at size 100 and scaled from there. The heights returned here and below
    // are not used; the line height is taken as 1.17 times the size instead.
    f.Measure(title, st.face, 100, w1, h1);
    const float oneLine = std::min(h * 0.8f / 1.17f, w * 0.92f / std::max(1, w1) * 100);
    // Looks for the first space from just before the middle, so an early space does not split the
    // title: ten letters start the search at index 4. For a title of zero or one character the
    // unsigned start wraps to a huge value, find returns npos and the title stays on one line.
    const size_t space = title.find(' ', title.size() / 2 - 1);
    const std::string a = space == std::string::npos ? title : title.substr(0, space);
    const std::string c = space == std::string::npos ? "" : title.substr(space + 1);
    int wa = 0, wc = 0, hh = 0;
    f.Measure(a, st.face, 100, wa, hh);
    f.Measure(c, st.face, 100, wc, hh);
    const float twoLine = std::min(h * 0.42f / 1.17f, w * 0.92f / std::max({1, wa, wc}) * 100);
    // Two lines must allow letters over 25% larger. Take w = 600, a title 500 wide at size 100 and
    // halves of 250: one line allows 110.4. At h = 300 two lines allow about 107.7, so one line is
    // kept; at h = 400 they allow about 143.6, above the limit of 138, and the title splits.
    if (!c.empty() && twoLine > oneLine * 1.25f) {
        Label(b, f, a, w / 2, h * 0.28f, w * 0.92f, h * 0.44f, GoldRamp(h * 0.08f, h * 0.48f), st);
        Label(b, f, c, w / 2, h * 0.72f, w * 0.92f, h * 0.44f, GoldRamp(h * 0.52f, h * 0.92f), st);
    } else {
        Label(b, f, title, w / 2, h / 2, w * 0.92f, h * 0.8f, GoldRamp(h * 0.15f, h * 0.85f), st);
    }
}

void PaintPayRow(Bitmap& b, const Scheme& s, bool lit) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float r = h * 0.22f;
    // An unlit row is translucent, so the table shows through it. It returns early because the
    // opaque gold layers below would hide that.
    if (!lit) {
        FillRoundRect(b, w / 2, h / 2, w / 2, h / 2, r, WithAlpha(Shade(s.feltDark, 0.7f), 0.55f));
        StrokeRoundRect(b, w / 2, h / 2, w / 2 - 1, h / 2 - 1, r, 1.5f, WithAlpha(kGold, 0.45f));
        return;
    }
    const float border = std::max(2.0f, h * 0.06f);
    FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r, GoldRamp(0, h));
    FillRoundRectWith(b, w / 2, h / 2, w / 2 - border, h / 2 - border, r * 0.8f,
                      Linear{{0, 0}, {0, h}, {{0, s.winLight}, {1, s.winDark}}});
    // The gloss covers 14% to 46% of the height and is inset by two borders, so it stays off the
    // gold rim.
    FillRoundRectWith(
        b, w / 2, h * 0.3f, w / 2 - border * 2, h * 0.16f, r * 0.6f,
        Linear{
            {0, h * 0.1f}, {0, h * 0.45f}, {{0, Rgba{1, 1, 1, 0.45f}}, {1, Rgba{1, 1, 1, 0.05f}}}});
}

void PaintChip(Bitmap& b, Rgba colour) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 1;
    // Edge with its shadow, then the rim spots, the inlay ring and the centre.
    FillCircleWith(
        b, cx, cy + R * 0.03f, R,
        Radial{
            {cx, cy - R * 0.4f}, R * 1.6f, {{0, Shade(colour, 1.15f)}, {1, Shade(colour, 0.55f)}}});
    const int spots = 8;
    // Eight spots stand 45 degrees apart. Each pass scans the whole chip's box, since the rotated
    // block can lie anywhere around the rim.
    for (int i = 0; i < spots; ++i) {
        const float a = i * 2 * std::numbers::pi_v<float> / spots;
        const float ca = std::cos(a), sa = std::sin(a);
        Fill(
            b, cx - R, cy - R, cx + R, cy + R,
            [&](float x, float y) {
                // A rounded block across the rim, in the chip's rotated frame.
                const float u = (x - cx) * ca + (y - cy) * sa, v = -(x - cx) * sa + (y - cy) * ca;
                // The block spans 0.69R to 1.01R along u, and the circle trims its outer end to
                // the curve at 0.98R. Positive u alone is covered, so one angle gives one spot and
                // not a second one opposite.
                return std::max(RoundRect(u, v, R * 0.85f, 0, R * 0.16f, R * 0.13f, R * 0.03f),
                                Circle(x, y, cx, cy, R - R * 0.02f));
            },
            Solid{Hex(0xF6F6F2)});
    }
    StrokeCircle(b, cx, cy, R * 0.7f, std::max(1.0f, R * 0.035f), WithAlpha(Hex(0xFFFFFF), 0.85f));
    // The centre reaches 0.62R, short of the spots' inner ends at 0.69R. It must be painted before
    // the dashes, which sit on it at 0.55R.
    FillCircleWith(
        b, cx, cy, R * 0.62f,
        Radial{
            {cx, cy - R * 0.25f}, R * 0.9f, {{0, Shade(colour, 1.45f)}, {1, Shade(colour, 0.9f)}}});
    // Dashes around the inlay.
    Fill(
        b, cx - R, cy - R, cx + R, cy + R,
        [&](float x, float y) {
            const float ang = std::atan2(y - cy, x - cx);
            // The angle is stretched to 24 periods a turn, and the offset 24.5 keeps the fmod
            // argument positive, between 12.5 and 36.5. At angle 0 the fraction is 0.5 and seg is
            // 0, the middle of a dash. Since 24 is whole, the pattern also meets itself at the
            // atan2 seam.
            const float seg =
                std::fabs(std::fmod(ang * 12 / std::numbers::pi_v<float> + 24.5f, 1.0f) - 0.5f);
            // A dash covers seg below 0.3, which is 9 of each 15 degrees. The factor R * 0.5 turns
            // that fraction into something closer to pixels, so the ends get a soft edge like the
            // sides.
            return std::max(std::fabs(Circle(x, y, cx, cy, R * 0.55f)) - R * 0.025f,
                            (seg - 0.3f) * R * 0.5f);
        },
        Solid{WithAlpha(Hex(0xFFFFFF), 0.7f)});
    StrokeCircle(b, cx, cy, R - 0.5f, std::max(1.0f, R * 0.03f), Shade(colour, 0.4f));
}

void PaintCoin(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 1;
    FillCircleWith(b, cx, cy, R,
                   Linear{{0, cy - R}, {0, cy + R}, {{0, Hex(0xFFE27A)}, {1, Hex(0xB8740A)}}});
    // This gradient runs dark to light, the reverse of the rim's, which makes the face look
    // sunken. The line stroked at the same 0.8R covers the join.
    FillCircleWith(b, cx, cy, R * 0.8f,
                   Linear{{0, cy - R}, {0, cy + R}, {{0, Hex(0xE8A21C)}, {1, Hex(0xFFD65A)}}});
    StrokeCircle(b, cx, cy, R * 0.8f, std::max(1.0f, R * 0.05f), Hex(0x9A5E05));
    FillPolygonWith(
        b, Star(cx, cy + R * 0.04f, R * 0.5f, R * 0.22f, 5),
        Linear{{0, cy - R * 0.5f}, {0, cy + R * 0.5f}, {{0, Hex(0xFFF4C0)}, {1, Hex(0xF0B020)}}});
    Fill(
        b, cx - R, cy - R, cx + R, cy + R,
        [&](float x, float y) {
            // The larger distance keeps the part of the ellipse that lies within 0.96R, so the
            // highlight does not spill over the coin's edge.
            return std::max(Circle(x, y, cx, cy, R * 0.96f),
                            Ellipse(x, y, cx - R * 0.3f, cy - R * 0.45f, R * 0.5f, R * 0.25f));
        },
        Solid{Rgba{1, 1, 1, 0.35f}}, 3);
    StrokeCircle(b, cx, cy, R - 0.5f, std::max(1.0f, R * 0.04f), Hex(0x8A5200));
}

void PaintChest(Bitmap& b, bool open) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2;
    // bodyTop is the seam between lid and body. The glow, the coins, the lid's curve and the lock
    // are placed from it, so moving it moves them together.
    const float bodyTop = h * 0.45f, bodyBottom = h * 0.96f;
    const float hw = w * 0.44f;
    const Rgba wood = Hex(0x8B4A1C), woodDark = Hex(0x4E2509);
    // Both branches paint what lies behind the body and must run before it, because the body then
    // hides the lower parts of the glow, the coins or the lid's trim.
    if (open) {
        // The lid thrown back, its dark inside, a heap of glowing gold.
        FillRoundRectWith(
            b, cx, h * 0.24f, hw * 0.95f, h * 0.2f, w * 0.06f,
            Linear{{0, h * 0.05f}, {0, h * 0.44f}, {{0, Hex(0x3A1804)}, {1, Hex(0x1E0B01)}}});
        StrokeRoundRect(b, cx, h * 0.24f, hw * 0.95f, h * 0.2f, w * 0.06f, w * 0.03f, kGoldDeep);
        FillCircleWith(b, cx, bodyTop, w * 0.5f,
                       Radial{{cx, bodyTop},
                              w * 0.5f,
                              {{0, Rgba{1, 0.9f, 0.4f, 0.8f}}, {1, Rgba{1, 0.8f, 0.2f, 0}}}});
        for (int i = 0; i < 7; ++i) {
            const float x = cx + (i - 3) * hw * 0.27f;
            // The heap rises towards the middle while odd and even coins sit at different heights.
            // With h = 100 and bodyTop = 45 the first four coins are centred at 48, 40, 42 and 34,
            // and the rest mirror them. Steps of about 0.12w against a width of 0.17w make
            // neighbours overlap.
            const float y =
                bodyTop + ((i % 2) ? -h * 0.02f : h * 0.03f) - (3 - std::abs(i - 3)) * h * 0.03f;
            FillCircleWith(b, x, y, w * 0.085f,
                           Linear{{0, y - w * 0.085f},
                                  {0, y + w * 0.085f},
                                  {{0, Hex(0xFFF0A0)}, {1, Hex(0xD08A10)}}});
            StrokeCircle(b, x, y, w * 0.085f, 1.2f, Hex(0x9A5E05));
        }
    } else {
        // The curved lid.
        Fill(
            b, cx - hw, h * 0.06f, cx + hw, bodyTop + 2,
            [&](float x, float y) {
                // The ellipse is centred on the seam and cut one pixel below it, which leaves the
                // upper half as a dome. That extra pixel tucks under the body, so no gap opens
                // between them.
                return std::max(Ellipse(x, y, cx, bodyTop, hw, bodyTop - h * 0.06f),
                                y - bodyTop - 1);
            },
            Linear{{0, h * 0.06f}, {0, bodyTop}, {{0, Hex(0xB0652A)}, {1, woodDark}}});
        FillRoundRectWith(b, cx, bodyTop - h * 0.02f, hw, h * 0.03f, 2,
                          GoldRamp(bodyTop - h * 0.05f, bodyTop + h * 0.01f));
    }
    // The body with planks, gold bands and the lock.
    FillRoundRectWith(b, cx, (bodyTop + bodyBottom) / 2, hw, (bodyBottom - bodyTop) / 2, w * 0.03f,
                      Linear{{0, bodyTop}, {0, bodyBottom}, {{0, wood}, {1, woodDark}}});
    // The two plank lines divide the body into thirds: for h = 100 it runs from 45 to 96, with
    // lines at 62 and 79. The gold bands are painted afterwards so that they cross over the lines.
    for (int i = 1; i < 3; ++i) {
        const float y = bodyTop + (bodyBottom - bodyTop) * i / 3.0f;
        Line(b, {cx - hw + 3, y}, {cx + hw - 3, y}, std::max(1.0f, h * 0.01f),
             WithAlpha(Hex(0x2A1203), 0.7f));
    }
    for (float bx : {cx - hw * 0.62f, cx + hw * 0.62f})
        FillRoundRectWith(b, bx, (bodyTop + bodyBottom) / 2, w * 0.045f, (bodyBottom - bodyTop) / 2,
                          2, GoldRamp(bodyTop, bodyBottom));
    // Stroked after the bands so that the outline covers their square-looking ends at the top and
    // bottom of the body.
    StrokeRoundRect(b, cx, (bodyTop + bodyBottom) / 2, hw, (bodyBottom - bodyTop) / 2, w * 0.03f,
                    std::max(1.5f, w * 0.025f), kGoldDeep);
    const float ly = bodyTop + (bodyBottom - bodyTop) * 0.3f;
    FillRoundRectWith(b, cx, ly, w * 0.09f, h * 0.1f, w * 0.02f,
                      GoldRamp(ly - h * 0.1f, ly + h * 0.1f));
    FillCircle(b, cx, ly - h * 0.015f, w * 0.022f, Hex(0x2A1203));
    // The keyhole's lower part widens from 0.024w to 0.04w and starts at ly, inside the round hole
    // above it, so the two read as one shape.
    FillPolygon(b,
                {{cx - w * 0.012f, ly},
                 {cx + w * 0.012f, ly},
                 {cx + w * 0.02f, ly + h * 0.05f},
                 {cx - w * 0.02f, ly + h * 0.05f}},
                Hex(0x2A1203));
    // The glints come last so that they lie over the lid. The outer two are at 12% of the height
    // and the middle one at 20%.
    if (open)
        for (int i = 0; i < 3; ++i) {
            const float sx = cx + (i - 1) * w * 0.3f, sy = h * (0.12f + 0.08f * (i % 2));
            FillPolygon(b, Star(sx, sy, w * 0.06f, w * 0.015f, 4), Hex(0xFFFBE0));
        }
}

void PaintBarFrame(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The rim is a tenth of the height, at least 2 pixels: a 40-pixel bar has a rim of 4 and an
    // inner radius of 16.
    const float r = h / 2, border = std::max(2.0f, h * 0.1f);
    FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r, GoldRamp(0, h));
    FillRoundRectWith(b, w / 2, h / 2, w / 2 - border, h / 2 - border, r - border,
                      Linear{{0, 0}, {0, h}, {{0, Hex(0x05050A)}, {1, Hex(0x23232E)}}});
}

void PaintBarFill(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float r = h / 2;
    // The fill takes no progress value and covers the full width of its bitmap; showing a part of
    // it is left to the caller.
    FillRoundRectWith(
        b, w / 2, h / 2, w / 2, h / 2, r,
        Linear{{0, 0}, {0, h}, {{0, Hex(0xB6FF5C)}, {0.5f, Hex(0x3CC23A)}, {1, Hex(0x16801E)}}});
    FillRoundRectWith(b, w / 2, h * 0.3f, w / 2 - r * 0.6f, h * 0.14f, h * 0.14f,
                      Solid{Rgba{1, 1, 1, 0.35f}});
}

}  // namespace art::pictures
