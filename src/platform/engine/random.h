#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The game's one uniform random generator (xoshiro256**), seedable for tests and scripts.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    static std::uint64_t OsSeed();

    std::uint64_t NextU64();
    // Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max].
    float Range(float min, float max);

  private:
    std::uint64_t s_[4] = {};
};

// Fills out with bytes of the system's random source (getrandom; the browser's crypto), for
// identifiers that must not repeat across installations. False, with why, when it fails.
bool SystemRandomBytes(void* out, std::size_t size, std::string& why);

}  // namespace engine
