// Card faces in the classic layout, the joker, the backs and the suit symbols.

#include <cmath>
#include <string>

#include "art/pictures_internal.h"

namespace art::pictures {

namespace {

// The pip count alone picks the layout in PaintCardFace: 1 draws one large suit symbol, 0 a court
// panel, anything else the pip grid. The index is the text printed in the corners.
struct Rank {
    std::string index;  // "10", "K"
    int pips = 0;       // 1 (ace) to 10; 0 for court cards
};

bool Has(std::string_view s, std::string_view w) {
    return s.find(w) != std::string_view::npos;
}

// The name must hold at least five characters, or substr throws. The first five are dropped
// without being checked, and the first word that matches decides, so "card_10_of_hearts" leaves
// "10" and gives ten pips.
Rank ParseRank(std::string_view name) {
    // The rank sits between "card_" and "_of_"; the suit after it may contain letters that
    // read as ranks ("diamonds" has no rank word, but be strict anyway).
    std::string_view r = name.substr(5);
    // Without "_of_" the whole remainder is searched, suit included.
    if (const size_t of = r.find("_of_"); of != std::string_view::npos) r = r.substr(0, of);
    if (Has(r, "jack")) return {"J", 0};
    if (Has(r, "queen")) return {"Q", 0};
    if (Has(r, "king")) return {"K", 0};
    if (Has(r, "ace")) return {"A", 1};
    if (Has(r, "10")) return {"10", 10};
    for (int n = 2; n <= 9; ++n)
        if (Has(r, std::to_string(n))) return {std::to_string(n), n};
    // An unrecognised rank becomes a two, so callers get a drawable card and the pip count stays
    // within 0 to 10.
    return {"2", 2};
}

// Searches the whole name, not just the part after "_of_", and matches the singular so that "club"
// and "clubs" both count. A name with no suit word gives clubs.
Suit ParseSuit(std::string_view name) {
    if (Has(name, "club")) return Suit::Clubs;
    if (Has(name, "diamond")) return Suit::Diamonds;
    if (Has(name, "spade")) return Suit::Spades;
    if (Has(name, "heart")) return Suit::Hearts;
    return Suit::Clubs;
}

// The white card with its rounded corners, a faint shade and a thin edge.
void CardBody(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The radius follows the width alone, so the corners stay circular whatever the height.
    const float r = w * 0.075f;
    FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r,
                      Linear{{0, 0}, {0, h}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xEDEDE6)}}});
    StrokeRoundRect(b, w / 2, h / 2, w / 2 - 0.75f, h / 2 - 0.75f, r, std::max(1.0f, w * 0.008f),
                    Hex(0x7F7F88));
}

// Text squeezed to fit a box: full height, narrowed if too wide (the "10" of the index).
void Index(Bitmap& b, Fonts& f, const std::string& text, float cx, float cy, float maxW, int px,
           const Rgba& c, bool turned) {
    Bitmap m = f.Render(text, Face::SerifBold, px);
    if (m.Empty()) return;
    // The turn comes before Finish, so that Finish works on the pixels in the orientation
    // DrawScaled will use.
    if (turned) m = HalfTurn(m);
    m.Finish();
    // Only the width is limited. A bitmap 40 wide with maxW 30 is drawn 30 wide at its full
    // height, while a narrower one keeps its own width and is centred on cx.
    const float sw = std::min<float>(static_cast<float>(m.width), maxW);
    DrawScaled(b, m, cx - sw / 2, cy - m.height / 2.0f, sw, static_cast<float>(m.height), c);
}

// Draws the top left index and suit, then repeats both at (w - x, h - y) turned by half, so the
// card reads the same from either end. On a 200 x 300 card the index centres are (25, 31.5) and
// (175, 268.5).
void Corners(Bitmap& b, Fonts& f, const std::string& index, Suit s, const Rgba& c) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const int px = std::max(6, static_cast<int>(h * 0.15f));
    const float ix = w * 0.125f, iy = h * 0.105f, sy = h * 0.225f, ss = h * 0.095f;
    Index(b, f, index, ix, iy, w * 0.2f, px, c, false);
    FillSuit(b, s, ix, sy, ss, c);
    Index(b, f, index, w - ix, h - iy, w * 0.2f, px, c, true);
    FillSuit(b, s, w - ix, h - sy, ss, c, true);
}

