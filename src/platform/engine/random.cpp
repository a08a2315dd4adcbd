/*
 * Expands one 64-bit seed into four words of generator state and derives integers and floats from
 * the 64-bit values it yields. Each draw advances that state, so equal seeds followed by equal
 * calls give equal results. The byte filler at the end asks the operating system directly and
 * neither reads nor changes the generator.
 */
#include "platform/engine/random.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

// SplitMix advances seed through its reference, so the four words come from four different inputs
// and differ. The state is thus not all zero even for seed 0; from all zeros the generator would
// yield only zeros.
void Random::Seed(std::uint64_t seed) {
    for (auto& s : s_)
        s = SplitMix(seed);
}

std::uint64_t Random::OsSeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow int. For Range(0, 6) the span is 6 and
    // UINT64_MAX % 6 is 3, so the top three values are drawn again.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float min, float max) {
    // The top 24 bits divided by 2^24 - 1 give 0 to 1 with both ends reachable.
    const double u = static_cast<double>(NextU64() >> 40) / static_cast<double>((1ull << 24) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

bool SystemRandomBytes(void* out, std::size_t size, std::string& why) {
    auto* p = static_cast<unsigned char*>(out);
#ifdef __EMSCRIPTEN__
    // The browser's crypto.getRandomValues, at most 256 bytes a call.
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min<std::size_t>(size - done, 256);
        if (getentropy(p + done, n) != 0) {
            why = std::strerror(errno);
            return false;
        }
        done += n;
    }
#else
    for (std::size_t done = 0; done < size;) {
        // getrandom may return fewer bytes than asked, so the loop continues from done.
        const ssize_t n = getrandom(p + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::string("getrandom: ") + std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
#endif
    return true;
}

}  // namespace engine
