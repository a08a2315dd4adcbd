/*
 * Turns amounts into label text in two ways. The short form divides by the largest fitting unit
 * and rounds the decimal digits as text, so what gets rounded is the shortest text of the double
 * and not its binary value. The exact form works in integers throughout and gives up the suffix
 * when three decimals cannot hold the amount. Both print amounts below 1000, negative ones
 * included, without a suffix.
 */
#include "player/CurrencyConvertion.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/engine/culture.h"
#include "platform/engine/number_text.h"

namespace quorl::VideoPoker {

namespace {

// Shortest text that reads back to the same double, in fixed notation.
std::string Shortest(double v) {
    return engine::ShortestFixedText(v);
}

// Rounds the decimal digits of v (half away from zero) to `decimals` places.
std::string RoundDecimal(double v, int decimals) {
    const bool negative = std::signbit(v);
    std::string s = Shortest(std::fabs(v));
    const size_t dot = s.find('.');
    std::string intPart = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    // Pads with zeros so that the digit after the last kept one exists: it alone decides the
    // rounding. For 1.25 at one decimal the kept digits are 12, the next digit 5 rounds them up to
    // 13, and the point goes back in as 1.3.
    frac.resize(std::max<size_t>(frac.size(), static_cast<size_t>(decimals) + 1), '0');
    const bool up = frac[static_cast<size_t>(decimals)] >= '5';
    std::string digits = intPart + frac.substr(0, static_cast<size_t>(decimals));
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
            digits[static_cast<size_t>(i--)] = '0';
        // Every digit was a 9, so the carry needs a new leading digit: 999.999 at no decimals
        // becomes 1000, and 999999 is shown as 1000K, not 1M.
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<size_t>(i)];
    }
    std::string out = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    if (decimals > 0) {
        out += '.';
        out.append(digits, digits.size() - static_cast<size_t>(decimals));
    }
    // The minus sign is dropped when only zeros are left: -0.04 at one decimal gives 0.0.
    return (negative && out.find_first_not_of("0.") != std::string::npos ? "-" : "") + out;
}

std::string WithCulture(std::string s, const engine::Culture& c) {
    const size_t dot = s.find('.');
    if (dot != std::string::npos) s.replace(dot, 1, c.decimalSeparator);
    return s;
}

std::string Scaled(double amount, double unit, const char* suffix, bool allowDecimal,
                   const engine::Culture& c) {
    const bool decimal = allowDecimal && std::fmod(amount, unit) != 0;
    return WithCulture(RoundDecimal(amount / unit, decimal ? 1 : 0), c) + suffix;
}

}  // namespace

std::string FormatShortAmount(double amount, const engine::Culture& c) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
    if (amount >= 1e9) return Scaled(amount, 1e9, "B", true, c);
    if (amount >= 1e6) return Scaled(amount, 1e6, "M", true, c);
    if (amount >= 1e3) return Scaled(amount, 1e3, "K", false, c);
    return WithCulture(Shortest(amount), c);
}

std::string FormatExactShortAmount(std::int64_t amount, const engine::Culture& c) {
    struct Unit {
        std::int64_t size;
        const char* suffix;
    };
    static constexpr Unit kUnits[] = {{1'000'000'000, "B"}, {1'000'000, "M"}, {1'000, "K"}};
    for (const Unit& u : kUnits) {
        if (amount < u.size) continue;
        const std::int64_t whole = amount / u.size;
        std::int64_t rest = amount % u.size;
        if (rest == 0) return std::to_string(whole) + u.suffix;
        // Three decimals are thousandths of the unit: the rest must be a whole number of them.
        const std::int64_t thousandth = u.size / 1000;
        // Stops here rather than trying a smaller unit, which would turn 1234567 into 1234.567K.
        if (rest % thousandth != 0) break;
        rest /= thousandth;
        // Adding 1000 keeps the leading zeros: a rest of 5 becomes 1005, then 005, so 1005000
        // reads 1.005M. The rest is not zero here, so the loop below stops before the text is
        // empty.
        std::string decimals = std::to_string(1000 + rest).substr(1);
        while (decimals.back() == '0')
            decimals.pop_back();
        return std::to_string(whole) + c.decimalSeparator + decimals + u.suffix;
    }
    if (amount < 1000) return std::to_string(amount);
    return c.FormatN0(amount);
}

}  // namespace quorl::VideoPoker
