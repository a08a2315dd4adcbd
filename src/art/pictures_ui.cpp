// Buttons, panels, markers, switches, icons, win banners, sparks and the fallback for names
// the painter does not know.

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "art/pictures_internal.h"

namespace art::pictures {

namespace {
// Paints interface pictures by stacking fills from back to front in a Bitmap the caller has sized.
// Glossy, Ring and Rays hold the shapes that need more than one plain fill, and they work from
// signed distances in which negative means inside. The panel, icon and banner painters choose
// their look by comparing names, and a name without a branch of its own still gets a picture from
// a default path. PaintIcon differs from the rest in drawing to a separate bitmap first, so that
// one glyph can serve as both shadow and shape. Nothing is kept between calls.
constexpr float kPi = std::numbers::pi_v<float>;

// Turns a resource name into display text, so "big_win" becomes "BIG WIN". The cast to unsigned
// char is needed because toupper is undefined for negative values, which a plain char may hold.
// Work goes byte by byte, so the length never changes.
std::string Upper(std::string_view s) {
    std::string out;
    for (char c : s)
        out += c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Candy-like glossy body: rim, gradient, a darker lip at the bottom and a gloss on top.
void Glossy(Bitmap& b, float cx, float cy, float hw, float hh, float r, Rgba colour, bool goldRim) {
    // The layers below depend on this width: with hh = 50 a gold rim is 4.5 pixels and a plain one
    // 3. The floor of 2 keeps it visible on small buttons.
    const float rim = std::max(2.0f, hh * (goldRim ? 0.09f : 0.06f));
    if (goldRim)
        FillRoundRectWith(b, cx, cy, hw, hh, r, GoldRamp(cy - hh, cy + hh));
    else
        FillRoundRect(b, cx, cy, hw, hh, r, Shade(colour, 0.45f));
    const float ihw = hw - rim, ihh = hh - rim, ir = std::max(1.0f, r - rim);
    // This darker layer keeps its bottom at the inner edge, while the body painted next ends 0.7
    // rim higher. What stays visible is the lip, about 3 pixels for a rim of 4.5. Swapping the two
    // calls would hide it.
    FillRoundRect(b, cx, cy + rim * 0.4f, ihw, ihh - rim * 0.4f, ir, Shade(colour, 0.6f));
    FillRoundRectWith(
        b, cx, cy - rim * 0.35f, ihw, ihh - rim * 0.35f, ir,
        Linear{{0, cy - ihh},
               {0, cy + ihh},
               {{0, Shade(colour, 1.35f)}, {0.5f, colour}, {1, Shade(colour, 0.78f)}}});
    // The gloss runs from 0.92 down to 0.08 of the inner half height above the centre. It
    // therefore stops before the middle and leaves the lower half of the button in its plain
    // colour.
    FillRoundRectWith(b, cx, cy - ihh * 0.5f, ihw - rim, ihh * 0.42f, std::max(1.0f, ir * 0.8f),
                      Linear{{0, cy - ihh},
                             {0, cy - ihh * 0.1f},
                             {{0, Rgba{1, 1, 1, 0.55f}}, {1, Rgba{1, 1, 1, 0.08f}}}});
}

void Ring(Bitmap& b, float cx, float cy, float r, float width, float a0, float a1, const Rgba& c) {
    // An arc of a ring between angles a0 and a1 (radians, y down).
    Fill(
        b, cx - r - width, cy - r - width, cx + r + width, cy + r + width,
        [&](float x, float y) {
            // Distance to a band centred on radius r: zero at r plus or minus half the width,
            // negative between.
            const float d = std::fabs(Circle(x, y, cx, cy, r)) - width / 2;
            const float ang = std::atan2(y - cy, x - cx);
            const float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
            // remainder brings the difference into -pi to pi, so an arc may cross the seam where
            // atan2 jumps. For the store icon's handle, -pi to 0, mid is -pi/2 and the arc is the
            // upper half. a0 must be below a1, or half turns negative and nothing is drawn.
            float off = std::fabs(std::remainder(ang - mid, 2 * kPi));
            // Multiplying by r turns the angle past the end into arc length, so the ends are cut
            // along radii and their edges are as soft as the band's sides.
            return std::max(d, (off - half) * r);
        },
        Solid{c});
}

void Rays(Bitmap& b, float cx, float cy, float r, int n, const Rgba& c, float turn = 0) {
    Fill(
        b, cx - r, cy - r, cx + r, cy + r,
        [&](float x, float y) {
            const float ang = std::atan2(y - cy, x - cx) + turn;
            // Distance from the nearest ray's middle, in periods, from 0 to 0.5. n is a whole
            // number, so the rays match up across the atan2 seam.
            const float seg = std::fabs(std::remainder(ang * n / (2 * kPi), 1.0f));
            // A ray fills seg below 0.22, or 44% of its period. The scale is the arc length of one
            // period at this pixel, so rays widen outwards: with 16 rays, 100 pixels out, a period
            // is about 39 pixels and a ray about 17.
            return std::max((seg - 0.22f) * std::hypot(x - cx, y - cy) * 2 * kPi / n,
                            Circle(x, y, cx, cy, r));
        },
        Radial{{cx, cy}, r, {{0, c}, {1, WithAlpha(c, 0)}}});
}

}  // namespace

void PaintButton(Bitmap& b, Rgba colour, bool goldRim) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The corner radius comes from the shorter side, so wide and tall buttons get the same
    // roundness.
    Glossy(b, w / 2, h / 2, w / 2, h / 2, std::min(w, h) * 0.3f, colour, goldRim);
}

void PaintRoundButton(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float R = std::min(w, h) / 2 - 0.5f, cx = w / 2, cy = h / 2;
    FillCircleWith(b, cx, cy, R, GoldRamp(cy - R, cy + R));
    FillCircleWith(b, cx, cy, R * 0.86f,
                   Radial{{cx, cy - R * 0.4f}, R * 1.3f, {{0, Hex(0x3A3F70)}, {1, Hex(0x0C0E24)}}});
    // The box ends at cy and so limits the sheen to the upper half. Inside it the ellipse gives
    // the shape, and the circle at 0.8R keeps it clear of the gold rim.
    Fill(
        b, cx - R, cy - R, cx + R, cy,
        [&](float x, float y) {
            return std::max(Circle(x, y, cx, cy, R * 0.8f),
                            Ellipse(x, y, cx, cy - R * 0.42f, R * 0.62f, R * 0.34f));
        },
        Solid{Rgba{1, 1, 1, 0.16f}}, 2);
}

void PaintPanel(Bitmap& b, std::string_view name) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The radius is a tenth of the shorter side, capped at 44: a 300 by 200 panel gets 20, a 1000
    // by 600 one gets 44 rather than 60.
    const float r = std::min(44.0f, std::min(w, h) * 0.1f);
    // This panel has no frame layer under its translucent body, so what is behind it shows
    // through. The early return keeps the opaque layers further down from covering that.
    if (name == "panel_dark") {
        FillRoundRect(b, w / 2, h / 2, w / 2, h / 2, r, Rgba{0.02f, 0.02f, 0.05f, 0.82f});
        StrokeRoundRect(b, w / 2, h / 2, w / 2 - 1.5f, h / 2 - 1.5f, r, 2.5f,
                        WithAlpha(kGold, 0.6f));
        return;
    }
    if (name == "panel_gold") {
        FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r, GoldRamp(0, h));
        StrokeRoundRect(b, w / 2, h / 2, w / 2 - 1.5f, h / 2 - 1.5f, r, 3, kGoldDark);
        FillRoundRectWith(b, w / 2, h * 0.28f, w / 2 - r * 0.5f, h * 0.16f, r * 0.5f,
                          Solid{Rgba{1, 1, 1, 0.25f}});
        return;
    }
    // The pop-up panel: gold frame, deep blue body, a lighter header glow and a fine inner line.
    const float frame = std::max(4.0f, std::min(w, h) * 0.012f);
    // Just the exact name "panel" gets the fixed blue. Any other name that reaches this line gets
    // a body colour computed from the name, in the same gold frame.
    const Rgba top = name == "panel" ? Hex(0x243985) : Shade(HashColour(name), 0.55f);
    FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r, GoldRamp(0, h));
    FillRoundRectWith(
        b, w / 2, h / 2, w / 2 - frame, h / 2 - frame, r - frame,
        Linear{{0, 0}, {0, h}, {{0, top}, {0.5f, Shade(top, 0.6f)}, {1, Shade(top, 0.35f)}}});
    FillRoundRectWith(b, w / 2, h * 0.08f, w / 2 - frame * 2, h * 0.06f, r * 0.6f,
                      Solid{Rgba{1, 1, 1, 0.07f}}, 8);
    // The fine line sits three frame widths in. At a shorter side of 600 the frame is 7.2 pixels
    // and the line lies 21.6 from the edge, clear of the gold.
    StrokeRoundRect(b, w / 2, h / 2, w / 2 - frame * 3, h / 2 - frame * 3, r - frame * 2, 1.5f,
                    WithAlpha(kGoldLight, 0.45f));
}

