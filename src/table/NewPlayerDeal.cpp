/*
 * Handles the two buttons of the gift panel: either one passes the amount to the table, to take or
 * to stake, and closes the panel.
 */
#include "table/NewPlayerDeal.h"

#include "common/scene_names.h"
#include "platform/engine/engine.h"
#include "table/GamePlayVideoPoker.h"

namespace quorl::VideoPoker {

namespace {

GamePlayVideoPoker* TableInView() {
    // Outside the table scene the panel still closes, but no gift is passed on.
    if (engine::Scenes().activeSceneName() != scenes::kTableScene) return nullptr;
    return engine::FindObjectOfType<GamePlayVideoPoker>();
}

}  // namespace

void NewPlayerDeal::OnClickClose() {
    if (done_) return;
    done_ = true;
    if (auto* table = TableInView()) {
        table->TakeGift(dealAmt);
    }
    engine::Destroy(&element(), 0.3f);
}

void NewPlayerDeal::OnClickDoubleOrNothing() {
    if (done_) return;
    done_ = true;
    engine::Destroy(&element(), 0.3f);
    if (auto* table = TableInView()) table->StakeGift(dealAmt);
}

}  // namespace quorl::VideoPoker
