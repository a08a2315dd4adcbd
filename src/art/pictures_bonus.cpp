// The bonus games' pictures: the spin wheel with its stand, and the slot machine with its
// reels, symbols and lever.

#include <cmath>
#include <numbers>
#include <string>

#include "art/pictures_internal.h"

namespace art::pictures {

namespace {

// Draws the pictures of two bonus games straight into the caller's bitmap, taking nearly all
// measures from its width and height. PaintWheel and PaintSlot are the entry points: each compares
// the name with those it knows, hands the bitmap to one painter and returns true, or returns false
// with the bitmap untouched. The painters keep no state between calls and build a picture from
// back to front, so the order of their fills decides what stays visible. Shapes are given as
// signed distances, negative inside: std::max intersects two of them and std::min joins them.
constexpr float kPi = std::numbers::pi_v<float>;
// Fifteen segments span 24 degrees each. The painter picks colours with k % 5, so segment 14 gets
// colour 4 and its neighbour, segment 0, gets colour 0. A count one above a multiple of five, such
// as 16, would put two reds side by side.
constexpr int kWheelSegments = 15;

// Segment colours around the wheel; fifteen segments take them in turn, never two alike side
// by side (15 is not a multiple of 4, so the last meets the first in another colour).
const Rgba kSegmentColours[] = {Hex(0xD8232A), Hex(0xF5B50A), Hex(0x1E5BD8), Hex(0x2FB344),
                                Hex(0x8A1FD0)};

// A wedge between angles a0 and a1 (radians, y down) out to radius r.
template <class Col>
void Wedge(Bitmap& b, float cx, float cy, float r, float a0, float a1, Col&& col) {
    // The box to fill starts as the wedge's tip and grows over nine points along the arc. For a 24
    // degree wedge these lie 3 degrees apart, so the arc bulges past them by about 0.00034 r at
    // most, well within the pixel added on each side.
    float x0 = cx, y0 = cy, x1 = cx, y1 = cy;
    for (int k = 0; k <= 8; ++k) {
        const float a = a0 + (a1 - a0) * static_cast<float>(k) / 8;
        x0 = std::min(x0, cx + std::cos(a) * r);
        x1 = std::max(x1, cx + std::cos(a) * r);
        y0 = std::min(y0, cy + std::sin(a) * r);
        y1 = std::max(y1, cy + std::sin(a) * r);
    }
    const float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
    Fill(
        b, x0 - 1, y0 - 1, x1 + 1, y1 + 1,
        [&](float x, float y) {
            // The remainder brings the angle difference into -pi..pi, which a wedge across the
            // jump of atan2 needs. Segment 11 is centred at 174 degrees: a point at -176 differs
            // by -350, which becomes 10 and so lies within the half width of 12.
            const float off = std::fabs(std::remainder(std::atan2(y - cy, x - cx) - mid, 2 * kPi));
            // The angle beyond the wedge's edge times the distance from the centre is an arc
            // length in pixels, so it can be compared with the circle's distance. The larger of
            // the two keeps what is inside both.
            return std::max(Circle(x, y, cx, cy, r), (off - half) * std::hypot(x - cx, y - cy));
        },
        col);
}

// The wheel: segment k centred k x 24 degrees clockwise of the top, gold rim with lights.
void PaintWheelFace(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 1;
    // Two discs make the rim: the dark one at 0.9 R leaves a gold ring 0.1 R wide, and the wedges
    // end at 0.88 R, so a thin dark line stays between them and the gold.
    FillCircleWith(b, cx, cy, R, GoldRamp(cy - R, cy + R));
    FillCircle(b, cx, cy, R * 0.9f, Hex(0x5A3000));
    const float inner = R * 0.88f;
    const float seg = 2 * kPi / kWheelSegments;
    for (int k = 0; k < kWheelSegments; ++k) {
        // With y pointing down, -pi/2 is the top and growing angles run clockwise: segment 0 sits
        // at -90 degrees, segment 1 at -66.
        const float mid = -kPi / 2 + seg * static_cast<float>(k);
        const Rgba c = kSegmentColours[k % 5];
        // Every wedge's ramp is centred on the wheel rather than on the wedge, so all segments
        // darken alike towards the middle and brighten towards the rim.
        Wedge(b, cx, cy, inner, mid - seg / 2, mid + seg / 2,
              Radial{{cx, cy}, inner, {{0, Shade(c, 0.7f)}, {0.6f, c}, {1, Shade(c, 1.25f)}}});
    }
    // Gold dividers between the segments, and a pin at the rim of each.
    for (int k = 0; k < kWheelSegments; ++k) {
        // The extra half segment puts the line on a border: k = 0 gives -78 degrees, between
        // segments 0 and 1, and k = 14 gives 258, between segments 14 and 0. This loop follows the
        // wedges' loop because a later wedge would paint over half of a line.
        const float a = -kPi / 2 + seg * (static_cast<float>(k) + 0.5f);
        Line(b, {cx + std::cos(a) * R * 0.16f, cy + std::sin(a) * R * 0.16f},
             {cx + std::cos(a) * inner, cy + std::sin(a) * inner}, std::max(1.5f, R * 0.014f),
             kGoldLight);
        FillCircle(b, cx + std::cos(a) * inner * 0.97f, cy + std::sin(a) * inner * 0.97f,
                   R * 0.018f, kGoldDeep);
    }
    // Rim lights, two to a segment, warm and white in turn.
    for (int i = 0; i < 2 * kWheelSegments; ++i) {
        // Lights are 12 degrees apart: even ones sit over a segment's middle, odd ones over a
        // divider. Their number, 30, is even, so warm and white still take turns where the last
        // meets the first.
        const float a = -kPi / 2 + seg * static_cast<float>(i) / 2;
        const float bx = cx + std::cos(a) * R * 0.945f, by = cy + std::sin(a) * R * 0.945f;
        const Rgba bulb = (i % 2) ? Hex(0xFFFDE8) : Hex(0xFFD65A);
        // The halo fades to nothing at 0.05 R. Around 0.945 R it reaches from 0.895 R to 0.995 R,
        // so it stays on the wheel. The solid bulb is painted over it.
        FillCircleWith(
            b, bx, by, R * 0.05f,
            Radial{{bx, by}, R * 0.05f, {{0, WithAlpha(bulb, 0.6f)}, {1, WithAlpha(bulb, 0)}}});
        FillCircle(b, bx, by, R * 0.024f, bulb);
    }
    // A soft sheen over the top half.
    Fill(
        b, cx - inner, cy - inner, cx + inner, cy,
        [&](float x, float y) {
            // The ellipse reaches down to 0.05 of the inner radius below the centre, but the
            // filled box ends at cy, so the sheen stops at the middle line.
            return std::max(Circle(x, y, cx, cy, inner),
                            Ellipse(x, y, cx, cy - inner * 0.45f, inner * 0.85f, inner * 0.5f));
        },
        Solid{Rgba{1, 1, 1, 0.08f}}, 3);
}

// The red triangle lies inside the gold one and leaves it showing as a border. The head's centre
// follows the height while its radius follows the width, so the bitmap must be at least as high as
// it is wide for the head to fit.
void PaintPointer(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // Points down at the wheel, with a bulb at its head.
    FillPolygonWith(b, {{w * 0.08f, h * 0.2f}, {w * 0.92f, h * 0.2f}, {w / 2, h * 0.98f}},
                    GoldRamp(0, h));
    FillPolygon(b, {{w * 0.24f, h * 0.27f}, {w * 0.76f, h * 0.27f}, {w / 2, h * 0.8f}},
                Hex(0xD8232A));
    FillCircleWith(b, w / 2, h * 0.2f, w * 0.2f, GoldRamp(0, h * 0.4f));
    FillCircle(b, w / 2, h * 0.2f, w * 0.11f, Hex(0xFFF6D0));
}

// The red disc covers 0.8 R and leaves a gold ring around it. The word's box of 1.3 R by 0.6 R
// fits inside: its corners are about 0.72 R from the centre.
void PaintHub(Bitmap& b, Fonts& f) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 1;
    FillCircleWith(b, cx, cy, R, GoldRamp(cy - R, cy + R));
    FillCircleWith(b, cx, cy, R * 0.8f,
                   Radial{{cx, cy - R * 0.3f}, R, {{0, Hex(0xFF5A5A)}, {1, Hex(0x8A0A0A)}}});
    TextStyle st;
    st.outline = Hex(0x4A0000);
    st.outlinePx = 2;
    Label(b, f, "WIN", cx, cy, R * 1.3f, R * 0.6f, Solid{Hex(0xFFFFFF)}, st);
}

// The light behind the wheel: rays fading out from its centre.
void PaintGlow(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    FillCircleWith(b, cx, cy, R,
                   Radial{{cx, cy},
                          R,
                          {{0, Rgba{1, 0.85f, 0.3f, 0.7f}},
                           {0.8f, Rgba{1, 0.6f, 0.1f, 0.25f}},
                           {1, Rgba{1, 0.5f, 0, 0}}}});
    Fill(
        b, 0, 0, w, h,
        [&](float x, float y) {
            const float a = std::atan2(y - cy, x - cx);
            // The factor 8 / pi turns a full circle into 16 periods, one ray each. s is 0 in the
            // middle of a ray and 0.5 halfway to the next, so the limit of 0.2 makes a ray 9
            // degrees wide out of 22.5. At the jump of atan2 the scaled angle goes from 8 to -8,
            // both whole numbers, so no seam shows there.
            const float s = std::fabs(std::remainder(a * 8 / kPi, 1.0f));
            return std::max((s - 0.2f) * std::hypot(x - cx, y - cy), Circle(x, y, cx, cy, R));
        },
        Radial{{cx, cy}, R, {{0, Rgba{1, 1, 0.8f, 0.35f}}, {1, Rgba{1, 1, 0.8f, 0}}}});
}

// The spin screen: a deep purple casino floor with a spotlight where the wheel stands.
void PaintSpinBackground(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // A distance of -1 everywhere counts as inside, so this fills the whole rectangle and the ramp
    // alone makes the picture.
    Fill(
        b, 0, 0, w, h, [](float, float) { return -1.0f; },
        Radial{{w / 2, h * 0.42f},
               h * 0.75f,
               {{0, Hex(0x6A2BB0)}, {0.45f, Hex(0x35105E)}, {1, Hex(0x0E0420)}}});
    // Rows of faint marquee dots.
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? h * 0.13f : h * 0.82f;
        // Start and step are fractions of the width, so the number of dots doesn't depend on the
        // size: 18 to a row, the last at 0.975 w. With a width of 0 the condition fails at once
        // and the loop ends.
        for (float x = w * 0.04f; x < w; x += w * 0.055f)
            FillCircle(b, x, y, w * 0.008f, Rgba{1, 0.85f, 0.4f, 0.35f});
    }
}

