#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class Element;
class World;

// Touches, taps and keys on the element tree, in canvas units. Every way of pressing a button
// as a player (a finger, a click, a key, the QA runner's tap) goes through here, so what a
// pop-up covers cannot be pressed by any of them.

// The point, in canvas units, is inside the element's rectangle.
bool ElementContains(const Element& element, Vector3 canvasPoint);

// The topmost shown element at canvasPoint that takes the touch: one with an interactable
// button, or one whose image has raycastTarget (a panel background, a button's picture). A
// locked button passes touches through unless its image takes them. nullptr when the touch
// reaches nothing.
Element* TouchedElement(const World& world, Vector3 canvasPoint);

// The element whose button a touch at canvasPoint presses: the touched element's own button or
// that of its nearest ancestor with one (a picture on a card belongs to the card), as long as
// that button is interactable. nullptr when the touch presses nothing.
Element* HitTest(const World& world, Vector3 canvasPoint);

// A touch or a key came in (the clock keeps when: endless animations rest without input).
void NoteInput();

// Presses what a touch at canvasPoint hits; false when it hits nothing.
bool Tap(const World& world, Vector3 canvasPoint);

// Where a finger taps to press `element`: its centre when a touch there reaches it, else the
// first of a few points spread over it that does (a button half under a panel is still tapped
// on its visible half). nullopt when no point of it can be reached.
std::optional<Vector3> TapPoint(const World& world, const Element& element);

// Why the element's button cannot be pressed at all, whatever covers it ("is hidden", "has no
// button", "is not interactable"); empty when it can.
std::string CannotPress(const Element& element);

// A tap on the element as a player makes it, through the hit test. False, saying why (hidden,
// no button, locked, covered by what), when a finger could not press it.
bool TapElement(const World& world, Element& element, std::string& why);

// The keys the game answers to; what each presses is the scene's. The arrows and the page keys
// scroll the list a finger could drag at its centre instead.
enum class Key {
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Space,
    Enter,
    Escape,
    Up,
    Down,
    PageUp,
    PageDown
};

// What a key presses, set up by the scene: for each key, the targets in order of preference.
// The first target a tap can reach is pressed, so a key never presses what a pop-up covers.
class KeyBindings : public Component {
  public:
    struct Target {
        // Relative to the element of the bindings; a leading "**/" finds the topmost shown
        // element below it whose path ends with the rest ("**/Close").
        std::string path;
        // A tap at this point of the element (its own units) instead of on the element itself:
        // a card key taps the card's place, whichever card lies there.
        std::optional<Vector3> point{};
    };
    std::map<Key, std::vector<Target>> keys;

    void Bind(Key key, std::vector<Target> targets) { keys[key] = std::move(targets); }
};

// The element a key presses now; nullptr when none of its targets can be reached.
Element* KeyTarget(const World& world, Key key);
// Presses what the key presses, or scrolls by a scroll key; false when it reaches nothing.
bool PressKey(const World& world, Key key);

}  // namespace engine
