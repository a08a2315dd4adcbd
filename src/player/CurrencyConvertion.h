#pragma once

#include <cstdint>
#include <string>

namespace engine {
struct Culture;
}

namespace quorl::VideoPoker {

// The short amount form of labels: 1K, 2.5M, 1.5B; plain text below a thousand.
std::string FormatShortAmount(double amount, const engine::Culture& culture);

// The short form for labels that promise an amount (the pay table): where the short form
// would round, up to three decimals (1.25M), and where three are not enough the amount in
// full with the culture's thousands separator. Never shows more or less than `amount`.
std::string FormatExactShortAmount(std::int64_t amount, const engine::Culture& culture);

}  // namespace quorl::VideoPoker
