#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <array>

#include "cards/judge.h"
#include "common/GameMode.h"
#include "platform/engine/component.h"
#include "platform/engine/datetime.h"
#include "platform/engine/element.h"
#include "platform/services/services.h"
#include "player/ChipLedger.h"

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
    // The daily offer bDailyLogin was set for ("Initial_Timer" as it stood): a video pays the
    // doubled reward only while that offer is the one open.
    std::string dailyLoginOffer;
    std::vector<std::int32_t> storeAdRewardAmt;
    std::vector<std::int32_t> payOutMultiplier;
    // What each variant pays by category id: the shared table for the first four, the content
    // file's table for each classic title.
    std::array<Pays, kGameModeCount> payTables = [] {
        std::array<Pays, kGameModeCount> t{};
        for (int m = 0; m < kGameModeCount; ++m)
            t[static_cast<std::size_t>(m)] = DefaultPays(static_cast<GameMode>(m));
        return t;
    }();
    // The classic titles' bet levels, by GameMode value; empty takes Jacks or Better's.
    std::array<std::vector<std::int32_t>, kGameModeCount> titleBets;
    const Pays& PaysFor(GameMode m) const {
        return payTables[static_cast<std::size_t>(m) % payTables.size()];
    }
    std::vector<std::int32_t> betAmtForJackorBetter;
    std::vector<std::int32_t> betAmtForTenOrBetter;
    std::vector<std::int32_t> betAmtForDucesWild;
    std::vector<std::int32_t> betAmtForJackorPoker;
    bool bChestClick = false;
    // The chest pop-up bChestClick was set from: once it is gone its chest is no longer the
    // one offered.
    engine::Ref<engine::Element> chestClickPopUp;
    bool bStoreAd = false;
    std::string siblingAppLinkItune1, siblingAppLinkAndroid1;
    std::string siblingAppLinkItune2, siblingAppLinkAndroid2;
    std::string siblingAppLinkItune3, siblingAppLinkAndroid3;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    GameMode& Mode() { return mode; }

    // The one way the balance changes. Each form adds to it (kept in the balance's range,
    // kMaxBalance below), saves the device copy with the ledger and any count in progress in one
    // write, and starts the cloud write of the whole balance.
    //
    // One event in one go: one ledger line.
    void UpdateCoin(std::int64_t amount, std::string_view reason);
    // A change whose caller names no reason (a ChipReason::kUnnamed line).
    void UpdateCoin(std::int64_t amount);
    // One event counted in over several steps (a win counted up in fifty): BeginCount writes
    // its one ledger line for the whole amount, which waits as the count's rest; each step
    // moves part of the rest into the balance.
    struct CountId {
        std::uint64_t value = 0;
        bool operator==(const CountId&) const = default;
    };
    CountId BeginCount(std::int64_t total, std::string_view reason);
    void UpdateCoin(std::int64_t amount, CountId count);
    // The last step: moves what is left of the count into the balance and ends it.
    void FinishCount(CountId count);
    // What the counts in progress have still to move into the balance.
    std::int64_t CountingRest() const;
    std::int64_t CountRest(CountId count) const;
    const ChipLedger& ledger() const { return ledger_; }
    // Settings keys of the ledger and of the counts in progress, saved with "coins".
    static constexpr const char* LEDGER = "ChipLedger";
    static constexpr const char* COUNTS = "ChipCounts";
    // Balance changes saved since this run created the instance.
    std::uint64_t balanceChanges() const { return balanceChanges_; }

    // The cloud record follows the device. Every balance change is numbered (the number
    // grows with every change on this device and goes with its record write, so the record
    // never takes an older balance over a newer one) and marks the device balance as not yet
    // confirmed until the record answers the newest write; both are saved with "coins".
    static constexpr const char* SEQ = "CreditsSeq";
    static constexpr const char* UNCONFIRMED = "CreditsUnconfirmed";
    // The record's balance and number as the start-up found them while nothing was
    // unconfirmed ("BALANCE SEQ"): the balance of the next start, with its ledger line.
    static constexpr const char* FROM_CLOUD = "CreditsFromCloud";
    bool Unconfirmed() const { return unconfirmed_; }
    std::int64_t CreditsSeq() const { return seq_; }
    // The start-up's read of the record. While the device holds a balance the record has not
    // confirmed, the device keeps it and sends it; otherwise a record that differs is kept
    // for the next start. Nothing on the books changes in this run.
    void TakeCloudRecord(const services::DbEntry& record);
    // The start-up could not read the record: an unconfirmed balance is sent all the same.
    void CloudRecordUnreadable();
    std::string CurrencyConvertion(double amount) const;
    std::int64_t GetCoins() const { return coins; }

    void IncrementTotalGamePlayed();
    std::int32_t GetTotalGamesPlayed();
    void UpdateChest(std::int32_t chest);
    void ResetChest();
    std::int32_t GetChestCount() const;
    // Stored times keep one fixed text (engine::StoredTimeText). The text getters give that
    // text; the others give the moment to compare with engine::StoredNow().
    //
    // When the bottom reward opens again; "" / nullopt before the first collect.
    void SetTimeOfLastReward();
    std::string GetTimeOfLastReward() const;
    std::optional<engine::DateTime> TimeOfLastReward() const;
    std::int32_t GetChestRecievedCount();
    void IncrementChestRecievedCount();
    std::int32_t IsNewUser() const;
    void SetNotNewUser();
    // The same without a save: the gift's payout that follows saves it in the same write, so
    // a kill keeps both or neither.
    void MarkNotNewUser();
    std::int32_t GetDoubleNothingGameWinCount() const;
    void IncrementDoubleNothingWinCount();
    std::int32_t GetSoterAdViewdCount() const;
    void IncrementStoreAdViewCount();
    void ResetAdViewCount();
    // When the store video button may be used again; now when never set.
    std::string GetTimeForStoreAdReadyToShow() const;
    engine::DateTime TimeForStoreAdReadyToShow() const;
    void SetTimeForStoreAdReadyToShow();

    // The bet steps of a variant, lowest first.
    const std::vector<std::int32_t>& BetAmountsFor(GameMode m) const;

  private:
    // Loads the balance, the ledger, the counts a closed game left and a record copy kept for
    // this start, checks each, and saves them agreeing.
    void LoadBooks();
    void IncrementKey(const char* key);
    // Writes the balance, the counts and (when a line was added) the ledger, saves them in
    // one write and starts the cloud write.
    void SaveBalance(bool ledgerChanged);
    void AddLine(std::string_view reason, std::int64_t amount);
    // The part of amount that keeps the balance, and the balance with the counts' rests, in
    // the balance's range.
    std::int64_t Fit(std::int64_t amount) const;
    // Sends the balance to the record, numbered with the last change.
    void SendBalance();
    void OnRecordAnswer(services::TaskStatus status, const services::DbEntry& stored);
    void SaveSeq();

    struct Count {
        CountId id;
        std::int64_t rest = 0;
    };
    ChipLedger ledger_;
    std::vector<Count> counts_;
    std::uint64_t nextCount_ = 1;
    std::uint64_t balanceChanges_ = 0;
    std::int64_t seq_ = 0;
    bool unconfirmed_ = false;
};

// The balance's range: 0 to 2^63 - 1 chips.
inline constexpr std::int64_t kMaxBalance = INT64_MAX;

// A balance text, trimmed of white space, as a signed 64-bit decimal number.
std::optional<std::int64_t> ParseBalanceText(std::string_view text);

// a + b clamped to the 64-bit range.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
// a * b clamped to the 64-bit range.
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b);

}  // namespace quorl::VideoPoker
