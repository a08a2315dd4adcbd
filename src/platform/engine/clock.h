#pragma once

#include <cstdint>

#include "platform/engine/datetime.h"

namespace engine {

// Game time, frame time and the device wall clock. Only the engine advances it, so tests and
// scripts control every clock the game reads.
class Clock {
  public:
    double time() const { return time_; }
    // Seconds of frames since the start, whatever the time scale (sound runs on it).
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // The device's local wall clock; it runs on with unscaled frame time.
    DateTime Now() const { return wall_.AddSeconds(wallOffset_); }
    void SetWallClock(DateTime now) {
        wall_ = now;
        wallOffset_ = 0;
    }
    void MoveWallClock(double seconds) { wallOffset_ += seconds; }
    // When (unscaled time) the player last touched or pressed a key: an animation that would
    // run forever rests a while after it, so that a screen left alone stops drawing.
    void NoteInput() { lastInput_ = unscaledTime_; }
    double lastInput() const { return lastInput_; }
    // Seconds the device's time zone is ahead of universal time; stored moments that count
    // in universal time convert with it.
    std::int64_t utcOffsetSeconds() const { return utcOffset_; }
    void SetUtcOffset(std::int64_t seconds) { utcOffset_ = seconds; }

    void Advance(float dt) {
        unscaledDeltaTime_ = dt;
        deltaTime_ = dt * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += dt;
        wallOffset_ += dt;
        ++frameCount_;
    }

  private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    double lastInput_ = 0;
    DateTime wall_ = DateTime::HostLocalNow();
    double wallOffset_ = 0;
    std::int64_t utcOffset_ = DateTime::HostUtcOffsetSeconds();
};

}  // namespace engine
