#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/clock.h"
#include "platform/engine/culture.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/world.h"

namespace engine {

// Runs the routines of every component, one step per frame.
class Scheduler {
  public:
    ~Scheduler();
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    void ResumeMain();
    void ResumeEndOfFrame();
    size_t running() const;
    // Game time at which the earliest routine resumes: -infinity when one waits for a frame,
    // +infinity when none waits.
    double NextWake() const;
    void Clear();

  private:
    std::vector<std::unique_ptr<RoutineState>> states_;
    std::uint64_t nextId_ = 1;
    int iterating_ = 0;
    void Sweep();
};

// Delayed and repeating calls by name.
class Timers {
  public:
    void Add(Component* owner, std::string name, double due, float rate, std::function<void()> fn);
    void Cancel(const Component* owner, const std::string* name);
    bool Has(const Component* owner, const std::string& name) const;
    void Run(double now);
    // Game time of the earliest call due (+infinity when none).
    double NextDue() const;
    void Clear() { timers_.clear(); }

  private:
    struct Timer {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string name;
        double due;
        float rate;  // 0: once
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<Timer> timers_;
};

// Completions of services posted from other threads; drained once per frame.
class MainThreadQueue {
  public:
    void Post(std::function<void()> fn);
    void Drain();
    bool Empty();

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

struct EngineOptions {
    std::optional<std::uint64_t> seed{};        // default: from the OS
    std::unique_ptr<SettingsStore> settings{};  // default: in memory
    const Culture* culture = nullptr;           // default: en-US
};

// The running game: clocks, random, log, settings, device, world, routines and timers.
// One engine is current at a time; game code reaches it through the functions below.
class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    SettingsStore& settings() { return *settings_; }
    // Adopts a store, logging what it noted while loading.
    void SetSettingsStore(std::unique_ptr<SettingsStore> store);
    Recorder& recorder() { return recorder_; }
    Application& app() { return app_; }
    World& world() { return world_; }
    Scheduler& scheduler() { return scheduler_; }
    Timers& timers() { return timers_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    // The thread that created the engine and runs its frames.
    std::thread::id mainThreadId() const { return mainThreadId_; }
    const Culture& culture() const { return *culture_; }
    void SetCulture(const Culture& c) { culture_ = &c; }
    AudioOutput* audioOutput() const { return audio_; }
    void SetAudioOutput(AudioOutput* out) { audio_ = out; }

    // One frame of dt seconds of unscaled time.
    void Step(float dt);
    // Frames of `step` until `seconds` of unscaled time have passed (the last may be shorter).
    void Run(double seconds, float step = 1.0f / 60);

    // Real seconds from the last frame until one must run for a routine, delayed call, delayed
    // destroy, scene load, delayed sound, posted completion or a list's glide to happen on
    // time: 0 when the next frame is needed at once, +infinity when nothing is waiting. Other
    // work done in components' Update is not foreseen.
    double SecondsToNextWake();

    // Ends every element, routine and timer now (engine shutdown and tests).
    void Shutdown();
    // Ends as a killed process does: no hook runs, no routine goes on, and the settings drop
    // the saves they have not written yet.
    void Kill();

  private:
    Clock clock_;
    Random random_;
    Log log_;
    std::unique_ptr<SettingsStore> settings_;
    Recorder recorder_;
    Application app_{recorder_};
    Scheduler scheduler_;
    Timers timers_;
    MainThreadQueue mainThread_;
    std::thread::id mainThreadId_ = std::this_thread::get_id();
    World world_;
    const Culture* culture_;
    AudioOutput* audio_ = nullptr;
};

// Shortcuts to the current engine.
inline Engine& Current() {
    return Engine::Current();
}
inline Clock& Time() {
    return Engine::Current().clock();
}
inline Random& Rng() {
    return Engine::Current().random();
}
inline SettingsStore& Prefs() {
    return Engine::Current().settings();
}
inline Application& App() {
    return Engine::Current().app();
}
inline World& Scenes() {
    return Engine::Current().world();
}
inline const Culture& CurrentCulture() {
    return Engine::Current().culture();
}

template <class T>
T* FindObjectOfType() {
    return Engine::Current().world().FindObjectOfType<T>();
}
inline Element& Instantiate(const Template& t, Element* parent, bool keepWorld = false) {
    return Engine::Current().world().Instantiate(t, parent, keepWorld);
}
inline void Destroy(Element* e, float delay = 0) {
    Engine::Current().world().Destroy(e, delay);
}

}  // namespace engine
