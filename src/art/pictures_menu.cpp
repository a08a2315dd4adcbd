// The lobby: its backdrop and bars, the title, the variant tiles with their glow and ribbon,
// the bottom slot reward with its sun rays, the wheel, daily and video icons and the sibling
// apps' icons.

#include <cmath>
#include <numbers>
#include <string>

#include "art/pictures_internal.h"

namespace art::pictures {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The lobby's own night-purple, for the bars and the balance plate.
Scheme LobbyScheme() {
    // The values are positional and follow Scheme's field order: key, title, felt light and dark,
    // back main and lattice, win light and dark. The last six are all Rgba, so swapping two fields
    // in Scheme would still compile and change the lobby's colours.
    return {"",
            "VIDEO POKER",
            Hex(0x5A2A9C),
            Hex(0x1A0838),
            Hex(0x3B1670),
            Hex(0x8A5AD8),
            Hex(0xF0343A),
            Hex(0x8E0A14)};
}

// Packs a colour for writing straight into a row, ignoring its alpha. The clamp matters because
// the backdrop adds lines and grain that can push a channel outside 0..1; adding 0.5 before the
// cast rounds, so 0.5 becomes 128.
std::uint32_t Opaque(const Rgba& c) {
    auto q = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return PackArgb(255, q(c.r), q(c.g), q(c.b));
}

// A picture painted into a box of b: its own recipe, at the box's size.
template <class Paint>
void Inset(Bitmap& b, float x, float y, float w, float h, Paint&& paint) {
    // The size is cut to whole pixels, at least 1 x 1, while the position is rounded: a box 47.9
    // wide gets 47 pixels. The recipe sees only this part, so its coordinates start at 0,0 and not
    // at the box's corner in b.
    Bitmap part(std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h)));
    paint(part);
    part.Finish();
    Draw(b, part, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// Sets each pixel of b outright, so it has to come before anything laid over it, such as the
// glints at the end.
void PaintBackdrop(Bitmap& b) {
    // A night-purple hall lit from above, with a faint diamond pattern and a few glints.
    const int w = b.width, h = b.height;
    // The light's centre sits 22% down, and reach turns pixel distances into a fraction. At 1080 x
    // 1920 reach is about 1932; a bottom corner then gives d of about 0.61, and times 1.6 that is
    // 98% of the way to the dark colour.
    const float cx = w / 2.0f, cy = h * 0.22f, reach = std::hypot(w * 0.8f, h * 0.9f);
    // The lattice spacing grows with the width, 120 pixels at 1080. k is 1/sqrt(2), which turns x
    // + y and x - y into true pixel distances across the diagonals.
    const float sp = 120.0f * w / 1080.0f, k = 0.70710678f;
    const Rgba light = Hex(0x6A34B8), dark = Hex(0x0C0420);
    // Each call writes only rows y0 to y1 and otherwise reads constants, so the bands do not
    // depend on one another. Keep it so when adding to the loop.
    ParallelRows(h, static_cast<long long>(w) * h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* row = b.Row(y);
            for (int x = 0; x < w; ++x) {
                const float d = std::hypot(x - cx, (y - cy) * 0.7f) / reach;
                const Rgba c = Mix(light, dark, std::min(1.0f, d * 1.6f));
                // The large offset keeps t2 positive at ordinary sizes. It also sets where the
                // second family of lines falls: with a spacing of 120, 10000 is 83 * 120 + 40, so
                // those lines lie 40 pixels off the diagonal through the corner.
                const float t1 = (x + y) * k, t2 = (x - y) * k + 1e4f;
                // Distance to the nearest line of this family: t1 less the closest multiple of sp.
                // With sp 120, a t1 of 250 is 10 pixels from the line at 240.
                const float l1 = std::fabs(t1 - std::round(t1 / sp) * sp);
                const float l2 = std::fabs(t2 - std::round(t2 / sp) * sp);
                // Full strength within 1 pixel of a line, nothing from 2 pixels on, which softens
                // the edges. At 1.5 pixels the lift is 0.5 * 0.05 = 0.025.
                const float lines = std::clamp(2.0f - std::min(l1, l2), 0.0f, 1.0f) * 0.05f;
                const float g = lines + Noise(x, y, 11) * 0.015f;
                row[x] = Opaque({c.r + g, c.g + g * 0.8f, c.b + g * 1.2f, 1});
            }
        }
    });
    // Positions and sizes come from Noise with fixed arguments, a different second argument for
    // each property. The * 0.5 + 0.5 takes a value in -1..1 to 0..1, so x and y spread over the
    // whole picture.
    for (int i = 0; i < 26; ++i) {
        const float x = (Noise(i, 1, 21) * 0.5f + 0.5f) * w;
        const float y = (Noise(i, 2, 21) * 0.5f + 0.5f) * h;
        const float r = (0.004f + 0.004f * (Noise(i, 3, 21) * 0.5f + 0.5f)) * w;
        FillPolygon(b, Star(x, y, r * 2.2f, r * 0.35f, 4), Rgba{1, 0.95f, 0.8f, 0.55f});
    }
}