void PaintOverlay(Bitmap& b, int alpha) {
    // Writes every pixel directly and so replaces earlier content instead of blending with it.
    // alpha is on the 0 to 255 scale: 0 leaves the picture clear and 255 makes it solid black.
    std::fill(b.px.begin(), b.px.end(), PackArgb(alpha, 0, 0, 0));
}

void PaintMarker(Bitmap& b, Fonts& f, std::string_view word, bool wild) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float r = h * 0.3f;
    // The two kinds differ in more than colour: the wild one has a gold rim and outlined gold
    // letters, the other a red rim and flat red letters. In both, word is drawn as passed, without
    // the upper-casing used for banners.
    if (wild) {
        FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r, GoldRamp(0, h));
        FillRoundRectWith(b, w / 2, h / 2, w / 2 - 3, h / 2 - 3, r - 2,
                          Linear{{0, 0}, {0, h}, {{0, Hex(0xB04BF0)}, {1, Hex(0x4F0F8A)}}});
        TextStyle st;
        st.outline = Hex(0x2A0548);
        st.outlinePx = 2;
        Label(b, f, word, w / 2, h / 2, w * 0.8f, h * 0.8f, GoldRamp(h * 0.15f, h * 0.85f), st);
        return;
    }
    FillRoundRect(b, w / 2, h / 2, w / 2, h / 2, r, Hex(0x7A0A0A));
    FillRoundRectWith(
        b, w / 2, h / 2, w / 2 - 2.5f, h / 2 - 2.5f, r - 2,
        Linear{{0, 0}, {0, h}, {{0, Hex(0xFFF07A)}, {0.5f, Hex(0xFFD21F)}, {1, Hex(0xF29A00)}}});
    Label(b, f, word, w / 2, h / 2, w * 0.8f, h * 0.78f, Solid{Hex(0x8A0505)});
}

