#pragma once

#include <string>

namespace engine {
struct Culture;
}

namespace quorl::VideoPoker {

// The short amount form of labels: 1K, 2.5M, 1.5B; plain text below a thousand.
std::string FormatShortAmount(double amount, const engine::Culture& culture);

}  // namespace quorl::VideoPoker
