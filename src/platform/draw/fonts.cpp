/*
 * Turns a line of UTF-8 text into a white coverage mask, using three TrueType files held in
 * memory. Open reads and checks the files; Layout then decodes a string and gives each glyph a
 * fractional pen position. Measure and Render both go through Layout with the same clamped size,
 * so a measured width matches the mask drawn without an outline. Render rasterises the glyphs into
 * one coverage buffer and, if asked, dilates it into an outline. Covers needs its face loaded
 * beforehand, while Render, Measure and LineSkip have a fallback for an absent one.
 */
#include "platform/draw/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

// The one compiled copy of the rasteriser, kept private to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace draw {

namespace {

// Indexed by the numeric value of Face, so the order must match that enum.
const char* const kFiles[3] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf"};

// Code points of UTF-8 text; a malformed byte stands for U+FFFD.
std::vector<int> Decode(std::string_view s) {
    std::vector<int> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is how many continuation bytes the lead byte announces, -1 if it cannot lead. For E2
        // 99 A0, n is 2 and cp goes 0x02, 0x99, 0x2660, the spade.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        int cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
        // The last byte needed is at i + n. A sequence cut off by the end of the text gives one
        // U+FFFD for each byte left, since a lone continuation byte is malformed too.
        if (n < 0 || i + n >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            ok = ok && (t >> 6) == 2;
            cp = (cp << 6) | (t & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so E2 41 42 still yields A and B
        // after the U+FFFD.
        i += ok ? n + 1 : 1;
    }
    return out;
}

// What a sign the font lacks is drawn as: the suits as their letters, dashes as a hyphen.
int StandIn(int cp) {
    switch (cp) {
        case 0x2660:
            return 'S';
        case 0x2665:
            return 'H';
        case 0x2666:
            return 'D';
        case 0x2663:
            return 'C';
        case 0x2013:
        case 0x2014:
            return '-';
    }
    // Zero means no substitute; Layout tests for it.
    return 0;
}

}  // namespace

// stb_truetype keeps a pointer into data, so data must stay unchanged for as long as info is used.
struct Fonts::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units

    float Scale(int px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }
    int Ascent(int px) const { return static_cast<int>(std::ceil(ascent * Scale(px))); }
    // Descent is negative below the baseline, hence the subtraction. The sum is rounded once: 10.2
    // and -2.3 give 13, not 11 + 3.
    int Height(int px) const { return static_cast<int>(std::ceil((ascent - descent) * Scale(px))); }
    int LineSkip(int px) const {
        return static_cast<int>(std::ceil((ascent - descent + lineGap) * Scale(px)));
    }

    // Where each glyph of a line sits: pen positions in pixels from the mask's left edge.
    struct Placed {
        // The font's glyph index, not a code point.
        int glyph;
        float x;
    };
    struct Line {
        std::vector<Placed> glyphs;
        int width = 0;
    };
    Line Layout(std::string_view text, int px) const {
        Line line;
        const float scale = Scale(px);
        float pen = 0, inkLeft = 0, inkRight = 0;
        // Zero is both "no glyph yet" and the font's missing glyph, so neither takes part in
        // kerning.
        int prev = 0;
        for (int cp : Decode(text)) {
            int g = stbtt_FindGlyphIndex(&info, cp);
            if (g == 0 && StandIn(cp)) g = stbtt_FindGlyphIndex(&info, StandIn(cp));
            // Kerning moves the current glyph, so it must be added before the position is stored.
            if (prev) pen += scale * stbtt_GetGlyphKernAdvance(&info, prev, g);
            int advance = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&info, g, &advance, &lsb);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&info, g, scale, scale, pen - std::floor(pen), 0, &x0,
                                            &y0, &x1, &y1);
            // A space has an empty box: it moves the pen but adds no ink.
            if (x1 > x0) {
                inkLeft = std::min(inkLeft, std::floor(pen) + x0);
                inkRight = std::max(inkRight, std::floor(pen) + x1);
            }
            line.glyphs.push_back({g, pen});
            pen += scale * advance;
            prev = g;
        }
        // Ink left of the first pen position (a j's tail) widens the mask rather than being cut.
        const float shift = -inkLeft;
        // The shift is a whole number of pixels, so each fraction of a pen position survives and
        // Render gets the same glyph boxes as were measured here.
        for (Placed& p : line.glyphs)
            p.x += shift;
        // Ink may pass the last advance: pen 20.4, inkRight 22 and shift 2 give a width of 24.
        line.width = static_cast<int>(std::ceil(std::max(pen, inkRight) + shift));
        return line;
    }
};

// Defined here because unique_ptr needs the complete Font to destroy it.
Fonts::Fonts() = default;
Fonts::~Fonts() = default;

bool Fonts::Open(const std::string& dir, std::string& why) {
    for (int i = 0; i < 3; ++i) {
        const std::string path = dir + "/" + kFiles[i];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            why = "font " + path + " is missing: install the Debian package " + kPackage;
            return false;
        }
        auto f = std::make_unique<Font>();
        f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (f->data.empty()) {
            why = "font " + path + " is empty: reinstall the Debian package " + kPackage;
            return false;
        }
        // Prove the file is a font before the game relies on it.
        const int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset) ||
            f->info.numGlyphs <= 0 || stbtt_FindGlyphIndex(&f->info, 'A') == 0) {
            why = "font " + path + " cannot be read: reinstall the Debian package " + kPackage;
            return false;
        }
        stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
        // Stored only after every check, so a non-null face is usable. Moving the pointer leaves
        // the Font in place; faces loaded before a failure stay.
        faces_[i] = std::move(f);
    }
    return true;
}

