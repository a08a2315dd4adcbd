#include "player/VideoPokerController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "cards/CurrentMode.h"
#include "common/process_objects.h"
#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/stored_time.h"
#include "player/CurrencyConvertion.h"

namespace quorl::VideoPoker {

VideoPokerController* VideoPokerController::Instance = nullptr;

namespace {
// A kill forgets it with the other process-wide objects.
[[maybe_unused]] const bool kRegistered =
    common::RegisterProcessInstance(VideoPokerController::Instance);

// The cards read the variant and count the hands through these.
[[maybe_unused]] const bool kCardsHooked = [] {
    playerHooks.currentMode = [] {
        return VideoPokerController::Instance ? VideoPokerController::Instance->mode
                                              : GameMode::JACKS_OR_BETTER;
    };
    playerHooks.handPlayed = [] {
        if (VideoPokerController::Instance)
            VideoPokerController::Instance->IncrementTotalGamePlayed();
    };
    return true;
}();

constexpr const char* kTotalGames = "totalGamesPlayed";
constexpr const char* kChestCount = "ChestCount";
constexpr const char* kChestCollect = "ChestCollectCount";
constexpr const char* kRewardCollectTime = "RewardCollectTime";
constexpr const char* kIsNewUser = "IsNewUser";
constexpr const char* kDoubleNothing = "DoubleNothingWinCount";
constexpr const char* kStoreAdViewCount = "StoreAdViewCount";
constexpr const char* kStoreAdTimer = "StoreAdTimer";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(first, last - first + 1);
}

std::optional<std::int64_t> ParseInt64(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// A balance stored as a number rather than its text: the whole number it holds, if any.
std::optional<std::int64_t> WholeNumber(const engine::SettingsStore::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    const float* f = std::get_if<float>(&v);
    constexpr float kLimit = 9223372036854775808.0f;  // 2^63
    if (!f || !std::isfinite(*f) || *f != std::trunc(*f) || *f >= kLimit || *f < -kLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(*f);
}

std::string StoredNumberText(const engine::SettingsStore::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return engine::ShortestText(std::get<float>(v));
}

// The legacy balance, its absolute value taken. The cloud fetch writes it as a float: that
// counts as the whole number it holds.
std::int64_t LegacySeed(const engine::SettingsStore& prefs) {
    constexpr std::int64_t kDefault = 500000;
    const auto stored = prefs.Get(VideoPokerController::COIN);
    if (!stored) return kDefault;
    std::optional<std::int64_t> v;
    if (auto* f = std::get_if<float>(&*stored); f && std::isfinite(*f))
        v = WholeNumber(std::trunc(*f));
    else if (std::holds_alternative<std::int32_t>(*stored))
        v = WholeNumber(*stored);
    if (!v) {
        engine::LogWarning("Stored legacy balance is no whole number; seeding " +
                           std::to_string(kDefault));
        return kDefault;
    }
    return *v == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                          : (*v < 0 ? -*v : *v);
}

constexpr double kBottomRewardWait = 30 * 60;
constexpr double kStoreAdRest = 2 * 60 * 60;

}  // namespace

std::optional<std::int64_t> ParseBalanceText(std::string_view text) {
    return ParseInt64(Trim(text));
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return r;
}

std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
    return r;
}

void VideoPokerController::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&element());
        return;
    }
    auth = services::DefaultAuth();
    Instance = this;
    LoadBalance();
    LoadLedger();
    totalGamesPlayed = engine::Prefs().GetInt(kTotalGames, 0);
    engine::Scenes().MarkSurvives(element());
}

void VideoPokerController::Start() {
    if (Instance == this) engine::App().SetKeepScreenOn(true);
}

void VideoPokerController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VideoPokerController::LoadBalance() {
    auto& prefs = engine::Prefs();
    const std::int64_t seed = LegacySeed(prefs);
    const std::string text = prefs.GetString(COINS_STRING, "");
    engine::LogDiagnostic("Coins : " + text);
    const std::string_view trimmed = Trim(text);
    coins = seed;
    const auto stored = prefs.Get(COINS_STRING);
    if (stored && !std::holds_alternative<std::string>(*stored)) {
        const std::string shown = StoredNumberText(*stored);
        if (auto whole = WholeNumber(*stored)) {
            coins = *whole;
            engine::LogWarning("Stored balance " + shown + " is a number, not a text; using it");
        } else {
            engine::LogWarning("Stored balance " + shown +
                               " holds no whole number; using the legacy balance " +
                               std::to_string(seed));
        }
        prefs.SetString(COINS_STRING, std::to_string(coins));
    } else if (trimmed.empty()) {
        prefs.SetString(COINS_STRING, std::to_string(seed));
    } else if (auto v = ParseInt64(trimmed)) {
        coins = *v;
    } else {
        // Not a whole number: the legacy balance is the best copy left.
        engine::LogWarning("Stored balance \"" + text + "\" is not a whole number; using the " +
                           "legacy balance " + std::to_string(seed));
        prefs.SetString(COINS_STRING, std::to_string(seed));
    }
    prefs.Save();
}

