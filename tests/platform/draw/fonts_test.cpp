/*
 * Checks text measuring and drawing against the DejaVu fonts. Most tests use the shared Fonts
 * object and compare Measure with the bitmap that Render returns, or count the ink in it. The last
 * one opens its own Fonts on bad directories, so the failures leave the shared object alone.
 */
#include "platform/draw/fonts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/scratch_dir.h"

namespace {

using draw::Bitmap;
using draw::Face;
using draw::Fonts;

Fonts& Shared() {
    std::string why;
    Fonts* f = Fonts::Shared(why);
    if (!f) ADD_FAILURE() << why;
    return *f;
}

// Columns that hold any ink.
int InkColumns(const Bitmap& b) {
    int n = 0;
    for (int x = 0; x < b.width; ++x)
        for (int y = 0; y < b.height; ++y)
            if (b.Row(y)[x] >> 24) {
                // One inked pixel settles the column, so the scan moves on and no column is
                // counted twice. The top eight bits of a pixel are its alpha.
                ++n;
                break;
            }
    return n;
}

TEST(Fonts, ALineIsAsLargeAsItsMeasureAndItsInkIsWhite) {
    Fonts& f = Shared();
    struct Case {
        const char* text;
        Face face;
        int px;
    };
    const Case cases[] = {
        {"1,250,000", Face::SansBold, 46},
        {"Jacks or Better", Face::Sans, 30},
        {"jump", Face::Sans, 40},  // the j's tail reaches left of the pen
        {"Q", Face::SerifBold, 120},
        {"Ä × é — ♥", Face::Sans, 36},
        {"\xff\xfe broken \xe2\x82", Face::Sans, 24},  // malformed UTF-8 draws, not crashes
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        f.Measure(c.text, c.face, c.px, w, h);
        const Bitmap b = f.Render(c.text, c.face, c.px);
        EXPECT_EQ(b.width, w) << c.text;
        EXPECT_EQ(b.height, h) << c.text;
        EXPECT_GT(h, c.px) << c.text;  // ascent and descent together exceed the em
        // If a line were taller than the line skip, stacked lines of text would overlap.
        EXPECT_LE(h, f.LineSkip(c.face, c.px)) << c.text;
        // Guards against a bitmap of the right size that is blank or mostly cut off.
        EXPECT_GT(InkColumns(b), w / 2) << c.text;
        for (std::uint32_t p : b.px) {
            const std::uint32_t a = p >> 24;
            // Premultiplied white has all four channels equal: a half-covered edge pixel is 128,
            // 128, 128, 128. Any other mix would add a colour of its own when tinted.
            ASSERT_EQ(p, draw::PackArgb(a, a, a, a)) << c.text;
        }
    }
}

TEST(Fonts, TheTrainersSuitsAndDashHaveGlyphsOfTheirOwn) {
    Fonts& f = Shared();
    for (Face face : {Face::Sans, Face::SansBold})
        EXPECT_TRUE(f.Covers("Best: hold K♠ K♥ Q♦ J♣ — 1.54 bets", face));
    EXPECT_FALSE(f.Covers("\xe4\xb8\x80", Face::Sans));  // a CJK sign it lacks
}

TEST(Fonts, SizeBoldAndOutlineWidenTheLine) {
    Fonts& f = Shared();
    int w20 = 0, w40 = 0, bold = 0, h = 0;
    f.Measure("DOUBLE UP", Face::Sans, 20, w20, h);
    f.Measure("DOUBLE UP", Face::Sans, 40, w40, h);
    f.Measure("DOUBLE UP", Face::SansBold, 40, bold, h);
    // Widths are whole pixels, so doubling the size doubles the width only to within some
    // rounding.
    EXPECT_NEAR(w40, 2 * w20, 3);
    EXPECT_GT(bold, w40);
    const Bitmap plain = f.Render("WIN", Face::SansBold, 60);
    const Bitmap outlined = f.Render("WIN", Face::SansBold, 60, 4);
    // An outline of 4 adds 4 pixels on each side, 8 in all, which moves the letters to offset (4,
    // 4). The loop below compares pixels with that shift.
    EXPECT_EQ(outlined.width, plain.width + 8);
    EXPECT_EQ(outlined.height, plain.height + 8);
    // The outline covers every pixel the letters do, and more.
    long inkPlain = 0, inkOutlined = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const std::uint32_t a = plain.Row(y)[x] >> 24, o = outlined.Row(y + 4)[x + 4] >> 24;
            EXPECT_GE(o, a);
            // Ink is a sum of alpha, so soft edge pixels count in part.
            inkPlain += a;
        }
    for (std::uint32_t p : outlined.px)
        inkOutlined += p >> 24;
    EXPECT_GT(inkOutlined, inkPlain * 3 / 2);
    EXPECT_TRUE(f.Render("", Face::Sans, 40).Empty());
}

TEST(Fonts, AMissingOrDamagedFontNamesThePackageThatProvidesIt) {
    {
        Fonts fonts;
        std::string why;
        EXPECT_FALSE(fonts.Open("/nonexistent-fonts", why));
        EXPECT_NE(why.find("DejaVuSans.ttf"), std::string::npos) << why;
        EXPECT_NE(why.find("fonts-dejavu-core"), std::string::npos) << why;
    }
    const vptest::ScratchDir dir;
    // The files exist under the expected names but hold no font, so Open gets past the
    // missing-file case and must give the other reason.
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf"})
        std::ofstream(dir / name) << "not a font at all, just text";
    Fonts fonts;
    std::string why;
    EXPECT_FALSE(fonts.Open(dir.path().string(), why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
    EXPECT_NE(why.find("fonts-dejavu-core"), std::string::npos) << why;
    // Unopened fonts draw nothing rather than fail.
    int w = 1, h = 1;
    // Both values start at 1, so a width of 0 proves that Measure wrote it.
    fonts.Measure("x", Face::Sans, 20, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(fonts.Render("x", Face::Sans, 20).Empty());
}

}  // namespace
