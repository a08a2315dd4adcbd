#pragma once

#include "platform/draw/recipes.h"
#include "platform/engine/audio.h"

namespace web {

// Plays what the game's audio sources play through Web Audio. The clips are made by a worker
// beside the page (making the music takes longer than a frame) once the first touch has let
// the page sound: until then nothing is heard, and a looping clip (the music) starts when its
// samples arrive. A one-shot asked for before its clip is ready plays if it comes soon enough.
class WebAudioOutput final : public engine::AudioOutput {
  public:
    explicit WebAudioOutput(const draw::Recipes& recipes);

    void Play(const void* source, const engine::AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(const void* source, const engine::AudioClip& clip, float volume) override;
    void Stop(const void* source) override;
    void Pause(const void* source) override;
    void Resume(const void* source) override;
    void SetVolume(const void* source, float volume) override;
};

}  // namespace web