// Pip positions are held as fractions of a grid, with x running from the left column to the right
// and y from the top row to the bottom, so one table per rank serves every card size.
void Pips(Bitmap& b, Suit s, int n, const Rgba& c) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    struct P {
        float x, y;
    };
    std::vector<P> at;
    const float third = 1 / 3.0f;
    switch (n) {
        case 2:
            at = {{0.5f, 0}, {0.5f, 1}};
            break;
        case 3:
            at = {{0.5f, 0}, {0.5f, 0.5f}, {0.5f, 1}};
            break;
        case 4:
            at = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            break;
        case 5:
            at = {{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 1}, {1, 1}};
            break;
        case 6:
            at = {{0, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}};
            break;
        case 7:
            at = {{0, 0}, {1, 0}, {0.5f, 0.25f}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}};
            break;
        case 8:
            at = {{0, 0},    {1, 0},        {0.5f, 0.25f}, {0, 0.5f},
                  {1, 0.5f}, {0.5f, 0.75f}, {0, 1},        {1, 1}};
            break;
        case 9:
            at = {{0, 0},         {1, 0},         {0, third}, {1, third}, {0.5f, 0.5f},
                  {0, 2 * third}, {1, 2 * third}, {0, 1},     {1, 1}};
            break;
        // Ten lands here. The ace and court cards never reach this function, because PaintCardFace
        // handles them itself.
        default:
            at = {{0, 0},         {1, 0},         {0.5f, 1 / 6.0f}, {0, third}, {1, third},
                  {0, 2 * third}, {1, 2 * third}, {0.5f, 5 / 6.0f}, {0, 1},     {1, 1}};
            break;
    }
    // Maps the fractions to pixels. On a 200 x 300 card the grid runs from x 64 to 136 and y 60 to
    // 240, so the seven's odd pip at (0.5, 0.25) is centred at (100, 105).
    const float x0 = w * 0.32f, x1 = w * 0.68f, y0 = h * 0.2f, y1 = h * 0.8f;
    const float size = w * 0.19f;
    for (const P& p : at) {
        const float cx = x0 + (x1 - x0) * p.x, cy = y0 + (y1 - y0) * p.y;
        // Pips below the middle are turned to face the other end of the card. The comparison is
        // strict, so a pip exactly on the middle row stays upright.
        FillSuit(b, s, cx, cy, size, c, p.y > 0.5f);
    }
}

// Traces the outline from the bottom left corner over the zigzag to the bottom right, then lays
// the balls, band and jewel over it. The number of points must be above zero, since it divides the
// width.
void Crown(Bitmap& b, float cx, float top, float w, float hgt, int points) {
    std::vector<Vec> v;
    v.push_back({cx - w / 2, top + hgt});
    // Even steps are peaks and odd ones are valleys 55% of the way down. The loop includes both
    // ends, so 3 points give 7 vertices and 4 peaks, one more than the argument says.
    for (int i = 0; i <= points * 2; ++i) {
        const float x = cx - w / 2 + w * i / (points * 2.0f);
        const float y = (i % 2 == 0) ? top : top + hgt * 0.55f;
        v.push_back({x, y});
    }
    v.push_back({cx + w / 2, top + hgt});
    FillPolygonWith(b, v, GoldRamp(top, top + hgt));
    // Uses the same spacing as the even steps above, which puts one ball on each peak. Change both
    // loops together.
    for (int i = 0; i <= points; ++i)
        FillCircle(b, cx - w / 2 + w * i / static_cast<float>(points), top, hgt * 0.13f,
                   Hex(0xFFF6D0));
    FillRoundRect(b, cx, top + hgt * 0.92f, w / 2, hgt * 0.1f, hgt * 0.05f, kGoldDeep);
    // Jewels on the band.
    FillCircle(b, cx, top + hgt * 0.7f, hgt * 0.12f, Hex(0xD0152A));
}

