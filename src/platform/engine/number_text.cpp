/*
 * Writes floating-point numbers as their shortest round-trip text and reads such text back, on top
 * of snprintf, strtof and strtod. To write, Special answers for values without digits; for the
 * others Shortest finds digits and exponent of the magnitude, Fixed and Scientific lay them out,
 * and ShortestOf chooses and restores the sign. To read, Parse first refuses forms that the C
 * functions would accept but the header rules out. The C functions follow the numeric locale, and
 * Shortest relies on '.' as its decimal point.
 */
#include "platform/engine/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// v = digits[0].digits[1..] x 10^exponent, with the fewest digits that read back as v.
struct Decimal {
    // 1250 is "125" with exponent 3, and 0.05 is "5" with exponent -2.
    std::string digits;
    int exponent = 0;
};

template <typename T>
T ReadBack(const char* text) {
    // Reads at the type's own width: "0.1" gives back the float 0.1f, but read as a double it
    // would not equal it, and needless digits would follow.
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <typename T>
Decimal Shortest(T v) {  // v finite and above 0
    // 9 significant digits identify any float and 17 any double, so the last round needs no check.
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buf[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        if (digits == kMaxDigits || ReadBack<T>(buf) == v) break;
    }
    Decimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// A whole number is written with all its digits, as its exact value (as std::to_chars does).
std::string Fixed(const Decimal& d, double v) {
    const int n = static_cast<int>(d.digits.size());
    std::string s;
    // Digits "5" with exponent -3 take two zeros after the point: 0.005.
    if (d.exponent < 0) {
        s = "0.";
        s.append(static_cast<size_t>(-d.exponent - 1), '0');
        s += d.digits;
    } else if (d.exponent + 1 >= n) {
        // Zeros added to the shortest digits would not be the exact value: the double 1e23 is
        // 99999999999999991611392. The buffer has room to spare, and the second resize cuts it to
        // the length written.
        s.resize(static_cast<size_t>(d.exponent) + 8);
        s.resize(static_cast<size_t>(std::snprintf(s.data(), s.size(), "%.0f", v)));
    } else {
        // Digits "125" with exponent 1 split into "12" and "5": 12.5.
        s.assign(d.digits, 0, static_cast<size_t>(d.exponent + 1));
        s += '.';
        s.append(d.digits, static_cast<size_t>(d.exponent + 1));
    }
    return s;
}

std::string Scientific(const Decimal& d) {
    // Appended piece by piece: GCC 12 warns falsely about "." + std::string.
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        s += '.';
        s.append(d.digits, 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return s + exp;
}

// inf, nan and zero, which have no digits to look for; empty for the others.
template <typename T>
std::string Special(T v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    // -0 equals 0, so only the sign bit tells them apart.
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    return {};
}

template <typename T>
std::string ShortestOf(T v, bool fixedOnly) {
    if (std::string s = Special(v); !s.empty()) return s;
    const Decimal d = Shortest(std::fabs(v));
    std::string text = Fixed(d, std::fabs(static_cast<double>(v)));
    if (!fixedOnly) {
        std::string sci = Scientific(d);
        // A tie stays fixed: 10000 is as long as 1e+04, while 100000 loses to 1e+05.
        if (sci.size() < text.size()) text = std::move(sci);
    }
    if (v < 0) text.insert(text.begin(), '-');
    return text;
}

template <typename T>
bool Parse(std::string_view s, T& out) {
    // strtod would skip leading blanks and take a '+'.
    if (s.empty() || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front())))
        return false;
    // Hexadecimal floats are not a form std::from_chars reads by default.
    const std::string_view body = s.front() == '-' ? s.substr(1) : s;
    if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
    // The C functions need a terminating null, which a string_view does not promise.
    const std::string text(s);
    char* end = nullptr;
    // strtod sets errno on failure but does not clear it on success.
    errno = 0;
    T v;
    if constexpr (sizeof(T) == sizeof(float))
        v = std::strtof(text.c_str(), &end);
    else
        v = std::strtod(text.c_str(), &end);
    // Stopping early means trailing text, as in "12abc". out is assigned only after this test.
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace

std::string ShortestText(float v) {
    return ShortestOf(v, false);
}
std::string ShortestText(double v) {
    return ShortestOf(v, false);
}
std::string ShortestFixedText(double v) {
    return ShortestOf(v, true);
}

bool ParseFloat(std::string_view s, float& out) {
    return Parse(s, out);
}
bool ParseFloat(std::string_view s, double& out) {
    return Parse(s, out);
}

}  // namespace engine
