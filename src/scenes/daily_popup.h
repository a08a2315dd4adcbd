#pragma once

#include "platform/engine/element.h"

namespace scenes {

// The daily reward pop-up "dailyBonusPopUp", hidden until the main menu shows it: a calendar
// of seven cells under "Image/Grid" ("Background", "Background/Text", "Amount" claim the day
// when pressed, "Mark" ticks a day gone by or claimed) and the doubled claim "Image/CLAIM2x".
engine::Element& DailyBonusPopUp(engine::Element& canvas);

}  // namespace scenes
