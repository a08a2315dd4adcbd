#pragma once

#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/bitmap.h"

typedef struct _TTF_Font TTF_Font;

namespace draw {

// The game's typefaces: DejaVu Sans (regular and bold) and DejaVu Serif Bold for the cards.
enum class Face { Sans, SansBold, SerifBold };

// Renders text with SDL_ttf into white coverage masks. Safe to call from painting threads.
class Fonts {
  public:
    static constexpr const char* kDefaultDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kPackage = "fonts-dejavu-core";

    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Loads the three font files from dir; false with a line naming what is missing.
    bool Open(const std::string& dir, std::string& why);
    // The process-wide fonts from the default folder (opened once); nullptr and why if missing.
    static Fonts* Shared(std::string& why);

    // One line of text as a premultiplied white mask, px pixels to the em. outline > 0 widens
    // every glyph by that many pixels (for outlined titles).
    Bitmap Render(std::string_view text, Face face, int px, int outline = 0);
    // Width and height in pixels of one line.
    void Measure(std::string_view text, Face face, int px, int& w, int& h);
    int LineSkip(Face face, int px);

  private:
    struct Sized {
        Face face;
        int px;
        int outline;
        TTF_Font* font;
    };
    TTF_Font* Get(Face face, int px, int outline);

    std::vector<char> data_[3];  // file bytes; SDL_ttf reads them in place
    std::list<Sized> open_;      // most recently used first
    std::mutex mutex_;
    bool ttfInit_ = false;
};

}  // namespace draw