void PaintTitle(Bitmap& b, Fonts& f) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // A fan of four aces behind the words.
    const Suit suits[] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = 0; i < 4; ++i) {
        // The centres are 0.28h apart but the cards are 0.34h wide, so each covers 0.06h of the
        // one to its left. The i - 1.5 puts them at -1.5, -0.5, 0.5 and 1.5 steps, even about the
        // middle.
        const float cx = w / 2 + (i - 1.5f) * h * 0.28f, cy = h * 0.5f;
        const float cw = h * 0.34f, ch = h * 0.48f;
        FillRoundRect(b, cx, cy, cw / 2, ch / 2, cw * 0.12f, Hex(0xFFFDF4));
        StrokeRoundRect(b, cx, cy, cw / 2 - 1, ch / 2 - 1, cw * 0.12f, 2, kGoldDeep);
        FillSuit(b, suits[i], cx, cy, ch * 0.5f, IsRed(suits[i]) ? kCardRed : kCardBlack);
    }
    TextStyle st;
    st.face = Face::SansBold;
    st.outline = Hex(0x3A1E00);
    st.outlinePx = std::max(3, static_cast<int>(h * 0.05f));
    st.shadow = Rgba{0, 0, 0, 0.6f};
    st.shadowDy = h * 0.04f;
    st.shadowBlur = std::max(1, static_cast<int>(h * 0.04f));
    // Drawn after the cards so the words lie on top. The box spans 0.11h to 0.73h, and the ramp is
    // given in picture coordinates, not relative to the text; the smaller line's box starts below
    // it, at 0.76h.
    Label(b, f, "VIDEO POKER", w / 2, h * 0.42f, w * 0.96f, h * 0.62f,
          GoldRamp(h * 0.15f, h * 0.7f), st);
    TextStyle sub;
    sub.outline = Hex(0x2A0A40);
    sub.outlinePx = 2;
    Label(b, f, "CASINO LOBBY", w / 2, h * 0.86f, w * 0.5f, h * 0.2f, Solid{Hex(0xFFFFFF)}, sub);
}