void PaintSpinTopBar(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    Fill(
        b, 0, 0, w, h, [](float, float) { return -1.0f; },
        Linear{{0, 0}, {0, h}, {{0, Hex(0x4B1A80)}, {1, Hex(0x1C0838)}}});
    Fill(
        b, 0, h - h * 0.06f, w, h, [](float, float) { return -1.0f; }, GoldRamp(h - h * 0.06f, h));
}

// --- The slot machine.

void PaintSlotFrame(Bitmap& b) {
    // The corner radius comes from the shorter side, but the red panel is inset by a fixed 12
    // pixels and its radius is r - 8. That radius stays positive only if the shorter side is over
    // 100 pixels, where r is 8.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.08f;
    FillRoundRectWith(b, cx, cy, w / 2, h / 2, r, GoldRamp(0, h));
    FillRoundRectWith(
        b, cx, cy, w / 2 - 12, h / 2 - 12, r - 8,
        Linear{{0, 0}, {0, h}, {{0, Hex(0xC01A22)}, {0.6f, Hex(0x7A0A10)}, {1, Hex(0x3A0306)}}});
    // Marquee lights along the top and bottom edges.
    for (float x = w * 0.08f; x < w * 0.93f; x += w * 0.06f)
        for (float y : {h * 0.035f, h * 0.965f})
            FillCircle(b, x, y, std::min(w, h) * 0.012f, Hex(0xFFF3B0));
    // The window the reels sit in.
    FillRoundRect(b, cx, cy - h * 0.04f, w * 0.44f, h * 0.2f, r * 0.5f, Hex(0x1A0204));
}