bool Fonts::Covers(std::string_view text, Face face) const {
    const Font& font = *faces_[static_cast<int>(face)];
    for (int cp : Decode(text))
        if (stbtt_FindGlyphIndex(&font.info, cp) == 0) return false;
    return true;
}

Fonts* Fonts::Shared(std::string& why) {
    static std::unique_ptr<Fonts> shared;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is remembered as well: later calls return the
        // stored error without touching the disk.
        tried = true;
        auto f = std::make_unique<Fonts>();
        if (f->Open(kDefaultDir, error)) shared = std::move(f);
    }
    if (!shared) why = error;
    return shared.get();
}

Bitmap Fonts::Render(std::string_view text, Face face, int px, int outline) {
    const Font* f = faces_[static_cast<int>(face)].get();
    if (text.empty() || !f) return {};
    // Must be the same clamp as in Measure, or the sizes would disagree.
    px = std::clamp(px, 4, 1024);
    outline = std::clamp(outline, 0, px);
    const Font::Line line = f->Layout(text, px);
    const int w = line.width, h = f->Height(px), base = f->Ascent(px);
    if (w <= 0 || h <= 0) return {};

    // Coverage of the letters, glyph by glyph; where glyphs overlap their coverage adds up.
    const float scale = f->Scale(px);
    std::vector<std::uint8_t> cover(static_cast<size_t>(w) * h);
    std::vector<unsigned char> glyph;
    for (const Font::Placed& p : line.glyphs) {
        // A pen at 12.75 becomes column 12 and a 0.75 pixel shift inside the rasterised glyph.
        const float at = std::floor(p.x), sub = p.x - at;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&f->info, p.glyph, scale, scale, sub, 0, &x0, &y0, &x1,
                                        &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0) continue;
        glyph.assign(static_cast<size_t>(gw) * gh, 0);
        stbtt_MakeGlyphBitmapSubpixel(&f->info, glyph.data(), gw, gh, gw, scale, scale, sub, 0,
                                      p.glyph);
        // y0 is negative above the baseline: base 15 and y0 -11 put the glyph's top at row 4.
        const int ox = static_cast<int>(at) + x0, oy = base + y0;
        // The bounds clip the glyph to the mask; with oy at -2 the copy starts at glyph row 2.
        for (int y = std::max(0, -oy); y < gh && oy + y < h; ++y)
            for (int x = std::max(0, -ox); x < gw && ox + x < w; ++x) {
                std::uint8_t& d = cover[static_cast<size_t>(oy + y) * w + ox + x];
                d = static_cast<std::uint8_t>(
                    std::min(255, d + glyph[static_cast<size_t>(y) * gw + x]));
            }
    }

    // An outline is the coverage dilated by a disc of its radius, with a soft rim.
    const int o = outline, ow = w + 2 * o, oh = h + 2 * o, reach = o + 1, side = 2 * reach + 1;
    // Weights are 1 up to radius o and fall to 0 at o + 1. For o = 2, the offset (1, 2) lies 2.24
    // away and weighs about 0.76.
    std::vector<float> rim(static_cast<size_t>(side) * side);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            rim[static_cast<size_t>(dy + reach) * side + dx + reach] = std::clamp(
                o + 1 - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.0f, 1.0f);
    Bitmap out(ow, oh);
    for (int y = 0; y < oh; ++y) {
        std::uint32_t* d = out.Row(y);
        for (int x = 0; x < ow; ++x) {
            int a = 0;
            // Without an outline the disc would weigh only its centre, so the coverage is copied
            // directly.
            if (o == 0) {
                a = cover[static_cast<size_t>(y) * w + x];
            } else {
                // The strongest weighted neighbour wins; a sum would thicken the soft rim wherever
                // strokes are close.
                float best = 0;
                for (int dy = -reach; dy <= reach; ++dy) {
                    const int sy = y - o + dy;
                    if (sy < 0 || sy >= h) continue;
                    // Points at the middle of the kernel row, so dx may be negative.
                    const float* weights = &rim[static_cast<size_t>(dy + reach) * side + reach];
                    const std::uint8_t* row = &cover[static_cast<size_t>(sy) * w];
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int sx = x - o + dx;
                        if (sx >= 0 && sx < w) best = std::max(best, weights[dx] * row[sx]);
                    }
                }
                a = static_cast<int>(std::lround(best));
            }
            // Equal channels are premultiplied white at alpha a.
            d[x] = PackArgb(a, a, a, a);
        }
    }
    return out;
}

void Fonts::Measure(std::string_view text, Face face, int px, int& w, int& h) {
    // An absent face measures 0 by 0, while empty text keeps the line height. The outline's extra
    // 2 * outline pixels each way are not included.
    w = h = 0;
    const Font* f = faces_[static_cast<int>(face)].get();
    if (!f) return;
    px = std::clamp(px, 4, 1024);
    h = f->Height(px);
    if (!text.empty()) w = f->Layout(text, px).width;
}

int Fonts::LineSkip(Face face, int px) {
    const Font* f = faces_[static_cast<int>(face)].get();
    return f ? f->LineSkip(std::clamp(px, 4, 1024)) : px;
}

}  // namespace draw
