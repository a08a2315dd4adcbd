#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/engine/threads.h"

namespace engine {

// Runs a store's file write behind its callers: on a thread of its own, or, where the platform
// has none, on the main thread between frames (Poll) and at a Flush. Requests are coalesced:
// after a write the next one waits until `gap` has passed, so a burst of saves (a balance
// counting up in fifty steps) writes a few times, and the newest state is on disk at most a
// gap and one write after its request (inline: at the first frame's end after that).
class WriteBehind {
  public:
    using Clock = std::chrono::steady_clock;
    struct Options {
        bool threads = kThreadsByDefault;
        Clock::duration gap = std::chrono::milliseconds(60);
        // How long a write that failed waits before it is tried again.
        Clock::duration retry = std::chrono::seconds(1);
    };

    // write takes what it writes itself, under its owner's lock: the newest state wins.
    WriteBehind(std::function<void()> write, Options options);
    // Stops as Stop does.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Something changed: write it soon. Inline, it waits for the caller's next Poll.
    void Request();
    // Inline, between frames: writes a pending request whose gap has passed. True when one
    // is still pending.
    bool Poll();
    // From inside write, when it failed: try again after the retry delay, without a new
    // request. A newer request is written at its own pace.
    void Retry();
    // Returns once everything requested so far is written, or was tried once and is waiting
    // to be retried.
    void Flush();
    // Writes what is still pending and joins the thread. Its owner calls it first in its
    // destructor, before freeing what the writes use; nothing is written after it.
    void Stop();
    bool threaded() const { return options_.threads; }

  private:
    void Loop();
    void WriteNow(std::unique_lock<std::mutex>& lock);

    std::function<void()> write_;
    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool pending_ = false;
    bool retrying_ = false;  // what is pending is a failed write waiting for its retry
    bool writing_ = false;
    bool stop_ = false;
    int flushing_ = 0;
    Clock::time_point nextWrite_{};  // no write before this, unless flushing
    std::thread thread_;
};

}  // namespace engine