// Fills the middle of a court card with a framed panel holding, from top to bottom, a crown, the
// rank letter and the suit. The letter from ParseRank also decides the crown's shape.
void Court(Bitmap& b, Fonts& f, const Rank& rank, Suit s, const Rgba& c) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // fw and fh are half sizes: on a 200 x 300 card the panel is 112 wide and 240 high. The
    // elements below are placed from its centre or its edges.
    const float fx = w / 2, fy = h / 2, fw = w * 0.28f, fh = h * 0.4f, r = w * 0.04f;
    const Rgba tone = IsRed(s) ? Hex(0xFBE3E3) : Hex(0xE3E8F5);
    FillRoundRectWith(b, fx, fy, fw, fh, r,
                      Linear{{0, fy - fh}, {0, fy + fh}, {{0, Hex(0xFFFBEA)}, {1, tone}}});
    StrokeRoundRect(b, fx, fy, fw, fh, r, std::max(1.5f, w * 0.014f), c);
    StrokeRoundRect(b, fx, fy, fw - w * 0.03f, fh - w * 0.03f, r * 0.6f, std::max(1.0f, w * 0.01f),
                    kGoldDeep);
    // Crown adds one peak to these numbers, so the king shows 4, the queen 6 and the jack 3. The
    // jack's crown is also narrower.
    const int points = rank.index == "K" ? 3 : rank.index == "Q" ? 5 : 2;
    Crown(b, fx, fy - fh + h * 0.06f, fw * (rank.index == "J" ? 0.9f : 1.2f), h * 0.1f, points);
    TextStyle st;
    st.face = Face::SerifBold;
    st.outline = kGoldDeep;
    st.outlinePx = std::max(1, static_cast<int>(w * 0.012f));
    Label(b, f, rank.index, fx, fy + h * 0.02f, fw * 1.7f, h * 0.36f, Solid{c}, st);
    FillSuit(b, s, fx, fy + fh - h * 0.09f, w * 0.15f, c);
}

}  // namespace

// Paints from back to front: the card body covers the whole bitmap, so it must come before the
// corners and the centre. The name needs at least five characters, as ParseRank requires.
void PaintCardFace(Bitmap& b, Fonts& f, std::string_view name) {
    const Rank rank = ParseRank(name);
    const Suit s = ParseSuit(name);
    const Rgba c = IsRed(s) ? kCardRed : kCardBlack;
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    CardBody(b);
    Corners(b, f, rank.index, s, c);
    if (rank.pips == 1) {
        // The spade is larger than the other aces. At a width of 200 it is 124 instead of 100, and
        // its halo has a radius of about 77, which still fits between the card's sides.
        const float size = s == Suit::Spades ? w * 0.62f : w * 0.5f;
        if (s == Suit::Spades) {
            // The ornate ace of spades: a gold halo behind the pip.
            FillCircleWith(b, w / 2, h / 2, size * 0.62f,
                           Radial{{w / 2, h / 2},
                                  size * 0.62f,
                                  {{0, WithAlpha(kGold, 0.35f)}, {1, WithAlpha(kGold, 0)}}});
            StrokeCircle(b, w / 2, h / 2, size * 0.6f, std::max(1.0f, w * 0.01f), kGoldDeep);
        }
        // The gradient spans just the symbol's own height, so the full change from light to dark
        // shows on the pip.
        FillSuitWith(b, s, w / 2, h / 2, size,
                     Linear{{0, h / 2 - size / 2},
                            {0, h / 2 + size / 2},
                            {{0, Shade(c, 1.25f)}, {1, Shade(c, 0.8f)}}});
    } else if (rank.pips == 0) {
        Court(b, f, rank, s, c);
    } else {
        Pips(b, s, rank.pips, c);
    }
}

void PaintCardTile(Bitmap& b, Fonts& f, std::string_view name) {
    // A card of a compact grid: only its rank and suit, as large as the tile allows, so both
    // read at a few pixels' height.
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    CardBody(b);
    // Tested before the name is cut, so a joker needs no rank, suit or five-character prefix.
    if (Has(name, "joker")) {
        Index(b, f, "JK", w / 2, h / 2, w * 0.9f, std::max(5, static_cast<int>(h * 0.7f)),
              Hex(0x6B1FA8), false);
        return;
    }
    // Swaps the first five characters for "card_", so the parsers can be shared with the full-size
    // faces. Names shorter than that throw here.
    const std::string card = "card_" + std::string(name.substr(5));
    const Rank rank = ParseRank(card);
    const Suit s = ParseSuit(card);
    const Rgba c = IsRed(s) ? kCardRed : kCardBlack;
    const int px = std::max(5, static_cast<int>(h * 0.72f));
    // The index may reach from 0.05 to 0.55 of the width. The suit's centre at 0.74 lies 0.19
    // further on, half its largest size of 0.38, which keeps the two apart.
    Index(b, f, rank.index, w * 0.3f, h / 2, w * 0.5f, px, c, false);
    FillSuit(b, s, w * 0.74f, h / 2, std::min(w * 0.38f, h * 0.6f), c);
}

