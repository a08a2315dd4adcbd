#pragma once

#include "platform/engine/component.h"

namespace quorl::VideoPoker {

// The poker table screen. (Placeholder until the table lands: only what the dealer calls.)
class GamePlayVideoPoker : public engine::Component {
  public:
    // True while the next Deal/Draw press deals a new hand; the cards read it.
    bool bDeal = true;

    void ResetWinCardImage() {}
    void SetWinCardImage(int) {}
    void ShowingWinPanel(int, int) {}
    engine::Routine ShowingDealAgain();
    void FillChestBar(int) {}
};

}  // namespace quorl::VideoPoker
