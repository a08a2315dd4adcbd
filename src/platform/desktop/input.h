#pragma once

#include "platform/engine/math.h"

namespace engine {
class Element;
class World;
}  // namespace engine

// Taps and keys on the element tree, in canvas units. Free of SDL, so it runs headless too.
namespace desktop {

// The element a tap at canvasPoint presses: the topmost shown element (drawn last) whose button
// is interactable, unless an element above it receives touches (an image with raycastTarget,
// such as a panel background). A touch on such an image goes to the button of the element it
// sits on or of its nearest ancestor with one, as long as that button is interactable.
engine::Element* HitTest(const engine::World& world, engine::Vector3 canvasPoint);

// Presses what a tap at canvasPoint hits; false when it hits nothing.
bool Tap(const engine::World& world, engine::Vector3 canvasPoint);

enum class Key { Card1, Card2, Card3, Card4, Card5, Deal, Back };

// The element a key presses: 1 to 5 the card children of "Deck" in child order (its child
// "overlay" is no card), Deal the element "Deal", Back the topmost "Close", "CloseButton",
// "Back" or "BackButton". Only an interactable button that a tap on its centre would reach
// counts, so a key never presses what a pop-up covers. nullptr when there is none.
engine::Element* KeyTarget(const engine::World& world, Key key);
bool PressKey(const engine::World& world, Key key);

}  // namespace desktop
