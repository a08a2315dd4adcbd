#pragma once

#include <string>
#include <string_view>

// Number texts without the floating-point std::to_chars / std::from_chars, which the browser
// build's C++ library lacks. The texts are those std::to_chars writes.
namespace engine {

// The shortest text that reads back as v: fixed or scientific, whichever is shorter (fixed on
// a tie), as std::to_chars(first, last, v) writes it.
std::string ShortestText(float v);
std::string ShortestText(double v);
// The shortest digits that read back as v, always in fixed notation, as
// std::to_chars(first, last, v, std::chars_format::fixed) writes it.
std::string ShortestFixedText(double v);

// Reads all of s as a number in the form std::from_chars accepts (no blanks, no '+'). False
// when s is not one or is out of range; out is then unchanged.
bool ParseFloat(std::string_view s, float& out);
bool ParseFloat(std::string_view s, double& out);

}  // namespace engine
