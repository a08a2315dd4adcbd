/*
 * Checks the sound manager as the start scene sets it up: which switches it reads from the
 * settings store, what each one silences, and how music, effects, fades and free-standing sounds
 * play. Create loads that scene and runs one frame, so stored values a test wants picked up must
 * be written before calling it. Results are read from the audio sources and from the engine's
 * recorder, which lists played clips and counts vibrations. The engine belongs to the fixture, so
 * every test starts with its own store and recorder.
 */
#include "presentation/SoundManager.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "scenes/scenes.h"

namespace {

class SoundManagerTest : public ::testing::Test {
  protected:
    // Precondition: call it once the store holds the wanted values, as the switches are loaded
    // during the single step. The returned reference points to the process-wide instance, not to
    // something the fixture owns.
    SoundManager& Create() {
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.Step(1.0f / 60);  // switches load when the manager starts
        return *SoundManager::Instance;
    }
    int Played(const std::string& clip) { return eng.recorder().CountPlayed(clip); }

    engine::Engine eng{{.seed = 1}};
};

// The music starts with the first scene, without any screen asking for it.
TEST_F(SoundManagerTest, FreshInstallHasEverythingOnAndMusicLoopsQuietly) {
    auto& sm = Create();
    EXPECT_TRUE(sm.IsSoundOn());
    EXPECT_TRUE(sm.IsMusicOn());
    EXPECT_TRUE(sm.IsVoiceOn());
    EXPECT_TRUE(sm.IsVibrationOn());
    EXPECT_TRUE(sm.bMusic);
    EXPECT_TRUE(sm.BgMusicSrc->isPlaying());
    EXPECT_FLOAT_EQ(sm.BgMusicSrc->volume, 0.1f);
    EXPECT_TRUE(sm.BgMusicSrc->loop);
    EXPECT_EQ(Played("bgMusic"), 1);
}

TEST_F(SoundManagerTest, SwitchesComeFromTheStoreWhenItStarts) {
    eng.settings().SetInt("Music", 0);
    eng.settings().SetInt("_sound_", 0);
    eng.settings().SetInt("_vibration_", 1);
    eng.settings().SetInt("_voice_", 2);  // only 1 means on
    auto& sm = Create();
    EXPECT_FALSE(sm.IsSoundOn());
    EXPECT_FALSE(sm.IsVoiceOn());
    EXPECT_FALSE(sm.BgMusicSrc->isPlaying());
    // An explicit request to play must also respect the stored "Music" value of 0.
    sm.PlayBGMusic();
    EXPECT_FALSE(sm.BgMusicSrc->isPlaying());
    // Effects off, vibration on: the no-win effect only vibrates.
    sm.PlayNoWinSound();
    EXPECT_EQ(eng.recorder().vibrations, 1);
    EXPECT_EQ(Played("noWinSound"), 0);
    sm.PlayCoinSound();
    // The whole list is empty, so this covers the background music at startup as well as the two
    // effects.
    EXPECT_TRUE(eng.recorder().played.empty());
}

TEST_F(SoundManagerTest, SwitchSettersStoreWithoutSaving) {
    auto& sm = Create();
    // Taken after Create, so saves made while starting up do not count. The setters must leave the
    // number unchanged, while DisableMusic further down adds exactly one.
    const int saves = eng.settings().saveCount();
    sm.IsSoundOn(false);
    sm.IsVibrationOn(false);
    sm.IsMusicOn(false);
    EXPECT_EQ(eng.settings().GetInt("_sound_", 9), 0);
    EXPECT_EQ(eng.settings().GetInt("_vibration_", 9), 0);
    EXPECT_EQ(eng.settings().GetInt("_music_", 9), 0);
    EXPECT_EQ(eng.settings().saveCount(), saves);
    EXPECT_FALSE(sm.musicAudioSrc->isPlaying());
    sm.IsMusicOn(true);
    EXPECT_TRUE(sm.musicAudioSrc->isPlaying());
    // Vibration was switched off above, so the request must not reach the device.
    sm.PlayVibration();
    EXPECT_EQ(eng.recorder().vibrations, 0);
    sm.DisableMusic();
    EXPECT_EQ(eng.settings().saveCount(), saves + 1);
    EXPECT_FALSE(sm.IsMusicEnable());
    sm.EnambleMuisc();
    EXPECT_TRUE(sm.IsMusicEnable());
}

TEST_F(SoundManagerTest, EffectsPlayAsOneShotsOnTheEffectsSource) {
    auto& sm = Create();
    // A reference, not a copy: it sees the clips added by the calls below. The position where they
    // begin is noted separately, because the music is already in the list.
    const auto& played = eng.recorder().played;
    const size_t from = played.size();  // the music already plays
    sm.PlayClickSound();
    sm.PlayCardFlipSound();
    sm.PlayJackpotWinSound();
    ASSERT_EQ(played.size(), from + 3);
    EXPECT_EQ(played[from].clip, "buttonClickSound");
    EXPECT_TRUE(played[from].oneShot);
    EXPECT_EQ(played[from + 2].clip, "jackpotWinSound");
}

TEST_F(SoundManagerTest, FadeOutEndsAtPointOneFour) {
    auto& sm = Create();
    sm.musicAudioSrc->SetVolume(1.0f);
    sm.FadeOutCityMusic();
    int frames = 0;
    // The small margin absorbs float rounding near 0.14, and the limit of 200 frames turns a fade
    // that never gets there into a failure instead of an endless loop.
    while (sm.musicAudioSrc->volume > 0.14f + 1e-6f && frames < 200) {
        eng.Step(0.01f);
        ++frames;
    }
    EXPECT_FLOAT_EQ(sm.musicAudioSrc->volume, 0.14f);
    // Falling from 1.0 to 0.14 is a drop of 0.86, so about 0.85 s means roughly 1.0 of volume a
    // second; 83 to 87 frames pass.
    EXPECT_NEAR(frames * 0.01, 0.85, 0.02);
}

TEST_F(SoundManagerTest, FadeInFromSilenceNeverRises) {
    auto& sm = Create();
    sm.musicAudioSrc->SetVolume(0);
    sm.FadeInCityMusic();
    eng.Run(2.0, 0.05f);
    EXPECT_EQ(sm.musicAudioSrc->volume, 0);
    EXPECT_EQ(eng.scheduler().running(), 1u);
}

TEST_F(SoundManagerTest, FreeStandingAudioObjects) {
    auto& sm = Create();
    // At volume 0 no object is created at all, so nothing is left to clean up.
    sm.PlayOneShotClipAt(sm.coinSound, 0);
    EXPECT_EQ(eng.world().FindRoot("one shot audio"), nullptr);
    sm.PlayOneShotClipAt(sm.coinSound, 0.5f);
    ASSERT_NE(eng.world().FindRoot("one shot audio"), nullptr);
    // The object lives as long as its clip; the extra 0.05 s is one frame of slack for its
    // removal.
    eng.Run(sm.coinSound.length + 0.05, 0.05f);
    EXPECT_EQ(eng.world().FindRoot("one shot audio"), nullptr);

    sm.PlayOneShotWithDelay(sm.coinSound, 1, 0.5f);
    eng.Step(0.1f);
    // Still only the earlier sound at volume 0.5. The delay is the last argument: at 0.1 s nothing
    // new has played, at 0.6 s the second play is there, which a delay of 1 s would not allow.
    EXPECT_EQ(Played("coinSound"), 1);
    eng.Run(0.5, 0.05f);
    EXPECT_EQ(Played("coinSound"), 2);
    eng.Run(1.0, 0.05f);
    EXPECT_EQ(eng.world().FindRoot("audio with delay"), nullptr);
}

}  // namespace
