#pragma once

#include <functional>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class Element;

// One behaviour attached to an element. The hooks run in this order: Awake (when the element
// is first active in a live tree), OnEnable, Start (before the first Update), Update each
// frame while active and enabled, OnDisable, OnDestroy.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    Element& element() const { return *element_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active and enabled, on an element active in its tree.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Routines end when this component is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed and repeating calls by name; they stop with the component.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate,
                         std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

  private:
    friend class Element;
    friend class World;
    Element* element_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable not yet
    bool destroyed_ = false;
};

}  // namespace engine
