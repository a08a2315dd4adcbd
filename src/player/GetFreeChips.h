#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace quorl::VideoPoker {

// The chest reward pop-up: shows the chest's chips; its close collects them, its double button
// asks for a rewarded video that pays twice. Once either has paid, the pop-up only closes.
class GetFreeChips : public engine::Component {
  public:
    engine::Text* winAmt = nullptr;
    // The collect button's label: "CLOSE" once the chest has been paid.
    engine::Text* collectText = nullptr;

    void Awake() override;
    // The doubled reward empties the chest when its video ends: the pop-up then offers only
    // its close.
    void Update() override;
    // Collects the plain reward, unless the chest was paid already, and removes the pop-up a
    // second later.
    void CloseClick();
    void OnClickGetDoubleReawrd();
    // The doubled video paid `amount` for this chest: the pop-up shows it and only closes.
    void ShowPaid(std::int64_t amount);

  private:
    // The chest this pop-up pays is still full and unpaid.
    bool ChestStillFull() const;
    void LockDouble();
    // Paid one way or the other: nothing left to collect.
    void ShowOnlyClose();
    bool collected_ = false;  // the pop-up lingers 1 s: one collect only
    bool paid_ = false;       // one of the two payouts has been made
};

}  // namespace quorl::VideoPoker
