#include "table/ChestBar.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/engine/math.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker {

void FillChestBar(const ChestBarView& view, int amt, ChestIdle idle) {
    auto& player = *VideoPokerController::Instance;
    // The tier of the chests collected so far applies at once, also right after a collect.
    player.GetChestRecievedCount();
    const std::int32_t goal = std::max(player.maxChestAmount, 1);
    auto* anim = view.chest ? view.chest->GetComponent<engine::Animator>() : nullptr;
    const auto showOpen = [&] {
        if (anim) anim->SetTrigger("ChestAnim");
        if (view.text) view.text->text = "OPEN";
    };
    if (player.GetChestCount() >= goal) {
        showOpen();
        if (view.fill) view.fill->fillAmount = 1;
        return;
    }
    if (anim && idle == ChestIdle::BeforeAdding) anim->SetTrigger("ChestIdle");
    player.UpdateChest(amt);
    const std::int32_t count = player.GetChestCount();
    const float ratio = static_cast<float>(count) / static_cast<float>(goal);
    // Rounded down, in whole numbers: "100 %" only once the chest opens (1,990 of 2,000 is
    // 99 %).
    const std::int64_t percent = std::int64_t{count} * 100 / goal;
    if (view.text) view.text->text = std::to_string(percent) + " %";
    if (view.fill) view.fill->fillAmount = engine::Clamp01(ratio);
    if (anim && idle == ChestIdle::AfterDrawing) anim->SetTrigger("ChestIdle");
    if (count >= goal) showOpen();
}

}  // namespace quorl::VideoPoker
