// The bonus games' sounds: each is made at its length, audible and unclipped, and the reels'
// whirr loops while they roll.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "art/synth.h"
#include "art/synth_bonus.h"
#include "platform/draw/synth.h"

namespace {

int Peak(const std::vector<std::int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

TEST(SynthBonus, EachBonusClipIsMadeAtItsLengthAudibleAndDistinct) {
    std::map<std::string, std::vector<std::int16_t>> made;
    for (const auto& [name, length] : art::BonusClipLengths()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(art::SynthClipLength(name), length);
        const auto pcm = art::Synthesise(name);
        ASSERT_EQ(pcm.size(), 2 * static_cast<size_t>(std::lround(length * draw::kSynthRate)));
        EXPECT_GT(Peak(pcm), 12000);
        EXPECT_LE(Peak(pcm), 32000);
        EXPECT_LT(std::abs(pcm.front()), 2000);
        made[name] = pcm;
    }
    ASSERT_EQ(made.size(), 5u);
    for (auto& [a, pa] : made)
        for (auto& [b, pb] : made)
            if (a < b) {
                EXPECT_NE(pa, pb) << a << " and " << b;
            }
    // The whirr runs on to its end (it loops) and meets its start without a jump.
    const auto& whirr = made["slotRollingSound"];
    const size_t n = whirr.size();
    EXPECT_GT(Peak(whirr, n - n / 10), 3000);
    EXPECT_LT(std::abs(whirr[n - 2] - whirr[0]), 3000);
    // The stop clunk is over quickly: loud at once, near silent by its end.
    const auto& clunk = made["slotStopRollingSound"];
    EXPECT_GT(Peak(clunk, 0, clunk.size() / 5), 12000);
    EXPECT_LT(Peak(clunk, clunk.size() * 9 / 10), 4000);
}

}  // namespace
