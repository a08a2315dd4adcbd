#include "platform/draw/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace draw {

namespace {
const char* const kFiles[3] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf"};
constexpr size_t kMaxOpen = 48;
}  // namespace

Fonts::~Fonts() {
    for (auto& s : open_)
        TTF_CloseFont(s.font);
    open_.clear();
    if (ttfInit_) TTF_Quit();
}

bool Fonts::Open(const std::string& dir, std::string& why) {
    for (int i = 0; i < 3; ++i) {
        const std::string path = dir + "/" + kFiles[i];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            why = "font " + path + " is missing: install the Debian package " + kPackage;
            return false;
        }
        data_[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data_[i].empty()) {
            why = "font " + path + " is empty: reinstall the Debian package " + kPackage;
            return false;
        }
    }
    if (!ttfInit_) {
        if (TTF_Init() != 0) {
            why = std::string("cannot start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfInit_ = true;
    }
    // Prove the files are fonts before the game relies on them.
    std::lock_guard lock(mutex_);
    for (int i = 0; i < 3; ++i)
        if (!Get(static_cast<Face>(i), 24, 0)) {
            why = std::string("font ") + dir + "/" + kFiles[i] + " cannot be read (" +
                  TTF_GetError() + "): reinstall the Debian package " + kPackage;
            return false;
        }
    return true;
}

Fonts* Fonts::Shared(std::string& why) {
    static std::unique_ptr<Fonts> shared;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto f = std::make_unique<Fonts>();
        if (f->Open(kDefaultDir, error)) shared = std::move(f);
    }
    if (!shared) why = error;
    return shared.get();
}

TTF_Font* Fonts::Get(Face face, int px, int outline) {
    px = std::clamp(px, 4, 1024);
    for (auto it = open_.begin(); it != open_.end(); ++it)
        if (it->face == face && it->px == px && it->outline == outline) {
            open_.splice(open_.begin(), open_, it);
            return it->font;
        }
    const auto& bytes = data_[static_cast<int>(face)];
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    open_.push_front({face, px, outline, f});
    while (open_.size() > kMaxOpen) {
        TTF_CloseFont(open_.back().font);
        open_.pop_back();
    }
    return f;
}

Bitmap Fonts::Render(std::string_view text, Face face, int px, int outline) {
    if (text.empty()) return {};
    std::lock_guard lock(mutex_);
    TTF_Font* f = Get(face, px, outline);
    if (!f) return {};
    const std::string s(text);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return {};
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
        surf = conv;
        if (!surf) return {};
    }
    Bitmap out(surf->w, surf->h);
    SDL_LockSurface(surf);
    for (int y = 0; y < surf->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surf->pixels) + static_cast<size_t>(y) * surf->pitch);
        std::uint32_t* d = out.Row(y);
        for (int x = 0; x < surf->w; ++x) {
            const std::uint32_t a = row[x] >> 24;
            d[x] = PackArgb(a, a, a, a);
        }
    }
    SDL_UnlockSurface(surf);
    SDL_FreeSurface(surf);
    return out;
}

void Fonts::Measure(std::string_view text, Face face, int px, int& w, int& h) {
    w = h = 0;
    std::lock_guard lock(mutex_);
    TTF_Font* f = Get(face, px, 0);
    if (!f) return;
    const std::string s(text);
    if (s.empty()) {
        h = TTF_FontHeight(f);
        return;
    }
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
}

int Fonts::LineSkip(Face face, int px) {
    std::lock_guard lock(mutex_);
    TTF_Font* f = Get(face, px, 0);
    return f ? TTF_FontLineSkip(f) : px;
}

}  // namespace draw