void PaintToggle(Bitmap& b, Fonts& f, bool on) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float r = h / 2;
    const Rgba body = on ? Hex(0x2FB344) : Hex(0x5A5E6A);
    FillRoundRect(b, w / 2, h / 2, w / 2, h / 2, r, Shade(body, 0.45f));
    FillRoundRectWith(b, w / 2, h / 2, w / 2 - 3, h / 2 - 3, r - 3,
                      Linear{{0, 0}, {0, h}, {{0, Shade(body, 0.75f)}, {1, Shade(body, 1.2f)}}});
    // The knob sits one radius in from its end, right for on and left for off. At 160 by 80 its
    // centre is at x = 120 or x = 40.
    const float kx = on ? w - r : r;
    // The shadow is one pixel larger than the knob and two pixels lower, so a thin crescent shows
    // beneath it. It has to be painted first.
    FillCircle(b, kx, h / 2 + 2, r - 5, Rgba{0, 0, 0, 0.35f}, 3);
    FillCircleWith(b, kx, h / 2, r - 6,
                   Linear{{0, 0}, {0, h}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xC9CCD4)}}});
    TextStyle st;
    // The word takes the part the knob leaves free. At 160 by 80 and on, it is centred at 44 and
    // 72 wide, from 8 to 80, while the knob starts at 86. Off mirrors this, with the word from 80
    // to 152.
    Label(b, f, on ? "ON" : "OFF", on ? (w - 2 * r) / 2 + 4 : w - (w - 2 * r) / 2 - 4, h / 2,
          w - 2 * r - 8, h * 0.5f, Solid{Hex(0xFFFFFF)}, st);
}

