/*
 * Forwards the engine's audio calls to the page's script, keeping no playback state on this side.
 * The constructor asks for the clips by name, and later calls name a source by its address, so the
 * page can match a stop, pause or volume change to an earlier play.
 */
#include "platform/web/audio_out.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>

namespace web {

namespace {

// The page's side lives in the page's script (Module.vpAudio); these only hand calls over.
EM_JS(void, vp_audio_want, (const char* clip), { Module.vpAudio.want(UTF8ToString(clip)); });
// Bools cross as ints, and !! turns them back into JavaScript booleans.
EM_JS(void, vp_audio_play, (std::uintptr_t src, const char* clip, float volume, int loop, int own),
      { Module.vpAudio.play(src, UTF8ToString(clip), volume, !!loop, !!own); });
EM_JS(void, vp_audio_stop, (std::uintptr_t src), { Module.vpAudio.stop(src); });
EM_JS(void, vp_audio_pause, (std::uintptr_t src, int pause),
      { Module.vpAudio.pause(src, !!pause); });
EM_JS(void, vp_audio_volume, (std::uintptr_t src, float volume),
      { Module.vpAudio.volume(src, volume); });

// The address serves only as a key and is never dereferenced here.
std::uintptr_t Id(const void* source) {
    return reinterpret_cast<std::uintptr_t>(source);
}

float Clamp(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

WebAudioOutput::WebAudioOutput(const draw::Recipes& recipes) {
    for (const auto& name : recipes.ClipNames())
        vp_audio_want(name.c_str());
}

void WebAudioOutput::Play(const void* source, const engine::AudioClip& clip, float volume,
                          bool loop) {
    // The last argument, own, is 1 here and 0 in PlayOneShot; without it a Play that does not loop
    // would look the same to the page as a one-shot.
    vp_audio_play(Id(source), clip.name.c_str(), Clamp(volume), loop, 1);
}

void WebAudioOutput::PlayOneShot(const void* source, const engine::AudioClip& clip, float volume) {
    vp_audio_play(Id(source), clip.name.c_str(), Clamp(volume), 0, 0);
}

void WebAudioOutput::Stop(const void* source) {
    vp_audio_stop(Id(source));
}

void WebAudioOutput::Pause(const void* source) {
    vp_audio_pause(Id(source), 1);
}

void WebAudioOutput::Resume(const void* source) {
    vp_audio_pause(Id(source), 0);
}

void WebAudioOutput::SetVolume(const void* source, float volume) {
    vp_audio_volume(Id(source), Clamp(volume));
}

}  // namespace web
