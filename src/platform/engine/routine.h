#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/engine/coro.h"

namespace engine {

struct RoutineState;
class Component;

// A coroutine run one step per frame by the engine. A Routine starts when handed to
// Component::StartRoutine (it runs at once up to its first wait) or when another routine
// co_awaits it (it then runs as a nested step of that routine).
class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // The awaiters never hand over by returning a handle (that needs tail calls, which the
    // browser's WebAssembly may lack): they mark the routine to resume and the scheduler's
    // loop resumes it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        coro::coroutine_handle<> continuation;
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it inside the awaiting one until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

// Wait the given seconds of game time (scaled by the time scale).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume at the end of the current frame (or the next frame's end when already there).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine so that it can be stopped.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// The scheduler's record of one started routine.
struct RoutineState {
    std::uint64_t id = 0;
    const Component* owner = nullptr;
    Routine root;
    coro::coroutine_handle<> current;  // the innermost suspended routine
    bool handOff = false;              // current is to be resumed at once (a nested call or return)
    WaitKind kind = WaitKind::None;
    double wakeTime = 0;
    std::uint64_t frame = 0;   // frame of the wait
    bool waitedInEnd = false;  // the wait began in the end-of-frame phase
    bool done = false;
    bool stopped = false;
    bool running = false;
};

}  // namespace engine