void PaintIcon(Bitmap& b, Fonts& f, std::string_view which) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // Icons are laid out on a grid of 100 units across the shorter side, centred in the picture. u
    // is one unit in pixels, so a 200-pixel icon has u = 2 and the shapes scale together.
    const float s = std::min(w, h), cx = w / 2, cy = h / 2, u = s / 100;
    // The glyph gets its own bitmap because it is used twice at the end: blurred for the shadow,
    // then drawn on top. Branches must paint into glyph, not into b, or they miss both steps.
    Bitmap glyph(b.width, b.height);
    const Rgba white = Hex(0xFFFFFF);
    if (which == "settings") {
        Fill(
            glyph, 0, 0, w, h,
            [&](float x, float y) {
                const float dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
                const float ang = std::atan2(dy, dx);
                // Distance from the nearest of eight tooth centres, in periods. Below 0.25 the
                // outline is at 40 units, otherwise at 31, so teeth and gaps are equally wide: 0
                // degrees falls on a tooth and 22.5 in a gap.
                const float tooth = std::fabs(std::remainder(ang * 8 / (2 * kPi), 1.0f));
                const float outer = tooth < 0.25f ? 40 * u : 31 * u;
                // The larger of the two distances leaves a ring: inside the toothed outline but
                // outside the hole of 14 units.
                return std::max(r - outer, 14 * u - r);
            },
            Solid{white});
    } else if (which == "back") {
        FillPolygon(glyph,
                    {{cx - 36 * u, cy},
                     {cx - 2 * u, cy - 32 * u},
                     {cx - 2 * u, cy - 13 * u},
                     {cx + 34 * u, cy - 13 * u},
                     {cx + 34 * u, cy + 13 * u},
                     {cx - 2 * u, cy + 13 * u},
                     {cx - 2 * u, cy + 32 * u}},
                    white);
    } else if (which == "store") {
        FillRoundRect(glyph, cx, cy + 10 * u, 32 * u, 26 * u, 6 * u, white);
        Ring(glyph, cx, cy - 16 * u, 16 * u, 7 * u, -kPi, 0, white);
        TextStyle st;
        // The sign needs a bitmap of exactly the glyph's size, because the loop below pairs the
        // two pixel arrays by index.
        Bitmap dollar(b.width, b.height);
        Label(dollar, f, "$", cx, cy + 11 * u, 40 * u, 40 * u, Solid{white}, st);
        // Cut the sign out of the bag.
        for (size_t i = 0; i < glyph.px.size(); ++i) {
            const std::uint32_t a = glyph.px[i] >> 24, d = dollar.px[i] >> 24;
            // Keeps the bag's coverage where the sign is absent and removes it where the sign is
            // solid. With a = 255, d = 0 gives 255, d = 128 gives 127 and d = 255 gives 0, so the
            // sign's soft edges stay soft.
            const std::uint32_t k = a * (255 - d) / 255;
            // The colour channels equal the alpha, which is white scaled by its coverage. Writing
            // 255 to them would break that match at partly covered pixels.
            glyph.px[i] = PackArgb(k, k, k, k);
        }
    } else if (which == "sound") {
        FillPolygon(glyph,
                    {{cx - 38 * u, cy - 13 * u},
                     {cx - 22 * u, cy - 13 * u},
                     {cx - 2 * u, cy - 32 * u},
                     {cx - 2 * u, cy + 32 * u},
                     {cx - 22 * u, cy + 13 * u},
                     {cx - 38 * u, cy + 13 * u}},
                    white);
        // Both waves share a centre at the speaker's mouth, so they stay concentric. Their angles
        // are symmetric about 0, which points to the right.
        Ring(glyph, cx - 2 * u, cy, 18 * u, 6 * u, -0.8f, 0.8f, white);
        Ring(glyph, cx - 2 * u, cy, 33 * u, 6 * u, -0.85f, 0.85f, white);
    } else if (which == "music") {
        Fill(
            glyph, 0, 0, w, h,
            [&](float x, float y) {
                // Taking the smallest distance joins the parts into one shape that is filled once,
                // so overlaps leave no seams. The stems end level with the centres of their note
                // heads, at 24 and 16 units below the middle, and the slanted beam ties their
                // tops.
                float d = Ellipse(x, y, cx - 22 * u, cy + 24 * u, 13 * u, 10 * u);
                d = std::min(d, Ellipse(x, y, cx + 20 * u, cy + 16 * u, 13 * u, 10 * u));
                d = std::min(d, RoundRect(x, y, cx - 12 * u, cy - 6 * u, 3.5f * u, 30 * u, 1));
                d = std::min(d, RoundRect(x, y, cx + 30 * u, cy - 14 * u, 3.5f * u, 30 * u, 1));
                d = std::min(d, Polygon(x, y,
                                        {{cx - 15.5f * u, cy - 36 * u},
                                         {cx + 33.5f * u, cy - 44 * u},
                                         {cx + 33.5f * u, cy - 32 * u},
                                         {cx - 15.5f * u, cy - 24 * u}}));
                return d;
            },
            Solid{white});
    } else if (which == "vibration") {
        StrokeRoundRect(glyph, cx, cy, 17 * u, 32 * u, 6 * u, 6 * u, white);
        FillCircle(glyph, cx, cy + 24 * u, 3 * u, white);
        // One zigzag is described for the right, and side mirrors it to the left. Consecutive
        // lines share end points, so each zigzag is unbroken.
        for (float side : {-1.0f, 1.0f}) {
            const float x0 = cx + side * 27 * u, x1 = cx + side * 37 * u;
            Line(glyph, {x0, cy - 22 * u}, {x1, cy - 11 * u}, 5 * u, white);
            Line(glyph, {x1, cy - 11 * u}, {x0, cy}, 5 * u, white);
            Line(glyph, {x0, cy}, {x1, cy + 11 * u}, 5 * u, white);
            Line(glyph, {x1, cy + 11 * u}, {x0, cy + 22 * u}, 5 * u, white);
        }
    } else {
        // An unknown icon: its first letter in a ring.
        StrokeCircle(glyph, cx, cy, 38 * u, 7 * u, white);
        // An empty name gets a question mark, so the letter is never blank for lack of a name;
        // "mail" would give "M".
        const std::string letter = which.empty() ? "?" : Upper(which.substr(0, 1));
        Label(glyph, f, letter, cx, cy, 50 * u, 50 * u, Solid{white});
    }
    // A soft shadow under the white glyph.
    const int blur = std::max(1, static_cast<int>(3 * u));
    const Bitmap shadow = BlurAlpha(glyph, blur);
    // The offset takes back the blur radius on both axes, then adds three units downwards. At u =
    // 2 the blur is 6, so the shadow goes to x = -6 and y = 0. It must be drawn before the glyph.
    DrawMask(b, shadow, -blur, -blur + static_cast<int>(3 * u), Solid{Rgba{0, 0, 0, 0.55f}});
    DrawMask(b, glyph, 0, 0,
             Linear{{0, cy - 40 * u}, {0, cy + 40 * u}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xE2E6F0)}}});
}

