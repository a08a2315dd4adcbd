/*
 * Holds a fixed table of cultures and groups whole numbers with their separators. The table is
 * built once on first use and lives until the program ends, so references and pointers into it
 * stay valid.
 */
#include "platform/engine/culture.h"

#include <array>

namespace engine {

namespace {
const std::array<Culture, 4>& Known() {
    // EnUs takes entry 0, so en-US must stay first.
    static const std::array<Culture, 4> k = {
        Culture{"en-US", ",", ".", Culture::DateOrder::MonthDayYear, "/", true},
        Culture{"en-GB", ",", ".", Culture::DateOrder::DayMonthYear, "/", false},
        Culture{"de-DE", ".", ",", Culture::DateOrder::DayMonthYear, ".", false},
        Culture{"fr-FR", "\u202f", ",", Culture::DateOrder::DayMonthYear, "/", false},
    };
    return k;
}
}  // namespace

const Culture& Culture::EnUs() {
    return Known()[0];
}

const Culture* Culture::Find(const std::string& name) {
    for (auto& c : Known())
        if (c.name == name) return &c;
    return nullptr;
}

std::string Culture::FormatN0(std::int64_t value) const {
    // Work in unsigned so the most negative value has a magnitude.
    const bool negative = value < 0;
    // For -5 the cast gives 2^64 - 5, and subtracting that from 0 wraps round to 5.
    std::uint64_t mag =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(mag);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        const size_t left = n - i - 1;
        // A separator follows a digit when the digits left form whole groups: in 1234567 six are
        // left after the 1 and three after the 4, giving 1,234,567.
        if (left > 0 && left % 3 == 0) out += groupSeparator;
    }
    return negative ? "-" + out : out;
}

}  // namespace engine
