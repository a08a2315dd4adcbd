/*
 * Keeps each source's play state on the engine's unscaled clock and forwards plays, stops, pauses
 * and volume changes to the audio output when there is one. The state does not depend on that
 * output, so isPlaying also works without a speaker. Play and a due PlayDelayed both end in
 * StartNow, and Update must run each frame to start delayed clips and notice finished ones.
 */
#include "platform/engine/audio.h"

#include "platform/engine/engine.h"

namespace engine {

namespace {
// Sound plays on real time: a slowed or stopped game does not hold the speaker.
double AudioNow() {
    return Engine::Current().clock().unscaledTime();
}

// The entry is stamped with scaled game time, unlike the unscaled time that playback is measured
// in.
void Record(const AudioClip& clip, float volume, bool oneShot) {
    auto& e = Engine::Current();
    e.recorder().played.push_back({clip.name, volume, oneShot, e.clock().time()});
}
}  // namespace

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    startAfter_ = -1;
    StartNow();
}

void AudioSource::StartNow() {
    auto& e = Engine::Current();
    paused_ = false;
    playing_ = clip.Valid();  // nothing to play: nothing is playing
    startedAt_ = AudioNow();
    if (!playing_) return;
    Record(clip, volume, false);
    if (auto* out = e.audioOutput()) out->Play(this, clip, volume, loop);
}

// Only one start can be pending: a second call replaces it, and Play or Stop drops it.
void AudioSource::PlayDelayed(float delay) {
    startAfter_ = AudioNow() + delay;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot.Valid()) return;
    Record(oneShot, volume * volumeScale, true);
    if (auto* out = Engine::Current().audioOutput())
        out->PlayOneShot(this, oneShot, volume * volumeScale);
}

void AudioSource::Stop() {
    // A paused source still has playing_ set, so stopping it reaches the output too.
    const bool was = playing_;
    playing_ = false;
    paused_ = false;
    startAfter_ = -1;
    if (was)
        if (auto* out = Engine::Current().audioOutput()) out->Stop(this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = AudioNow();
    if (auto* out = Engine::Current().audioOutput()) out->Pause(this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start forward by the length of the pause: started at 10, paused at 12 and resumed
    // at 15 gives 13, so 2 seconds still count as played.
    startedAt_ += AudioNow() - pausedAt_;
    if (auto* out = Engine::Current().audioOutput()) out->Resume(this);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (playing_)
        if (auto* out = Engine::Current().audioOutput()) out->SetVolume(this, v);
}

void AudioSource::Update() {
    const double now = AudioNow();
    if (startAfter_ >= 0 && now >= startAfter_) {
        startAfter_ = -1;
        StartNow();
    }
    // The output reports nothing back, so the end is worked out from the clip's length; a looping
    // clip or one of length 0 plays until stopped.
    if (playing_ && !paused_ && !loop && clip.length > 0 && now - startedAt_ >= clip.length)
        playing_ = false;
}

void AudioSource::OnDestroy() {
    if (playing_)
        if (auto* out = Engine::Current().audioOutput()) out->Stop(this);
    playing_ = false;
}

}  // namespace engine
