/*
 * Runs button presses, keyframed clips and spark effects, the last two moved on by the clock's
 * delta time in each Update. SetTrigger picks a clip and rewinds it; Update then samples its keys,
 * writes the pose to the element and fires the events that were passed. Sparks already emitted
 * keep moving after emission ends or rests, until their life runs out.
 */
#include "platform/engine/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/element.h"
#include "platform/engine/engine.h"

namespace engine {

void Button::Press() {
    // An action may relabel this button: run a copy.
    auto actions = actions_;
    for (auto& a : actions)
        a();
}

void Animator::SetTrigger(const std::string& trigger) {
    fired_.push_back(trigger);
    auto it = clips.find(trigger);
    if (it == clips.end()) return;
    current_ = trigger;
    playing_ = true;
    time_ = 0;
    basePosition_ = element().localPosition;
    // Update fires only events later than the previous time, which is 0 on its first run, so those
    // at 0 have to fire here.
    for (auto& ev : it->second.events)
        if (ev.time <= 0 && ev.action) ev.action();
}

namespace {
// Interpolates between the two keys around t and holds the first or last value outside them. Keys
// must be in time order: with keys at 1 and 3, t = 1.5 gives f = 0.25. False means no keys, and
// the caller leaves that property alone.
bool Sample(const std::vector<AnimationClip::Key>& keys, float t, Vector3& out) {
    if (keys.empty()) return false;
    if (t <= keys.front().time) {
        out = keys.front().value;
        return true;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            out = Lerp(keys[i - 1].value, keys[i].value, f);
            return true;
        }
    }
    out = keys.back().value;
    return true;
}
}  // namespace

void Animator::Apply(const AnimationClip& clip, float t) {
    Vector3 v;
    if (Sample(clip.scale, t, v)) element().localScale = v;
    if (Sample(clip.rotation, t, v)) element().localRotation = v;
    if (Sample(clip.position, t, v)) element().localPosition = basePosition_ + v;
}

void Animator::Update() {
    if (!playing_) return;
    auto it = clips.find(current_);
    if (it == clips.end()) {
        playing_ = false;
        return;
    }
    // Copy: an event may fire another trigger and replace the clip.
    const AnimationClip clip = it->second;
    const std::string name = current_;
    const float prev = time_;
    time_ += Time().deltaTime();
    float t = time_;
    if (t >= clip.length)
        t = clip.loop && clip.length > 0 ? std::fmod(t, clip.length) : clip.length;
    Apply(clip, clip.loop ? t : std::min(time_, clip.length));
    // Fires the events that pass; false once one of them replaced or stopped the clip.
    auto fire = [&](auto passes) {
        for (auto& ev : clip.events)
            if (ev.action && passes(ev.time)) {
                ev.action();
                if (current_ != name || !playing_) return false;
            }
        return true;
    };
    // With length 2, prev 1.9 and time_ 2.1, t is 0.1: events after 1.9 up to 2 fire first, then
    // those from 0 to 0.1.
    if (clip.loop && clip.length > 0 && time_ >= clip.length) {
        // The end of this cycle, then the start of the next: events at 0 fire again.
        if (!fire([&](float at) { return at > prev && at <= clip.length; })) return;
        if (!fire([&](float at) { return at <= t; })) return;
    } else if (!fire([&](float at) { return at > prev && at <= time_; })) {
        return;
    }
    if (time_ >= clip.length) {
        if (clip.loop && clip.length > 0)
            time_ = t;
        else
            playing_ = false;
    }
}

// Counts from the later of the start and the last input: started at 10 and touched at 12, it moves
// until just before 18.
bool EndlessAnimationAwake(double since) {
    const Clock& c = Time();
    return c.unscaledTime() - std::max(since, c.lastInput()) < kEndlessAnimationSeconds;
}

// Sparks still in flight from an earlier run are kept; only Stop clears them.
void ParticleEffect::Play() {
    started_ = Time().unscaledTime();
    playing_ = true;
    elapsed_ = 0;
    emitted_ = 0;
}

void ParticleEffect::Stop() {
    playing_ = false;
    particles_.clear();
}

void ParticleEffect::Update() {
    const float dt = Time().deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.velocity.y -= 600 * dt;  // a little gravity
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // Returning before elapsed_ grows means a rest does not use up the emission's duration.
    if (!playing_ || (restsWithoutInput && !EndlessAnimationAwake(started_))) return;
    elapsed_ += dt;
    if (elapsed_ <= duration) {
        // A generator of its own: sparks must not shift the cards' random stream.
        static thread_local Random sparks(0x5EED);
        // The fraction carries over between frames: at rate 60, a dt of 0.025 adds 1.5, so one
        // spark leaves and 0.5 waits.
        emitted_ += rate * dt;
        while (emitted_ >= 1) {
            emitted_ -= 1;
            const float angle = sparks.Range(0.0f, 6.2831853f);
            const float v = speed * sparks.Range(0.4f, 1.0f);
            particles_.push_back({{0, 0, 0},
                                  {std::cos(angle) * v, std::sin(angle) * v + 200, 0},
                                  0,
                                  lifetime * sparks.Range(0.6f, 1.0f)});
        }
    } else if (particles_.empty()) {
        // Reached only when the last spark is gone, so IsPlaying stays true while they fade.
        playing_ = false;
    }
}

}  // namespace engine
