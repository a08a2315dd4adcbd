#include "platform/desktop/audio_out.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "art/recipes.h"

using desktop::MixerOutput;
using engine::AudioClip;

namespace {

// The mixer on SDL's silent audio driver, so the test needs no sound card.
class AudioOutTest : public ::testing::Test {
  protected:
    std::unique_ptr<MixerOutput> out;
    int music = 0, effects = 0;  // two sources, told apart by address

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        out = MixerOutput::Open(art::GameRecipes(), why);
        ASSERT_NE(out, nullptr) << why;
    }
    void TearDown() override {
        out.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(AudioOutTest, SourcesPlayStopPauseAndResumeTheirOwnSounds) {
    // The mixer plays in real time and a clip is synthesised when first played, which takes
    // seconds on a slow sanitizer build: one-shots that must outlast the checks are long.
    out->Play(&music, {"bgMusic", 16}, 0.1f, true);
    out->PlayOneShot(&effects, {"bgMusic", 16}, 1);
    out->PlayOneShot(&effects, {"bgMusic", 16}, 1);
    EXPECT_EQ(out->Sounding(&music), 1);
    EXPECT_EQ(out->Sounding(&effects), 2);
    EXPECT_EQ(out->OwnClip(&music), "bgMusic");
    EXPECT_EQ(out->OwnClip(&effects), "");  // one-shots only

    // Playing again restarts the source's clip; its one-shots go on.
    out->Play(&effects, {"noWinSound", 0.6f}, 1, false);
    EXPECT_EQ(out->Sounding(&effects), 3);
    out->Play(&effects, {"miniWinSound", 0.7f}, 1, false);
    EXPECT_EQ(out->Sounding(&effects), 3);
    EXPECT_EQ(out->OwnClip(&effects), "miniWinSound");

    out->Pause(&music);
    EXPECT_EQ(out->Sounding(&music), 0);
    EXPECT_EQ(out->PausedChannels(&music), 1);
    out->Resume(&music);
    EXPECT_EQ(out->Sounding(&music), 1);
    out->SetVolume(&music, 0.6f);

    out->Stop(&effects);
    EXPECT_EQ(out->Sounding(&effects), 0);
    EXPECT_EQ(out->Sounding(&music), 1);  // the other source is untouched
    out->Stop(&music);
    EXPECT_EQ(out->Sounding(&music), 0);
}

TEST_F(AudioOutTest, UnknownClipsStillSoundAndBusyChannelsDropTheExtraSounds) {
    out->PlayOneShot(&effects, {"someNewSound", 0.15f}, 1);
    EXPECT_EQ(out->Sounding(&effects), 1);
    for (int i = 0; i < MixerOutput::kChannels + 5; ++i)
        out->Play(&music, {"bgMusic", 16}, 0.1f, true);  // restarts: one channel at most
    EXPECT_EQ(out->Sounding(&music), 1);
    for (int i = 0; i < MixerOutput::kChannels + 5; ++i)
        out->PlayOneShot(&effects, {"coinSound", 0.35f}, 1);
    EXPECT_LE(out->Sounding(&effects), MixerOutput::kChannels);
    out->Stop(&effects);
    out->PlayOneShot(&effects, {"coinSound", 0.35f}, 1);
    EXPECT_EQ(out->Sounding(&effects), 1);
}

}  // namespace
