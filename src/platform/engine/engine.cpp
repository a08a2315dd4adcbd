/*
 * Keeps one engine current for the process and moves it forward a frame at a time. Step advances
 * the clock first, then runs posted work, component starts and updates, due timers and routines,
 * and ends the frame. Run repeats Step, and SecondsToNextWake asks the timers, routines and world
 * how long the next frame may wait. The timer list has no lock, while the queue of posted work
 * guards its own.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

#include "platform/engine/scroll.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options)
    : random_(options.seed ? *options.seed : Random::OsSeed()),
      settings_(options.settings ? std::move(options.settings)
                                 : std::make_unique<MemorySettingsStore>()),
      culture_(options.culture ? options.culture : &Culture::EnUs()) {
    if (g_current) {
        std::fputs("engine: a second Engine was created while one is current\n", stderr);
        std::abort();
    }
    // Set once the members are built: a member's constructor that called Current() would abort.
    g_current = this;
    for (auto& note : settings_->TakeNotes())
        log_.Write(note.text, note.level);
}

void Engine::SetSettingsStore(std::unique_ptr<SettingsStore> store) {
    // The former store is destroyed here, so references taken earlier from settings() or Prefs()
    // must not be kept.
    settings_ = std::move(store);
    for (auto& note : settings_->TakeNotes())
        log_.Write(note.text, note.level);
}

Engine::~Engine() {
    Shutdown();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fputs("engine: no current Engine\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::Shutdown() {
    // Elements go first, so a routine or timer that a destroy hook starts is cleared as well.
    world_.DestroyAllNow();
    scheduler_.Clear();
    timers_.Clear();
}

void Engine::Kill() {
    settings_->DropUnwritten();
    scheduler_.Clear();
    timers_.Clear();
    world_.DropAllNow();
}

void Engine::Step(float dt) {
    clock_.Advance(dt);
    mainThread_.Drain();
    world_.RunStarts();
    world_.RunUpdates();
    timers_.Run(clock_.time());
    scheduler_.ResumeMain();
    scheduler_.ResumeEndOfFrame();
    world_.EndFrame(clock_.time());
    settings_->Poll();
    for (auto& note : settings_->TakeNotes())
        log_.Write(note.text, note.level);
}

void Engine::Run(double seconds, float step) {
    // Whole frames of `step`; a remainder under a thousandth of a frame is float noise.
    double left = seconds;
    // For 0.25 seconds and a step of 0.1 the frames are 0.1, 0.1 and 0.05. The step must be above
    // zero, or left never shrinks.
    while (left > step * 1e-3) {
        const float dt = left >= step ? step : static_cast<float>(left);
        Step(dt);
        left -= dt;
    }
}

double Engine::SecondsToNextWake() {
    if (!mainThread_.Empty()) return 0;
    const double inf = std::numeric_limits<double>::infinity();
    double wait = inf;
    // Game-time waits pass at the time scale; frozen time wakes nothing.
    const double due = std::min({timers_.NextDue(), scheduler_.NextWake(), world_.NextDue()});
    if (due == -inf) return 0;
    // A call due at 10 with the clock at 7 and a time scale of 2 is 1.5 real seconds away.
    if (due < inf && clock_.timeScale() > 0) wait = (due - clock_.time()) / clock_.timeScale();
    for (const AudioSource* src : world_.FindObjectsOfType<AudioSource>())
        if (src->pendingStart() >= 0 && src->enabled() && src->element().ActiveInHierarchy())
            wait = std::min(wait, src->pendingStart() - clock_.unscaledTime());
    // A list gliding after a flick moves every frame.
    for (const ScrollView* list : world_.FindObjectsOfType<ScrollView>())
        if (list->gliding() && list->enabled()) return 0;
    return std::max(0.0, wait);
}

void Timers::Add(Component* owner, std::string name, double due, float rate,
                 std::function<void()> fn) {
    // The raw pointer is only compared, to match an owner in Cancel and Has; the Ref tells whether
    // the owner still exists.
    timers_.push_back({Ref<Component>(owner), owner, std::move(name), due, rate, std::move(fn)});
}

void Timers::Cancel(const Component* owner, const std::string* name) {
    // Only marks the calls: Cancel may come from a call Run is making, and erasing here would
    // shift the indexes it walks.
    for (auto& t : timers_)
        if (t.ownerRaw == owner && (!name || t.name == *name)) t.dead = true;
}

bool Timers::Has(const Component* owner, const std::string& name) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.dead && t.ownerRaw == owner && t.name == name;
    });
}

double Timers::NextDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (auto& t : timers_)
        if (!t.dead && t.owner) due = std::min(due, t.due);
    return due;
}

void Timers::Run(double now) {
    // Calls added during the loop wait for the next Run. The list may grow meanwhile but must not
    // shrink.
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        if (timers_[i].dead || now < timers_[i].due) continue;
        if (!timers_[i].owner) {
            timers_[i].dead = true;
            continue;
        }
        // The call may add timers (reallocating the list): run a copy.
        auto fn = timers_[i].fn;
        // Settled before the call, so a Cancel made inside it holds. A repeat fires once per Run:
        // with a rate of 0.1, due 1.0 and now 1.35, it moves to 1.1 and fires again next frame.
        if (timers_[i].rate > 0)
            timers_[i].due += timers_[i].rate;
        else
            timers_[i].dead = true;
        fn();
    }
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
}

bool MainThreadQueue::Empty() {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and run outside it, so a call may Post without deadlock; what
        // it posts waits for the next Drain.
        work.swap(queue_);
    }
    for (auto& fn : work)
        fn();
}

int Recorder::CountPlayed(const std::string& clip, size_t from) const {
    int n = 0;
    for (size_t i = std::max(from, played.firstIndex()); i < played.endIndex(); ++i)
        if (played.At(i).clip == clip) ++n;
    return n;
}

void Application::OpenUrl(const std::string& url) {
    // Recorded even when no hooks are set.
    rec_.openedUrls.push_back(url);
    if (hooks_) hooks_->OpenUrl(url);
}

void Application::Quit() {
    ++rec_.quitRequests;
    if (hooks_) hooks_->Quit();
}

void Application::SetKeepScreenOn(bool on) {
    rec_.keepScreenOn = on;
    if (hooks_) hooks_->KeepScreenOn(on);
}

void Application::Vibrate() {
    ++rec_.vibrations;
    if (hooks_) hooks_->Vibrate();
}

}  // namespace engine
