#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/services/services.h"
#include "presentation/DailyRewardHost.h"

namespace quorl::VideoPoker {

// The process-wide adapter between the game and the rewarded-video service: it says whether a
// video can be shown, shows one, and pays the reward its caller asked for once the video has
// been watched to the end. Callers pick the reward by a routing flag set before they ask.
class GameController : public engine::Component, public services::RewardedVideoListener {
  public:
    static GameController* Instance;
    static constexpr const char* kPlacement = "rewardedVideo";

    std::string gameId;
    std::string iosId;
    std::string androidId;
    bool testMode = false;
    bool fromFreeCoins = false;
    // The service behind the videos, set with the process-wide objects; without one the
    // installed default is used when the object starts.
    services::RewardedVideo* video = nullptr;
    // The daily streak's offer, which a doubled daily reward claims; set with the
    // process-wide objects.
    DailyRewardHost* daily = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsRewardedAdReady() const;
    void ShowRewardedAd();
    void ShowFreeCoinsAds();

    void OnAdsReady(const std::string& placement) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placement) override;
    void OnAdsDidFinish(const std::string& placement, services::ShowResult result) override;

  private:
    void Show(bool freeCoins);
};

}  // namespace quorl::VideoPoker
