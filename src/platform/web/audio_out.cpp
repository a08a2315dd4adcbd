#include "platform/web/audio_out.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/draw/synth.h"

namespace web {

namespace {

// The page's side lives in the page's script (Module.vpAudio); these only hand calls over.
EM_JS(int, vp_audio_ready, (), { return Module.vpAudio && Module.vpAudio.ready() ? 1 : 0; });
EM_JS(int, vp_audio_add, (const std::int16_t* pcm, int frames, int rate),
      { return Module.vpAudio.add(pcm, frames, rate); });
EM_JS(void, vp_audio_play, (std::uintptr_t src, int buffer, float volume, int loop, int own),
      { Module.vpAudio.play(src, buffer, volume, !!loop, !!own); });
EM_JS(void, vp_audio_stop, (std::uintptr_t src), { Module.vpAudio&& Module.vpAudio.stop(src); });
EM_JS(void, vp_audio_pause, (std::uintptr_t src, int pause),
      { Module.vpAudio&& Module.vpAudio.pause(src, !!pause); });
EM_JS(void, vp_audio_volume, (std::uintptr_t src, float volume),
      { Module.vpAudio&& Module.vpAudio.volume(src, volume); });

std::uintptr_t Id(const void* source) {
    return reinterpret_cast<std::uintptr_t>(source);
}

float Clamp(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

WebAudioOutput::~WebAudioOutput() {
    for (auto& [source, l] : looping_)
        vp_audio_stop(Id(source));
}

int WebAudioOutput::Buffer(const std::string& clip) {
    if (!unlocked_) return -1;
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    const std::vector<std::int16_t> pcm = recipes_.Clip(clip);
    const int index = vp_audio_add(pcm.data(), static_cast<int>(pcm.size() / 2), draw::kSynthRate);
    buffers_[clip] = index;
    return index;
}

void WebAudioOutput::Play(const void* source, const engine::AudioClip& clip, float volume,
                          bool loop) {
    if (loop)
        looping_[source] = {clip.name, volume, false};
    else
        looping_.erase(source);
    const int b = Buffer(clip.name);
    if (b >= 0) vp_audio_play(Id(source), b, Clamp(volume), loop, 1);
}

void WebAudioOutput::PlayOneShot(const void* source, const engine::AudioClip& clip, float volume) {
    const int b = Buffer(clip.name);
    if (b >= 0) vp_audio_play(Id(source), b, Clamp(volume), 0, 0);
}

void WebAudioOutput::Stop(const void* source) {
    looping_.erase(source);
    if (unlocked_) vp_audio_stop(Id(source));
}

void WebAudioOutput::Pause(const void* source) {
    if (auto it = looping_.find(source); it != looping_.end()) it->second.paused = true;
    if (unlocked_) vp_audio_pause(Id(source), 1);
}

void WebAudioOutput::Resume(const void* source) {
    if (auto it = looping_.find(source); it != looping_.end()) it->second.paused = false;
    if (unlocked_) vp_audio_pause(Id(source), 0);
}

void WebAudioOutput::SetVolume(const void* source, float volume) {
    if (auto it = looping_.find(source); it != looping_.end()) it->second.volume = volume;
    if (unlocked_) vp_audio_volume(Id(source), Clamp(volume));
}

void WebAudioOutput::Tick() {
    if (!unlocked_) {
        if (!vp_audio_ready()) return;
        unlocked_ = true;
        // What was asked to loop before sound was allowed starts now.
        for (auto& [source, l] : looping_) {
            const int b = Buffer(l.clip);
            if (b < 0) continue;
            vp_audio_play(Id(source), b, Clamp(l.volume), 1, 1);
            if (l.paused) vp_audio_pause(Id(source), 1);
        }
        return;
    }
    // One clip a frame, so that making them all is no hitch.
    const auto& names = recipes_.ClipNames();
    while (nextClip_ < names.size() && buffers_.count(names[nextClip_]))
        ++nextClip_;
    if (nextClip_ < names.size()) Buffer(names[nextClip_++]);
}

}  // namespace web
