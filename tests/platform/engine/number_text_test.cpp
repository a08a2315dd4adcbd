/*
 * Checks number-to-text conversion against std::to_chars and text-to-number parsing against a
 * table of accepted and refused inputs. Conversion runs over hand-picked values, then over seeded
 * random ones, with ToChars giving the expected text in shortest or fixed form.
 */
#include "platform/engine/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace engine;

namespace {

// The texts are those of std::to_chars (which this build has): compare them over hand-picked
// and random values.
template <typename T>
std::string ToChars(T v, bool fixed) {
    // Fixed notation sets the size: 5e-324 alone takes 326 characters, "0." then 323 zeros and the
    // 5.
    char buf[2048];
    const auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                         : std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating null, so the end has to come from r.ptr.
    return std::string(buf, r.ptr);
}

TEST(NumberText, MatchesToChars) {
    const double doubles[] = {0.0,    -0.0,  1,       -1,   0.1,     0.5,     1e22,  1e23,
                              123456, 1e-7,  2.5e-5,  1e21, 100000,  1234567, 0.3,   1.0 / 3,
                              5e-324, 1e308, -2.75e9, 65.5, 1.5e300, 9.95,    1e100, 4.35};
    for (const double d : doubles) {
        // Comparing texts tells -0.0 from 0.0, which comparing numbers would not.
        EXPECT_EQ(ShortestText(d), ToChars(d, false)) << d;
        EXPECT_EQ(ShortestFixedText(d), ToChars(d, true)) << d;
        const float f = static_cast<float>(d);
        EXPECT_EQ(ShortestText(f), ToChars(f, false)) << f;
    }
    for (const float f : {std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::nanf("")})
        EXPECT_EQ(ShortestText(f), ToChars(f, false));

    // The fixed seed repeats the same values on each run, so a reported bit pattern can be
    // reproduced.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, not a random range, reach all magnitudes, subnormals included; patterns
        // that form NaN or infinity are skipped below.
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        float f;
        const auto fbits = static_cast<std::uint32_t>(bits >> 32);
        std::memcpy(&f, &fbits, sizeof f);
        if (std::isfinite(d)) {
            ASSERT_EQ(ShortestText(d), ToChars(d, false)) << bits;
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(ShortestText(f), ToChars(f, false)) << fbits;
        }
        // Whole cents from 0 to 999999.99: a draw ending in 00123456 gives 1234.56.
        const double money = static_cast<double>(rng() % 100000000) / 100;
        ASSERT_EQ(ShortestFixedText(money), ToChars(money, true)) << money;
    }
}

// The whole text must be a number: from_chars alone would read 1 from "1x" and stop there, but
// here that is refused.
TEST(NumberText, ParsesWhatFromCharsParses) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5}, {"-2", true, -2},   {"1e3", true, 1000},  {".5", true, 0.5},
        {"", false, 0},     {"+1", false, 0},   {" 1", false, 0},     {"1 ", false, 0},
        {"1x", false, 0},   {"0x10", false, 0}, {"-0x1p3", false, 0}, {"1e999", false, 0},
        {"abc", false, 0},  {"7.", true, 7},
    };
    for (const Case& c : cases) {
        // 42 is no case's value, so finding it afterwards shows that a refused text leaves the
        // output untouched.
        double d = 42;
        EXPECT_EQ(ParseFloat(c.text, d), c.ok) << c.text;
        EXPECT_EQ(d, c.ok ? c.value : 42) << c.text;
        float f = 42;
        EXPECT_EQ(ParseFloat(c.text, f), c.ok) << c.text;
        EXPECT_EQ(f, c.ok ? static_cast<float>(c.value) : 42.0f) << c.text;
    }
}

}  // namespace