void PaintTile(Bitmap& b, const Scheme& s) {
    // A gold-framed table top of the variant, glossy, with its suits in the corners.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float r = std::min(w, h) * 0.1f, frame = std::max(4.0f, std::min(w, h) * 0.025f);
    // The shadow's top edge is lowered by 1.2 frames while its bottom stays at h, so it shows
    // below the gold without leaving the bitmap.
    FillRoundRect(b, w / 2, h / 2 + frame * 0.6f, w / 2, h / 2 - frame * 0.6f, r,
                  Rgba{0, 0, 0, 0.45f}, 6);
    FillRoundRectWith(b, w / 2, h / 2, w / 2 - 2, h / 2 - 2, r, GoldRamp(0, h));
    // The felt is inset by one frame width and its corner radius shrinks by as much, which keeps
    // the gold rim even round the corners. With a shorter side of 200, frame is 5 and the radius
    // goes from 20 to 15.
    FillRoundRectWith(b, w / 2, h / 2, w / 2 - 2 - frame, h / 2 - 2 - frame, r - frame,
                      Radial{{w / 2, h * 0.35f},
                             std::hypot(w, h) * 0.6f,
                             {{0, Shade(s.feltLight, 1.15f)}, {1, Shade(s.feltDark, 0.8f)}}});
    FillRoundRectWith(
        b, w / 2, h * 0.2f, w / 2 - frame * 3, h * 0.14f, r * 0.6f,
        Linear{{0, h * 0.06f}, {0, h * 0.34f}, {{0, Rgba{1, 1, 1, 0.3f}}, {1, Rgba{1, 1, 1, 0}}}});
    const Suit corners[] = {Suit::Spades, Suit::Hearts, Suit::Diamonds, Suit::Clubs};
    // Keeps the suits clear of the thin inner line, which runs 2 + 2 frames from the edge. With h
    // = 200 as the shorter side, m is 15 + 12 = 27 and a suit 18 high starts 18 pixels in, against
    // 12 for the line.
    const float m = frame * 3 + h * 0.06f;
    const Vec at[] = {{m, m}, {w - m, m}, {m, h - m}, {w - m, h - m}};
    for (int i = 0; i < 4; ++i)
        FillSuit(b, corners[i], at[i].x, at[i].y, h * 0.09f, Rgba{1, 1, 1, 0.22f});
    StrokeRoundRect(b, w / 2, h / 2, w / 2 - 2 - frame * 2, h / 2 - 2 - frame * 2, r - frame, 1.5f,
                    WithAlpha(kGoldLight, 0.5f));
}

void PaintTileGlow(Bitmap& b) {
    // Light around a tile's edge: bright on the frame, fading outwards and a little inwards.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The glowing outline is inset by pad and the light reaches pad to either side, so its outer
    // limit is just the bitmap's edge. A shorter side of 200 gives a pad of 7 and a band 14 wide.
    const float pad = std::min(w, h) * 0.035f, r = std::min(w, h) * 0.1f;
    Fill(
        b, 0, 0, w, h,
        [&](float x, float y) {
            // Taking the absolute distance to the outline and subtracting pad turns the solid
            // shape into a band: negative within pad of the outline, positive beyond.
            return std::fabs(RoundRect(x, y, w / 2, h / 2, w / 2 - pad, h / 2 - pad, r)) - pad;
        },
        [&](float x, float y) {
            // The same distance as in the shape above, scaled to 0 on the outline and 1 at the
            // band's limit, where the ramp's alpha is 0. Change both together, or the light will
            // end in a hard edge.
            const float d =
                std::fabs(RoundRect(x, y, w / 2, h / 2, w / 2 - pad, h / 2 - pad, r)) / pad;
            return Ramp({{0, WithAlpha(kGoldLight, 0.95f)},
                         {0.4f, WithAlpha(kGold, 0.6f)},
                         {1, WithAlpha(kGoldDeep, 0)}},
                        d);
        },
        2);
}

void PaintRibbon(Bitmap& b) {
    // A gold ribbon with notched ends.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float n = h * 0.3f;
    FillPolygonWith(b, {{0, 0}, {w, 0}, {w - n, h / 2}, {w, h}, {0, h}, {n, h / 2}},
                    GoldRamp(0, h));
    // The sheen starts 1.4 notch depths in, past the deepest point of the notch, so it stays on
    // the ribbon. At h = 100 the notch is 30 deep and the sheen starts at 42.
    FillPolygon(b,
                {{n * 1.4f, h * 0.12f},
                 {w - n * 1.4f, h * 0.12f},
                 {w - n * 1.4f, h * 0.42f},
                 {n * 1.4f, h * 0.42f}},
                Rgba{1, 1, 1, 0.22f});
}

