/*
 * Shows rewarded videos and pays for those watched to the end. Asking for a video only records
 * whether it is for free coins; the payout comes later, in OnAdsDidFinish, when the service
 * reports back. There the flags that other code left on VideoPokerController select one reward,
 * tried in the order free coins, daily, store, chest. The chosen amount goes through UpdateCoin
 * before the open screen is redrawn. Start makes this object the service's listener, and OnDestroy
 * withdraws it from the default service.
 */
#include "player/GameController.h"

#include <cstdint>

#include "common/process_objects.h"
#include "common/scene_names.h"
#include "platform/engine/engine.h"
#include "player/BalanceScreen.h"
#include "player/ChipLedger.h"
#include "player/GetFreeChips.h"
#include "player/VideoPokerController.h"
#include "presentation/SoundManager.h"

namespace quorl::VideoPoker {

GameController* GameController::Instance = nullptr;

namespace {
// A kill forgets it with the other process-wide objects.
[[maybe_unused]] const bool kRegistered = common::RegisterProcessInstance(GameController::Instance);

// The scene's coin pop-up (when amount > 0), chest bar and balance, if its screen is open.
void ShowOn(const char* scene, std::int64_t coinPopAmount, bool redrawChestBar) {
    BalanceScreen* screen = FindBalanceScreen(scene);
    if (!screen) return;
    if (coinPopAmount > 0) screen->ShowCoinReceivedPop(coinPopAmount);
    if (redrawChestBar) screen->FillChestBar(0);
    screen->UpdateCash();
}

void ShowOnMainMenu(std::int64_t coinPopAmount, bool redrawChestBar) {
    ShowOn(scenes::kMainMenuScene, coinPopAmount, redrawChestBar);
}

void ShowOnTable(std::int64_t coinPopAmount, bool redrawChestBar) {
    ShowOn(scenes::kTableScene, coinPopAmount, redrawChestBar);
}

bool SceneIs(const char* name) {
    return engine::Scenes().activeSceneName() == name;
}

// A payout's coin pop-up and balance on the screen in view, table or menu.
void ShowWhereThePlayerIs(std::int64_t amount) {
    // Any scene other than the table is treated as the menu; if no menu screen is open, ShowOn
    // finds none and draws nothing.
    if (SceneIs(scenes::kTableScene))
        ShowOnTable(amount, false);
    else
        ShowOnMainMenu(amount, false);
}

}  // namespace

void GameController::Awake() {
    // The first object keeps the role. A later one removes its own element and leaves Instance
    // alone, which is why Start and OnDestroy compare Instance with this before touching shared
    // state.
    if (Instance && Instance != this) {
        engine::Destroy(&element());
        return;
    }
    Instance = this;
    engine::Scenes().MarkSurvives(element());
}

void GameController::Start() {
    if (Instance != this) return;
    gameId = androidId;
    if (!video) video = services::DefaultRewardedVideo();
    if (!video) {
        engine::LogWarning("No rewarded-video service: videos are never ready");
        return;
    }
    // The listener is set before Initialize, so that an event raised during initialization already
    // has a receiver.
    video->SetListener(this);
    video->Initialize(gameId, testMode);
}

void GameController::OnDestroy() {
    // A rejected duplicate must not clear Instance or detach the listener that belongs to the
    // surviving object.
    if (Instance != this) return;
    // An installed service outlives this object: it must not call back into it.
    if (video && video == services::DefaultRewardedVideo()) video->SetListener(nullptr);
    video = nullptr;
    Instance = nullptr;
}

bool GameController::IsRewardedAdReady() const {
    return video && video->IsReady(kPlacement);
}

void GameController::ShowRewardedAd() {
    Show(false);
}

void GameController::ShowFreeCoinsAds() {
    Show(true);
}

void GameController::Show(bool freeCoins) {
    if (!IsRewardedAdReady()) return;
    // Written on every show, true or false. If a free-coins video is skipped, the flag stays true,
    // and the next ShowRewardedAd resets it, so that video is not paid as free coins.
    fromFreeCoins = freeCoins;
    video->Show(kPlacement);
}

void GameController::OnAdsReady(const std::string&) {}

void GameController::OnAdsDidError(const std::string& message) {
    engine::LogDiagnostic("Rewarded video error: " + message);
}

void GameController::OnAdsDidStart(const std::string&) {}

void GameController::OnAdsDidFinish(const std::string& placement, services::ShowResult result) {
    // A skipped or failed video, or one from another placement, returns before any flag is
    // touched, so the pending request stays as it was.
    if (result != services::ShowResult::Finished || placement != kPlacement) return;
    auto* player = VideoPokerController::Instance;
    if (!player) {
        engine::LogError("A rewarded video finished without player state: nothing paid");
        return;
    }
    if (auto* sm = SoundManager::Instance) sm->PlayCoinSound();

    // A flag whose offer is no longer the one open (paid another way, or replaced by a new
    // day's or a new chest) is stale: the video goes to the next flag.
    if (player->bDailyLogin && !(daily && daily->IsOfferOpen(player->dailyLoginOffer))) {
        engine::LogDiagnostic(
            "The daily reward it was asked for is no longer offered: its video "
            "flag is cleared");
        // The test above also succeeds when no daily host is set, so without one a daily flag is
        // dropped here and never reaches the payout.
        player->bDailyLogin = false;
    }
    if (player->bChestClick) {
        player->GetChestRecievedCount();
        if (player->GetChestCount() < player->maxChestAmount || !player->chestClickPopUp) {
            engine::LogDiagnostic(
                "The chest it was asked for is no longer offered: its video "
                "flag is cleared");
            player->bChestClick = false;
        }
    }

    // The first matching branch wins and clears only its own flag. If free coins were asked for
    // while bStoreAd is set, this video pays the free coins and bStoreAd stays set.
    if (fromFreeCoins) {
        fromFreeCoins = false;
        const std::int64_t amount = player->rewardThroughFreeAds;
        player->UpdateCoin(amount, ChipReason::kFreeChips);
        ShowOnMainMenu(amount, false);
    } else if (player->bDailyLogin) {
        player->bDailyLogin = false;
        player->dailyLoginOffer.clear();
        if (daily) daily->MarkOfferClaimed();
        // The video pays the whole doubled sum, not a top-up: a daily reward of 500 pays 1000.
        const std::int64_t amount = SaturatingMul(2, player->rewardThroughDailyLogin);
        player->UpdateCoin(amount, ChipReason::kDoubledDaily);
        ShowWhereThePlayerIs(amount);
    } else if (player->bStoreAd) {
        const auto& tiers = player->storeAdRewardAmt;
        if (tiers.size() < 3) {
            // The content check forbids this; a flag left set loses nothing.
            engine::LogError(
                "storeAdRewardAmt has fewer than 3 amounts: the store video pays "
                "nothing");
            return;
        }
        const int r = engine::Rng().Range(1, 100);
        // A roll of 50 still takes tiers[0], 51 to 80 take tiers[1], and 81 upwards takes
        // tiers[2].
        player->rewardThroughStoreAd = r <= 50 ? tiers[0] : r <= 80 ? tiers[1] : tiers[2];
        player->bStoreAd = false;
        player->UpdateCoin(player->rewardThroughStoreAd, ChipReason::kStoreVideo);
        ShowWhereThePlayerIs(player->rewardThroughStoreAd);
    } else if (player->bChestClick) {
        player->bChestClick = false;
        player->GetChestRecievedCount();
        // Worked out before ResetChest and kept, so the balance and the pop-up get the same
        // figure: a chest of 300 pays and shows 600.
        const std::int64_t amount = SaturatingMul(2, player->rewardThroughChest);
        player->UpdateCoin(amount, ChipReason::kDoubledChest);
        player->IncrementChestRecievedCount();
        player->ResetChest();
        // The pop-up it was asked from shows what was paid and only closes.
        if (auto* pop = player->chestClickPopUp.get())
            if (auto* chest = pop->GetComponent<GetFreeChips>()) chest->ShowPaid(amount);
        // Forgetting the pop-up means a later chest flag must bring its own, since the check above
        // drops a chest flag that has none.
        player->chestClickPopUp = nullptr;
        // The amount passed is 0 because no coin pop-up is wanted here; the chest bar is redrawn
        // because the chest was just reset.
        if (SceneIs(scenes::kMainMenuScene))
            ShowOnMainMenu(0, true);
        else if (SceneIs(scenes::kTableScene))
            ShowOnTable(0, true);
    } else {
        engine::LogDiagnostic("Not Recieving any coins");
    }
}

}  // namespace quorl::VideoPoker
