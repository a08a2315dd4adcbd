/*
 * Maps the game's audio sources onto a fixed pool of mixer channels. Play and PlayOneShot both go
 * through Start, which gets the clip's chunk, takes a free channel and records the source in
 * channels_; the other calls find a source's channels by scanning that table. A record outlives
 * its sound until the channel is reused or stopped, so the queries also ask the mixer. Chunks are
 * built on first use and kept until the destructor.
 */
#include "platform/desktop/audio_out.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/desktop/quiet_stderr.h"
#include "platform/draw/synth.h"

namespace desktop {

using draw::kSynthRate;
using draw::WavFile;

std::unique_ptr<MixerOutput> MixerOutput::Open(const draw::Recipes& recipes, std::string& why) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio device (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(kSynthRate, AUDIO_S16SYS, 2, 1024) != 0) {
        why = std::string("no audio device (") + Mix_GetError() + ")";
        // No object exists yet whose destructor would undo the init above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerOutput>(new MixerOutput(recipes));
}

MixerOutput::MixerOutput(const draw::Recipes& recipes) : recipes_(recipes), channels_(kChannels) {
    // The worker fills a map of its own and hands it over through the future, so pcm_ needs no
    // lock.
    synth_ = std::async(std::launch::async, [this] {
        std::map<std::string, std::vector<std::int16_t>> all;
        for (const std::string& name : recipes_.ClipNames())
            all[name] = recipes_.Clip(name);
        return all;
    });
}

MixerOutput::~MixerOutput() {
    if (synth_.valid()) synth_.wait();  // the synthesis reads the recipes
    // Channels stop before their chunks are freed, and pcm_, which some chunks point into, goes
    // last with the members.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::ChunkFor(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    // get() blocks until the worker is done and leaves the future invalid, so pcm_ is filled this
    // way once, before any chunk points into it.
    if (synth_.valid()) pcm_ = synth_.get();
    auto it = pcm_.find(name);
    // A clip missing from ClipNames() is synthesised here, on the calling thread.
    if (it == pcm_.end()) it = pcm_.emplace(name, recipes_.Clip(name)).first;
    std::vector<std::int16_t>& samples = it->second;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_Chunk* chunk = nullptr;
    if (rate == kSynthRate && format == AUDIO_S16SYS && channels == 2) {
        // The device plays the samples as they are: the mixer reads them in place, so the
        // clip is held once.
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                  static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    } else {
        // The mixer converts a file to the device's format and keeps its own copy.
        const std::vector<std::uint8_t> wav = WavFile(samples);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        // This ends the life of samples too; later calls find the chunk by name first.
        pcm_.erase(it);
    }
    // A failed load is stored as null as well, so that clip stays silent without another try.
    chunks_[name] = chunk;
    return chunk;
}

// A paused sound keeps its channel, so Resume can still find it there.
int MixerOutput::FreeChannel() const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (!Mix_Playing(ch) && !Mix_Paused(ch)) return ch;
    return -1;
}

int MixerOutput::Start(const void* source, const std::string& clip, float volume, int loops,
                       bool own) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    const int ch = FreeChannel();
    if (ch < 0) return -1;  // every channel busy: this sound is dropped
    // A channel keeps its last sound's volume, so it is set before playing. With a maximum of 128,
    // 0.7 gives 89.6 + 0.5, cut to 90.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    if (Mix_PlayChannel(ch, chunk, loops) < 0) return -1;
    // Replaces the record of the finished sound, whose source no longer matches this channel.
    channels_[ch] = {source, own, clip};
    return ch;
}

void MixerOutput::Play(const void* source, const engine::AudioClip& clip, float volume, bool loop) {
    // Restarting a source restarts its own clip; its one-shots go on.
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].owner == source && channels_[ch].own) {
            Mix_HaltChannel(ch);
            channels_[ch] = {};
        }
    Start(source, clip.name, volume, loop ? -1 : 0, true);
}

void MixerOutput::PlayOneShot(const void* source, const engine::AudioClip& clip, float volume) {
    Start(source, clip.name, volume, 0, false);
}

void MixerOutput::Stop(const void* source) {
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].owner == source) {
            Mix_HaltChannel(ch);
            channels_[ch] = {};
        }
}

// Acts on one-shots as well as the source's own clip, skipping channels that have finished.
void MixerOutput::Pause(const void* source) {
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].owner == source && Mix_Playing(ch)) Mix_Pause(ch);
}

void MixerOutput::Resume(const void* source) {
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].owner == source && Mix_Paused(ch)) Mix_Resume(ch);
}

// One-shots keep the volume they started with.
void MixerOutput::SetVolume(const void* source, float volume) {
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].owner == source && channels_[ch].own)
            Mix_Volume(ch,
                       static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

// Mix_Playing is also true for a paused channel, hence the second test.
int MixerOutput::Sounding(const void* source) const {
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].owner == source && Mix_Playing(ch) && !Mix_Paused(ch)) ++n;
    return n;
}

int MixerOutput::PausedChannels(const void* source) const {
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].owner == source && Mix_Paused(ch)) ++n;
    return n;
}

// Play halts the former own clip, so at most one channel matches; a paused clip still counts.
std::string MixerOutput::OwnClip(const void* source) const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].owner == source && channels_[ch].own && Mix_Playing(ch))
            return channels_[ch].clip;
    return "";
}

}  // namespace desktop
