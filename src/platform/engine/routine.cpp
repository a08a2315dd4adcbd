/*
 * Runs coroutines in steps, driven by the engine's clock. Start runs a routine up to its first
 * wait; each wait records in the RoutineState what it waits for and which coroutine to resume, and
 * ResumeMain or ResumeEndOfFrame resumes it once that is due. Nested routines share the state of
 * the one that was started, and Run moves between them through handOff. Ended and stopped routines
 * are only flagged at first; Sweep destroys them when no resume loop is in progress.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <limits>

#include "platform/engine/engine.h"

namespace engine {

namespace {

RoutineState* StateOf(Routine::Handle h) {
    return h.promise().state;
}

void SetWait(Routine::Handle h, WaitKind kind, double wake, bool inEnd) {
    RoutineState* s = StateOf(h);
    if (!s) return;
    auto& clock = Engine::Current().clock();
    s->kind = kind;
    s->wakeTime = wake;
    // Lets the resume loops tell a wait begun in this frame from an older one.
    s->frame = clock.frameCount();
    s->waitedInEnd = inEnd;
    s->current = h;
}

// True while ResumeEndOfFrame runs, so that a wait can record the phase it began in.
bool g_inEndPhase = false;

}  // namespace

// The coroutine stays suspended at its end, and its frame lives until the owning Routine destroys
// it. A nested routine hands control back to the one awaiting it; a root has none and is marked
// done.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (!p.state) return;
    if (p.continuation) {
        p.state->current = p.continuation;
        p.state->handOff = true;
        return;
    }
    p.state->done = true;
}

// The child takes over the parent's state, so a wait at any depth is recorded where the scheduler
// looks.
void Routine::Awaiter::await_suspend(Handle parent) noexcept {
    child.promise().continuation = parent;
    child.promise().state = parent.promise().state;
    if (RoutineState* s = child.promise().state) {
        s->current = child;
        s->handOff = true;
    }
}

// Resumes the routine until it waits or ends, stepping into the routines it awaits and back
// out of those that return.
static void Run(RoutineState& s) {
    // Keeps Sweep from destroying the frame while its own code is on the stack, as when a routine
    // stops itself.
    s.running = true;
    // If A awaits B and B ends without waiting, the loop resumes A, B and A again. A real wait
    // leaves handOff false and ends it.
    do {
        s.handOff = false;
        s.current.resume();
    } while (s.handOff);
    s.running = false;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::Seconds, Engine::Current().clock().time() + seconds, g_inEndPhase);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::NextFrame, 0, g_inEndPhase);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::EndOfFrame, 0, g_inEndPhase);
}

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    // Destroying a frame may run destructors that touch the scheduler: move out first.
    auto states = std::move(states_);
    states_.clear();
    states.clear();
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner;
    state->root = std::move(routine);
    // Set before the first resume: without a state, a wait records nothing.
    state->root.handle().promise().state = state.get();
    state->current = state->root.handle();
    // The body may start more routines and make states_ reallocate; the state itself stays in
    // place behind its unique_ptr.
    RoutineState* s = state.get();
    states_.push_back(std::move(state));
    s->kind = WaitKind::None;
    Run(*s);
    // Copied first, because Sweep may destroy the state.
    RoutineId id{s->id};
    if (s->done || s->stopped) Sweep();
    return id;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& s : states_)
        if (s->id == id.value) s->stopped = true;
    Sweep();
}

void Scheduler::StopAll(const Component* owner) {
    bool any = false;
    for (auto& s : states_)
        if (s->owner == owner) {
            s->stopped = true;
            any = true;
        }
    if (any) Sweep();
}

size_t Scheduler::running() const {
    return static_cast<size_t>(std::count_if(states_.begin(), states_.end(),
                                             [](auto& s) { return !s->done && !s->stopped; }));
}

void Scheduler::Sweep() {
    if (iterating_ > 0) return;  // the loop in progress sweeps when it ends
    // A routine stopping itself while it runs is removed once it has suspended.
    std::vector<std::unique_ptr<RoutineState>> dead;
    // Stable, so the remaining routines keep their order of resumption.
    auto it = std::stable_partition(states_.begin(), states_.end(),
                                    [](auto& s) { return s->running || !(s->done || s->stopped); });
    for (auto d = it; d != states_.end(); ++d)
        dead.push_back(std::move(*d));
    states_.erase(it, states_.end());
    // Destroyed only after leaving states_, so a destructor that calls back into the scheduler
    // finds a consistent list.
    dead.clear();
}

double Scheduler::NextWake() const {
    // Infinity means that nothing is waiting. A wait for a frame gives minus infinity, due at
    // once, whatever the timed waits say.
    double wake = std::numeric_limits<double>::infinity();
    for (auto& s : states_) {
        if (s->done || s->stopped) continue;
        if (s->kind != WaitKind::Seconds) return -std::numeric_limits<double>::infinity();
        wake = std::min(wake, s->wakeTime);
    }
    return wake;
}

void Scheduler::ResumeMain() {
    auto& clock = Engine::Current().clock();
    const double now = clock.time();
    const auto frame = clock.frameCount();
    // Routines started during the loop are appended past n and wait for a later call. Indexing
    // survives the reallocation this may cause.
    const size_t n = states_.size();
    ++iterating_;
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = states_[i].get();
        if (s->done || s->stopped) continue;
        bool ready = false;
        if (s->kind == WaitKind::Seconds)
            ready = now >= s->wakeTime && s->frame < frame;
        else if (s->kind == WaitKind::NextFrame)
            ready = s->frame < frame;
        if (!ready) continue;
        s->kind = WaitKind::None;
        Run(*s);
    }
    --iterating_;
    Sweep();
}

void Scheduler::ResumeEndOfFrame() {
    auto& clock = Engine::Current().clock();
    const auto frame = clock.frameCount();
    g_inEndPhase = true;
    const size_t n = states_.size();
    ++iterating_;
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = states_[i].get();
        if (s->done || s->stopped || s->kind != WaitKind::EndOfFrame) continue;
        // A wait begun in the end phase of frame 7 resumes at the end of frame 8; one begun
        // earlier in frame 7 resumes at the end of frame 7.
        if (s->waitedInEnd && s->frame >= frame) continue;
        s->kind = WaitKind::None;
        Run(*s);
    }
    --iterating_;
    g_inEndPhase = false;
    Sweep();
}

}  // namespace engine
