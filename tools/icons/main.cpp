// Draws the browser build's app icons with the game's own painter: the chip on the table's
// black, as PNG files in the folder given.

#include <cstdio>
#include <string>

#include "art/recipes.h"
#include "platform/draw/fonts.h"
#include "platform/draw/png.h"

namespace {

// The chip, `inset` of the icon's side clear on every edge, over an opaque black square.
draw::Bitmap Icon(int size, float inset, draw::Fonts& fonts) {
    draw::Bitmap icon(size, size);
    for (auto& p : icon.px)
        p = 0xFF000000u;
    const int chip = static_cast<int>(size * (1 - 2 * inset));
    const draw::Bitmap art = art::GameRecipes().Picture("chip_1", chip, chip, fonts);
    const int at = (size - chip) / 2;
    for (int y = 0; y < chip; ++y)
        for (int x = 0; x < chip; ++x) {
            // Premultiplied "over" black keeps the colour as it is; the icon is opaque.
            const std::uint32_t s = art.px[static_cast<size_t>(y) * chip + x];
            icon.px[static_cast<size_t>(y + at) * size + x + at] = 0xFF000000u | (s & 0xFFFFFFu);
        }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: videopoker-icons DIR\n");
        return 2;
    }
    std::string why;
    draw::Fonts* fonts = draw::Fonts::Shared(why);
    if (!fonts) {
        std::fprintf(stderr, "videopoker-icons: %s\n", why.c_str());
        return 1;
    }
    const std::string dir = argv[1];
    struct Want {
        const char* name;
        int size;
        float inset;  // a maskable icon keeps its picture inside the middle 80%
    };
    for (const Want w : {Want{"icon-192.png", 192, 0.04f}, Want{"icon-512.png", 512, 0.04f},
                         Want{"icon-maskable-512.png", 512, 0.12f}}) {
        if (!draw::WritePng(Icon(w.size, w.inset, *fonts), dir + "/" + w.name, why)) {
            std::fprintf(stderr, "videopoker-icons: %s\n", why.c_str());
            return 1;
        }
    }
    return 0;
}
