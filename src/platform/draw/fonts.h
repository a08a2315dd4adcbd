#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/bitmap.h"

namespace draw {

// The game's typefaces: DejaVu Sans (regular and bold) and DejaVu Serif Bold for the cards.
enum class Face { Sans, SansBold, SerifBold };

// Renders text with stb_truetype into white coverage masks, the same pixels on every
// platform. Safe to call from painting threads once open.
class Fonts {
  public:
    static constexpr const char* kDefaultDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kPackage = "fonts-dejavu-core";

    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Loads the three font files from dir; false with a line naming what is missing.
    bool Open(const std::string& dir, std::string& why);
    // The process-wide fonts from the default folder (opened once); nullptr and why if missing.
    static Fonts* Shared(std::string& why);

    // One line of text as a premultiplied white mask, px pixels to the em, as tall as the
    // font's ascent and descent with the baseline at the ascent. outline > 0 widens every
    // glyph by that many pixels and the mask by as many on each side (for outlined titles).
    Bitmap Render(std::string_view text, Face face, int px, int outline = 0);
    // Width and height in pixels of one line.
    void Measure(std::string_view text, Face face, int px, int& w, int& h);
    // True when the face has a glyph of its own for every character of text (a missing suit
    // or dash is drawn as a letter or a hyphen instead).
    bool Covers(std::string_view text, Face face) const;
    // The distance in pixels from one line's baseline to the next.
    int LineSkip(Face face, int px);

  private:
    struct Font;
    std::unique_ptr<Font> faces_[3];
};

}  // namespace draw
