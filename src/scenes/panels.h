#pragma once

#include "platform/engine/world.h"

// Pop-up templates that more than one screen opens.
namespace scenes {

// The settings panel: sound, music and vibration switches and the three links. Closing it
// destroys it, so each opening makes a new one.
engine::Template SettingsTemplate();
// The chest reward pop-up: the chest's chips, its collect and its (video) double button.
engine::Template ChestRewardTemplate();
// The coin-received pop-up: the chips a reward brought, at "Image/Amt".
engine::Template CoinReceivedTemplate();
// The store panel, hidden in the scene until opened: a rewarded video for store chips, twice
// every two hours. Both the main menu and the table have one.
engine::Element& StorePanel(engine::Element& canvas);

}  // namespace scenes
