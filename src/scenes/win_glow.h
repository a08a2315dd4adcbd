#pragma once

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/ui.h"

namespace scenes {

// The look of the dealer's "overlay", which the judgement shows over the cards: a soft glow
// behind the row (outside the dealer, drawn before the cards) that comes up when the hand
// pays and fades when the next hand is dealt. The overlay itself draws nothing and takes no
// touches, so the raised winners stay bright and the next hand's cards take their taps.
class WinGlow : public engine::Component {
  public:
    engine::Image* glow = nullptr;
    float fadeInSeconds = 0.3f;
    float fadeOutSeconds = 0.3f;

    void OnEnable() override;
    void Update() override;

  private:
    engine::Routine Fade(float to, float seconds, bool hideAfter);
    bool lit_ = false;
    bool leaving_ = false;
};

}  // namespace scenes