// Paints one of two separate pictures. The blurred one returns early and gets neither drum nor
// border, so its background remains translucent.
void PaintReel(Bitmap& b, bool blurred) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2;
    if (blurred) {
        // Streaks of passing symbols: soft bands of their colours in a haze running down.
        FillRoundRect(b, cx, cy, w / 2 - 4, h / 2 - 4, w * 0.05f, Rgba{1, 1, 1, 0.35f});
        const Rgba bands[] = {Hex(0xD0152A), Hex(0xF6C544), Hex(0x1E78D8), Hex(0x2FB344)};
        // Eight bands an eighth of the height apart, from 0.06 h to 0.935 h, take four colours in
        // turn, so the pattern repeats after half the height. The next band would fall at 1.06 h,
        // which is the first one again, a full height lower.
        for (int i = 0; i < 8; ++i) {
            const float y = h * (0.06f + 0.125f * static_cast<float>(i));
            FillRoundRect(b, cx, y, w * 0.36f, h * 0.045f, h * 0.04f, WithAlpha(bands[i % 4], 0.8f),
                          6);
        }
        return;
    }
    // A white drum, shaded at top and bottom where it turns away.
    FillRoundRectWith(b, cx, cy, w / 2, h / 2, w * 0.06f,
                      Linear{{0, 0},
                             {0, h},
                             {{0, Hex(0x6C6C74)},
                              {0.22f, Hex(0xFFFFFF)},
                              {0.78f, Hex(0xFFFFFF)},
                              {1, Hex(0x6C6C74)}}});
    StrokeRoundRect(b, cx, cy, w / 2 - 2, h / 2 - 2, w * 0.06f, 4, kGoldDeep);
}

