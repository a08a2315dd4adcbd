#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/recipes.h"
#include "platform/engine/audio.h"

struct Mix_Chunk;

namespace desktop {

// Plays what the game's audio sources play through SDL_mixer. Every clip is synthesised at
// start-up on a worker thread; the first sound waits for it if it is not done yet.
class MixerOutput final : public engine::AudioOutput {
  public:
    static constexpr int kChannels = 32;

    // Opens the default audio device; nullptr and why when there is none.
    static std::unique_ptr<MixerOutput> Open(const draw::Recipes& recipes, std::string& why);
    ~MixerOutput() override;

    void Play(const void* source, const engine::AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(const void* source, const engine::AudioClip& clip, float volume) override;
    void Stop(const void* source) override;
    void Pause(const void* source) override;
    void Resume(const void* source) override;
    void SetVolume(const void* source, float volume) override;

    // What the mixer is doing for a source right now: channels sounding, and paused.
    int Sounding(const void* source) const;
    int PausedChannels(const void* source) const;
    // The clip the source's own channel plays ("" if none).
    std::string OwnClip(const void* source) const;

  private:
    explicit MixerOutput(const draw::Recipes& recipes);
    Mix_Chunk* ChunkFor(const std::string& name);
    int FreeChannel() const;
    int Start(const void* source, const std::string& clip, float volume, int loops, bool own);

    struct Channel {
        const void* owner = nullptr;
        bool own = false;  // the source's clip, as opposed to a one-shot
        std::string clip;
    };
    const draw::Recipes& recipes_;
    std::vector<Channel> channels_;
    std::future<std::map<std::string, std::vector<std::int16_t>>> synth_;
    // Clips not yet handed to the mixer, and those it plays in place (freed after the chunks).
    std::map<std::string, std::vector<std::int16_t>> pcm_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace desktop
