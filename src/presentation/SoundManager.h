/*
 * Declares the one shared audio manager, reached through Instance. Start fills the switches from
 * the preferences, and the Play calls consult them.
 */
#pragma once

#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/component.h"

// The process-wide owner of the game's audio and of the sound, music, voice and vibration
// switches. Callers ask for an effect by name; the switches are checked here, never by them.
class SoundManager : public engine::Component {
  public:
    // Null before the first Awake and after that object is destroyed, so callers test it before
    // use.
    static SoundManager* Instance;

    // Driven by the musicOn switch and the two city music fades; may be null.
    engine::AudioSource* musicAudioSrc = nullptr;
    // Shared by all named effects; without it they are silent.
    engine::AudioSource* soundAudioSrc = nullptr;
    // Plays bgMusic in a loop, governed by IsMusicEnable rather than musicOn.
    engine::AudioSource* BgMusicSrc = nullptr;
    // The result of the last IsMusicEnable call, not a setting to write.
    bool bMusic = false;
    engine::AudioClip buttonClickSound, popUpOpenSound, cardClickSound, cardMoveSound,
        cardFlipSound;
    // PlayWinTextSound picks one of these at random; may be empty.
    std::vector<engine::AudioClip> winTextSound;
    engine::AudioClip coinSound, gameTypeSound, noWinSound, bgMusic, youWinWinSound, bigWinWinSound,
        megaWinSound, jackpotWinSound, miniWinSound, miniLooseSound;
    // False until Start has read the stored values.
    bool soundOn = false;
    bool musicOn = false;
    bool voiceOn = false;
    bool vibrationOn = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Switches: the setters store the key without saving at once.
    bool IsSoundOn() const { return soundOn; }
    void IsSoundOn(bool on);
    bool IsMusicOn() const { return musicOn; }
    void IsMusicOn(bool on);
    bool IsVoiceOn() const { return voiceOn; }
    void IsVoiceOn(bool on);
    bool IsVibrationOn() const { return vibrationOn; }
    void IsVibrationOn(bool on);

    void PlayClickSound();
    void PlayPopupSound();
    void PlayPCardClickSound();
    void PlayCardMoveSound();
    void PlayCardFlipSound();
    void PlayWinTextSound();
    void PlayMiniWinSound();
    void PlayMiniLooseSound();
    void PlayCoinSound();
    void PlayStartGameSound();
    void PlayNoWinSound();
    void PlayYouWinSound();
    void PlayBigWinSound();
    void PlayMegaWinSound();
    void PlayJackpotWinSound();
    void PlayOneShotWithClip(const engine::AudioClip& clip);
    void PlayVibration();

    // Reads the stored preference on each call and refreshes bMusic, hence not const.
    bool IsMusicEnable();
    void DisableMusic();
    void EnambleMuisc();
    void PlayBGMusic();
    void StopMusic();
    void FadeOutCityMusic();
    void FadeInCityMusic();

    // With loop set, the sound's element stays until something else removes it.
    void PlayOneShotClipAt(const engine::AudioClip& audioClip, float volume, bool loop = false);
    void PlayOneShotWithDelay(const engine::AudioClip& audioClip, float volume, float delay);
    void StopAllSounds();
    void PauseAllSounds();
    void ResumeAllSounds();

    // Both fades scale their step by the volume at the start, so FadeTime sets a rate and not an
    // exact length.
    engine::Routine FadeOut(engine::AudioSource* audioSource, float FadeTime);
    engine::Routine FadeIn(engine::AudioSource* audioSource, float FadeTime);

  private:
    void PlayEffect(const engine::AudioClip& clip);
    void RemoveOneShotObjectLater();
};
