#include "table/WinPopUp.h"

#include <string>

#include "cards/PokerHand.h"
#include "platform/engine/engine.h"
#include "presentation/CoroutineUtility.h"
#include "table/GamePlayVideoPoker.h"

namespace quorl::VideoPoker {

void WinPopUp::Awake() {
    // Shown with the amount: growing from the banner's middle, it would cross the chest bar.
    if (handLabel) handLabel->element().SetActive(false);
    StartRoutine(IncreseSizePopUp(winTypeBg));
}

engine::Routine WinPopUp::IncreseSizePopUp(engine::Ref<engine::Element> go) {
    co_await Utils::ScaleBetween(go, 0.0f, 1.2f, 0.35f);
    co_await Utils::ScaleBetween(go, 1.2f, 1.0f, 0.15f);
    if (handLabel) handLabel->element().SetActive(true);
    if (engine::Element* amt = element().Find("Amt")) amt->SetActive(true);
    if (engine::Element* up = element().Find("Doubleup")) up->SetActive(offerDoubleUp);
    if (offerDoubleUp) StartPulse();
}

void WinPopUp::StartPulse() {
    pulse_ = Pulse::Pulsing;
    pulseFrom_ = engine::Time().unscaledTime();
    StartRoutine(DoubleUpBtnAnimation(DoubleUpBtn));
}

engine::Routine WinPopUp::DoubleUpBtnAnimation(engine::Ref<engine::Element> go) {
    // Whole beats only, so that it rests at its own size.
    while (go && engine::EndlessAnimationAwake(pulseFrom_)) {
        co_await Utils::ScaleBetween(go, go->localScale.x, 1.1f, 1.0f);
        if (!go) break;
        co_await Utils::ScaleBetween(go, 1.1f, 1.0f, 1.0f);
    }
    pulse_ = Pulse::Resting;
    restingFrom_ = engine::Time().unscaledTime();
}

void WinPopUp::Update() {
    // A touch wakes the resting pulse (the frame it comes with runs this).
    if (pulse_ == Pulse::Resting && engine::Time().lastInput() > restingFrom_) StartPulse();
}

void WinPopUp::ShowHand(int pokerHaneId) {
    if (handLabel) handLabel->text = std::string(PokerHand::CategoryLabel(pokerHaneId));
}

void WinPopUp::DisablePopUp() {
    if (done_) return;
    done_ = true;
    if (auto* table = engine::FindObjectOfType<GamePlayVideoPoker>()) table->OnClickCollectBtn();
    engine::Destroy(&element());
}

void WinPopUp::OnclickDoubleUpBtn() {
    if (done_ || !offerDoubleUp) return;
    done_ = true;
    engine::Destroy(&element());
    if (auto* table = engine::FindObjectOfType<GamePlayVideoPoker>())
        table->ShowDoubleNothingGame();
}

}  // namespace quorl::VideoPoker