void PaintSunRays(Bitmap& b) {
    // Sixteen soft gold rays round a warm centre, fading to nothing at the rim.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    const int n = 16;
    Fill(
        b, 0, 0, w, h,
        [&](float x, float y) {
            const float ang = std::atan2(y - cy, x - cx);
            // The angle is counted in sixteenths of a turn, and the remainder gives the distance
            // to the nearest ray's axis, 0 to 0.5. As n is whole, the two ends of atan2's range,
            // -8 and 8, agree and leave no seam.
            const float seg = std::fabs(std::remainder(ang * n / (2 * kPi), 1.0f));
            // A ray covers 0.28 of a sector either side of its axis, about 12.6 of 22.5 degrees.
            // Multiplying by the arc length of a sector turns the excess into pixels, so the edge
            // is equally soft along the ray; the max cuts the rays off at the circle.
            return std::max((seg - 0.28f) * std::hypot(x - cx, y - cy) * 2 * kPi / n,
                            Circle(x, y, cx, cy, R));
        },
        Radial{{cx, cy},
               R,
               {{0, WithAlpha(kGoldLight, 0.95f)},
                {0.5f, WithAlpha(kGold, 0.5f)},
                {1, WithAlpha(kGoldDeep, 0)}}},
        2);
    FillCircleWith(
        b, cx, cy, R * 0.45f,
        Radial{
            {cx, cy}, R * 0.45f, {{0, WithAlpha(kGoldLight, 0.8f)}, {1, Rgba{1, 0.9f, 0.5f, 0}}}});
}

void PaintSlotMachine(Bitmap& b, Fonts& f) {
    // A little slot machine: red cabinet, a marquee, three sevens in the window and a lever.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The cabinet is set left of centre, from 0.02w to 0.82w, to leave room for the lever, whose
    // knob spans 0.83w to 0.95w.
    const float bw = w * 0.8f, bx = w * 0.42f;
    const float r = bw * 0.08f;
    FillRoundRectWith(b, bx, h * 0.58f, bw / 2, h * 0.4f, r, GoldRamp(h * 0.18f, h * 0.98f));
    FillRoundRectWith(
        b, bx, h * 0.58f, bw / 2 - 6, h * 0.4f - 6, r - 4,
        Linear{{0, h * 0.18f}, {0, h * 0.98f}, {{0, Hex(0xE8303A)}, {1, Hex(0x6A0610)}}});
    FillRoundRectWith(b, bx, h * 0.14f, bw * 0.42f, h * 0.12f, r, GoldRamp(h * 0.02f, h * 0.26f));
    Label(b, f, "BONUS", bx, h * 0.14f, bw * 0.72f, h * 0.17f, Solid{Hex(0x8A0A10)});
    const float ww = bw * 0.8f, wh = h * 0.3f, wy = h * 0.5f;
    FillRoundRect(b, bx, wy, ww / 2 + 4, wh / 2 + 4, 8, Hex(0x2A0306));
    for (int i = 0; i < 3; ++i) {
        // Centre of column i of three equal ones: with ww = 300 they lie at -100, 0 and 100 from
        // bx. Each reel is 6 pixels narrower than its column, so the dark window shows between
        // them.
        const float rx = bx - ww / 2 + ww * (i + 0.5f) / 3;
        const float rw = ww / 3 - 6;
        // PaintSlot fills a whole bitmap, hence the Inset. Its result is not looked at, so the
        // name must be one it knows. The reel goes first, as the seven lies on it.
        Inset(b, rx - rw / 2, wy - wh / 2, rw, wh,
              [&](Bitmap& reel) { PaintSlot(reel, f, "slot_reel"); });
        const float sym = std::min(rw, wh) * 0.85f;
        Inset(b, rx - sym / 2, wy - sym / 2, sym, sym,
              [&](Bitmap& s) { PaintSlot(s, f, "slot_symbol_seven"); });
    }
    // The lever on the right.
    const float lx = bx + bw / 2 + w * 0.07f;
    Line(b, {lx, h * 0.62f}, {lx, h * 0.24f}, w * 0.025f, Hex(0xC8C8D0));
    FillCircleWith(
        b, lx, h * 0.22f, w * 0.06f,
        Radial{{lx - w * 0.02f, h * 0.2f}, w * 0.07f, {{0, Hex(0xFF7A7A)}, {1, Hex(0xA00010)}}});
    // A dark plate for the countdown drawn over it.
    FillRoundRect(b, bx, h * 0.86f, bw * 0.4f, h * 0.07f, h * 0.035f, Hex(0x2A0306));
}

