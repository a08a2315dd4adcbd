/*
 * Checks that bitmaps survive being written to and read from PNG files, and that bad input is
 * refused with a reason. The round trip goes through a scratch directory; the damaged cases are
 * decoded from memory.
 */
#include "platform/draw/png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using draw::Bitmap;
using draw::PackArgb;

TEST(Png, PixelsComeBackAsTheyWereWritten) {
    // Clear, half-covered (premultiplied) and opaque pixels.
    Bitmap b(3, 2);
    // No colour channel exceeds its alpha, as premultiplied pixels require.
    const std::uint32_t px[6] = {0,
                                 PackArgb(128, 100, 20, 0),
                                 PackArgb(255, 250, 128, 3),
                                 PackArgb(1, 1, 0, 0),
                                 PackArgb(64, 64, 64, 64),
                                 PackArgb(255, 0, 0, 0)};
    std::copy(std::begin(px), std::end(px), b.px.begin());
    const vptest::ScratchDir dir;
    std::string error;
    ASSERT_TRUE(draw::WritePng(b, (dir / "b.png").string(), error)) << error;
    Bitmap back;
    ASSERT_TRUE(draw::ReadPng((dir / "b.png").string(), back, error)) << error;
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    // PNG stores colour not multiplied by alpha, so values are divided on writing and multiplied
    // back on reading, and rounding may cost 1. Red 100 at alpha 128 is stored as 199 and returns
    // as 199 * 128 / 255, about 99.9.
    for (int i = 0; i < 6; ++i)
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(static_cast<int>((back.px[i] >> shift) & 255),
                        static_cast<int>((px[i] >> shift) & 255), 1)
                << "pixel " << i << " channel " << shift;
}

TEST(Png, DamagedOrMissingFilesAreRefusedWithAReason) {
    Bitmap b(40, 30, PackArgb(255, 10, 200, 30));
    const std::vector<std::uint8_t> good = draw::EncodePng(b);
    // The PNG signature alone takes 8 bytes.
    ASSERT_GT(good.size(), 8u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    std::vector<std::uint8_t> flipped = good;
    // Inverts one byte in the middle. PNG chunks carry a checksum, so even a single changed byte
    // can be noticed.
    flipped[good.size() / 2] ^= 0xFF;
    const Case cases[] = {{"empty", {}},
                          {"text", {'h', 'e', 'l', 'l', 'o'}},
                          {"truncated", cut},
                          {"corrupted", flipped}};
    for (const Case& c : cases) {
        Bitmap out;
        std::string error;
        EXPECT_FALSE(draw::DecodePng(c.data, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    Bitmap out;
    std::string error;
    EXPECT_FALSE(draw::ReadPng("/nonexistent-dir/x.png", out, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    // A bitmap without pixels is the reason for this refusal, not the path.
    EXPECT_FALSE(draw::WritePng(Bitmap{}, "/tmp/never.png", error));
}

}  // namespace
