/*
 * Synthesises the game's sounds by name and measures the samples instead of comparing them with
 * recordings. The sounds are 16-bit stereo with left and right interleaved, so frame i has its
 * left sample at 2 * i, and lengths in frames are doubled to get sample counts. Helpers reduce a
 * clip to its energy, its peak or a rough pitch, on which the tests base loudness, clean ends and
 * the order of the win jingles. The last test ties the clip lengths held by the scene's
 * SoundManager to those of the synthesiser.
 */
#include "art/synth.h"
#include "art/synth_bonus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/draw/synth.h"
#include "platform/engine/engine.h"
#include "presentation/SoundManager.h"
#include "scenes/scenes.h"

using namespace art;
using namespace draw;

namespace {

// A sum of squares over both channels, not divided by the length, so a clip gains by being longer
// as well as louder. It is summed in double because a few squares near 32000 would already
// overflow a 32-bit int.
double Energy(const std::vector<std::int16_t>& s) {
    double e = 0;
    for (auto v : s)
        e += static_cast<double>(v) * v;
    return e;
}

// The samples are widened first, as the magnitude of -32768 does not fit into 16 bits.
int Peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (auto v : s)
        p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

// Upward zero crossings per second of the left channel: a rough pitch.
double Crossings(const std::vector<std::int16_t>& s, size_t from, size_t to) {
    // The bounds are in frames, not samples; from must be below to, and the clip must reach to.
    // With 44 crossings in a tenth of a second the result is 440.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[2 * (i - 1)] < 0 && s[2 * i] >= 0) ++n;
    return n * static_cast<double>(kSynthRate) / (to - from);
}

}  // namespace

TEST(Synth, EveryClipHasItsLengthIsAudibleAndStartsAndEndsQuietly) {
    const char* expected[] = {
        "buttonClickSound", "popUpOpenSound", "cardClickSound", "cardMoveSound",  "cardFlipSound",
        "winTextSound0",    "winTextSound1",  "winTextSound2",  "coinSound",      "gameTypeSound",
        "noWinSound",       "bgMusic",        "youWinWinSound", "bigWinWinSound", "megaWinSound",
        "jackpotWinSound",  "miniWinSound",   "miniLooseSound"};
    // Ties the list above to the synthesiser: a clip added there without being listed here, or
    // among the bonus clips, breaks the count.
    EXPECT_EQ(SynthClipNames().size(), std::size(expected) + BonusClipLengths().size());
    std::map<std::string, std::vector<std::int16_t>> made;
    for (const char* name : expected) {
        const float len = SynthClipLength(name);
        ASSERT_GT(len, 0.03f) << name;
        const auto pcm = Synthesise(name);
        ASSERT_EQ(pcm.size(), 2 * static_cast<size_t>(std::lround(len * kSynthRate))) << name;
        EXPECT_GT(Peak(pcm), 12000) << name;  // loud enough...
        EXPECT_LE(Peak(pcm), 32000) << name;  // ...and never clipped
        // No click at either end (the loop's ends meet instead).
        EXPECT_LT(std::abs(pcm.front()), 2000) << name;
        // The second sample from the end is the left one of the last frame, matching front(), the
        // left one of the first.
        EXPECT_LT(std::abs(pcm[pcm.size() - 2]), 2000) << name;
        made[name] = pcm;
    }
    // Distinct sounds, not one blip for all.
    for (auto& [a, pa] : made)
        for (auto& [b, pb] : made) {
            // Orders the names so that each pair is compared once and no clip is compared with
            // itself.
            if (a < b) {
                EXPECT_NE(pa, pb) << a << " and " << b;
            }
        }
    // The music loops without a jump where its end meets its start.
    const auto& music = made["bgMusic"];
    EXPECT_LT(std::abs(music[music.size() - 2] - music[0]), 3000);
}