void PaintVideoIcon(Bitmap& b) {
    // A play button on the game's round button: the watch-a-video sign.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    PaintRoundButton(b);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    // The triangle reaches further right than left, 0.46R against 0.26R, because its weight lies
    // towards the flat side: its centroid is then only 0.02R off the button's centre.
    FillPolygonWith(
        b,
        {{cx - R * 0.26f, cy - R * 0.42f}, {cx + R * 0.46f, cy}, {cx - R * 0.26f, cy + R * 0.42f}},
        Linear{{0, cy - R * 0.42f}, {0, cy + R * 0.42f}, {{0, Hex(0x7CF08A)}, {1, Hex(0x1E9A3A)}}});
}

void PaintWheelIcon(Bitmap& b, Fonts& f) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float s = std::min(w, h);
    // Wheel, hub and pointer are stacked in that order. Wheel and hub share a centre 0.05s below
    // the middle; in a square picture the wheel starts at 0.1s and the pointer, hung from the top
    // edge, reaches 0.16s over it.
    Inset(b, (w - s * 0.9f) / 2, (h - s * 0.9f) / 2 + s * 0.05f, s * 0.9f, s * 0.9f,
          [&](Bitmap& wheel) { PaintWheel(wheel, f, "wheel"); });
    Inset(b, (w - s * 0.3f) / 2, (h - s * 0.3f) / 2 + s * 0.05f, s * 0.3f, s * 0.3f,
          [&](Bitmap& hub) { PaintWheel(hub, f, "wheel_hub"); });
    Inset(b, (w - s * 0.2f) / 2, 0, s * 0.2f, s * 0.26f,
          [&](Bitmap& pointer) { PaintWheel(pointer, f, "wheel_pointer"); });
}

void PaintCalendar(Bitmap& b, Fonts& f) {
    // A calendar page with a red header, two rings and a gold star for the day's gift.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float s = std::min(w, h), cx = w / 2, cy = h / 2;
    const float hw = s * 0.42f, hh = s * 0.4f, r = s * 0.08f;
    FillRoundRect(b, cx, cy + s * 0.04f, hw, hh, r, Hex(0xFFFDF6));
    // The header spans 0.416s to 0.08s above the centre, so it rises a little over the page's top
    // at 0.36s and hides that edge. The star's box begins where the header ends.
    FillRoundRectWith(
        b, cx, cy - hh * 0.62f, hw, hh * 0.42f, r,
        Linear{{0, cy - hh}, {0, cy - hh * 0.2f}, {{0, Hex(0xF0505A)}, {1, Hex(0xB0101C)}}});
    for (float ox : {-0.22f, 0.22f})
        FillRoundRect(b, cx + ox * s, cy - hh * 0.98f, s * 0.04f, s * 0.09f, s * 0.03f,
                      Hex(0xB8B8C4));
    FillPolygonWith(b, Star(cx, cy + s * 0.14f, s * 0.22f, s * 0.09f),
                    GoldRamp(cy - s * 0.06f, cy + s * 0.34f));
    TextStyle st;
    st.outline = Hex(0x6A0008);
    st.outlinePx = 1;
    Label(b, f, "DAILY", cx, cy - hh * 0.62f, hw * 1.5f, hh * 0.5f, Solid{Hex(0xFFFFFF)}, st);
}

