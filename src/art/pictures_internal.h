#pragma once

// Shared by the picture painters: colour schemes, suit shapes and painted labels.

#include <string>
#include <string_view>

#include "platform/draw/bitmap.h"
#include "platform/draw/fonts.h"
#include "platform/draw/paint.h"

namespace art::pictures {

using namespace draw;
using namespace draw::paint;

// The colour scheme of one variant's table.
struct Scheme {
    const char* key;    // "jacks_or_better"
    const char* title;  // "JACKS OR BETTER"
    Rgba feltLight, feltDark;
    Rgba backMain, backLattice;
    Rgba winLight, winDark;  // the lit pay-table row
};
// The scheme whose key the name holds ("table_bg_deuces_wild"; the longest such key), or one
// made from the name's hash.
Scheme SchemeFor(std::string_view name);
Rgba HashColour(std::string_view name);

inline constexpr Rgba kGoldLight = Hex(0xFFF3B0);
inline constexpr Rgba kGold = Hex(0xF6C544);
inline constexpr Rgba kGoldDeep = Hex(0xC98A12);
inline constexpr Rgba kGoldDark = Hex(0x6E4300);
inline constexpr Rgba kCardRed = Hex(0xD0152A);
inline constexpr Rgba kCardBlack = Hex(0x15151A);

// A metallic gold ramp from y0 down to y1.
Linear GoldRamp(float y0, float y1);

enum class Suit { Hearts, Diamonds, Clubs, Spades };
bool IsRed(Suit s);
// Signed distance to a suit symbol of height `size` centred at (cx, cy); upside down if turned.
float SuitDistance(Suit s, float px, float py, float cx, float cy, float size, bool turned = false);
void FillSuit(Bitmap& b, Suit s, float cx, float cy, float size, const Rgba& c,
              bool turned = false);
template <class Col>
void FillSuitWith(Bitmap& b, Suit s, float cx, float cy, float size, Col&& col,
                  bool turned = false) {
    const float r = size * 0.6f;
    Fill(
        b, cx - r, cy - r, cx + r, cy + r,
        [&](float x, float y) { return SuitDistance(s, x, y, cx, cy, size, turned); }, col);
}

// Text styling for painted labels.
struct TextStyle {
    Face face = Face::SansBold;
    Rgba outline{0, 0, 0, 0};
    int outlinePx = 0;
    Rgba shadow{0, 0, 0, 0};
    float shadowDx = 0, shadowDy = 0;
    int shadowBlur = 0;
};

struct LabelMask {
    Bitmap mask, outlined;
    int x = 0, y = 0, outline = 0;
};
// Lays one line out centred at (cx, cy), as large as fits maxW x maxH.
LabelMask LayoutLabel(Fonts& f, std::string_view text, float cx, float cy, float maxW, float maxH,
                      const TextStyle& st);
void PaintLabelEffects(Bitmap& b, const LabelMask& m, const TextStyle& st);

template <class Col>
void Label(Bitmap& b, Fonts& f, std::string_view text, float cx, float cy, float maxW, float maxH,
           Col&& col, const TextStyle& st = {}) {
    const LabelMask m = LayoutLabel(f, text, cx, cy, maxW, maxH, st);
    PaintLabelEffects(b, m, st);
    DrawMask(b, m.mask, m.x, m.y, col);
}

// Painters by kind. Each paints into a cleared bitmap of the picture's size.
void PaintCardFace(Bitmap& b, Fonts& f, std::string_view name);
void PaintJoker(Bitmap& b, Fonts& f);
// "tile_<rank>_of_<suit>", "tile_joker": a card of the compact grid, its rank and suit alone.
void PaintCardTile(Bitmap& b, Fonts& f, std::string_view name);
void PaintCardBack(Bitmap& b, Fonts& f, const Scheme& s);
void PaintSuitPicture(Bitmap& b, Suit s);

void PaintTable(Bitmap& b, const Scheme& s);
void PaintTopBar(Bitmap& b, const Scheme& s);
void PaintBottomBar(Bitmap& b, const Scheme& s);
void PaintChipBase(Bitmap& b, const Scheme& s);
void PaintLogo(Bitmap& b, Fonts& f, const Scheme& s);
void PaintPayRow(Bitmap& b, const Scheme& s, bool lit);
void PaintChip(Bitmap& b, Rgba colour);
Rgba ChipColour(std::string_view name);
void PaintCoin(Bitmap& b);
void PaintChest(Bitmap& b, bool open);
void PaintBarFrame(Bitmap& b);
void PaintBarFill(Bitmap& b);

void PaintButton(Bitmap& b, Rgba colour, bool goldRim);
void PaintRoundButton(Bitmap& b);
Rgba ButtonColour(std::string_view name);
void PaintPanel(Bitmap& b, std::string_view name);
void PaintOverlay(Bitmap& b, int alpha);
void PaintMarker(Bitmap& b, Fonts& f, std::string_view word, bool wild);
void PaintToggle(Bitmap& b, Fonts& f, bool on);
void PaintIcon(Bitmap& b, Fonts& f, std::string_view which);
void PaintBanner(Bitmap& b, Fonts& f, std::string_view which);
void PaintSpark(Bitmap& b);
void PaintHighlight(Bitmap& b);
void PaintWinGlow(Bitmap& b);
void PaintHintFrame(Bitmap& b);
// The bonus games' pictures; false when the name is none of theirs.
bool PaintWheel(Bitmap& b, Fonts& f, std::string_view name);
bool PaintSlot(Bitmap& b, Fonts& f, std::string_view name);
void PaintFallback(Bitmap& b, Fonts& f, std::string_view name);
// state: "today", "past" or anything else for a day to come.
void PaintDailyCell(Bitmap& b, std::string_view state);
void PaintTick(Bitmap& b);
// The lobby's pictures ("menu_..."); false for a name it does not know.
bool PaintMenuPicture(Bitmap& b, Fonts& f, std::string_view name);

}  // namespace art::pictures
