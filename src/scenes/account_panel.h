#pragma once

#include "platform/engine/element.h"
#include "platform/engine/world.h"

namespace scenes {

// The back-end account in the main menu: the ProfileController (made on the menu's first
// opening, kept from then on), an account button on the top bar and the login panel it opens.
void AddAccount(engine::World& world, engine::Element& canvas, engine::Element& topBar);

}  // namespace scenes
