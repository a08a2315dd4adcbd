/*
 * Runs the chest pop-up, which pays its chest plainly through CloseClick or leaves the doubled
 * payout to GameController. For the double, it puts a flag and its own element on
 * VideoPokerController, and GameController calls ShowPaid on that element after paying. paid_ and
 * collected_ block a second payout from the same pop-up.
 */
#include "player/GetFreeChips.h"

#include <string>

#include "platform/engine/engine.h"
#include "player/BalanceScreen.h"
#include "player/GameController.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker {

namespace {

engine::Button* DoubleButton(engine::Element& pop) {
    engine::Element* e = pop.Find("Image/Image");
    return e ? e->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void GetFreeChips::Awake() {
    if (auto* player = VideoPokerController::Instance)
        if (winAmt) winAmt->text = std::to_string(player->rewardThroughChest) + " Chips";
    if (auto* b = DoubleButton(element())) {
        auto* gc = GameController::Instance;
        // Readiness is read once, as the pop-up opens; without a GameController the button stays
        // disabled.
        b->interactable = gc && gc->IsRewardedAdReady();
    }
}

bool GetFreeChips::ChestStillFull() const {
    auto* player = VideoPokerController::Instance;
    return player && player->GetChestCount() >= player->maxChestAmount;
}

void GetFreeChips::LockDouble() {
    if (auto* b = DoubleButton(element())) b->interactable = false;
}

void GetFreeChips::ShowOnlyClose() {
    paid_ = true;
    LockDouble();
    if (collectText) collectText->text = "CLOSE";
}

void GetFreeChips::ShowPaid(std::int64_t amount) {
    ShowOnlyClose();
    if (winAmt) winAmt->text = std::to_string(amount) + " Chips";
}

void GetFreeChips::Update() {
    if (paid_ || collected_) return;
    if (!ChestStillFull()) ShowOnlyClose();  // paid by a video
}

void GetFreeChips::CloseClick() {
    if (collected_) return;
    collected_ = true;
    LockDouble();
    auto* player = VideoPokerController::Instance;
    if (player) player->GetChestRecievedCount();
    // The chest is tested again because a video may have emptied it since the last Update. In that
    // case the click only closes the pop-up.
    if (player && !paid_ && ChestStillFull()) {
        paid_ = true;
        player->UpdateCoin(player->rewardThroughChest, ChipReason::kChest);
        player->IncrementChestRecievedCount();
        player->ResetChest();
        // The menu's or the table's, whichever scene is open.
        if (BalanceScreen* screen = FindBalanceScreen(engine::Scenes().activeSceneName())) {
            screen->FillChestBar(0);
            screen->UpdateCash();
        }
    }
    engine::Destroy(&element(), 1.0f);
}

void GetFreeChips::OnClickGetDoubleReawrd() {
    if (paid_ || collected_) return;
    if (auto* player = VideoPokerController::Instance) {
        // Flag and pop-up are both set before the video is asked for, because GameController drops
        // a chest flag that has no pop-up.
        player->bChestClick = true;
        player->chestClickPopUp = &element();
    }
    if (auto* gc = GameController::Instance) gc->ShowRewardedAd();
}

}  // namespace quorl::VideoPoker
