#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace quorl::VideoPoker {

// The dealer. (Placeholder until the cards land: only what the table calls.)
class Deck : public engine::Component {
  public:
    void GenerateInitialDeck(const engine::Picture&) {}
    void CheckDeckState() {}
};

}  // namespace quorl::VideoPoker
