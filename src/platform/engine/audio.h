#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"

namespace engine {

// A sound the game plays; the desktop synthesises it by name. length is in seconds.
struct AudioClip {
    std::string name;
    float length = 0;
    bool Valid() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

// Where the desktop mixes what the sources play. Sources are identified by address.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void Play(const void* source, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void PlayOneShot(const void* source, const AudioClip& clip, float volume) = 0;
    virtual void Stop(const void* source) = 0;
    virtual void Pause(const void* source) = 0;
    virtual void Resume(const void* source) = 0;
    virtual void SetVolume(const void* source, float volume) = 0;
};

class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool linearRolloff = false;

    void Play();
    void PlayDelayed(float delay);
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    void SetVolume(float v);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Sound time at which a PlayDelayed clip starts (negative when none is pending).
    double pendingStart() const { return startAfter_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void StartNow();
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    double startAfter_ = -1;  // pending PlayDelayed: game time to start
};

}  // namespace engine