void PaintJoker(Bitmap& b, Fonts& f) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    CardBody(b);
    const Rgba purple = Hex(0x6B1FA8), red = Hex(0xD0152A);
    // Stacked letters in the corners.
    const char* letters[] = {"J", "O", "K", "E", "R"};
    const int px = std::max(6, static_cast<int>(h * 0.075f));
    // At a height of 300 the J is centred at 25.5 and each letter follows 19.8 lower. The second
    // copy mirrors that from the bottom, with its J at 274.5.
    for (int i = 0; i < 5; ++i) {
        // Read downwards in the top corner, and the same way up in the turned bottom one.
        const float y = h * 0.085f + i * h * 0.066f;
        Index(b, f, letters[i], w * 0.1f, y, w * 0.14f, px, red, false);
        Index(b, f, letters[i], w * 0.9f, h - y, w * 0.14f, px, red, true);
    }
    // A jester's star burst.
    const float cx = w / 2, cy = h * 0.46f;
    // The burst is layered from back to front: a glow that fades to nothing at its rim, the gold
    // star, a purple star half its size, and a white dot.
    FillCircleWith(
        b, cx, cy, w * 0.36f,
        Radial{{cx, cy}, w * 0.36f, {{0, WithAlpha(kGold, 0.55f)}, {1, WithAlpha(kGold, 0)}}});
    FillPolygonWith(
        b, Star(cx, cy, w * 0.3f, w * 0.13f, 5),
        Linear{{0, cy - w * 0.3f}, {0, cy + w * 0.3f}, {{0, Hex(0xFFE36B)}, {1, Hex(0xF08A00)}}});
    FillPolygon(b, Star(cx, cy, w * 0.15f, w * 0.065f, 5, 0.63f), purple);
    FillCircle(b, cx, cy, w * 0.045f, Hex(0xFFFFFF));
    TextStyle st;
    st.outline = Hex(0xFFFFFF);
    st.outlinePx = std::max(1, static_cast<int>(w * 0.012f));
    Label(b, f, "JOKER", cx, h * 0.8f, w * 0.62f, h * 0.13f,
          Linear{{0, h * 0.74f}, {0, h * 0.86f}, {{0, Hex(0x9B3FE0)}, {1, purple}}}, st);
}