// The bar's corner radius equals its half height, which rounds its ends fully. The arrowheads are
// as long as the bitmap is high, so they need a width of at least 2 h to keep from overlapping,
// and they are painted last to cover the bar's ends.
void PaintPayline(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    FillRoundRect(b, w / 2, h / 2, w / 2, h * 0.2f, h * 0.2f, Rgba{1, 0.2f, 0.2f, 0.55f});
    FillPolygon(b, {{0, 0}, {h, h / 2}, {0, h}}, Hex(0xFFD21F));
    FillPolygon(b, {{w, 0}, {w - h, h / 2}, {w, h}}, Hex(0xFFD21F));
}

// The lever: a chrome rod from its base on the machine's side to a red ball; pulled, the
// rod points down.
void PaintLever(Bitmap& b, bool down) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, base = h * 0.55f;
    const float ball = w * 0.36f;
    // The centre of the ball, kept one radius and 2 pixels away from the edge. At 100 x 300 the
    // ball's radius is 36 and the base is at 165: the tip is at 38 when up and at 262 when down,
    // so the pulled rod is the shorter one.
    const float tip = down ? h - ball - 2 : ball + 2;
    FillRoundRectWith(b, cx, base, w * 0.22f, h * 0.09f, w * 0.08f,
                      GoldRamp(base - h * 0.09f, base + h * 0.09f));
    Line(b, {cx, base}, {cx, tip}, w * 0.16f, Hex(0x8A8F99));
    // A thin light strip left of the rod's middle makes it look round. The ball's highlight is
    // moved to the left as well; keep both on the same side. The ball comes last and hides the
    // rod's end.
    Line(b, {cx - w * 0.03f, base}, {cx - w * 0.03f, tip}, w * 0.05f, Hex(0xE6EAF0));
    FillCircleWith(b, cx, tip, ball,
                   Radial{{cx - ball * 0.35f, tip - ball * 0.35f},
                          ball * 1.4f,
                          {{0, Hex(0xFF8A8A)}, {0.5f, Hex(0xE01020)}, {1, Hex(0x6A0008)}}});
}

// Paints a crown around (cx, cy) in units of s. The outline runs from the lower left over three
// peaks to the lower right, and the band then covers its bottom edge.
void PaintCrown(Bitmap& b, float cx, float cy, float s) {
    const std::vector<Vec> crown = {{cx - s * 0.38f, cy + s * 0.25f},
                                    {cx - s * 0.42f, cy - s * 0.22f},
                                    {cx - s * 0.2f, cy},
                                    {cx, cy - s * 0.34f},
                                    {cx + s * 0.2f, cy},
                                    {cx + s * 0.42f, cy - s * 0.22f},
                                    {cx + s * 0.38f, cy + s * 0.25f}};
    FillPolygonWith(b, crown, GoldRamp(cy - s * 0.35f, cy + s * 0.28f));
    FillRoundRectWith(b, cx, cy + s * 0.28f, s * 0.4f, s * 0.06f, s * 0.03f,
                      GoldRamp(cy + s * 0.22f, cy + s * 0.34f));
    // The test against 0 is exact because ox comes straight from this list. It picks the higher
    // middle peak; each pearl sits 0.02 s above its peak.
    for (float ox : {-0.42f, 0.0f, 0.42f})
        FillCircle(b, cx + ox * s, cy - (ox == 0 ? 0.36f : 0.24f) * s, s * 0.05f, Hex(0xFFF6D0));
    FillCircle(b, cx, cy + s * 0.1f, s * 0.07f, Hex(0xD0152A));
    FillCircle(b, cx - s * 0.2f, cy + s * 0.14f, s * 0.05f, Hex(0x1E78D8));
    FillCircle(b, cx + s * 0.2f, cy + s * 0.14f, s * 0.05f, Hex(0x2FB344));
}

