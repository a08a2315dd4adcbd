#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace quorl::VideoPoker {

// The one-time gift of a first table visit: take it, or stake it in Double or Nothing.
class NewPlayerDeal : public engine::Component {
  public:
    std::int32_t dealAmt = 1000000;

    void OnClickClose();
    void OnClickDoubleOrNothing();

  private:
    bool done_ = false;  // the panel lingers 0.3 s: its buttons act once
};

}  // namespace quorl::VideoPoker
