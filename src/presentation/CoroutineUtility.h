#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/math.h"

namespace quorl::Utils {

// How a tween measures its time and where its steps fall.
enum class Pace {
    // Each step first adds the frame's duration, then sets; resumes next frame and ends on the
    // first resume with the time used up (the pop-up scalings).
    FrameTime,
    // Each step sets, then adds the frame's duration, at the end of the frame, so the first
    // step shows the start; ends by setting the end value (the moves).
    FrameTimeAtEndOfFrame,
    // By game time since the start, resuming next frame; ends by setting the end value (the
    // pulses, the win entrance, the card turn, fades).
    GameClock,
};

// The one tween loop: calls step(holder, fraction) once per frame for `seconds`, the
// fraction clamped to 0..1; stops without a further step once `holder` is gone.
engine::Routine Tween(engine::Ref<engine::Element> holder, float seconds, Pace pace,
                      std::function<void(engine::Element&, float)> step);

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
};

// A constant clockwise turn about the z axis, for a few seconds after it is shown or touched
// (engine::kEndlessAnimationSeconds): a screen left alone stops drawing.
class RotateObject : public engine::Component {
  public:
    float speed = 10;  // degrees per second
    void OnEnable() override;
    void Update() override;

  private:
    double started_ = 0;
};