// Paints a slot symbol in a centred square with the bitmap's shorter side. An unknown symbol
// returns false before anything is painted.
bool PaintSymbol(Bitmap& b, Fonts& f, std::string_view sym) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float cx = w / 2, cy = h / 2, s = std::min(w, h);
    TextStyle st;
    st.outline = Hex(0x3A0A00);
    st.outlinePx = std::max(2, static_cast<int>(s * 0.03f));
    if (sym == "seven") {
        st.face = Face::SerifBold;
        // The conversion cuts off the fraction: at s = 120, 5.4 becomes 5. Small symbols keep an
        // outline of 3 pixels.
        st.outlinePx = std::max(3, static_cast<int>(s * 0.045f));
        Label(b, f, "7", cx, cy, s * 0.85f, s * 0.95f,
              Linear{
                  {0, cy - s * 0.4f}, {0, cy + s * 0.4f}, {{0, Hex(0xFF6A5A)}, {1, Hex(0xB00010)}}},
              st);
    } else if (sym == "cherry") {
        // Both stems start at one point, where the leaf is attached too, and end inside the
        // fruits. The fruits are painted later and hide those ends.
        Line(b, {cx - s * 0.18f, cy + s * 0.12f}, {cx + s * 0.05f, cy - s * 0.32f}, s * 0.04f,
             Hex(0x2E7D1E));
        Line(b, {cx + s * 0.2f, cy + s * 0.1f}, {cx + s * 0.05f, cy - s * 0.32f}, s * 0.04f,
             Hex(0x2E7D1E));
        FillPolygon(b,
                    {{cx + s * 0.05f, cy - s * 0.32f},
                     {cx + s * 0.3f, cy - s * 0.38f},
                     {cx + s * 0.16f, cy - s * 0.24f}},
                    Hex(0x3FA02A));
        for (float ox : {-0.18f, 0.2f})
            FillCircleWith(b, cx + ox * s, cy + s * 0.2f, s * 0.17f,
                           Radial{{cx + ox * s - s * 0.05f, cy + s * 0.14f},
                                  s * 0.25f,
                                  {{0, Hex(0xFF5A6A)}, {1, Hex(0x9A0010)}}});
    } else if (sym == "bar") {
        for (int i = 0; i < 3; ++i) {
            // i - 1 places the plates at -0.2 s, 0 and 0.2 s. Each is 0.17 s high, which leaves
            // gaps of 0.03 s.
            const float y = cy + s * 0.2f * static_cast<float>(i - 1);
            FillRoundRect(b, cx, y, s * 0.42f, s * 0.085f, s * 0.03f, Hex(0x15151A));
            FillRoundRectWith(b, cx, y, s * 0.39f, s * 0.06f, s * 0.02f,
                              GoldRamp(y - s * 0.06f, y + s * 0.06f));
        }
        Label(b, f, "BAR", cx, cy, s * 0.6f, s * 0.14f, Solid{Hex(0x15151A)});
    } else if (sym == "bell") {
        Fill(
            b, 0, 0, w, h,
            [&](float x, float y) {
                // The bell's body is an ellipse cut off flat at 0.22 s below the centre. The rim
                // and the clapper are joined to it with std::min, and each overlaps the part
                // above. One fill for all three lets a single gold ramp run through them without
                // seams.
                float d = std::max(Ellipse(x, y, cx, cy + s * 0.05f, s * 0.3f, s * 0.38f),
                                   y - cy - s * 0.22f);
                d = std::min(d,
                             RoundRect(x, y, cx, cy + s * 0.24f, s * 0.36f, s * 0.05f, s * 0.04f));
                d = std::min(d, Circle(x, y, cx, cy + s * 0.33f, s * 0.07f));
                return d;
            },
            GoldRamp(cy - s * 0.35f, cy + s * 0.4f));
        FillCircle(b, cx - s * 0.1f, cy - s * 0.1f, s * 0.05f, Rgba{1, 1, 1, 0.6f});
    } else if (sym == "star") {
        // Both stars share a centre and nearly the same ratio of inner to outer radius, about
        // 0.43, so the gold border follows the shape of the bright star.
        FillPolygonWith(b, Star(cx, cy + s * 0.03f, s * 0.44f, s * 0.19f),
                        GoldRamp(cy - s * 0.4f, cy + s * 0.4f));
        FillPolygon(b, Star(cx, cy + s * 0.03f, s * 0.3f, s * 0.13f), Hex(0xFFE15A));
    } else if (sym == "diamond") {
        const std::vector<Vec> gem = {{cx - s * 0.4f, cy - s * 0.1f},
                                      {cx - s * 0.22f, cy - s * 0.32f},
                                      {cx + s * 0.22f, cy - s * 0.32f},
                                      {cx + s * 0.4f, cy - s * 0.1f},
                                      {cx, cy + s * 0.4f}};
        FillPolygonWith(
            b, gem,
            Linear{
                {0, cy - s * 0.4f}, {0, cy + s * 0.4f}, {{0, Hex(0xD8FAFF)}, {1, Hex(0x1E78D8)}}});
        // The facets go on top of the filled gem: one line joins its two widest corners, and two
        // more run from that line to the bottom tip.
        Line(b, {cx - s * 0.4f, cy - s * 0.1f}, {cx + s * 0.4f, cy - s * 0.1f}, s * 0.015f,
             Rgba{1, 1, 1, 0.8f});
        Line(b, {cx - s * 0.1f, cy - s * 0.1f}, {cx, cy + s * 0.4f}, s * 0.012f,
             Rgba{1, 1, 1, 0.6f});
        Line(b, {cx + s * 0.1f, cy - s * 0.1f}, {cx, cy + s * 0.4f}, s * 0.012f,
             Rgba{1, 1, 1, 0.6f});
    } else if (sym == "crown") {
        PaintCrown(b, cx, cy, s);
    } else if (sym == "coin") {
        // PaintCoin takes its size from the bitmap it gets, so the coin is painted in a smaller
        // one of its own, finished and then drawn centred. At s = 100 that is 80 pixels, placed 10
        // from the edge of a square picture. The chest below works the same way.
        Bitmap coin(static_cast<int>(s * 0.8f), static_cast<int>(s * 0.8f));
        PaintCoin(coin);
        coin.Finish();
        Draw(b, coin, static_cast<int>(cx - coin.width / 2.0f),
             static_cast<int>(cy - coin.height / 2.0f));
    } else if (sym == "chest") {
        Bitmap chest(static_cast<int>(s * 0.85f), static_cast<int>(s * 0.75f));
        PaintChest(chest, false);
        chest.Finish();
        Draw(b, chest, static_cast<int>(cx - chest.width / 2.0f),
             static_cast<int>(cy - chest.height / 2.0f));
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool PaintWheel(Bitmap& b, Fonts& f, std::string_view name) {
    if (name == "wheel")
        PaintWheelFace(b);
    else if (name == "wheel_pointer")
        PaintPointer(b);
    else if (name == "wheel_hub")
        PaintHub(b, f);
    else if (name == "wheel_glow")
        PaintGlow(b);
    else if (name == "spin_wheel_bg")
        PaintSpinBackground(b);
    else if (name == "spin_top_bar")
        PaintSpinTopBar(b);
    else
        return false;
    return true;
}

// Compares whole names first and then the symbol prefix, whose rest goes to PaintSymbol:
// "slot_symbol_bar" becomes "bar". That result is returned as it is, so the bare prefix or an
// unknown symbol gives false.
bool PaintSlot(Bitmap& b, Fonts& f, std::string_view name) {
    constexpr std::string_view kSymbol = "slot_symbol_";
    if (name == "slot_frame")
        PaintSlotFrame(b);
    else if (name == "slot_reel")
        PaintReel(b, false);
    else if (name == "slot_reel_blur")
        PaintReel(b, true);
    else if (name == "slot_payline")
        PaintPayline(b);
    else if (name == "slot_lever_up" || name == "slot_lever_down")
        PaintLever(b, name == "slot_lever_down");
    else if (name.starts_with(kSymbol))
        return PaintSymbol(b, f, name.substr(kSymbol.size()));
    else
        return false;
    return true;
}

}  // namespace art::pictures