TEST(Synth, TheFourWinJinglesRiseInGrandeur) {
    // The order matters, since each jingle is measured against the one before it.
    const char* tiers[] = {"youWinWinSound", "bigWinWinSound", "megaWinSound", "jackpotWinSound"};
    double lastEnergy = 0;
    float lastLength = 0;
    for (const char* t : tiers) {
        const auto pcm = Synthesise(t);
        // Every tier must last over half a second longer than the last: after a 2-second jingle
        // the next needs more than 2.5 seconds. The first is held against zero.
        EXPECT_GT(SynthClipLength(t), lastLength + 0.5f) << t;
        EXPECT_GT(Energy(pcm), lastEnergy * 1.3) << t;
        lastLength = SynthClipLength(t);
        lastEnergy = Energy(pcm);
    }
    // The small Double or Nothing results: the win climbs, the loss falls.
    const auto win = Synthesise("miniWinSound"), loss = Synthesise("miniLooseSound");
    // A tenth of a second in frames. The windows below reach 0.2 seconds into the win and 0.4 into
    // the loss, so the clips must be at least that long.
    const size_t q = static_cast<size_t>(0.1 * kSynthRate);
    // The win's second tenth may lie up to 10% below its first, as crossings are a coarse measure:
    // 600 at first allows anything above 540. The loss must be strictly lower in its fourth tenth.
    EXPECT_GT(Crossings(win, q, 2 * q), Crossings(win, 0, q) * 0.9);
    EXPECT_LT(Crossings(loss, 3 * q, 4 * q), Crossings(loss, 0, q));
}

TEST(Synth, UnknownNamesGetAShortBlipAndWavFilesAreWellFormed) {
    EXPECT_FLOAT_EQ(SynthClipLength("laserSound"), 0.15f);
    const auto blip = Synthesise("laserSound");
    EXPECT_EQ(blip.size(), 2 * static_cast<size_t>(std::lround(0.15 * kSynthRate)));
    EXPECT_GT(Peak(blip), 1000);
    const auto wav = WavFile(blip);
    // A header of 44 bytes, then two bytes for each sample.
    ASSERT_EQ(wav.size(), 44 + blip.size() * 2);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(wav[22], 2);  // stereo
    // The rate is stored lowest byte first. Three of its four bytes are enough for any rate below
    // 16,777,216.
    EXPECT_EQ(wav[24] | (wav[25] << 8) | (wav[26] << 16), kSynthRate);
}

// The game learns from a clip's length when the sound is over: the scene's lengths must be
// the lengths of what the desktop plays.
TEST(Synth, TheScenesClipLengthsAreTheSynthesisedOnes) {
    engine::Engine eng{{.seed = 1}};
    scenes::AddProcessWideObjects(eng.world());
    eng.Step(1.0f / 60);
    auto* sm = engine::FindObjectOfType<SoundManager>();
    ASSERT_NE(sm, nullptr);
    std::vector<engine::AudioClip> clips = {
        sm->buttonClickSound, sm->popUpOpenSound, sm->cardClickSound, sm->cardMoveSound,
        sm->cardFlipSound,    sm->coinSound,      sm->gameTypeSound,  sm->noWinSound,
        sm->bgMusic,          sm->youWinWinSound, sm->bigWinWinSound, sm->megaWinSound,
        sm->jackpotWinSound,  sm->miniWinSound,   sm->miniLooseSound};
    // The win texts are a list of their own, so they are appended to reach the full set for the
    // count below.
    clips.insert(clips.end(), sm->winTextSound.begin(), sm->winTextSound.end());
    // The bonus screens' own clips are not the sound manager's.
    ASSERT_EQ(clips.size() + BonusClipLengths().size(), SynthClipNames().size());
    for (const auto& clip : clips) {
        // The name is checked apart from the length because an unknown name also has a length,
        // that of the blip: a misspelt clip set to 0.15 seconds would pass the second check alone.
        EXPECT_NE(std::find(SynthClipNames().begin(), SynthClipNames().end(), clip.name),
                  SynthClipNames().end())
            << clip.name;
        EXPECT_FLOAT_EQ(clip.length, SynthClipLength(clip.name)) << clip.name;
    }
}