void VideoPokerController::LoadLedger() {
    auto& prefs = engine::Prefs();
    // Counts a closed game left unfinished: their ledger lines are written, so only the rest
    // of each moves into the balance.
    const std::string counts = prefs.GetString(COUNTS, "");
    const std::int64_t loaded = coins;
    for (const std::string_view word : TextWords(counts)) {
        if (auto v = ParseInt64(word)) {
            coins = SaturatingAdd(coins, *v);
            engine::LogLine("The count the game was closed in completes: " + std::to_string(*v));
        } else {
            engine::LogWarning("Stored count \"" + std::string(word) +
                               "\" is not a whole number; " + "dropped");
        }
    }
    const std::string text = prefs.GetString(LEDGER, "");
    std::string why;
    if (text.empty()) {
        ledger_ = ChipLedger(coins);
    } else if (auto loaded = ChipLedger::Parse(text, &why)) {
        ledger_ = std::move(*loaded);
    } else {
        // The balance is the authority: the ledger starts again from it.
        engine::LogWarning("Chip ledger is damaged (" + why + "); it starts again at the balance " +
                           std::to_string(coins));
        ledger_ = ChipLedger(coins);
    }
    const bool differs = ledger_.LastBalance() != coins;
    if (differs) {
        engine::LogLine("The balance " + std::to_string(coins) + " differs from the ledger's " +
                        std::to_string(ledger_.LastBalance()) + "; recorded");
        ledger_.Add(engine::Time().Now().ToIso(), ChipReason::kBalanceLoaded,
                    coins - ledger_.LastBalance(), coins);
    }
    // A stored text that reads as the balance is left as it is.
    if (coins != loaded) prefs.SetString(COINS_STRING, std::to_string(coins));
    prefs.DeleteKey(COUNTS);
    prefs.SetString(LEDGER, ledger_.Text());
    prefs.Save();
}

void VideoPokerController::AddLine(std::string_view reason, std::int64_t amount) {
    ledger_.Add(engine::Time().Now().ToIso(), reason, amount, SaturatingAdd(coins, CountingRest()));
}

std::int64_t VideoPokerController::CountingRest() const {
    std::int64_t sum = 0;
    for (const Count& c : counts_)
        sum = SaturatingAdd(sum, c.rest);
    return sum;
}

std::int64_t VideoPokerController::CountRest(CountId count) const {
    for (const Count& c : counts_)
        if (c.id == count) return c.rest;
    return 0;
}

void VideoPokerController::UpdateCoin(std::int64_t amount) {
    UpdateCoin(amount, ChipReason::kUnnamed);
}

void VideoPokerController::UpdateCoin(std::int64_t amount, std::string_view reason) {
    const std::int64_t before = coins;
    coins = SaturatingAdd(coins, amount);
    AddLine(reason, coins - before);  // what landed, also at the 64-bit limits
    SaveBalance(true);
}

VideoPokerController::CountId VideoPokerController::BeginCount(std::int64_t total,
                                                               std::string_view reason) {
    const CountId id{nextCount_++};
    counts_.push_back({id, total});
    AddLine(reason, total);
    SaveBalance(true);
    return id;
}

void VideoPokerController::UpdateCoin(std::int64_t amount, CountId count) {
    auto it = std::find_if(counts_.begin(), counts_.end(),
                           [count](const Count& c) { return c.id == count; });
    if (it == counts_.end()) {
        // A step of no count would make chips without a line: it is refused.
        engine::LogError("A count step of " + std::to_string(amount) + " for no count is ignored");
        return;
    }
    coins = SaturatingAdd(coins, amount);
    it->rest -= amount;
    SaveBalance(false);
}

void VideoPokerController::FinishCount(CountId count) {
    auto it = std::find_if(counts_.begin(), counts_.end(),
                           [count](const Count& c) { return c.id == count; });
    if (it == counts_.end()) return;
    coins = SaturatingAdd(coins, it->rest);
    counts_.erase(it);
    SaveBalance(false);
}

void VideoPokerController::SaveBalance(bool ledgerChanged) {
    ++balanceChanges_;
    auto& prefs = engine::Prefs();
    prefs.SetString(COINS_STRING, std::to_string(coins));
    if (counts_.empty()) {
        prefs.DeleteKey(COUNTS);
    } else {
        std::string text;
        for (const Count& c : counts_) {
            if (!text.empty()) text += ' ';
            text += std::to_string(c.rest);
        }
        prefs.SetString(COUNTS, std::move(text));
    }
    if (ledgerChanged) prefs.SetString(LEDGER, ledger_.Text());
    prefs.Save();
    if (!auth) return;
    const auto uid = auth->CurrentUserId();
    if (!uid) return;
    if (auto* db = services::DefaultDatabase()) db->Write("users/" + *uid + "/credits", coins);
}

