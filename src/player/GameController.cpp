#include "player/GameController.h"

#include <cstdint>

#include "common/process_objects.h"
#include "common/scene_names.h"
#include "platform/engine/engine.h"
#include "player/BalanceScreen.h"
#include "player/ChipLedger.h"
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
    if (coinPopAmount > 0) screen->ShowCoinReceivedPop(static_cast<int>(coinPopAmount));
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

}  // namespace

void GameController::Awake() {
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
    video->SetListener(this);
    video->Initialize(gameId, testMode);
}

void GameController::OnDestroy() {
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
    fromFreeCoins = freeCoins;
    video->Show(kPlacement);
}

void GameController::OnAdsReady(const std::string&) {}

void GameController::OnAdsDidError(const std::string& message) {
    engine::LogDiagnostic("Rewarded video error: " + message);
}

void GameController::OnAdsDidStart(const std::string&) {}

void GameController::OnAdsDidFinish(const std::string& placement, services::ShowResult result) {
    if (result != services::ShowResult::Finished || placement != kPlacement) return;
    auto* player = VideoPokerController::Instance;
    if (!player) {
        engine::LogError("A rewarded video finished without player state: nothing paid");
        return;
    }
    if (auto* sm = SoundManager::Instance) sm->PlayCoinSound();

    // A flag whose reward was paid another way is stale: the video goes to the next flag.
    if (player->bDailyLogin && daily && daily->IsOfferClaimed()) {
        engine::LogDiagnostic("The daily reward was already claimed: its video flag is cleared");
        player->bDailyLogin = false;
    }
    if (player->bChestClick) {
        player->GetChestRecievedCount();
        if (player->GetChestCount() < player->maxChestAmount) {
            engine::LogDiagnostic("The chest is no longer full: its video flag is cleared");
            player->bChestClick = false;
        }
    }

    if (fromFreeCoins) {
        fromFreeCoins = false;
        const std::int64_t amount = player->rewardThroughFreeAds;
        player->UpdateCoin(amount, ChipReason::kFreeChips);
        ShowOnMainMenu(amount, false);
    } else if (player->bDailyLogin) {
        player->bDailyLogin = false;
        if (daily) daily->MarkOfferClaimed();
        player->UpdateCoin(SaturatingMul(2, player->rewardThroughDailyLogin),
                           ChipReason::kDoubledDaily);
        ShowOnMainMenu(0, false);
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
        player->rewardThroughStoreAd = r <= 50 ? tiers[0] : r <= 80 ? tiers[1] : tiers[2];
        player->bStoreAd = false;
        player->UpdateCoin(player->rewardThroughStoreAd, ChipReason::kStoreVideo);
        if (SceneIs(scenes::kTableScene))
            ShowOnTable(player->rewardThroughStoreAd, false);
        else
            ShowOnMainMenu(player->rewardThroughStoreAd, false);
    } else if (player->bChestClick) {
        player->bChestClick = false;
        player->GetChestRecievedCount();
        player->UpdateCoin(SaturatingMul(2, player->rewardThroughChest), ChipReason::kDoubledChest);
        player->IncrementChestRecievedCount();
        player->ResetChest();
        if (SceneIs(scenes::kMainMenuScene))
            ShowOnMainMenu(0, true);
        else if (SceneIs(scenes::kTableScene))
            ShowOnTable(0, true);
    } else {
        engine::LogDiagnostic("Not Recieving any coins");
    }
}

}  // namespace quorl::VideoPoker
