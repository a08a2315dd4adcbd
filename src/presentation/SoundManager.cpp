/*
 * Plays the game's effects, music and vibration from one object that is kept across scenes, and
 * stores the player's switches in the preferences. Awake settles which copy stays, Start loads the
 * switches and starts the background music, and the setters update a field together with its
 * stored key. The named effects go through PlayEffect, which tests the effects switch and shares
 * one audio source. The one-shot calls with a volume instead make a root element with its own
 * source, which is timed to go when the clip ends unless it loops.
 */
#include "presentation/SoundManager.h"

#include "common/process_objects.h"
#include "platform/engine/engine.h"

SoundManager* SoundManager::Instance = nullptr;

namespace {
// A kill forgets it with the other process-wide objects.
[[maybe_unused]] const bool kRegistered = common::RegisterProcessInstance(SoundManager::Instance);

// "Music" and "_music_" are two separate settings: the first fills bMusic and gates PlayBGMusic,
// which uses BgMusicSrc; the second fills musicOn and starts or stops musicAudioSrc. A key that
// was never stored reads as 1, so everything starts switched on, and renaming a key would drop the
// player's choice.
constexpr const char* kMusic = "Music";
constexpr const char* kSound = "_sound_";
constexpr const char* kMusicSwitch = "_music_";
constexpr const char* kVoice = "_voice_";
constexpr const char* kVibration = "_vibration_";
constexpr const char* kOneShotName = "one shot audio";
}  // namespace

void SoundManager::Awake() {
    // A later copy removes itself before registering, so the first one keeps its state.
    if (Instance && Instance != this) {
        engine::Destroy(&element());
        return;
    }
    Instance = this;
    engine::Scenes().MarkSurvives(element());
}

void SoundManager::Start() {
    // Keeps a rejected copy from loading the switches or starting the music a second time.
    if (Instance != this) return;
    auto& prefs = engine::Prefs();
    bMusic = prefs.GetInt(kMusic, 1) > 0;
    soundOn = prefs.GetInt(kSound, 1) == 1;
    musicOn = prefs.GetInt(kMusicSwitch, 1) == 1;
    voiceOn = prefs.GetInt(kVoice, 1) == 1;
    vibrationOn = prefs.GetInt(kVibration, 1) == 1;
    // The manager starts with the first scene, so the music plays from there on.
    PlayBGMusic();
}

void SoundManager::OnDestroy() {
    // A rejected copy is destroyed too; without this test it would clear the pointer to the
    // survivor.
    if (Instance == this) Instance = nullptr;
}

void SoundManager::IsSoundOn(bool on) {
    soundOn = on;
    engine::Prefs().SetInt(kSound, on ? 1 : 0);
}

void SoundManager::IsMusicOn(bool on) {
    musicOn = on;
    engine::Prefs().SetInt(kMusicSwitch, on ? 1 : 0);
    // The choice is already stored by now, so it is kept even when no source is attached.
    if (!musicAudioSrc) return;
    if (on)
        musicAudioSrc->Play();
    else
        musicAudioSrc->Stop();
}

void SoundManager::IsVoiceOn(bool on) {
    voiceOn = on;
    engine::Prefs().SetInt(kVoice, on ? 1 : 0);
}

void SoundManager::IsVibrationOn(bool on) {
    vibrationOn = on;
    engine::Prefs().SetInt(kVibration, on ? 1 : 0);
}

void SoundManager::PlayEffect(const engine::AudioClip& clip) {
    if (!soundOn || !soundAudioSrc) return;
    soundAudioSrc->PlayOneShot(clip);
    soundAudioSrc->Play();
}

void SoundManager::PlayClickSound() {
    PlayEffect(buttonClickSound);
}
void SoundManager::PlayPopupSound() {
    PlayEffect(popUpOpenSound);
}
void SoundManager::PlayPCardClickSound() {
    PlayEffect(cardClickSound);
}
void SoundManager::PlayCardMoveSound() {
    PlayEffect(cardMoveSound);
}
void SoundManager::PlayCardFlipSound() {
    PlayEffect(cardFlipSound);
}
void SoundManager::PlayMiniWinSound() {
    PlayEffect(miniWinSound);
}
void SoundManager::PlayMiniLooseSound() {
    PlayEffect(miniLooseSound);
}
void SoundManager::PlayCoinSound() {
    PlayEffect(coinSound);
}
void SoundManager::PlayStartGameSound() {
    PlayEffect(gameTypeSound);
}
void SoundManager::PlayYouWinSound() {
    PlayEffect(youWinWinSound);
}
void SoundManager::PlayBigWinSound() {
    PlayEffect(bigWinWinSound);
}
void SoundManager::PlayMegaWinSound() {
    PlayEffect(megaWinSound);
}
void SoundManager::PlayJackpotWinSound() {
    PlayEffect(jackpotWinSound);
}
void SoundManager::PlayOneShotWithClip(const engine::AudioClip& clip) {
    PlayEffect(clip);
}

void SoundManager::PlayWinTextSound() {
    // The pick needs at least one clip, and the indexing relies on Range leaving out its upper
    // bound: with 4 clips the index must be 0 to 3.
    if (!soundOn || winTextSound.empty()) return;
    PlayEffect(winTextSound[static_cast<size_t>(
        engine::Rng().Range(0, static_cast<int>(winTextSound.size())))]);
}

