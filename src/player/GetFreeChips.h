#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace quorl::VideoPoker {

// The chest reward pop-up: shows the chest's chips; its close collects them.
class GetFreeChips : public engine::Component {
  public:
    engine::Text* winAmt = nullptr;

    void Awake() override;
    // Collects the plain reward and removes the pop-up a second later.
    void CloseClick();
    // Doubled reward through a rewarded video: not offered until videos exist.
    void OnClickGetDoubleReawrd() {}

  private:
    bool collected_ = false;  // the pop-up lingers 1 s: one collect only
};

}  // namespace quorl::VideoPoker
