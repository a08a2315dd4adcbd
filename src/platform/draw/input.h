#pragma once

#include <cstdint>
#include <map>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class Element;
class World;
}  // namespace engine

// Press and release of fingers and the mouse on the element tree, in canvas units. Free of
// SDL, so it runs headless too; what a touch reaches is the engine's hit test.
namespace draw {

// A tap presses a button when the finger lifts over the element it went down on, as on a
// phone: sliding off a button cancels it.
class TapTracker {
  public:
    using Pointer = std::int64_t;  // a finger's id, or one id for the mouse

    void Down(const engine::World& world, Pointer id, engine::Vector3 canvasPoint);
    // True when the release pressed a button.
    bool Up(const engine::World& world, Pointer id, engine::Vector3 canvasPoint);

  private:
    std::map<Pointer, engine::Ref<engine::Element>> downs_;
};

}  // namespace draw
