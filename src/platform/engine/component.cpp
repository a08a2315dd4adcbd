/*
 * Switches single components on and off and ties their routines and named timers to them. The
 * scheduler and the timer list belong to the engine and file each entry under the component's
 * address, which is how the calls without a name or id find everything of one component. A
 * destroyed component starts nothing new.
 */
#include "platform/engine/component.h"

#include "platform/engine/element.h"
#include "platform/engine/engine.h"

namespace engine {

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    // The flag is kept even when no hook can run yet; Element::EnableTree reads it once the
    // element becomes active.
    enabled_ = on;
    if (!element_ || !element_->live() || destroyed_) return;
    if (on && element_->ActiveInHierarchy() && !enableCalled_) {
        if (!awoken_) {
            // Set before the hook runs, so that a nested call from inside Awake does not run it a
            // second time.
            awoken_ = true;
            Awake();
        }
        enableCalled_ = true;
        OnEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && element_ && element_->ActiveInHierarchy() && !destroyed_;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (destroyed_) return {};
    return Engine::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Engine::Current().scheduler().Stop(id);
}

void Component::StopAllRoutines() {
    Engine::Current().scheduler().StopAll(this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    if (destroyed_) return;
    auto& e = Engine::Current();
    e.timers().Add(this, name, e.clock().time() + delay, 0, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> fn) {
    if (destroyed_) return;
    auto& e = Engine::Current();
    // Invoke passes a period of 0, so a rate of zero or less is raised to 0.0001 seconds to stay a
    // repeating one.
    e.timers().Add(this, name, e.clock().time() + delay, rate > 0 ? rate : 0.0001f, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Current().timers().Cancel(this, &name);
}

void Component::CancelInvoke() {
    Engine::Current().timers().Cancel(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Current().timers().Has(this, name);
}

}  // namespace engine