std::string VideoPokerController::CurrencyConvertion(double amount) const {
    return FormatShortAmount(amount, engine::CurrentCulture());
}

void VideoPokerController::IncrementKey(const char* key) {
    auto& prefs = engine::Prefs();
    const std::int32_t v = prefs.GetInt(key, 0);
    prefs.SetInt(key, v < INT32_MAX ? v + 1 : v);
    prefs.Save();
}

void VideoPokerController::IncrementTotalGamePlayed() {
    if (totalGamesPlayed < INT32_MAX) ++totalGamesPlayed;
    engine::Prefs().SetInt(kTotalGames, totalGamesPlayed);
    engine::Prefs().Save();
}

std::int32_t VideoPokerController::GetTotalGamesPlayed() {
    totalGamesPlayed = engine::Prefs().GetInt(kTotalGames, 0);
    return totalGamesPlayed;
}

void VideoPokerController::UpdateChest(std::int32_t chest) {
    auto& prefs = engine::Prefs();
    const std::int64_t sum = static_cast<std::int64_t>(prefs.GetInt(kChestCount, 0)) + chest;
    prefs.SetInt(kChestCount,
                 static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
    prefs.Save();
}

void VideoPokerController::ResetChest() {
    engine::Prefs().SetInt(kChestCount, 0);
    engine::Prefs().Save();
}

std::int32_t VideoPokerController::GetChestCount() const {
    return engine::Prefs().GetInt(kChestCount, 0);
}

void VideoPokerController::SetTimeOfLastReward() {
    engine::WriteStoredTime(kRewardCollectTime, engine::StoredNow().AddSeconds(kBottomRewardWait));
}

std::optional<engine::DateTime> VideoPokerController::TimeOfLastReward() const {
    return engine::ReadStoredTime(kRewardCollectTime, kBottomRewardWait);
}

std::string VideoPokerController::GetTimeOfLastReward() const {
    const auto t = TimeOfLastReward();
    return t ? engine::StoredTimeText(*t) : "";
}

std::int32_t VideoPokerController::GetChestRecievedCount() {
    const std::int32_t n = engine::Prefs().GetInt(kChestCollect, 0);
    // Compared unsigned: a negative count takes the last tier.
    switch (static_cast<std::uint32_t>(n)) {
        case 0:
            maxChestAmount = 800;
            rewardThroughChest = 50000;
            break;
        case 1:
            maxChestAmount = 1200;
            rewardThroughChest = 500000;
            break;
        case 2:
            maxChestAmount = 2000;
            rewardThroughChest = 750000;
            break;
        default:
            maxChestAmount = 2800;
            rewardThroughChest = 1000000;
            break;
    }
    return n;
}

void VideoPokerController::IncrementChestRecievedCount() {
    const std::int32_t n = GetChestRecievedCount();
    engine::Prefs().SetInt(kChestCollect, n < 3 ? n + 1 : n);
    engine::Prefs().Save();
}

std::int32_t VideoPokerController::IsNewUser() const {
    return engine::Prefs().GetInt(kIsNewUser, 0);
}

void VideoPokerController::SetNotNewUser() {
    engine::Prefs().SetInt(kIsNewUser, 1);
    engine::Prefs().Save();
}

std::int32_t VideoPokerController::GetDoubleNothingGameWinCount() const {
    return engine::Prefs().GetInt(kDoubleNothing, 0);
}

void VideoPokerController::IncrementDoubleNothingWinCount() {
    IncrementKey(kDoubleNothing);
}

std::int32_t VideoPokerController::GetSoterAdViewdCount() const {
    return engine::Prefs().GetInt(kStoreAdViewCount, 0);
}

void VideoPokerController::IncrementStoreAdViewCount() {
    IncrementKey(kStoreAdViewCount);
}

void VideoPokerController::ResetAdViewCount() {
    engine::Prefs().SetInt(kStoreAdViewCount, 0);
    engine::Prefs().Save();
}

engine::DateTime VideoPokerController::TimeForStoreAdReadyToShow() const {
    return engine::ReadStoredTime(kStoreAdTimer, kStoreAdRest).value_or(engine::StoredNow());
}

std::string VideoPokerController::GetTimeForStoreAdReadyToShow() const {
    return engine::StoredTimeText(TimeForStoreAdReadyToShow());
}

void VideoPokerController::SetTimeForStoreAdReadyToShow() {
    engine::WriteStoredTime(kStoreAdTimer, engine::StoredNow().AddSeconds(kStoreAdRest));
}

const std::vector<std::int32_t>& VideoPokerController::BetAmountsFor(GameMode m) const {
    switch (m) {
        case GameMode::DEUCES_WILD:
            return betAmtForDucesWild;
        case GameMode::TEN_OR_BETTER:
            return betAmtForTenOrBetter;
        case GameMode::JOKER_POKER:
            return betAmtForJackorPoker;
        case GameMode::JACKS_OR_BETTER:
        default:
            return betAmtForJackorBetter;
    }
}

}  // namespace quorl::VideoPoker
