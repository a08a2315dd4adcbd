/*
 * Paints the game's pictures from their names. PaintPicture makes a bitmap of the wanted size and
 * hands it to Dispatch, which reads the name's prefix, suffix or inner words to choose a painter,
 * a colour scheme and a variant; a name that no branch takes gets the fallback picture. The
 * helpers in the pictures namespace supply schemes, name-based colours, suit shapes and label
 * layout. The scheme table feeds both the colour choice and PictureCatalogue, which lists names
 * with their design sizes, so a scheme's key has to work as part of a picture name.
 */
#include "art/pictures.h"

#include <algorithm>
#include <array>

#include "art/pictures_internal.h"

namespace art {

namespace pictures {

namespace {
// Each key is searched for inside picture names and also used to build the names in
// PictureCatalogue, so changing a key renames that scheme's pictures. The array size must follow
// the number of rows: too many rows do not compile, and a spare slot would be a blank scheme.
const std::array<Scheme, 10>& Schemes() {
    static const std::array<Scheme, 10> s = {{
        {"jacks_or_better", "JACKS OR BETTER", Hex(0x2361C8), Hex(0x071B4E), Hex(0x1643A3),
         Hex(0x5C8CEB), Hex(0xF0343A), Hex(0x8E0A14)},
        {"deuces_wild", "DEUCES WILD", Hex(0x1F9A4E), Hex(0x043A1B), Hex(0x0E7336), Hex(0x52C47C),
         Hex(0xF0343A), Hex(0x8E0A14)},
        {"ten_or_better", "TEN OR BETTER", Hex(0xC0243A), Hex(0x44050F), Hex(0xA31A2A),
         Hex(0xE8606C), Hex(0x2A7BF0), Hex(0x0B2F86)},
        {"joker_poker", "JOKER POKER", Hex(0x8035C2), Hex(0x24083F), Hex(0x6420A6), Hex(0xB073EA),
         Hex(0xFF9A1F), Hex(0xB23A05)},
        // The classic titles.
        {"bonus_poker", "BONUS POKER", Hex(0x138A8A), Hex(0x03302F), Hex(0x0B6B6A), Hex(0x4CC2C0),
         Hex(0xF0343A), Hex(0x8E0A14)},
        {"bonus_poker_deluxe", "BONUS DELUXE", Hex(0xC27A12), Hex(0x402403), Hex(0x9C5F0A),
         Hex(0xEDB04E), Hex(0x2A7BF0), Hex(0x0B2F86)},
        {"double_bonus", "DOUBLE BONUS", Hex(0x2F4FB8), Hex(0x0A133F), Hex(0x233C96), Hex(0x6F8CE8),
         Hex(0xFFC21F), Hex(0xB27A05)},
        {"double_double_bonus", "DOUBLE DOUBLE", Hex(0xB8296E), Hex(0x3F0621), Hex(0x961C57),
         Hex(0xE86AA6), Hex(0x2AD07B), Hex(0x0B7A3A)},
        {"triple_double_bonus", "TRIPLE DOUBLE", Hex(0x4E8A1C), Hex(0x173005), Hex(0x3B6C12),
         Hex(0x8CC456), Hex(0xF0343A), Hex(0x8E0A14)},
        {"aces_and_faces", "ACES & FACES", Hex(0x6B4A2F), Hex(0x231509), Hex(0x523820),
         Hex(0xB08A64), Hex(0xF0343A), Hex(0x8E0A14)},
    }};
    return s;
}
}  // namespace

// A 32-bit FNV-1a hash of the name picks the hue, so a name gets the same colour on every run and
// platform, which std::hash does not promise. The cast to unsigned char matters for bytes from
// 0x80 up: where char is signed they would be sign-extended and change the hash.
Rgba HashColour(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // A saturated hue, never too dark.
    const float hue = (h % 360) / 60.0f;
    // The hue lies in [0, 6), one unit per sixth of the colour wheel, and x is the channel that
    // rises or falls within that sixth. For h % 360 = 90 the hue is 1.5, x is 0.5 and case 1 gives
    // {0.5, 1, 0}, a yellow-green.
    const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    Rgba c;
    switch (static_cast<int>(hue)) {
        case 0:
            c = {1, x, 0, 1};
            break;
        case 1:
            c = {x, 1, 0, 1};
            break;
        case 2:
            c = {0, 1, x, 1};
            break;
        case 3:
            c = {0, x, 1, 1};
            break;
        case 4:
            c = {x, 0, 1, 1};
            break;
        default:
            c = {1, 0, x, 1};
            break;
    }
    return Mix(c, {0.35f, 0.35f, 0.4f, 1}, 0.35f);
}

// The key may stand anywhere in the name, so prefixes and suffixes do not matter:
// "paytable_row_joker_poker_win" finds "joker_poker". Between keys of equal length the earlier row
// stays.
Scheme SchemeFor(std::string_view name) {
    // The longest key found: "double_double_bonus" holds "double_bonus".
    const Scheme* best = nullptr;
    for (auto& s : Schemes())
        if (name.find(s.key) != std::string_view::npos &&
            (!best || std::string_view(s.key).size() > std::string_view(best->key).size()))
            best = &s;
    if (best) return *best;
    // No key matched: the background shades all derive from one hashed colour so that they belong
    // together. The hash takes the whole picture name, prefix included, not just the part that
    // would name a scheme.
    const Rgba c = HashColour(name);
    return {"",
            "VIDEO POKER",
            c,
            Shade(c, 0.25f),
            Shade(c, 0.75f),
            Shade(c, 1.3f),
            Hex(0xF0343A),
            Hex(0x8E0A14)};
}

// A vertical ramp, light at both ends with the deep tone just past the middle, which reads as a
// metal sheen. From y0 = 0 to y1 = 100 the darkest line is at y = 55.
Linear GoldRamp(float y0, float y1) {
    return {{0, y0},
            {0, y1},
            {{0, kGoldLight}, {0.35f, kGold}, {0.55f, kGoldDeep}, {0.8f, kGold}, {1, kGoldLight}}};
}

bool IsRed(Suit s) {
    return s == Suit::Hearts || s == Suit::Diamonds;
}

namespace {
// Signed distance from a point to a box centred on the origin with half sizes hw and hh: negative
// inside, 0 on the edge, positive outside. With half sizes of 1, the point (4, 5) is 3 and 4
// beyond the sides, so 5 away; the centre gives -1. The suit shapes below keep this sign.
float Box(float x, float y, float hw, float hh) {
    const float qx = std::fabs(x) - hw, qy = std::fabs(y) - hh;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}
// A heart of height 1 with its box centred on the origin, point down (y grows downwards).
float Heart(float x, float y) {
    // The heart is a square standing on its corner plus two circles. Its corners lie q from the
    // centre, so the shape runs from q below to 1.207q above, 2.207q in all; q = 1/2.207 makes
    // that height 1. The part above is longer, so the shift by 0.047 brings the middle back to the
    // origin.
    const float q = 1 / 2.207f;
    y -= 0.047f;
    const float k = 0.70710678f;
    const float u = (x + y) * k, v = (y - x) * k;
    float d = Box(u, v, q * k, q * k);
    // Each circle sits on the middle of an upper edge of the square with half that edge as its
    // radius, so the lobes join the sides without a step. Taking the smaller distance unites
    // shapes.
    d = std::min(d, std::hypot(x + q / 2, y + q / 2) - q * k);
    d = std::min(d, std::hypot(x - q / 2, y + q / 2) - q * k);
    return d;
}
float Stem(float x, float y, float top, float halfBase) {
    // Kept between calls to spare an allocation for each point tested, and one per thread so that
    // threads painting at once do not overwrite each other's corners. All three corners are set
    // anew on each call.
    static thread_local std::vector<Vec> tri(3);
    tri[0] = {0, top};
    tri[1] = {-halfBase, 0.5f};
    tri[2] = {halfBase, 0.5f};
    // Concave flanks: subtract two circles from a triangle.
    float d = Polygon(x, y, tri);
    const float r = 0.32f;
    // Taking the larger of d and a negated distance cuts the circle out. With halfBase 0.2 the
    // left circle's centre is at x = -0.398 and it reaches to x = -0.078; at that height a
    // triangle with its top at 0.05 would be 0.129 wide on each side, so the stem gets a waist.
    d = std::max(d, -(std::hypot(x + halfBase + r * 0.62f, y - 0.34f) - r));
    d = std::max(d, -(std::hypot(x - halfBase - r * 0.62f, y - 0.34f) - r));
    return d;
}
// Works in suit units: centre at the origin, height about 1, y growing downwards. SuitDistance
// converts to and from pixels.
float UnitSuit(Suit s, float x, float y) {
    switch (s) {
        case Suit::Hearts:
            return Heart(x / 1.0f, y);
        case Suit::Diamonds: {
            // Slightly concave rhombus: the rhombus less four big circles.
            const float hw = 0.40f, hh = 0.5f;
            // The shape is the same in all four quarters, so folding the point into one lets a
            // single edge and a single circle stand for four.
            const float ax = std::fabs(x), ay = std::fabs(y);
            float d = (ax * hh + ay * hw - hw * hh) / std::hypot(hw, hh);
            const float r = 1.6f;
            const float mx = hw / 2, my = hh / 2;
            const float nx = hh / std::hypot(hw, hh), ny = hw / std::hypot(hw, hh);
            // The circle's centre lies straight out from the edge's midpoint (0.2, 0.25), at 0.035
            // less than the radius, so it bites 0.035 deep at the middle of the edge.
            const float ccx = mx + nx * (r - 0.035f), ccy = my + ny * (r - 0.035f);
            d = std::max(d, -(std::hypot(ax - ccx, ay - ccy) - r));
            return d;
        }
        case Suit::Spades: {
            // A spade is the heart upside down on a stem. At scale 0.82 and moved up by 0.09 the
            // heart covers y from -0.5 to 0.32, and the stem carries on to 0.5. Multiplying the
            // result by sc again turns it back into a distance in suit units.
            const float sc = 0.82f;
            float d = Heart(x / sc, -(y + 0.09f) / sc) * sc;
            d = std::min(d, Stem(x, y, 0.05f, 0.2f));
            return d;
        }
        case Suit::Clubs: {
            const float r = 0.235f;
            float d = std::hypot(x, y + 0.255f) - r;
            d = std::min(d, std::hypot(x + 0.245f, y + 0.045f) - r);
            d = std::min(d, std::hypot(x - 0.245f, y + 0.045f) - r);
            // Closes the small hole between the three leaves: the point (0, -0.005) is 0.25 from
            // each of their centres, beyond their radius of 0.235.
            d = std::min(d, std::hypot(x, y + 0.05f) - 0.14f);
            d = std::min(d, Stem(x, y, 0.0f, 0.2f));
            return d;
        }
    }
    // A value outside the four suits counts as outside everywhere, so it has no shape.
    return 1;
}
}  // namespace

// Moves the point into suit units and scales the answer back, so the result is in the same units
// as px and size. Turning negates both axes, a half turn and not a mirror image. The size must not
// be 0, since it divides.
float SuitDistance(Suit s, float px, float py, float cx, float cy, float size, bool turned) {
    float x = (px - cx) / size, y = (py - cy) / size;
    if (turned) {
        x = -x;
        y = -y;
    }
    return UnitSuit(s, x, y) * size;
}

void FillSuit(Bitmap& b, Suit s, float cx, float cy, float size, const Rgba& c, bool turned) {
    FillSuitWith(b, s, cx, cy, size, Solid{c}, turned);
}

// Finds the largest type size that fits the box, renders the letters at it and centres them on
// (cx, cy). Nothing is painted yet: PaintLabelEffects uses the result for shadow and outline.
LabelMask LayoutLabel(Fonts& f, std::string_view text, float cx, float cy, float maxW, float maxH,
                      const TextStyle& st) {
    LabelMask m;
    // With no text or hardly any room the result is a default mask, which callers must be ready
    // for.
    if (text.empty() || maxW < 2 || maxH < 2) return m;
    // The height sets the first size: maxH 120 gives 102. The floor of 4 wins over fitting, so in
    // a tiny box the text may still be larger than its room.
    int px = std::max(4, static_cast<int>(maxH / 1.17f));
    int w = 0, h = 0;
    f.Measure(text, st.face, px, w, h);
    const float room = maxW - 2.0f * st.outlinePx;
    if (w > room && w > 0) {
        // Text that is too wide is shrunk in proportion and measured again: size 102 at width 400
        // with room for 300 becomes 76.
        px = std::max(4, static_cast<int>(px * room / w));
        f.Measure(text, st.face, px, w, h);
    }
    m.mask = f.Render(text, st.face, px);
    m.x = static_cast<int>(std::lround(cx - m.mask.width / 2.0f));
    m.y = static_cast<int>(std::lround(cy - m.mask.height / 2.0f));
    if (st.outlinePx > 0) {
        // The outline shrinks with the letters but stays at least 1 pixel: a 6-pixel outline on
        // text cut from 102 to 76 becomes 4.
        m.outline = std::max(1, static_cast<int>(std::lround(st.outlinePx * px / (maxH / 1.17f))));
        m.outlined = f.Render(text, st.face, px, m.outline);
    }
    return m;
}

// Paints what lies under the letters: first the shadow, then the outline over it. The letters
// themselves (m.mask) are not drawn here and have to follow this call to end up on top.
void PaintLabelEffects(Bitmap& b, const LabelMask& m, const TextStyle& st) {
    const Bitmap& shape = m.outline > 0 ? m.outlined : m.mask;
    // The outlined mask has a border of m.outline pixels around the letters, so its corner starts
    // that much further up and left; without this the outline would sit off-centre.
    const int sx = m.outline > 0 ? m.x - m.outline : m.x,
              sy = m.outline > 0 ? m.y - m.outline : m.y;
    if (st.shadow.a > 0 && !shape.Empty()) {
        if (st.shadowBlur > 0) {
            // Blurring widens the mask by the blur radius on every side, hence the step back by
            // shadowBlur below. The offsets are cut to whole pixels, so a shadowDx of 0.9 moves
            // nothing.
            const Bitmap blur = BlurAlpha(shape, st.shadowBlur);
            DrawMask(b, blur, sx - st.shadowBlur + static_cast<int>(st.shadowDx),
                     sy - st.shadowBlur + static_cast<int>(st.shadowDy), Solid{st.shadow});
        } else {
            DrawMask(b, shape, sx + static_cast<int>(st.shadowDx),
                     sy + static_cast<int>(st.shadowDy), Solid{st.shadow});
        }
    }
    if (m.outline > 0) DrawMask(b, m.outlined, sx, sy, Solid{st.outline});
}

Rgba ChipColour(std::string_view name) {
    static const Rgba colours[] = {Hex(0xE23B3B), Hex(0x2C7BE5), Hex(0x27A04A), Hex(0x2A2A30),
                                   Hex(0x9B36C9)};
    // Only the length and the sixth character are checked: "chip_3" takes the third colour, while
    // "chip_6" and "chip_10" go to the hash.
    if (name.size() == 6 && name[5] >= '1' && name[5] <= '5') return colours[name[5] - '1'];
    return HashColour(name);
}

Rgba ButtonColour(std::string_view name) {
    if (name == "button_green") return Hex(0x2FB344);
    if (name == "button_red") return Hex(0xE0302E);
    if (name == "button_blue") return Hex(0x2A78E0);
    if (name == "button_gold" || name == "button_deal") return Hex(0xF5B50A);
    return HashColour(name);
}

}  // namespace pictures

using namespace pictures;

namespace {

// Safe for names shorter than the prefix: substr stops at the end of s, and the comparison is then
// false.
bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Paints a card a little inside its rectangle, over its soft shadow on the felt.
template <class Paint>
void WithShadow(Bitmap& b, Paint&& paint) {
    // The margin grows with the card: a width of 190 gives m = 4 and an inner card 8 pixels
    // narrower. Bitmaps of up to 4 * m on either side have no room to spare and are painted whole,
    // without a shadow.
    const int m = std::max(2, static_cast<int>(std::lround(b.width * 0.022f)));
    if (b.width <= 4 * m || b.height <= 4 * m) {
        paint(b);
        return;
    }
    Bitmap inner(b.width - 2 * m, b.height - 2 * m);
    paint(inner);
    // The blur pads the shadow by m on every side; it falls a little right and down.
    const Bitmap shadow = BlurAlpha(inner, m);
    // The card stands only half a margin from the top left, leaving more room where the shadow
    // falls. At width 190 that is 2 pixels on the left and 6 on the right, with the shadow 1 pixel
    // right of the card and 3 below it.
    const int at = m / 2;
    DrawMask(b, shadow, at - m + m / 3, at - m + 3 * m / 4, Solid{Rgba{0, 0, 0, 0.55f}});
    inner.Finish();
    Draw(b, inner, at, at);
}

// False when no recipe knows the name and the fallback painted it.
bool Dispatch(Bitmap& b, Fonts& f, const std::string& name) {
    // The first branch that matches wins, so narrower names must stay above wider ones:
    // "chip_base" before "chip_", "chest_bar_frame" before "chest", "button_round" before
    // "button_". In the other order a chip base would be painted as a chip.
    const std::string_view n = name;
    if (StartsWith(n, "card_")) {
        WithShadow(b, [&](Bitmap& c) {
            if (n.find("joker") != std::string_view::npos)
                PaintJoker(c, f);
            else
                PaintCardFace(c, f, n);
        });
    } else if (StartsWith(n, "tile_")) {
        PaintCardTile(b, f, n);
    } else if (StartsWith(n, "back_")) {
        WithShadow(b, [&](Bitmap& c) { PaintCardBack(c, f, SchemeFor(n)); });
    } else if (n == "highlight" || StartsWith(n, "highlight_") || StartsWith(n, "glow")) {
        PaintHighlight(b);
    } else if (StartsWith(n, "table_bg")) {
        PaintTable(b, SchemeFor(n));
    } else if (StartsWith(n, "top_bar")) {
        PaintTopBar(b, SchemeFor(n));
    } else if (StartsWith(n, "bottom_bar")) {
        PaintBottomBar(b, SchemeFor(n));
    } else if (StartsWith(n, "chip_base")) {
        PaintChipBase(b, SchemeFor(n));
    } else if (StartsWith(n, "logo")) {
        PaintLogo(b, f, SchemeFor(n));
    } else if (StartsWith(n, "paytable_row")) {
        // The ending selects the winning row's look; it does not disturb SchemeFor, which finds
        // its key in the middle of the name.
        PaintPayRow(b, SchemeFor(n), n.size() >= 4 && n.substr(n.size() - 4) == "_win");
    } else if (StartsWith(n, "chip_")) {
        PaintChip(b, ChipColour(n));
    } else if (n == "coin" || StartsWith(n, "coin_")) {
        PaintCoin(b);
    } else if (StartsWith(n, "chest_bar_frame")) {
        PaintBarFrame(b);
    } else if (StartsWith(n, "chest_bar_fill") || StartsWith(n, "bar_fill")) {
        PaintBarFill(b);
    } else if (StartsWith(n, "chest")) {
        PaintChest(b, n.find("open") != std::string_view::npos);
    } else if (n == "button_round") {
        PaintRoundButton(b);
    } else if (StartsWith(n, "button_")) {
        PaintButton(b, ButtonColour(n), n == "button_deal" || n == "button_gold");
    } else if (StartsWith(n, "panel")) {
        PaintPanel(b, n);
    } else if (n == "win_glow") {
        PaintWinGlow(b);
    } else if (n.find("overlay") != std::string_view::npos) {
        // The dim behind pop-ups; other overlays only shade what they cover.
        PaintOverlay(b, n == "overlay_dim" ? 158 : 96);
    } else if (n == "hint_frame") {
        PaintHintFrame(b);
    } else if (n == "hold_marker") {
        PaintMarker(b, f, "HELD", false);
    } else if (n == "wild_marker") {
        PaintMarker(b, f, "WILD", true);
    } else if (StartsWith(n, "toggle_")) {
        PaintToggle(b, f, n.find("on") != std::string_view::npos && n != "toggle_off");
    } else if (StartsWith(n, "icon_")) {
        PaintIcon(b, f, n.substr(5));
    } else if (StartsWith(n, "win_banner")) {
        // The part after "win_banner_" names the banner, as "jackpot" in "win_banner_jackpot"; a
        // bare "win_banner" falls back to "you_win".
        PaintBanner(b, f, n.size() > 11 ? n.substr(11) : "you_win");
    } else if (StartsWith(n, "suit_")) {
        // Spades stand for any suit name that holds none of the three words tested below.
        Suit s = Suit::Spades;
        if (n.find("heart") != std::string_view::npos) s = Suit::Hearts;
        if (n.find("diamond") != std::string_view::npos) s = Suit::Diamonds;
        if (n.find("club") != std::string_view::npos) s = Suit::Clubs;
        PaintSuitPicture(b, s);
    } else if (n == "spark" || StartsWith(n, "spark_") || StartsWith(n, "particle")) {
        PaintSpark(b);
    } else if ((StartsWith(n, "wheel") || StartsWith(n, "spin_")) && PaintWheel(b, f, n)) {
    } else if (StartsWith(n, "slot") && PaintSlot(b, f, n)) {
    } else if (n == "daily_tick") {
        PaintTick(b);
    } else if (StartsWith(n, "daily_cell")) {
        // "daily_cell_today" passes "today"; the plain "daily_cell" passes an empty variant.
        PaintDailyCell(b, n.size() > 11 ? n.substr(11) : "");
    } else if (StartsWith(n, "menu_") && PaintMenuPicture(b, f, n)) {
    } else {
        // Wheel, slot and menu names arrive here too when their painter returns false: those
        // painters are called inside the conditions, so a refusal lets the search go on.
        PaintFallback(b, f, n);
        return false;
    }
    return true;
}

}  // namespace

Bitmap PaintPicture(const std::string& name, int w, int h, Fonts& fonts, bool* byName) {
    // The size is held to 1 to 4096 on each side, so the bitmap returned can differ from the one
    // asked for: a width of 0 becomes 1 and 5000 becomes 4096.
    Bitmap b(std::clamp(w, 1, 4096), std::clamp(h, 1, 4096));
    const bool known = Dispatch(b, fonts, name);
    // The out parameter is optional; false tells the caller that it got the fallback picture.
    if (byName) *byName = known;
    b.Finish();
    return b;
}

Bitmap PaintPlainRect(int w, int h) {
    Bitmap b(std::clamp(w, 1, 4096), std::clamp(h, 1, 4096));
    // Corners take 15% of the shorter side, up to 28: a 100 by 40 rectangle gets 6, a 600 by 300
    // one would get 45 and is held at 28.
    const float r = std::min(28.0f, std::min(b.width, b.height) * 0.15f);
    FillRoundRect(b, b.width / 2.0f, b.height / 2.0f, b.width / 2.0f, b.height / 2.0f, r,
                  {1, 1, 1, 1});
    b.Finish();
    return b;
}

// Built once, on the first call, and then shared, so the reference stays valid. The names must be
// ones Dispatch knows: one added here without a branch there would be painted by the fallback.
const std::vector<DesignedPicture>& PictureCatalogue() {
    static const std::vector<DesignedPicture> list = [] {
        std::vector<DesignedPicture> v;
        static const char* ranks[] = {"2", "3",  "4",    "5",     "6",    "7",  "8",
                                      "9", "10", "jack", "queen", "king", "ace"};
        static const char* suits[] = {"hearts", "diamonds", "clubs", "spades"};
        for (const char* s : suits)
            for (const char* r : ranks)
                v.push_back({std::string("card_") + r + "_of_" + s, 190, 270});
        v.push_back({"card_joker", 190, 270});
        for (const char* s : suits)
            for (const char* r : ranks)
                v.push_back({std::string("tile_") + r + "_of_" + s, 48, 34});
        v.push_back({"tile_joker", 48, 34});
        // A new row in Schemes() brings these eight pictures by itself, and its menu tile further
        // down.
        for (const Scheme& scheme : Schemes()) {
            const std::string s(scheme.key);
            v.push_back({"back_" + s, 190, 270});
            v.push_back({"table_bg_" + s, 1080, 1920});
            v.push_back({"top_bar_" + s, 1080, 200});
            v.push_back({"bottom_bar_" + s, 1080, 260});
            v.push_back({"chip_base_" + s, 440, 90});
            v.push_back({"logo_" + s, 640, 140});
            v.push_back({"paytable_row_" + s, 1000, 54});
            v.push_back({"paytable_row_" + s + "_win", 1000, 54});
        }
        // The range matches the five fixed colours in ChipColour; a sixth chip would take a hashed
        // colour.
        for (int i = 1; i <= 5; ++i)
            v.push_back({"chip_" + std::to_string(i), 140, 140});
        v.push_back({"button_deal", 320, 120});
        for (const char* c : {"button_green", "button_red", "button_blue", "button_gold"})
            v.push_back({c, 300, 100});
        v.push_back({"button_round", 110, 110});
        v.push_back({"panel", 900, 1100});
        v.push_back({"panel_dark", 900, 600});
        v.push_back({"panel_gold", 600, 120});
        v.push_back({"overlay_dim", 1080, 1920});
        v.push_back({"win_glow", 540, 210});
        v.push_back({"chest_closed", 180, 160});
        v.push_back({"chest_open", 180, 160});
        v.push_back({"chest_bar_frame", 320, 44});
        v.push_back({"chest_bar_fill", 312, 36});
        v.push_back({"hint_frame", 206, 286});
        v.push_back({"hold_marker", 150, 48});
        v.push_back({"wild_marker", 150, 48});
        v.push_back({"coin", 80, 80});
        v.push_back({"toggle_on", 150, 70});
        v.push_back({"toggle_off", 150, 70});
        for (const char* i : {"icon_settings", "icon_back", "icon_store", "icon_sound",
                              "icon_music", "icon_vibration"})
            v.push_back({i, 96, 96});
        for (const char* w : {"win_banner_you_win", "win_banner_big_win", "win_banner_mega_win",
                              "win_banner_jackpot"})
            v.push_back({w, 960, 360});
        for (const char* s : {"suit_hearts", "suit_diamonds", "suit_clubs", "suit_spades"})
            v.push_back({s, 160, 160});
        v.push_back({"spark", 48, 48});
        v.push_back({"highlight", 140, 140});
        v.push_back({"wheel", 900, 900});
        v.push_back({"wheel_pointer", 110, 150});
        v.push_back({"wheel_hub", 170, 170});
        v.push_back({"wheel_glow", 1060, 1060});
        v.push_back({"spin_wheel_bg", 1080, 1920});
        v.push_back({"spin_top_bar", 1080, 180});
        v.push_back({"slot_frame", 900, 980});
        v.push_back({"slot_reel", 220, 360});
        v.push_back({"slot_reel_blur", 220, 360});
        v.push_back({"slot_payline", 800, 16});
        v.push_back({"slot_lever_up", 120, 460});
        v.push_back({"slot_lever_down", 120, 460});
        for (const char* s : {"slot_symbol_seven", "slot_symbol_diamond", "slot_symbol_crown",
                              "slot_symbol_bell", "slot_symbol_bar", "slot_symbol_cherry",
                              "slot_symbol_coin", "slot_symbol_star", "slot_symbol_chest"})
            v.push_back({s, 190, 190});
        for (const char* d : {"daily_cell", "daily_cell_today", "daily_cell_past"})
            v.push_back({d, 215, 320});
        v.push_back({"daily_tick", 120, 120});
        v.push_back({"menu_bg", 1080, 1920});
        v.push_back({"menu_top_bar", 1080, 180});
        v.push_back({"menu_bottom_bar", 1080, 260});
        v.push_back({"menu_balance", 520, 96});
        v.push_back({"menu_logo", 820, 170});
        for (const Scheme& scheme : Schemes())
            v.push_back({std::string("menu_tile_") + scheme.key, 500, 400});
        v.push_back({"menu_tile_glow", 524, 424});
        v.push_back({"menu_tile_ribbon", 400, 84});
        v.push_back({"menu_sun_rays", 460, 460});
        v.push_back({"menu_slot_reward", 280, 230});
        for (const char* i : {"menu_spin", "menu_daily", "menu_video", "menu_sibling_1",
                              "menu_sibling_2", "menu_sibling_3"})
            v.push_back({i, 150, 150});
        return v;
    }();
    return list;
}

// Gives width over height for pictures with a fixed shape and 0 for the rest. The ratios repeat
// the sizes in PictureCatalogue, so a change of shape there has to be made here as well.
float NaturalAspect(const std::string& name) {
    const std::string_view n = name;
    if (StartsWith(n, "card_") || StartsWith(n, "back_")) return 190.0f / 270.0f;
    if (n == "coin" || n == "button_round" || n == "spark" || n == "highlight" ||
        n == "daily_tick" || StartsWith(n, "icon_") || StartsWith(n, "suit_") ||
        StartsWith(n, "slot_symbol") || n == "wheel" || n == "wheel_hub" ||
        (StartsWith(n, "chip_") && !StartsWith(n, "chip_base")) || n == "menu_sun_rays" ||
        n == "menu_spin" || n == "menu_daily" || n == "menu_video" ||
        StartsWith(n, "menu_sibling_"))
        return 1;
    // The chest's progress bar shares the prefix but is long and flat (320 by 44), so it is kept
    // out and gets 0, just as "chip_base" is kept out of the round chips above.
    if (StartsWith(n, "chest_") && !StartsWith(n, "chest_bar")) return 180.0f / 160.0f;
    return 0;
}

}  // namespace art
