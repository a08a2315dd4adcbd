#pragma once

#include <map>
#include <string>

#include "platform/draw/recipes.h"
#include "platform/engine/audio.h"

namespace web {

// Plays what the game's audio sources play through Web Audio. A browser lets a page sound
// only after a touch: until then nothing is heard, and a looping clip (the music) starts at
// the first touch. The clips are synthesised after that touch, one an animation frame, and
// a clip asked for before its turn is made at once.
class WebAudioOutput final : public engine::AudioOutput {
  public:
    explicit WebAudioOutput(const draw::Recipes& recipes) : recipes_(recipes) {}
    ~WebAudioOutput() override;

    void Play(const void* source, const engine::AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(const void* source, const engine::AudioClip& clip, float volume) override;
    void Stop(const void* source) override;
    void Pause(const void* source) override;
    void Resume(const void* source) override;
    void SetVolume(const void* source, float volume) override;

    // Once a frame: after the first touch, start the looping clips and make the next clip.
    void Tick();

  private:
    // The clip's index in the page's buffers, made now if needed; -1 when it cannot sound.
    int Buffer(const std::string& clip);
    struct Looping {
        std::string clip;
        float volume = 1;
        bool paused = false;
    };
    const draw::Recipes& recipes_;
    std::map<std::string, int> buffers_;
    // The sources' own looping clips, to start when sound is allowed.
    std::map<const void*, Looping> looping_;
    bool unlocked_ = false;
    size_t nextClip_ = 0;
};

}  // namespace web