void PaintBanner(Bitmap& b, Fonts& f, std::string_view which) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2;
    int tier = 0;
    // The text is built before the name is matched, so an unlisted name still gets its own words
    // on a tier 0 ribbon: "you_win" reads "YOU WIN!".
    std::string text = Upper(which) + "!";
    if (which == "you_win")
        tier = 0;
    else if (which == "big_win")
        tier = 1;
    else if (which == "mega_win")
        tier = 2;
    else if (which == "jackpot")
        tier = 3;
    // Indexed by tier, so a new tier needs a colour here as well as a branch above.
    const Rgba ribbon[] = {Hex(0xD8232A), Hex(0x1E5BD8), Hex(0x8A1FD0), Hex(0xD8232A)};
    const Rgba c = ribbon[tier];
    // Grander tiers get rays, more stars and marquee lights.
    if (tier >= 1)
        Rays(b, cx, cy, std::min(w * 0.5f, h * 1.2f), 12 + 4 * tier,
             WithAlpha(kGoldLight, 0.35f + 0.1f * tier));
    if (tier >= 2)
        FillCircleWith(
            b, cx, cy, h * 0.6f,
            Radial{
                {cx, cy}, h * 0.6f, {{0, WithAlpha(Hex(0xFFFFFF), 0.5f)}, {1, Rgba{1, 1, 1, 0}}}});
    // The plate grows with the tier, from 33% to 40.5% of the width for each half and from 20% to
    // 26% of the height. Tails, bulbs, text and stars are measured from rw and rh and follow
    // along.
    const float rw = w * (0.33f + 0.025f * tier), rh = h * (0.2f + 0.02f * tier);
    const float tail = rh * 0.9f;
    // Ribbon tails behind the plate.
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = cx + side * (rw - tail * 0.2f);
        // The limit keeps the tail's tip 4 pixels inside the picture when the plate is wide. Its
        // inner end at x0 lies under the plate, which is painted next and hides the join.
        const float x1 = cx + side * std::min(rw + tail * 1.4f, w / 2 - 4);
        // The third point is pulled back towards the plate by half a tail, which cuts the notch in
        // the ribbon's end.
        FillPolygon(b,
                    {{x0, cy - rh * 0.55f + rh * 0.35f},
                     {x1, cy - rh * 0.55f + rh * 0.35f},
                     {x1 - side * tail * 0.5f, cy + rh * 0.35f + rh * 0.1f},
                     {x1, cy + rh * 1.25f},
                     {x0, cy + rh * 1.25f}},
                    Shade(c, 0.6f));
    }
    FillRoundRectWith(b, cx, cy, rw + 6, rh + 6, rh * 0.35f, GoldRamp(cy - rh - 6, cy + rh + 6));
    FillRoundRectWith(
        b, cx, cy, rw, rh, rh * 0.3f,
        Linear{{0, cy - rh}, {0, cy + rh}, {{0, Shade(c, 1.35f)}, {0.5f, c}, {1, Shade(c, 0.6f)}}});
    FillRoundRectWith(b, cx, cy - rh * 0.5f, rw - 10, rh * 0.4f, rh * 0.25f,
                      Solid{Rgba{1, 1, 1, 0.18f}});
    if (tier == 3) {
        // Marquee bulbs around the plate.
        const int n = 22;
        for (int i = 0; i < n; ++i) {
            // t stays below 1, so the last bulb does not land on the first.
            const float t = i / static_cast<float>(n);
            const float perim = 2 * (2 * rw + 2 * rh);
            float d = t * perim, x, y;
            if (d < 2 * rw) {
                x = cx - rw + d;
                y = cy - rh - 3;
            } else if ((d -= 2 * rw) < 2 * rh) {
                x = cx + rw + 3;
                y = cy - rh + d;
            } else if ((d -= 2 * rh) < 2 * rw) {
                x = cx + rw - d;
                y = cy + rh + 3;
            } else {
                d -= 2 * rw;
                x = cx - rw - 3;
                y = cy + rh - d;
            }
            FillCircle(b, x, y, rh * 0.09f, Rgba{1, 1, 0.8f, 0.5f}, 4);
            FillCircle(b, x, y, rh * 0.055f, Hex(0xFFFDE8));
        }
    }
    TextStyle st;
    st.outline = Hex(0x3A1600);
    st.outlinePx = std::max(2, static_cast<int>(rh * 0.07f));
    st.shadow = Rgba{0, 0, 0, 0.6f};
    st.shadowBlur = 4;
    st.shadowDy = 4;
    Label(b, f, text, cx, cy, rw * 1.8f, rh * 1.5f, GoldRamp(cy - rh * 0.7f, cy + rh * 0.7f), st);
    // Tiers 0 to 3 get 2, 4, 6 and 8 stars. The count must stay even, since the loop places them
    // in left and right pairs.
    const int stars = tier == 0 ? 2 : 2 + 2 * tier;
    for (int i = 0; i < stars; ++i) {
        const float side = (i % 2) ? 1.0f : -1.0f;
        const int k = i / 2;
        // k is the pair's number. Pairs move inwards, at 0.75, 0.53, 0.31 and 0.09 of rw, and odd
        // ones sit higher, which keeps neighbours apart as they close in on the middle.
        const float sx = cx + side * (rw * (0.75f - 0.22f * k)),
                    sy = cy - rh - h * (0.1f + 0.07f * (k % 2));
        const float sr = h * (0.09f - 0.012f * k);
        FillPolygonWith(b, Star(sx, sy, sr, sr * 0.45f), GoldRamp(sy - sr, sy + sr));
    }
}

