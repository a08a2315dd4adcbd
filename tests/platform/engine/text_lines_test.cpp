/*
 * Checks how a text is cut into numbered lines of fields and how a field is turned into a whole
 * number. A call to Next() moves to the next line with something in it, and fields(), line(),
 * number(), Whole() and Error() then speak of that line. ParseWhole() is tried alone on a table of
 * texts, then through Whole() by field index.
 */
#include "platform/engine/text_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Blank lines are skipped but counted, so an error names the line a player would find in the
// file; a line ending of another platform is not part of the last field.
TEST(TextLinesTest, ReadsFieldsLineByLineAndNamesTheLine) {
    engine::TextLines in("opening 5\n\n  2026-12-24T07:00:00   bet -1000 4\r\n   \nlast");
    ASSERT_TRUE(in.Next());
    EXPECT_EQ(in.fields(), (std::vector<std::string_view>{"opening", "5"}));
    EXPECT_EQ(in.number(), 1u);
    ASSERT_TRUE(in.Next());
    EXPECT_EQ(in.fields(),
              (std::vector<std::string_view>{"2026-12-24T07:00:00", "bet", "-1000", "4"}));
    EXPECT_EQ(in.Whole<std::int64_t>(2), -1000);
    EXPECT_EQ(in.Whole<std::int64_t>(3), 4);
    EXPECT_EQ(in.Error("not TIME REASON AMOUNT BALANCE"), "line 3: not TIME REASON AMOUNT BALANCE");
    ASSERT_TRUE(in.Next());
    EXPECT_EQ(in.line(), "last");
    EXPECT_EQ(in.number(), 5u);
    EXPECT_FALSE(in.Next());
    EXPECT_FALSE(engine::TextLines("").Next());
    EXPECT_FALSE(engine::TextLines(" \n\r\n").Next());
}

TEST(TextLinesTest, AWholeNumberIsAllOfTheFieldAndFitsItsType) {
    // 2147483648 is one above the 32-bit maximum, so only the wide parse gives a value;
    // 9223372036854775808 is one above INT64_MAX and fits neither.
    const struct {
        const char* text;
        std::optional<std::int64_t> wide;
        std::optional<std::int32_t> narrow;
    } cases[] = {
        {"0", 0, 0},
        {"-7", -7, -7},
        {"2147483648", 2147483648, std::nullopt},
        {"9223372036854775807", INT64_MAX, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {"5x", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::ParseWhole<std::int64_t>(c.text), c.wide) << c.text;
        EXPECT_EQ(engine::ParseWhole<std::int32_t>(c.text), c.narrow) << c.text;
    }
    engine::TextLines in("a 1");
    ASSERT_TRUE(in.Next());
    EXPECT_EQ(in.Whole<std::int64_t>(1), 1);
    EXPECT_EQ(in.Whole<std::int64_t>(2), std::nullopt);  // no such field
}

}  // namespace