void SoundManager::PlayNoWinSound() {
    // Vibration follows its own switch, whatever the effects switch says.
    if (vibrationOn) engine::App().Vibrate();
    PlayEffect(noWinSound);
}

void SoundManager::PlayVibration() {
    if (vibrationOn) engine::App().Vibrate();
}

bool SoundManager::IsMusicEnable() {
    // Reads the key afresh, so PlayBGMusic follows what DisableMusic or EnambleMuisc stored last
    // rather than the value loaded in Start.
    bMusic = engine::Prefs().GetInt(kMusic, 1) > 0;
    return bMusic;
}

void SoundManager::DisableMusic() {
    engine::Prefs().SetInt(kMusic, 0);
    engine::Prefs().Save();
}

void SoundManager::EnambleMuisc() {
    engine::Prefs().SetInt(kMusic, 1);
    engine::Prefs().Save();
}

void SoundManager::PlayBGMusic() {
    if (!IsMusicEnable() || !BgMusicSrc) return;
    BgMusicSrc->clip = bgMusic;
    BgMusicSrc->volume = 0.1f;
    BgMusicSrc->loop = true;
    BgMusicSrc->Play();
}

void SoundManager::StopMusic() {
    if (BgMusicSrc) BgMusicSrc->Stop();
}

void SoundManager::FadeOutCityMusic() {
    if (musicAudioSrc) StartRoutine(FadeOut(musicAudioSrc, 1));
}

void SoundManager::FadeInCityMusic() {
    if (musicAudioSrc) StartRoutine(FadeIn(musicAudioSrc, 1));
}

engine::Routine SoundManager::FadeOut(engine::AudioSource* src, float FadeTime) {
    const engine::Ref<engine::AudioSource> ref(src);
    // The step is a share of the starting volume. From 0.6 with a FadeTime of 1 it falls 0.6 a
    // second and passes 0.15 after about 0.75 seconds, then settles at 0.14. The source can be
    // destroyed between frames, so ref is tested again after each wait.
    const float s = src->volume;
    while (ref && ref->volume > 0.15f) {
        ref->SetVolume(ref->volume - s * engine::Time().deltaTime() / FadeTime);
        co_await engine::NextFrame{};
    }
    if (ref) ref->SetVolume(0.14f);
}

engine::Routine SoundManager::FadeIn(engine::AudioSource* src, float FadeTime) {
    const engine::Ref<engine::AudioSource> ref(src);
    // Starting from the 0.14 that FadeOut leaves, with a FadeTime of 1, the volume gains 0.14 a
    // second and needs about 3.3 seconds to reach 0.6.
    const float s = src->volume;
    // The step comes from the starting volume, so a fade from silence never rises.
    while (ref && ref->volume < 0.6f) {
        ref->SetVolume(ref->volume + s * engine::Time().deltaTime() / FadeTime);
        co_await engine::NextFrame{};
    }
    if (ref) ref->SetVolume(0.6f);
}

void SoundManager::PlayOneShotClipAt(const engine::AudioClip& audioClip, float volume, bool loop) {
    if (volume == 0 || !audioClip.Valid() || !soundOn) return;
    auto& obj = engine::Scenes().CreateRoot(kOneShotName);
    auto& src = obj.AddComponent<engine::AudioSource>();
    src.clip = audioClip;
    src.volume = volume;
    src.loop = loop;
    src.linearRolloff = true;
    src.Play();
    // A looping clip has no end to wait for, so its element stays until RemoveOneShotObjectLater
    // or something else destroys it.
    if (!loop) engine::Destroy(&obj, audioClip.length);
}

void SoundManager::PlayOneShotWithDelay(const engine::AudioClip& audioClip, float volume,
                                        float delay) {
    if (volume == 0 || !audioClip.Valid() || !soundOn) return;
    auto& obj = engine::Scenes().CreateRoot("audio with delay");
    auto& src = obj.AddComponent<engine::AudioSource>();
    src.clip = audioClip;
    src.volume = volume;
    src.loop = false;
    src.linearRolloff = true;
    src.PlayDelayed(delay);
    // The wait before the sound counts towards the element's life: a 2 second clip delayed by 0.5
    // is destroyed after 2.5 seconds, not cut short at 2.
    engine::Destroy(&obj, audioClip.length + delay);
}

void SoundManager::RemoveOneShotObjectLater() {
    if (engine::Element* obj = engine::Scenes().FindRoot(kOneShotName)) engine::Destroy(obj, 1);
}

void SoundManager::StopAllSounds() {
    // Takes in every source the search returns, music as well as effects, whatever the switches
    // say.
    for (auto* src : engine::Scenes().FindObjectsOfType<engine::AudioSource>())
        src->Stop();
    RemoveOneShotObjectLater();
}

void SoundManager::PauseAllSounds() {
    for (auto* src : engine::Scenes().FindObjectsOfType<engine::AudioSource>())
        src->Pause();
    RemoveOneShotObjectLater();
}

void SoundManager::ResumeAllSounds() {
    for (auto* src : engine::Scenes().FindObjectsOfType<engine::AudioSource>())
        src->UnPause();
    RemoveOneShotObjectLater();
}
