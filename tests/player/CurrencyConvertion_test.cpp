/*
 * Pins the two short forms of chip amounts with tables of input and expected text.
 * FormatShortAmount may round, FormatExactShortAmount may not, and both take their separators from
 * the culture passed in.
 */
#include "player/CurrencyConvertion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/culture.h"

using quorl::VideoPoker::FormatShortAmount;

TEST(CurrencyConvertion, ShortFormTable) {
    // The unit is picked before rounding, so 999999 stays in thousands and reads 1000K. Thousands
    // lose their decimals, with halves going up (2500 gives 3K). Millions keep one decimal unless
    // the amount is a whole number of them: 1000000 is 1M but 1000001 is 1.0M. Negative amounts
    // are not shortened.
    const std::pair<double, const char*> cases[] = {
        {999, "999"},         {1000, "1K"},           {1499, "1K"},
        {1500, "2K"},         {2500, "3K"},           {999999, "1000K"},
        {1000000, "1M"},      {1000001, "1.0M"},      {1250000, "1.3M"},
        {2500000, "2.5M"},    {999999999, "1000.0M"}, {1000000000, "1B"},
        {1500000000, "1.5B"}, {-5000, "-5000"},       {0, "0"},
        {0.5, "0.5"},         {1050000, "1.1M"},      {9223372036854775807.0, "9223372036.9B"},
    };
    for (auto [amount, text] : cases)
        EXPECT_EQ(FormatShortAmount(amount, engine::Culture::EnUs()), text) << amount;
    EXPECT_EQ(FormatShortAmount(std::nan(""), engine::Culture::EnUs()), "NaN");
}

TEST(CurrencyConvertion, UsesTheCultureDecimalSeparator) {
    const auto& de = *engine::Culture::Find("de-DE");
    EXPECT_EQ(FormatShortAmount(2500000, de), "2,5M");
    EXPECT_EQ(FormatShortAmount(1000000, de), "1M");
}

// Labels that promise an amount never round it: up to three decimals, else in full.
TEST(CurrencyConvertion, ExactShortFormNeverRounds) {
    using quorl::VideoPoker::FormatExactShortAmount;
    // 1001000 needs three decimals of a million and becomes 1.001M. 1000500 would need four,
    // 1.0005M, so it is written in full with group separators.
    const std::pair<std::int64_t, const char*> cases[] = {
        {999, "999"},
        {1000, "1K"},
        {1250, "1.25K"},
        {1500, "1.5K"},
        {1001, "1.001K"},
        {1234567, "1,234,567"},
        {1000000, "1M"},
        {1250000, "1.25M"},
        {3750000, "3.75M"},
        {6250000, "6.25M"},
        {1001000, "1.001M"},
        {1000500, "1,000,500"},
        {1000001, "1,000,001"},
        {1500000000, "1.5B"},
        {200000000000, "200B"},
        {50000, "50K"},
        {0, "0"},
    };
    for (auto [amount, text] : cases)
        EXPECT_EQ(FormatExactShortAmount(amount, engine::Culture::EnUs()), text) << amount;
    const auto& de = *engine::Culture::Find("de-DE");
    EXPECT_EQ(FormatExactShortAmount(1250000, de), "1,25M");
    EXPECT_EQ(FormatExactShortAmount(1000001, de), "1.000.001");
}
