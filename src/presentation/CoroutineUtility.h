#pragma once

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/math.h"

namespace quorl::Utils {

// The screen's shared animation routines: moves and scalings over frame time. Each screen
// holds one; a routine ends by itself or when its element or this screen goes away.
class CoroutineUtility : public engine::Component {
  public:
    // The id stops the move, for a caller that replaces it with another.
    engine::RoutineId MoveOverTime(engine::Element* element, engine::Vector3 end, float second);
    void PopUpOpenEffect(engine::Element* element, float maxScale);
    void ClosePopUpEffect(engine::Element* element, float second);

    engine::Routine MoveTime(engine::Ref<engine::Element> element, engine::Vector3 end,
                             float seconds);
    engine::Routine ScaleMaxMinAndFit(engine::Ref<engine::Element> element, float maxScale);
    engine::Routine CloseAnimation(engine::Ref<engine::Element> element, float seconds);
};

// Scales an element uniformly from `from` to `to` over `seconds` of game clock, ending
// exactly at `to`; awaited by the table's pulses and the win pop-up's entrance.
engine::Routine ScaleBetween(engine::Ref<engine::Element> element, float from, float to,
                             float seconds);

}  // namespace quorl::Utils

// An endless pulse: from the element's scale up to 1.1, then between 1.1 and 1.0, one
// second each way.
class UpDownAnimation : public engine::Component {
  public:
    void Awake() override;

  private:
    engine::Routine UpAnim();
    engine::Routine Tween(engine::Vector3 target);
};

// A constant clockwise turn about the z axis.
class RotateObject : public engine::Component {
  public:
    float speed = 10;  // degrees per second
    void Update() override;
};
