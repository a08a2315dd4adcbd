/*
 * Paints the game's pictures by name through PaintPicture and judges the bitmaps by pixel counts
 * and mean colours, not against stored images. The helpers turn a bitmap into figures: how much of
 * it is opaque, its average colour, and how many pixels differ from another. The tests put these
 * figures against loose thresholds, so a recipe may be retouched freely while a blank, mixed-up or
 * wrongly coloured picture still fails. The catalogue gives the names and design sizes for the
 * first test and the card names for the second; the others spell out their own names. Pixels are
 * read as 32-bit values with alpha in the top byte, then red, green and blue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <set>
#include <string>

#include "art/pictures.h"
#include "platform/draw/fonts.h"
#include "platform/draw/paint.h"
#include "platform/draw/png.h"

using namespace art;
using namespace draw;

namespace {

Fonts& SharedFonts() {
    std::string why;
    Fonts* f = Fonts::Shared(why);
    if (!f) ADD_FAILURE() << why;
    return *f;
}

// Share of pixels that are at least half opaque.
double Coverage(const Bitmap& b) {
    size_t n = 0;
    for (auto p : b.px)
        if ((p >> 24) >= 128) ++n;
    // The cast comes before the division: dividing two integers would give 0 for anything short of
    // full coverage.
    return static_cast<double>(n) / b.px.size();
}

// Mean colour of the opaque pixels, for telling pictures apart.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean MeanColour(const Bitmap& bmp) {
    Mean m;
    size_t n = 0;
    for (auto p : bmp.px) {
        const unsigned a = p >> 24;
        // Half-transparent edges and shadows are left out, as their colour would pull the mean
        // away from that of the solid areas.
        if (a < 200) continue;
        m.r += (p >> 16) & 255;
        m.g += (p >> 8) & 255;
        m.b += p & 255;
        ++n;
    }
    // With no pixel counted the mean stays black instead of dividing by zero.
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

// Compares position by position, alpha included, and a change of a single bit counts. The callers
// pass bitmaps of equal size; otherwise the surplus of the longer one would go uncounted.
size_t DifferentPixels(const Bitmap& a, const Bitmap& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.px.size() && i < b.px.size(); ++i)
        if (a.px[i] != b.px[i]) ++n;
    return n;
}

}  // namespace

TEST(Pictures, EveryCataloguePictureIsPaintedAndTheSheetIsWritten) {
    Fonts& fonts = SharedFonts();
    const auto& list = PictureCatalogue();
    // A contact sheet of everything, to look at.
    const int cell = 200, cols = 12;
    // Rounds up so that a part-filled last row has room: 25 pictures give (25 + 11) / 12 = 3 rows,
    // 24 give 2.
    const int rows = static_cast<int>((list.size() + cols - 1) / cols);
    Bitmap sheet(cols * cell, rows * cell, PackArgb(255, 40, 40, 48));
    std::set<std::string> names;
    for (const auto& pic : list)
        EXPECT_TRUE(names.insert(pic.name).second) << pic.name;
    // Painted on several threads at once, as the fonts allow.
    std::vector<Bitmap> painted(list.size());
    // Declared after painted, so it is destroyed first: a future from std::async waits for its
    // thread, and no thread can outlive the bitmaps it writes to.
    std::vector<std::future<void>> jobs;
    const size_t threads = 8;
    // Thread t takes every eighth picture from t on (thread 3 paints 3, 11, 19), so no two threads
    // write the same element and no lock is needed. The vector already has its full size and never
    // moves.
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back(std::async(std::launch::async, [&, t] {
            for (size_t i = t; i < list.size(); i += threads)
                painted[i] = PaintPicture(list[i].name, list[i].width, list[i].height, fonts);
        }));
    // Waits for the painting to end before the bitmaps are read, and rethrows here what a thread
    // threw.
    for (auto& j : jobs)
        j.get();
    for (size_t i = 0; i < list.size(); ++i) {
        const DesignedPicture& pic = list[i];
        const Bitmap& b = painted[i];
        ASSERT_EQ(b.width, pic.width);
        ASSERT_EQ(b.height, pic.height);
        EXPECT_TRUE(b.Finished());
        // Everything but the soft spark covers a fair share of its rectangle.
        const double want = pic.name == "spark" ? 0.05 : 0.1;
        EXPECT_GT(Coverage(b), want) << pic.name;
        // Shrinks the longer side to 192 pixels, leaving a margin of 4, and never enlarges. A 1080
        // x 1920 picture gets k = 0.1 and is drawn 108 x 192, centred in its cell.
        const float k = std::min(1.0f, (cell - 8.0f) / std::max(pic.width, pic.height));
        const float w = pic.width * k, h = pic.height * k;
        // Picture 14 falls in column 2, row 1, so its cell starts at (400, 200).
        const int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * cell;
        paint::DrawScaled(sheet, b, cx + (cell - w) / 2, cy + (cell - h) / 2, w, h);
    }
    std::string error;
    EXPECT_TRUE(WritePng(sheet, std::string(VP_BINARY_DIR) + "/desktop-pictures.png", error))
        << error;
}

TEST(Pictures, CardFacesAreAllDifferentAndColouredBySuit) {
    Fonts& fonts = SharedFonts();
    std::vector<std::pair<std::string, Bitmap>> faces;
    for (const auto& pic : PictureCatalogue())
        if (pic.name.rfind("card_", 0) == 0)
            faces.push_back({pic.name, PaintPicture(pic.name, 120, 170, fonts)});
    // Four suits of thirteen and the joker. A further catalogue name starting with "card_" would
    // break this count too.
    ASSERT_EQ(faces.size(), 53u);
    // Compares each pair once. The limit of 120 pixels is about 0.6 % of a 120 x 170 face, as two
    // faces may differ in little more than their rank.
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
            EXPECT_GT(DifferentPixels(faces[i].second, faces[j].second), 120u)
                << faces[i].first << " looks like " << faces[j].first;
    // Ink: pixels far from the white of the card, red or dark by suit.
    for (auto& [name, bmp] : faces) {
        if (name == "card_joker") continue;
        size_t red = 0, dark = 0;
        for (auto p : bmp.px) {
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if ((p >> 24) < 250) continue;
            // A pixel of (200, 30, 40) counts as red and (20, 20, 20) as dark; white and mid tones
            // count as neither.
            if (r > 150 && g < 90 && b < 100) ++red;
            if (r < 70 && g < 70 && b < 70) ++dark;
        }
        const bool redSuit =
            name.find("hearts") != std::string::npos || name.find("diamonds") != std::string::npos;
        // The factor of three leaves room for some ink of the other kind: 300 dark pixels call for
        // more than 900 red. As the comparison is strict, a card without ink fails as well.
        if (redSuit)
            EXPECT_GT(red, dark * 3) << name;
        else
            EXPECT_GT(dark, red * 3) << name;
    }
}

TEST(Pictures, EachVariantHasItsOwnFeltAndBack) {
    Fonts& fonts = SharedFonts();
    struct Case {
        const char* variant;
        int dominant;  // 0 red, 1 green, 2 blue, 3 purple (red and blue over green)
    };
    const Case cases[] = {
        {"jacks_or_better", 2}, {"deuces_wild", 1}, {"ten_or_better", 0}, {"joker_poker", 3}};
    std::vector<Bitmap> backs;
    for (const Case& c : cases) {
        const std::string v = c.variant;
        for (const std::string& name : {"table_bg_" + v, "back_" + v}) {
            const Bitmap b = PaintPicture(name, 216, 384, fonts);
            const Mean m = MeanColour(b);
            // The leading channel must exceed the others by 30 %: a mean green of 130 needs red
            // and blue below 100. For purple the weaker of red and blue is held against green.
            switch (c.dominant) {
                case 0:
                    EXPECT_GT(m.r, std::max(m.g, m.b) * 1.3) << name;
                    break;
                case 1:
                    EXPECT_GT(m.g, std::max(m.r, m.b) * 1.3) << name;
                    break;
                case 2:
                    EXPECT_GT(m.b, std::max(m.r, m.g) * 1.3) << name;
                    break;
                default:
                    EXPECT_GT(std::min(m.r, m.b), m.g * 1.3) << name;
                    break;
            }
            if (name.rfind("back_", 0) == 0) backs.push_back(b);
        }
        const Bitmap row = PaintPicture("paytable_row_" + v, 1000, 54, fonts);
        const Bitmap lit = PaintPicture("paytable_row_" + v + "_win", 1000, 54, fonts);
        // Of 1000 x 54 pixels more than 27,000 must change, so the winning row has to be lit
        // across its width, not just at its edge.
        EXPECT_GT(DifferentPixels(row, lit), row.px.size() / 2) << v;
    }
    for (size_t i = 0; i < backs.size(); ++i)
        for (size_t j = i + 1; j < backs.size(); ++j)
            EXPECT_GT(DifferentPixels(backs[i], backs[j]), backs[i].px.size() / 2);
}

TEST(Pictures, UnknownNamesGetAFallbackStyledByTheirPrefix) {
    Fonts& fonts = SharedFonts();
    // A made-up name of a known family looks like that family; anything else still paints.
    struct Case {
        const char* unknown;
        const char* family;
    };
    const Case cases[] = {{"button_purple", "button_green"},
                          {"panel_blue", "panel"},
                          {"card_7_of_clubs_big", "card_7_of_clubs"},
                          {"back_mystery", "back_jacks_or_better"},
                          {"chip_9", "chip_1"}};
    for (const Case& c : cases) {
        const Bitmap u = PaintPicture(c.unknown, 200, 120, fonts);
        const Bitmap f = PaintPicture(c.family, 200, 120, fonts);
        // Coverage compares how much of the rectangle is filled, not the colours, so a button of
        // another colour still passes as a button.
        EXPECT_NEAR(Coverage(u), Coverage(f), 0.12) << c.unknown;
    }
    for (const char* name : {"zebra", "icon_trophy", "win_banner_super_win", "slot_symbol_lemon",
                             "wheel_segment", "toggle_maybe"}) {
        const Bitmap b = PaintPicture(name, 160, 160, fonts);
        EXPECT_GT(Coverage(b), 0.05) << name;
    }
    // Degenerate sizes are clamped, never empty.
    EXPECT_EQ(PaintPicture("coin", 0, -5, fonts).width, 1);
}
