#include "scenes/win_glow.h"

#include "cards/Deck.h"
#include "platform/engine/math.h"
#include "presentation/CoroutineUtility.h"

namespace scenes {

using quorl::VideoPoker::Deck;
using quorl::VideoPoker::DeckState;

void WinGlow::OnEnable() {
    lit_ = false;
    leaving_ = false;
}

void WinGlow::Update() {
    const engine::Element* parent = element().parent();
    const Deck* deck = parent ? parent->GetComponent<Deck>() : nullptr;
    if (!deck || !glow || leaving_) return;
    if (deck->deckState != DeckState::GENERATE_NEW_CARDS) {
        // The next hand is being dealt: nothing of the last one stays on the felt.
        leaving_ = true;
        StartRoutine(Fade(0, fadeOutSeconds, true));
    } else if (!lit_ && deck->lastJudged.strength >= 1) {
        // The judgement has handed its result over by the frame after it showed the overlay.
        lit_ = true;
        glow->color.a = 0;
        glow->element().SetActive(true);
        StartRoutine(Fade(1, fadeInSeconds, false));
    }
}

engine::Routine WinGlow::Fade(float to, float seconds, bool hideAfter) {
    const engine::Ref<engine::Element> holder(&glow->element());
    const float from = glow->color.a;
    co_await quorl::Utils::Tween(holder, seconds, quorl::Utils::Pace::GameClock,
                                 [from, to](engine::Element& e, float t) {
                                     if (auto* image = e.GetComponent<engine::Image>())
                                         image->color.a = engine::Lerp(from, to, t);
                                 });
    if (!hideAfter) co_return;
    if (holder) holder->SetActive(false);
    element().SetActive(false);
}

}  // namespace scenes
