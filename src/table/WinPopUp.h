#pragma once

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace quorl::VideoPoker {

// A win announcement: grows in, then shows the amount and a pulsing Double Up button. Collect
// counts the table's win into the balance; Double Up stakes it in Double or Nothing. The pulse
// rests a few seconds after it starts or after the last touch (engine::kEndlessAnimationSeconds)
// and the next touch starts it again: a pop-up left alone stops drawing.
class WinPopUp : public engine::Component {
  public:
    engine::Element* winTypeBg = nullptr;
    engine::Element* DoubleUpBtn = nullptr;
    engine::Text* handLabel = nullptr;  // names the paying hand, shown with the amount
    // Double Up shows with the amount; a win of several hands is only collected.
    bool offerDoubleUp = true;

    void Awake() override;
    void Update() override;

    engine::Routine IncreseSizePopUp(engine::Ref<engine::Element> go);
    engine::Routine DoubleUpBtnAnimation(engine::Ref<engine::Element> go);
    // Names the hand announced, by the evaluator's label of its category.
    void ShowHand(int pokerHaneId);
    void DisablePopUp();
    void OnclickDoubleUpBtn();

  private:
    enum class Pulse { NotYet, Pulsing, Resting };
    void StartPulse();

    bool done_ = false;  // the pop-up lives to the end of the frame: one choice only
    Pulse pulse_ = Pulse::NotYet;
    double pulseFrom_ = 0, restingFrom_ = 0;  // unscaled clock
};

}  // namespace quorl::VideoPoker
