#pragma once

#include <cstdint>
#include <map>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class Element;
class ScrollView;
class World;
}  // namespace engine

// Press, move and release of fingers and the mouse, and the mouse wheel, on the element tree,
// in canvas units. Free of SDL, so it runs headless too; what a touch reaches is the engine's
// hit test. Every platform feeds its pointers through here.
namespace draw {

// A tap presses a button when the finger lifts over the element it went down on, as on a
// phone: sliding off a button cancels it. A touch that begins on a scrolling list and moves
// further than kSlop drags the list instead and presses nothing; a touch on a gliding list
// stops it and presses nothing either.
class TapTracker {
  public:
    using Pointer = std::int64_t;  // a finger's id, or one id for the mouse

    // Canvas units a finger may wander and still tap (a few millimetres on a phone).
    static constexpr float kSlop = 24;

    void Down(const engine::World& world, Pointer id, engine::Vector3 canvasPoint);
    // A finger, or the mouse with its button held, moved; moves of a pointer not down are
    // ignored.
    void Move(const engine::World& world, Pointer id, engine::Vector3 canvasPoint);
    // True when the release pressed a button.
    bool Up(const engine::World& world, Pointer id, engine::Vector3 canvasPoint);
    // The system took the touch away: it presses nothing, and a drag ends where it was.
    void Cancel(Pointer id);
    // Wheel notches over canvasPoint, positive when turned away from the player (towards the
    // top of the list). True when a list scrolled.
    bool Wheel(const engine::World& world, engine::Vector3 canvasPoint, float notches);

  private:
    struct Touch {
        engine::Ref<engine::Element> button;   // what a tap would press
        engine::Ref<engine::ScrollView> list;  // what a drag would scroll
        engine::Vector3 start, last;
        bool dragging = false;
    };
    std::map<Pointer, Touch> downs_;
};

}  // namespace draw