void PaintSpark(Bitmap& b) {
    // A warm white glow with a four-point glint: tinted by particles, a halo behind a chip.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    const Rgba core = Hex(0xFFF8E0);
    // The alpha reaches 0 exactly at R, where the circle ends, so the glow fades out with no
    // visible edge.
    FillCircleWith(b, cx, cy, R,
                   Radial{{cx, cy},
                          R,
                          {{0, core},
                           {0.25f, WithAlpha(core, 0.85f)},
                           {0.75f, WithAlpha(core, 0.45f)},
                           {1, WithAlpha(core, 0)}}});
    FillPolygon(b, Star(cx, cy, R, R * 0.12f, 4), WithAlpha(core, 0.9f));
}

void PaintHighlight(Bitmap& b) {
    // A glowing gold ring, for what is chosen (the chip of the current bet).
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    // The glow is clear at 0.6R, peaks at 0.78R and is clear again at the edge. The solid ring
    // below is stroked at the same 0.78R; change both together.
    FillCircleWith(b, cx, cy, R,
                   Radial{{cx, cy},
                          R,
                          {{0.6f, WithAlpha(kGold, 0)},
                           {0.78f, WithAlpha(kGoldLight, 0.9f)},
                           {1, WithAlpha(kGold, 0)}}});
    StrokeCircle(b, cx, cy, R * 0.78f, std::max(1.5f, R * 0.05f), kGoldLight);
}

