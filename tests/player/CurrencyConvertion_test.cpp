#include "player/CurrencyConvertion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/culture.h"

using quorl::VideoPoker::FormatShortAmount;

TEST(CurrencyConvertion, ShortFormTable) {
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