// All schemes share the border, lattice and medallion. The scheme supplies the two colours and,
// through its key, the emblem.
void PaintCardBack(Bitmap& b, Fonts& f, const Scheme& s) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float r = w * 0.075f;
    FillRoundRect(b, w / 2, h / 2, w / 2, h / 2, r, Hex(0xFAFAF6));
    StrokeRoundRect(b, w / 2, h / 2, w / 2 - 0.75f, h / 2 - 0.75f, r, std::max(1.0f, w * 0.008f),
                    Hex(0x7F7F88));
    // The margin comes from the width on all four sides, so the pale border is equally wide all
    // round. At 200 x 300 it is 12, leaving half sizes of 88 and 138.
    const float m = w * 0.06f, hw = w / 2 - m, hh = h / 2 - m, ir = w * 0.045f;
    FillRoundRectWith(b, w / 2, h / 2, hw, hh, ir,
                      Radial{{w / 2, h / 2},
                             h * 0.55f,
                             {{0, Shade(s.backMain, 1.18f)}, {1, Shade(s.backMain, 0.7f)}}});
    // The diagonal lattice, kept inside the inner panel.
    const float sp = w * 0.085f, lw = std::max(1.0f, w * 0.011f);
    Fill(
        b, m, m, w - m, h - m,
        [&](float x, float y) {
            // Turns the coordinates by 45 degrees, so both sets of diagonals become evenly spaced
            // parallels. d1 and d2 are the distances to the nearest line of each set.
            const float k = 0.70710678f;
            const float t1 = (x + y) * k, t2 = (x - y) * k;
            const float d1 = std::fabs(t1 - std::round(t1 / sp) * sp);
            const float d2 = std::fabs(t2 - std::round(t2 / sp) * sp);
            // Negative means on a line: min joins the two sets, and max below cuts them to the
            // panel. At width 200 the spacing is 17 and the thickness 2.2, so for (100, 20) t1 is
            // 84.85, d1 is 0.15 and the result about -0.95, which is painted.
            const float line = std::min(d1, d2) - lw / 2;
            return std::max(line, RoundRect(x, y, w / 2, h / 2, hw, hh, ir));
        },
        Solid{WithAlpha(s.backLattice, 0.6f)});
    StrokeRoundRect(b, w / 2, h / 2, hw - w * 0.03f, hh - w * 0.03f, ir * 0.6f,
                    std::max(1.0f, w * 0.012f), kGold);
    // The medallion with the variant's emblem.
    const float cx = w / 2, cy = h / 2, mr = w * 0.26f;
    FillCircleWith(b, cx, cy, mr,
                   Radial{{cx, cy - mr * 0.3f},
                          mr * 1.2f,
                          {{0, Shade(s.backMain, 0.95f)}, {1, Shade(s.backMain, 0.45f)}}});
    StrokeCircle(b, cx, cy, mr, std::max(1.5f, w * 0.025f), kGold);
    StrokeCircle(b, cx, cy, mr * 0.84f, std::max(1.0f, w * 0.008f), WithAlpha(kGoldLight, 0.8f));
    const std::string_view key = s.key;
    // One ramp serves all the emblems, so the gold looks alike whichever is drawn. Keys not named
    // below get the spade.
    const Linear gold = GoldRamp(cy - mr * 0.6f, cy + mr * 0.6f);
    if (key == "deuces_wild" || key == "ten_or_better") {
        TextStyle st;
        st.face = Face::SerifBold;
        st.outline = kGoldDark;
        st.outlinePx = std::max(1, static_cast<int>(w * 0.01f));
        Label(b, f, key == "deuces_wild" ? "2" : "10", cx, cy, mr * 1.35f, mr * 1.3f, gold, st);
    } else if (key == "joker_poker") {
        FillPolygonWith(b, Star(cx, cy + mr * 0.04f, mr * 0.7f, mr * 0.3f, 5), gold);
    } else {
        FillSuitWith(b, Suit::Spades, cx, cy, mr * 1.15f, gold);
    }
}

void PaintSuitPicture(Bitmap& b, Suit s) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // Sized by the shorter side, so the symbol is never stretched. The rim grows the outline by
    // 0.035 of the size: a 100 x 100 picture has a symbol of 86 and a rim about 3 pixels wide.
    const float size = std::min(w, h) * 0.86f, cx = w / 2, cy = h / 2;
    const Rgba top = IsRed(s) ? Hex(0xFF4A5C) : Hex(0x4A4A58);
    const Rgba bottom = IsRed(s) ? Hex(0xA8001A) : Hex(0x08080C);
    // White rim, then the symbol, then a soft gloss on its upper left.
    Fill(
        b, cx - size, cy - size, cx + size, cy + size,
        [&](float x, float y) { return SuitDistance(s, x, y, cx, cy, size) - size * 0.035f; },
        Solid{Hex(0xFFFFFF)});
    FillSuitWith(b, s, cx, cy, size,
                 Linear{{0, cy - size / 2}, {0, cy + size / 2}, {{0, top}, {1, bottom}}});
    Fill(
        b, cx - size, cy - size, cx + size, cy + size,
        [&](float x, float y) {
            // Adding to the distance shrinks the symbol, here by 4.3 pixels at size 86, and max
            // keeps only what also lies in the ellipse. The gloss therefore never touches the
            // symbol's edge.
            return std::max(
                SuitDistance(s, x, y, cx, cy, size) + size * 0.05f,
                Ellipse(x, y, cx - size * 0.15f, cy - size * 0.22f, size * 0.32f, size * 0.2f));
        },
        Solid{WithAlpha(Hex(0xFFFFFF), 0.28f)}, 2);
}

}  // namespace art::pictures