void PaintWinGlow(Bitmap& b) {
    // Soft gold light behind a winning row: brightest in the middle, gone at the edges, so it
    // shows between and around the cards without a hard rim.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2;
    Fill(
        b, 0, 0, w, h, [&](float x, float y) { return Ellipse(x, y, cx, cy, cx, cy); },
        [&](float x, float y) {
            // Dividing by the half width and half height makes the distance 1 on the ellipse that
            // touches the picture's sides, so the fade follows a wide row's shape. At 400 by 100
            // the point (300, 50) gives 0.5, just past the middle stop. A round gradient could not
            // do this.
            const float nx = (x - cx) / cx, ny = (y - cy) / cy;
            return Ramp({{0, WithAlpha(kGoldLight, 0.85f)},
                         {0.45f, WithAlpha(kGold, 0.55f)},
                         {1, WithAlpha(kGoldDeep, 0)}},
                        std::sqrt(nx * nx + ny * ny));
        });
}

void PaintHintFrame(Bitmap& b) {
    // A gold rim around a card's face; the face itself stays clear.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The rim is 4.5% of the width, at least 5 pixels: 9 for a card 200 wide, 5 for one of 100.
    const float t = std::max(5.0f, w * 0.045f), r = t / 2;
    const auto gold = GoldRamp(0, h);
    // Four separate bars leave the middle untouched, which one filled rectangle would not. They
    // share a single vertical ramp over the full height, so the colours agree where bars overlap
    // at the corners.
    FillRoundRectWith(b, w / 2, t / 2, w / 2, t / 2, r, gold);
    FillRoundRectWith(b, w / 2, h - t / 2, w / 2, t / 2, r, gold);
    FillRoundRectWith(b, t / 2, h / 2, t / 2, h / 2, r, gold);
    FillRoundRectWith(b, w - t / 2, h / 2, t / 2, h / 2, r, gold);
}

void PaintFallback(Bitmap& b, Fonts& f, std::string_view name) {
    (void)f;
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The name feeds the colour alone and no text is drawn, so different placeholders are told
    // apart by their tint.
    const Rgba c = HashColour(name);
    const float r = std::min(w, h) * 0.18f;
    FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r, GoldRamp(0, h));
    const float rim = std::max(2.0f, std::min(w, h) * 0.05f);
    // The inner radius has a floor of 1, since on a small picture the 2-pixel rim can use up most
    // of the outer radius.
    FillRoundRectWith(b, w / 2, h / 2, w / 2 - rim, h / 2 - rim, std::max(1.0f, r - rim),
                      Linear{{0, 0}, {0, h}, {{0, Shade(c, 1.3f)}, {1, Shade(c, 0.6f)}}});
}

}  // namespace art::pictures
