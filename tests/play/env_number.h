#pragma once

#include <cstdint>
#include <cstdlib>

namespace vptest {

// A whole number from the environment, for the longer runs of the random tests; the fallback
// when it is unset or not a number.
inline std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    return end && *end == '\0' ? n : fallback;
}

}  // namespace vptest
