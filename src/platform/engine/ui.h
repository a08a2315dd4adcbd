#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

// A picture the game draws itself; the desktop paints it from its name.
struct Picture {
    std::string name;
    bool Valid() const { return !name.empty(); }
    bool operator==(const Picture&) const = default;
};

class Image : public Component {
  public:
    Picture sprite;
    Picture overrideSprite;
    Color color;
    float fillAmount = 1;        // 0..1, filled from the left
    bool raycastTarget = false;  // receives touches, blocking what lies below
    bool preserveAspect = false;

    const Picture& shown() const { return overrideSprite.Valid() ? overrideSprite : sprite; }
};

class Text : public Component {
  public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 40;
    Color color;
    Align align = Align::Center;
    bool bold = false;
};

class Button : public Component {
  public:
    bool interactable = true;

    // Replaces what a press does.
    void SetAction(std::function<void()> fn) {
        actions_.clear();
        actions_.push_back(std::move(fn));
    }
    size_t actionCount() const { return actions_.size(); }
    // Runs the actions, whatever the interactable flag: input checks it before pressing.
    void Press();

  private:
    std::vector<std::function<void()>> actions_;
};

// A keyframed clip of scale and rotation with timed events.
struct AnimationClip {
    struct Key {
        float time;
        Vector3 value;
    };
    struct Event {
        float time;
        std::function<void()> action;
    };
    float length = 0;
    bool loop = false;
    std::vector<Key> scale;
    std::vector<Key> rotation;
    std::vector<Key> position;  // offsets from the position when the clip starts
    std::vector<Event> events;
};

// Named triggers start clips. A trigger without a clip is remembered and does nothing else.
class Animator : public Component {
  public:
    std::map<std::string, AnimationClip> clips;

    void SetTrigger(const std::string& trigger);
    const std::string& current() const { return current_; }
    const std::vector<std::string>& fired() const { return fired_; }
    bool playing() const { return playing_; }

    void Update() override;

  private:
    void Apply(const AnimationClip& clip, float t);
    std::string current_;
    std::vector<std::string> fired_;
    bool playing_ = false;
    float time_ = 0;
    Vector3 basePosition_;
};

// How long an animation that would otherwise never end (a turn, sparks) goes on after it
// starts or after the player's last touch; then it rests until the next touch, so that a
// screen left alone stops drawing.
inline constexpr double kEndlessAnimationSeconds = 6;
// Whether such an animation, started at `since` (unscaled time), still moves this frame.
bool EndlessAnimationAwake(double since);

// Sparks: emits particles that move out and fade, drawn by the desktop.
class ParticleEffect : public Component {
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float life = 1;
    };
    float duration = 1;  // seconds of emission per Play
    float rate = 60;     // particles per second
    float speed = 400;
    float lifetime = 0.8f;
    Color color{1, 0.85f, 0.2f, 1};
    Picture sprite;
    // An emission that lasts as long as something waits rests without input (see above).
    bool restsWithoutInput = false;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void Update() override;

  private:
    bool playing_ = false;
    float emitted_ = 0;
    float elapsed_ = 0;
    double started_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
