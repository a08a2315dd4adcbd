// The daily reward calendar: a day still to come, today lit, a day gone by, and the tick.

#include <cmath>
#include <string_view>

#include "art/pictures_internal.h"

namespace art::pictures {

void PaintDailyCell(Bitmap& b, std::string_view state) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float r = std::min(w, h) * 0.12f;
    const bool today = state == "today", past = state == "past";
    // Today glows gold; a day gone by is a dim slate; one to come is deep blue.
    const Rgba body = today ? Hex(0xD2571A) : past ? Hex(0x3B4155) : Hex(0x1D3B8F);
    const float rim = std::max(3.0f, std::min(w, h) * (today ? 0.05f : 0.03f));
    if (today)
        FillRoundRectWith(b, w / 2, h / 2, w / 2, h / 2, r, GoldRamp(0, h));
    else
        FillRoundRect(b, w / 2, h / 2, w / 2, h / 2, r, Shade(body, past ? 0.7f : 1.6f));
    FillRoundRectWith(
        b, w / 2, h / 2, w / 2 - rim, h / 2 - rim, r - rim,
        Linear{{0, 0}, {0, h}, {{0, Shade(body, 1.35f)}, {0.55f, body}, {1, Shade(body, 0.55f)}}});
    // The day's band along the top.
    FillRoundRect(b, w / 2, h * 0.14f, w / 2 - rim * 2, h * 0.09f, r * 0.5f,
                  Rgba{0, 0, 0, past ? 0.35f : 0.25f});
    if (today) {
        // A soft light behind the coin.
        FillCircleWith(b, w / 2, h * 0.47f, std::min(w, h) * 0.42f,
                       Radial{{w / 2, h * 0.47f},
                              std::min(w, h) * 0.42f,
                              {{0, Rgba{1, 0.95f, 0.6f, 0.75f}}, {1, Rgba{1, 0.8f, 0.3f, 0}}}});
    }
    if (past)  // dimmed behind the tick
        FillRoundRect(b, w / 2, h / 2, w / 2 - rim, h / 2 - rim, r - rim, Rgba{0, 0, 0, 0.25f});
}

void PaintTick(Bitmap& b) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    const float s = std::min(w, h);
    FillCircle(b, w / 2, h / 2, s * 0.46f, Hex(0x1E7D34));
    FillCircleWith(b, w / 2, h / 2, s * 0.40f,
                   Linear{{0, 0}, {0, h}, {{0, Hex(0x5BE27A)}, {1, Hex(0x23A844)}}});
    const Vec a{w * 0.28f, h * 0.52f}, m{w * 0.44f, h * 0.68f}, e{w * 0.74f, h * 0.34f};
    Line(b, a, m, s * 0.1f, Rgba{1, 1, 1, 1});
    Line(b, m, e, s * 0.1f, Rgba{1, 1, 1, 1});
}

}  // namespace art::pictures
