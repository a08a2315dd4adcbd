#pragma once

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace quorl::VideoPoker {

// A win announcement: grows in, then shows the amount and a pulsing Double Up button. Collect
// counts the table's win into the balance; Double Up stakes it in Double or Nothing.
class WinPopUp : public engine::Component {
  public:
    engine::Element* winTypeBg = nullptr;
    engine::Element* DoubleUpBtn = nullptr;
    engine::Text* handLabel = nullptr;  // names the paying hand, shown with the amount
    // Double Up shows with the amount; a win of several hands is only collected.
    bool offerDoubleUp = true;

    void Awake() override;

    engine::Routine IncreseSizePopUp(engine::Ref<engine::Element> go);
    engine::Routine DoubleUpBtnAnimation(engine::Ref<engine::Element> go);
    // Names the hand announced, by the evaluator's label of its category.
    void ShowHand(int pokerHaneId);
    void DisablePopUp();
    void OnclickDoubleUpBtn();

  private:
    bool done_ = false;  // the pop-up lives to the end of the frame: one choice only
};

}  // namespace quorl::VideoPoker