void PaintSiblingApp(Bitmap& b, Fonts& f, char which) {
    // An app icon of a sibling game: a rounded square of its colour and its sign.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float s = std::min(w, h), cx = w / 2, cy = h / 2, r = s * 0.22f;
    const Rgba colours[] = {Hex(0x1E8A4A), Hex(0xD8402A), Hex(0x2A6AD8)};
    // Expects '1' to '3', which PaintMenuPicture checks, giving 0 to 2. The % 3 wraps later
    // characters but does not mend earlier ones: '0' would give -1.
    const Rgba c = colours[(which - '1') % 3];
    FillRoundRect(b, cx, cy + s * 0.02f, s / 2 - 1, s / 2 - 2, r, Rgba{0, 0, 0, 0.4f}, 4);
    FillRoundRectWith(b, cx, cy, s / 2 - 2, s / 2 - 3, r,
                      Linear{{0, 0}, {0, h}, {{0, Shade(c, 1.35f)}, {1, Shade(c, 0.6f)}}});
    FillRoundRectWith(b, cx, cy - s * 0.22f, s * 0.4f, s * 0.18f, r * 0.7f,
                      Solid{Rgba{1, 1, 1, 0.16f}});
    if (which == '1') {
        FillRoundRect(b, cx + s * 0.06f, cy, s * 0.2f, s * 0.28f, s * 0.04f, Hex(0xFFFDF4));
        // The front card overlaps the back one in the same colour, so the grey stroke that follows
        // is what separates them.
        FillRoundRect(b, cx - s * 0.06f, cy + s * 0.02f, s * 0.2f, s * 0.28f, s * 0.04f,
                      Hex(0xFFFDF4));
        StrokeRoundRect(b, cx - s * 0.06f, cy + s * 0.02f, s * 0.2f, s * 0.28f, s * 0.04f, 1.5f,
                        Hex(0x9A9AA4));
        FillSuit(b, Suit::Spades, cx - s * 0.06f, cy + s * 0.02f, s * 0.26f, kCardBlack);
    } else if (which == '2') {
        Inset(b, cx - s * 0.36f, cy - s * 0.36f, s * 0.72f, s * 0.72f,
              [&](Bitmap& sym) { PaintSlot(sym, f, "slot_symbol_seven"); });
    } else {
        FillCircleWith(b, cx, cy, s * 0.3f,
                       Radial{{cx - s * 0.08f, cy - s * 0.1f},
                              s * 0.38f,
                              {{0, Hex(0xFFFFFF)}, {1, Hex(0xC8D4F0)}}});
        Label(b, f, "B", cx, cy, s * 0.4f, s * 0.36f, Solid{Hex(0x1A3A90)});
    }
}

bool StartsWith(std::string_view s, std::string_view p) {
    // substr shortens the count when s is shorter than p, so a short name simply compares unequal.
    return s.substr(0, p.size()) == p;
}

}  // namespace

bool PaintMenuPicture(Bitmap& b, Fonts& f, std::string_view name) {
    if (name == "menu_bg") {
        PaintBackdrop(b);
    } else if (name == "menu_top_bar") {
        PaintTopBar(b, LobbyScheme());
    } else if (name == "menu_bottom_bar") {
        PaintBottomBar(b, LobbyScheme());
    } else if (name == "menu_balance") {
        PaintChipBase(b, LobbyScheme());
    } else if (name == "menu_logo") {
        PaintTitle(b, f);
    } else if (name == "menu_tile_glow") {
        PaintTileGlow(b);
    } else if (name == "menu_tile_ribbon") {
        PaintRibbon(b);
    } else if (StartsWith(name, "menu_tile_")) {
        // The glow and the ribbon share this prefix and must be tested before it, or they would be
        // looked up as variants.
        const Scheme s = SchemeFor(name);
        if (!*s.key) return false;  // not one of the four variants
        PaintTile(b, s);
    } else if (name == "menu_sun_rays") {
        PaintSunRays(b);
    } else if (name == "menu_slot_reward") {
        PaintSlotMachine(b, f);
    } else if (name == "menu_spin") {
        PaintWheelIcon(b, f);
    } else if (name == "menu_daily") {
        PaintCalendar(b, f);
    } else if (name == "menu_video") {
        PaintVideoIcon(b);
    } else if (name.size() == 14 && StartsWith(name, "menu_sibling_") && name[13] >= '1' &&
               name[13] <= '3') {
        // The prefix has 13 characters, so the digit is name[13]. The length test comes first in
        // the condition, which makes that index valid and rejects longer names.
        PaintSiblingApp(b, f, name[13]);
    } else {
        // Both false returns come before any painter has run, so b is left as it was given.
        return false;
    }
    return true;
}

}  // namespace art::pictures
