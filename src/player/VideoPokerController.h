#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/GameMode.h"
#include "platform/engine/component.h"
#include "platform/services/services.h"

namespace quorl::VideoPoker {

// The process-wide player state: the chip balance, the variant of the table visit, reward
// amounts, the routing flags of rewarded videos and the small persisted counters.
class VideoPokerController : public engine::Component {
  public:
    static VideoPokerController* Instance;

    services::Auth* auth = nullptr;
    std::int64_t coins = 0;
    static constexpr const char* COIN = "coin";
    static constexpr const char* COINS_STRING = "coins";
    std::int32_t totalGamesPlayed = 0;
    GameMode mode = GameMode::JACKS_OR_BETTER;
    std::int32_t maxChestAmount = 500;
    std::int32_t rewardThroughChest = 5000;
    std::int32_t rewardThroughFreeAds = 50000;
    std::int32_t rewardThroughStoreAd = 0;
    std::int32_t rewardThroughDailyLogin = 0;
    bool bDailyLogin = false;
    std::vector<std::int32_t> storeAdRewardAmt;
    std::vector<std::int32_t> payOutMultiplier;
    std::vector<std::int32_t> betAmtForJackorBetter;
    std::vector<std::int32_t> betAmtForTenOrBetter;
    std::vector<std::int32_t> betAmtForDucesWild;
    std::vector<std::int32_t> betAmtForJackorPoker;
    bool bChestClick = false;
    bool bStoreAd = false;
    std::string siblingAppLinkItune1, siblingAppLinkAndroid1;
    std::string siblingAppLinkItune2, siblingAppLinkAndroid2;
    std::string siblingAppLinkItune3, siblingAppLinkAndroid3;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    GameMode& Mode() { return mode; }

    // Adds to the balance (saturating at the 64-bit limits), saves the device copy and starts
    // the cloud write of the whole balance.
    void UpdateCoin(std::int64_t amount);
    std::string CurrencyConvertion(double amount) const;
    std::int64_t GetCoins() const { return coins; }

    void IncrementTotalGamePlayed();
    std::int32_t GetTotalGamesPlayed();
    void UpdateChest(std::int32_t chest);
    void ResetChest();
    std::int32_t GetChestCount() const;
    void SetTimeOfLastReward();
    std::string GetTimeOfLastReward() const;
    std::int32_t GetChestRecievedCount();
    void IncrementChestRecievedCount();
    std::int32_t IsNewUser() const;
    void SetNotNewUser();
    std::int32_t GetDoubleNothingGameWinCount() const;
    void IncrementDoubleNothingWinCount();
    std::int32_t GetSoterAdViewdCount() const;
    void IncrementStoreAdViewCount();
    void ResetAdViewCount();
    std::string GetTimeForStoreAdReadyToShow() const;
    void SetTimeForStoreAdReadyToShow();

    // The bet steps of a variant, lowest first.
    const std::vector<std::int32_t>& BetAmountsFor(GameMode m) const;

  private:
    void LoadBalance();
    void IncrementKey(const char* key);
};

// a + b clamped to the 64-bit range.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
// a * b clamped to the 64-bit range.
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b);

}  // namespace quorl::VideoPoker
