/*
 * Runs the store's rewarded-video button, checked again at start, on every frame and after each
 * press. The press count and the end of the rest live in VideoPokerController, while
 * GameController tells whether a video is ready. A running rest is tested first, then the count,
 * then the video.
 */
#include "player/Store.h"

#include <cstdio>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/stored_time.h"
#include "platform/engine/ui.h"
#include "player/GameController.h"
#include "player/VideoPokerController.h"

using quorl::VideoPoker::GameController;
using quorl::VideoPoker::VideoPokerController;

namespace {

// Fractions are cut and a negative time counts as zero: 3725.9 gives 01:02:05.
std::string RestText(double seconds) {
    const long s = seconds < 0 ? 0 : static_cast<long>(seconds);
    char buf[48];
    std::snprintf(buf, sizeof buf, "NEXT VIDEO IN %02ld:%02ld:%02ld", s / 3600, (s % 3600) / 60,
                  s % 60);
    return buf;
}

}  // namespace

void Store::Start() {
    CheckIsAdReadyToShow();
}

void Store::Update() {
    CheckIsAdReadyToShow();
}

void Store::CheckIsAdReadyToShow() {
    auto* player = VideoPokerController::Instance;
    auto* button = videoBtn ? videoBtn->GetComponent<engine::Button>() : nullptr;
    if (!player || !button) return;
    auto* status = videoStatus ? videoStatus->GetComponent<engine::Text>() : nullptr;
    const engine::DateTime now = engine::StoredNow();
    const engine::DateTime readyAt = player->TimeForStoreAdReadyToShow();
    if (readyAt > now) {
        button->interactable = false;
        if (status) status->text = RestText(readyAt.SecondsSince(now));
        return;
    }
    std::int32_t count = player->GetSoterAdViewdCount();
    if (count < 0) {
        // A damaged count would grant extra videos before the rest.
        engine::LogWarning("\"StoreAdViewCount\" holds " + std::to_string(count) +
                           ": counted from 0");
        player->ResetAdViewCount();
        count = 0;
    }
    // The second press brings the count to 2, which starts the rest and sets the count back to 0.
    // The status text follows on the next frame, from the rest branch above.
    if (count > 1) {
        button->interactable = false;
        player->ResetAdViewCount();
        player->SetTimeForStoreAdReadyToShow();
        return;
    }
    auto* gc = GameController::Instance;
    button->interactable = gc && gc->IsRewardedAdReady();
    if (status)
        status->text = button->interactable ? "WATCH A VIDEO FOR FREE CHIPS" : "NO VIDEO YET";
}

void Store::OnClickVideoAdBtn() {
    auto* player = VideoPokerController::Instance;
    if (!player) return;
    player->IncrementStoreAdViewCount();
    player->bStoreAd = true;
    // Checked before the video is shown, so the second press starts the rest at once.
    CheckIsAdReadyToShow();
    if (auto* gc = GameController::Instance) gc->ShowRewardedAd();
}
