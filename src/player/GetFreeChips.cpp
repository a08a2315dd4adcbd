#include "player/GetFreeChips.h"

#include <string>

#include "menu/MainMenuVP.h"
#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "scenes/scene_names.h"
#include "table/GamePlayVideoPoker.h"

namespace quorl::VideoPoker {

void GetFreeChips::Awake() {
    if (auto* player = VideoPokerController::Instance)
        if (winAmt) winAmt->text = std::to_string(player->rewardThroughChest) + " Chips";
    // No rewarded videos yet: the double button stays unpressable.
    if (engine::Element* doubleButton = element().Find("Image/Image"))
        if (auto* b = doubleButton->GetComponent<engine::Button>()) b->interactable = false;
}

void GetFreeChips::CloseClick() {
    if (collected_) return;
    collected_ = true;
    if (auto* player = VideoPokerController::Instance) {
        player->GetChestRecievedCount();
        player->UpdateCoin(player->rewardThroughChest, ChipReason::kChest);
        player->IncrementChestRecievedCount();
        player->ResetChest();
        if (engine::Scenes().activeSceneName() == scenes::kMainMenuScene) {
            if (auto* menu = engine::FindObjectOfType<MainMenuVP>()) {
                menu->FillChestBar(0);
                menu->UpdateCash();
            }
        } else if (engine::Scenes().activeSceneName() == scenes::kTableScene) {
            if (auto* table = engine::FindObjectOfType<GamePlayVideoPoker>()) {
                table->FillChestBar(0);
                table->UpdateCash();
            }
        }
    }
    engine::Destroy(&element(), 1.0f);
}

}  // namespace quorl::VideoPoker
