/*
 * Keeps the player's chip balance and its ledger in the settings store, copies the balance to a
 * numbered cloud record, and holds small persisted counters, reward times and bet lists. At start
 * Awake claims Instance and LoadBooks reconciles the stored balance, ledger, unfinished counts and
 * a kept record copy. After that a change is trimmed by Fit, written as a ledger line by AddLine,
 * then saved and sent by SaveBalance under a new write number. The answer arrives in
 * OnRecordAnswer, which clears the unconfirmed mark or sends again under a higher number. The
 * ledger's balance is coins plus the rests in counts_, so the two must move together.
 */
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
#include "platform/engine/text_lines.h"
#include "player/CurrencyConvertion.h"

namespace quorl::VideoPoker {

// Null until the first Awake and again after that instance's OnDestroy, so the hooks below test it
// on each call.
VideoPokerController* VideoPokerController::Instance = nullptr;

namespace {
// A kill forgets it with the other process-wide objects.
[[maybe_unused]] const bool kRegistered =
    common::RegisterProcessInstance(VideoPokerController::Instance);

// The cards read the variant and count the hands through these.
[[maybe_unused]] const bool kCardsHooked = [] {
    // The instance is looked up when the hook runs, not when it is installed, because none exists
    // yet during static initialization.
    playerHooks.currentMode = [] {
        return VideoPokerController::Instance ? VideoPokerController::Instance->mode
                                              : GameMode::JACKS_OR_BETTER;
    };
    playerHooks.paysFor = [](GameMode mode) {
        return VideoPokerController::Instance ? VideoPokerController::Instance->PaysFor(mode)
                                              : DefaultPays(mode);
    };
    playerHooks.handPlayed = [] {
        if (VideoPokerController::Instance)
            VideoPokerController::Instance->IncrementTotalGamePlayed();
    };
    return true;
}();

// These texts are the keys in the player's saved settings: changing one leaves the stored value
// behind and the counter starts again from its default.
constexpr const char* kTotalGames = "totalGamesPlayed";
constexpr const char* kChestCount = "ChestCount";
constexpr const char* kChestCollect = "ChestCollectCount";
constexpr const char* kRewardCollectTime = "RewardCollectTime";
constexpr const char* kIsNewUser = "IsNewUser";
constexpr const char* kDoubleNothing = "DoubleNothingWinCount";
constexpr const char* kStoreAdViewCount = "StoreAdViewCount";
constexpr const char* kStoreAdTimer = "StoreAdTimer";

// The result is a view into the caller's text, so that text must outlive it. A text of white space
// alone gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(first, last - first + 1);
}

// The whole text must be one decimal number: "12a", an empty text and a value beyond 64 bits give
// nullopt. from_chars does not accept a leading plus, so one is removed first.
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
    // The float 2^63 is exact, while 2^63 - 1 has no float of its own. The upper test is therefore
    // >=, and the lower one is < because -2^63 does fit an int64; past these limits the cast below
    // would be undefined.
    constexpr float kLimit = 9223372036854775808.0f;  // 2^63
    if (!f || !std::isfinite(*f) || *f != std::trunc(*f) || *f >= kLimit || *f < -kLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(*f);
}

// The value must hold a number: std::get throws on a stored text, so LoadBooks calls this only
// after ruling a text out.
std::string StoredNumberText(const engine::SettingsStore::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return engine::ShortestText(std::get<float>(v));
}

// The legacy balance, its absolute value taken. Earlier builds wrote the record to it as a float:
// that counts as the whole number it holds.
std::int64_t LegacySeed(const engine::SettingsStore& prefs) {
    constexpr std::int64_t kDefault = 500000;
    const auto stored = prefs.Get(VideoPokerController::COIN);
    if (!stored) return kDefault;
    // A float loses its fraction first, so -1500.75 becomes -1500 and seeds 1500. A stored text, a
    // NaN or an infinity leaves v empty and takes the default.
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
    // The lowest int64 has no positive counterpart and negating it would overflow, so it becomes
    // the highest one.
    return *v == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                          : (*v < 0 ? -*v : *v);
}

// Both waits are in seconds, as AddSeconds takes them: 1800 and 7200.
constexpr double kBottomRewardWait = 30 * 60;
constexpr double kStoreAdRest = 2 * 60 * 60;

}  // namespace

std::optional<std::int64_t> ParseBalanceText(std::string_view text) {
    return ParseInt64(Trim(text));
}

// A sum overflows only when both operands have the same sign, so the sign of b alone tells which
// end was passed.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return r;
}

// On overflow neither operand is zero, so differing signs mean the true product is below the range
// and equal signs mean it is above.
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
    return r;
}

void VideoPokerController::Awake() {
    // A second controller, such as one in a scene loaded again, removes its element and returns
    // before it touches the books, so the first one's balance stays in charge.
    if (Instance && Instance != this) {
        engine::Destroy(&element());
        return;
    }
    auth = services::DefaultAuth();
    Instance = this;
    // The books must be loaded before a change is made: SaveBalance would otherwise write a
    // balance and write number starting from zero over the stored ones.
    LoadBooks();
    totalGamesPlayed = engine::Prefs().GetInt(kTotalGames, 0);
    engine::Scenes().MarkSurvives(element());
}

void VideoPokerController::Start() {
    if (Instance == this) engine::App().SetKeepScreenOn(true);
}

void VideoPokerController::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here, and must not clear the pointer to
    // the surviving instance.
    if (Instance == this) Instance = nullptr;
}

namespace {

// A balance read from outside the books: a whole number in the balance's range, or nullopt with
// a warning naming where it came from and what it held.
std::optional<std::int64_t> InRange(std::optional<std::int64_t> v, const std::string& where,
                                    const std::string& shown) {
    // A missing value and a negative one are both refused; v still tells them apart for the
    // warning's wording.
    if (v && *v >= 0) return v;
    engine::LogWarning(where + " " + shown +
                       (v ? " is outside the balance's range" : " is not a whole number") +
                       "; refused as damaged");
    return std::nullopt;
}

// "coin" is kept for older builds only: as an integer while it fits, else as the nearest float
// (the store has no wider number).
void WriteLegacyCoin(engine::SettingsStore& prefs, std::int64_t v) {
    // Expects a balance of zero or more, since only the upper limit is tested. Above INT32_MAX
    // precision is lost: 3000000001 is stored as the float 3000000000.
    if (v <= INT32_MAX)
        prefs.SetInt(VideoPokerController::COIN, static_cast<std::int32_t>(v));
    else
        prefs.SetFloat(VideoPokerController::COIN, static_cast<float>(v));
}

// Reads the text TakeCloudRecord writes, so "12000 57" gives balance 12000 and write number 57. A
// different field count or a negative number gives nullopt.
std::optional<std::pair<std::int64_t, std::int64_t>> ParseRecordCopy(std::string_view text) {
    const auto w = engine::TextFields(text);
    if (w.size() != 2) return std::nullopt;
    const auto v = ParseInt64(w[0]), n = ParseInt64(w[1]);
    if (!v || !n || *v < 0 || *n < 0) return std::nullopt;
    return std::pair{*v, *n};
}

}  // namespace

// The order of the steps matters: the ledger can rescue a damaged balance, the unfinished counts
// complete that balance, and only then may a record copy replace it. The ledger is brought into
// line last, when coins is final. Changes reach the store in memory first and are saved together
// at the end.
void VideoPokerController::LoadBooks() {
    auto& prefs = engine::Prefs();
    const std::string now = engine::Time().Now().ToIso();

    // The ledger first: an intact one is the best copy of a damaged balance.
    const std::string ledgerText = prefs.GetString(LEDGER, "");
    // From here on a filled ledger means one that parsed and adds up. A damaged one is reset, and
    // ledgerProblem keeps the reason for the warning given at its restart.
    std::optional<ChipLedger> ledger;
    std::string ledgerProblem;
    if (!ledgerText.empty()) {
        std::string why;
        ledger = ChipLedger::Parse(ledgerText, &why);
        if (!ledger)
            ledgerProblem = "is damaged (" + why + ")";
        else if (!ledger->AddsUp(&why))
            ledgerProblem = "does not add up (" + why + ")";
        if (!ledgerProblem.empty()) ledger.reset();
    }

    // The balance: "coins" text is the source; "coin" only seeds a blank or absent one.
    const std::string text = prefs.GetString(COINS_STRING, "");
    engine::LogDiagnostic("Coins : " + text);
    const auto stored = prefs.Get(COINS_STRING);
    std::optional<std::int64_t> balance;
    // Tells a damaged balance from an absent or blank one. Only a damaged one may be replaced from
    // the ledger; an absent or blank one goes straight to the legacy seed.
    bool damaged = false;
    if (stored && !std::holds_alternative<std::string>(*stored)) {
        const std::string shown = StoredNumberText(*stored);
        balance = InRange(WholeNumber(*stored), "Stored balance \"coins\" (a number)", shown);
        if (balance)
            engine::LogWarning("Stored balance " + shown + " is a number, not a text; using it");
        damaged = !balance;
    } else if (!Trim(text).empty()) {
        balance = InRange(ParseInt64(Trim(text)), "Stored balance \"coins\"", "\"" + text + "\"");
        damaged = !balance;
    }
    bool countsIncluded = false;
    if (!balance && damaged && ledger) {
        // The ledger was written with the balance: its last one is the last good balance, the
        // counts in progress included.
        balance = ledger->LastBalance();
        // The ledger's lines already hold the full amount of each count, so adding the stored
        // rests as well would pay them twice.
        countsIncluded = true;
        engine::LogWarning("The balance is taken from the chip ledger: " +
                           std::to_string(*balance));
    }
    if (!balance) {
        balance = LegacySeed(prefs);
        if (damaged)
            engine::LogWarning("The balance is taken from the legacy balance: " +
                               std::to_string(*balance));
    }
    coins = std::clamp<std::int64_t>(*balance, 0, kMaxBalance);

    // Counts a closed game left unfinished: their ledger lines are written, so only the rest of
    // each moves into the balance.
    const std::string counts = prefs.GetString(COUNTS, "");
    // Each word is one count's rest and may be negative: coins 1000 with "250 -100" goes to 1250,
    // then 1150. A word that is dropped leaves coins as it was and the next one is still tried.
    for (const std::string_view word : engine::TextFields(counts)) {
        const auto v = ParseInt64(word);
        std::int64_t next = 0;
        if (countsIncluded) {
            engine::LogLine("The count \"" + std::string(word) + "\" is in the ledger's balance");
        } else if (!v || __builtin_add_overflow(coins, *v, &next) || next < 0 ||
                   next > kMaxBalance) {
            engine::LogWarning(
                "Stored count \"" + std::string(word) + "\" " +
                (v ? "would take the balance out of its range" : "is not a whole number") +
                "; dropped");
        } else {
            coins = next;
            engine::LogLine("The count the game was closed in completes: " + std::to_string(*v));
        }
    }

    // The record's numbering and the mark of a balance it has not confirmed.
    if (prefs.HasKey(SEQ)) {
        const std::string seqText = prefs.GetString(SEQ, "");
        const auto n = ParseBalanceText(seqText);
        if (n && *n >= 0)
            seq_ = *n;
        else
            engine::LogWarning("Stored \"" + std::string(SEQ) + "\" \"" + seqText +
                               "\" is not a write number; the record's number is taken at sign-in");
    }
    // Must be read before the record copy is looked at, because this mark decides whether the
    // device or the record wins.
    unconfirmed_ = prefs.GetInt(UNCONFIRMED, 0) != 0;

    // A record copy the last start kept: the record wins when nothing is unconfirmed.
    const std::int64_t device = coins;
    // The balance before the record replaces it is kept in device, so that a new or restarted
    // ledger opens there and the record's difference shows as a line of its own.
    bool fromCloud = false;
    if (prefs.HasKey(FROM_CLOUD)) {
        const std::string copy = prefs.GetString(FROM_CLOUD, "");
        const auto record = ParseRecordCopy(copy);
        if (!record) {
            engine::LogWarning("Stored \"" + std::string(FROM_CLOUD) + "\" \"" + copy +
                               "\" is not a balance and a number; refused as damaged");
        } else if (unconfirmed_) {
            engine::LogLine("The cloud record's " + std::to_string(record->first) +
                            " is older than the device's unconfirmed balance; dropped");
        } else {
            engine::LogLine("The cloud record's balance " + std::to_string(record->first) +
                            " is this start's balance (the device had " + std::to_string(coins) +
                            ")");
            coins = record->first;
            // The higher number is kept, so the next change is still numbered above both the
            // device's writes and the record's.
            seq_ = std::max(seq_, record->second);
            fromCloud = true;
        }
        // The copy serves one start, whether it was taken, outdated or damaged; left in place it
        // could override a later balance.
        prefs.DeleteKey(FROM_CLOUD);
    }

    // A new ledger opens at the device's balance: what the record brought is a line.
    if (ledgerText.empty()) {
        ledger_ = ChipLedger(device);
    } else if (!ledger) {
        // The balance is the authority: the ledger starts again from it, and says so.
        engine::LogWarning("Chip ledger " + ledgerProblem + "; it starts again at the balance " +
                           std::to_string(device));
        ledger_ = ChipLedger(device);
        ledger_.Add(now, ChipReason::kLedgerRestarted, 0, device);
    } else {
        ledger_ = std::move(*ledger);
    }
    // If the ledger ends at 5000 and coins is 5600, a line of +600 is added, so the ledger's last
    // balance equals coins again.
    if (ledger_.LastBalance() != coins) {
        // Both are in the balance's range, so the difference is too.
        engine::LogLine("The balance " + std::to_string(coins) + " differs from the ledger's " +
                        std::to_string(ledger_.LastBalance()) + "; recorded");
        ledger_.Add(now, ChipReason::kBalanceLoaded, coins - ledger_.LastBalance(), coins);
    }
    // One write: the balance, its ledger, the counts done, and what the record brought.
    // A stored text that reads as the balance is left as it is.
    if (!(stored && std::holds_alternative<std::string>(*stored) &&
          ParseBalanceText(text) == coins))
        prefs.SetString(COINS_STRING, std::to_string(coins));
    // The write number and the legacy balance are written only here because a record copy has just
    // replaced them; otherwise the stored number still stands.
    if (fromCloud) {
        WriteLegacyCoin(prefs, coins);
        prefs.SetString(SEQ, std::to_string(seq_));
    }
    prefs.DeleteKey(COUNTS);
    prefs.SetString(LEDGER, ledger_.Text());
    prefs.Save();
}

// Finds how much of a change can land, measured once from coins and once from the balance after
// the running counts end, and takes the smaller move. With coins 100, a count still to take 80 and
// an amount of -50, the two give -50 and -20, so -20 lands and the end is 0. Chips a win is still
// counting in cannot be spent: coins 100, rest 500 and amount -300 lands as -100.
std::int64_t VideoPokerController::Fit(std::int64_t amount) const {
    const auto landing = [amount](std::int64_t base) {
        base = std::clamp<std::int64_t>(base, 0, kMaxBalance);
        return amount >= 0 ? std::min(amount, kMaxBalance - base) : std::max(amount, -base);
    };
    const std::int64_t a = landing(coins), b = landing(SaturatingAdd(coins, CountingRest()));
    return amount >= 0 ? std::min(a, b) : std::max(a, b);
}

// Call it after coins or counts_ has taken the change, since the line records the balance as it
// will be once the running counts end.
void VideoPokerController::AddLine(std::string_view reason, std::int64_t amount) {
    ledger_.Add(engine::Time().Now().ToIso(), reason, amount, SaturatingAdd(coins, CountingRest()));
}

std::int64_t VideoPokerController::CountingRest() const {
    std::int64_t sum = 0;
    for (const Count& c : counts_)
        sum = SaturatingAdd(sum, c.rest);
    return sum;
}

// A count that has ended and an id that was never given both answer 0.
std::int64_t VideoPokerController::CountRest(CountId count) const {
    for (const Count& c : counts_)
        if (c.id == count) return c.rest;
    return 0;
}

void VideoPokerController::UpdateCoin(std::int64_t amount) {
    UpdateCoin(amount, ChipReason::kUnnamed);
}

void VideoPokerController::UpdateCoin(std::int64_t amount, std::string_view reason) {
    // Fit must see the balance before the change. The amount it returns cannot carry coins out of
    // range, so the plain addition below does not overflow.
    const std::int64_t landed = Fit(amount);
    if (landed != amount)
        engine::LogWarning("A change of " + std::to_string(amount) + " (" + std::string(reason) +
                           ") lands as " + std::to_string(landed) +
                           ": the balance stays in its range");
    coins += landed;
    AddLine(reason, landed);  // what landed, also at the ends of the range
    SaveBalance(true);
}

VideoPokerController::CountId VideoPokerController::BeginCount(std::int64_t total,
                                                               std::string_view reason) {
    // Ids start at 1, so a default CountId with value 0 matches no count.
    const CountId id{nextCount_++};
    const std::int64_t landed = Fit(total);
    if (landed != total)
        engine::LogWarning("A count of " + std::to_string(total) + " (" + std::string(reason) +
                           ") lands as " + std::to_string(landed) +
                           ": the balance stays in its range");
    // coins does not move yet. The rest is added before the line is written so the line includes
    // it: coins 1000 and a count of 500 record 1500 while coins still reads 1000.
    counts_.push_back({id, landed});
    AddLine(reason, landed);
    SaveBalance(true);
    return id;
}

// Does nothing to the ledger, since BeginCount wrote the whole amount. With a rest of 30 a step of
// 50 moves 30, and a step against the count's direction moves 0. The count stays listed even at
// rest 0 until FinishCount removes it.
void VideoPokerController::UpdateCoin(std::int64_t amount, CountId count) {
    auto it = std::find_if(counts_.begin(), counts_.end(),
                           [count](const Count& c) { return c.id == count; });
    if (it == counts_.end()) {
        // A step of no count would make chips without a line: it is refused.
        engine::LogError("A count step of " + std::to_string(amount) + " for no count is ignored");
        return;
    }
    // A step moves no more than the count still brings, the same way.
    if (it->rest >= 0)
        amount = std::clamp<std::int64_t>(amount, 0, it->rest);
    else
        amount = std::clamp<std::int64_t>(amount, it->rest, 0);
    // coins gains exactly what the rest loses, so their sum still matches the ledger's last line,
    // and a game closed between steps loses nothing.
    coins = SaturatingAdd(coins, amount);
    it->rest -= amount;
    SaveBalance(false);
}

void VideoPokerController::FinishCount(CountId count) {
    auto it = std::find_if(counts_.begin(), counts_.end(),
                           [count](const Count& c) { return c.id == count; });
    // A second call for the same count finds nothing and returns without a save or a new write
    // number.
    if (it == counts_.end()) return;
    // The rest must be moved before the erase, which makes the iterator invalid.
    coins = SaturatingAdd(coins, it->rest);
    counts_.erase(it);
    SaveBalance(false);
}

// Each call, a count step included, takes a new write number and marks the balance unconfirmed.
// The device copy is saved before the cloud write starts, so if the game closes in between, the
// next start still finds the mark and can send the balance.
void VideoPokerController::SaveBalance(bool ledgerChanged) {
    ++balanceChanges_;
    // The number stops at its highest value instead of overflowing.
    if (seq_ < kMaxBalance) ++seq_;
    unconfirmed_ = true;
    auto& prefs = engine::Prefs();
    prefs.SetString(COINS_STRING, std::to_string(coins));
    if (counts_.empty()) {
        prefs.DeleteKey(COUNTS);
    } else {
        std::string text;
        // Only the rests are stored, as "250 -100". The ids are not, because LoadBooks completes
        // the counts at the next start rather than resuming them.
        for (const Count& c : counts_) {
            if (!text.empty()) text += ' ';
            text += std::to_string(c.rest);
        }
        prefs.SetString(COUNTS, std::move(text));
    }
    if (ledgerChanged) prefs.SetString(LEDGER, ledger_.Text());
    prefs.SetString(SEQ, std::to_string(seq_));
    prefs.SetInt(UNCONFIRMED, 1);
    if (prefs.HasKey(FROM_CLOUD)) {
        // This run's balance goes to the record: the copy it brought is older.
        engine::LogLine("The balance changed: the cloud record's copy is dropped");
        prefs.DeleteKey(FROM_CLOUD);
    }
    prefs.Save();
    SendBalance();
}

// Save also stores edits made just before the call; OnRecordAnswer relies on this for its change
// of the unconfirmed mark.
void VideoPokerController::SaveSeq() {
    engine::Prefs().SetString(SEQ, std::to_string(seq_));
    engine::Prefs().Save();
}

// Without a sign-in or a database it returns quietly. The unconfirmed mark stays set, so a later
// change, TakeCloudRecord or CloudRecordUnreadable sends the balance.
void VideoPokerController::SendBalance() {
    if (!auth) return;
    const auto uid = auth->CurrentUserId();
    if (!uid) return;
    auto* db = services::DefaultDatabase();
    if (!db) return;
    // The answer can arrive after this component is gone, so the callback holds a Ref and tests it
    // instead of capturing a bare this.
    db->WriteOrdered("users/" + *uid + "/credits", coins, seq_,
                     [self = engine::Ref<VideoPokerController>(this)](
                         services::TaskStatus status, const services::DbEntry& stored) {
                         if (auto* p = self.get()) p->OnRecordAnswer(status, stored);
                     });
}

void VideoPokerController::OnRecordAnswer(services::TaskStatus status,
                                          const services::DbEntry& stored) {
    // A failed write or the answer to an older one leaves the mark as it is.
    if (status != services::TaskStatus::Completed || stored.seq < seq_) return;
    if (stored.value == services::DbValue{coins}) {
        // The state is already confirmed under this number, so a write to the settings is spared.
        if (!unconfirmed_ && stored.seq == seq_) return;
        // The record's number may be higher than the device's; taking it over keeps the next
        // change numbered above it.
        seq_ = stored.seq;
        if (unconfirmed_)
            engine::LogLine("The cloud record confirms the balance " + std::to_string(coins));
        unconfirmed_ = false;
        engine::Prefs().DeleteKey(UNCONFIRMED);
        SaveSeq();
        return;
    }
    // The record holds another balance under a number this device has not sent since (a
    // settings copy restored, another device): the device's balance goes over it.
    engine::LogWarning("The cloud record holds " + services::ToText(stored.value) +
                       " under write number " + std::to_string(stored.seq) +
                       "; the device sends its balance " + std::to_string(coins) + " over it");
    // No higher number exists to send under, so the exchange ends here instead of overflowing.
    if (stored.seq >= kMaxBalance) return;
    // With the device at 40 and the record holding another balance under 55, the device sends
    // again as 56, which the record can accept as newer.
    seq_ = stored.seq + 1;
    unconfirmed_ = true;
    engine::Prefs().SetInt(UNCONFIRMED, 1);
    SaveSeq();
    SendBalance();
}

// Handles three cases: a device balance that takes precedence, a record with nothing usable in it,
// and a differing record kept for the next start. coins is left unchanged in each of them.
void VideoPokerController::TakeCloudRecord(const services::DbEntry& record) {
    auto& prefs = engine::Prefs();
    // A balance changed in this run is newer than any copy the read could bring, even once
    // the record has confirmed it.
    if (unconfirmed_ || balanceChanges_ > 0) {
        engine::LogLine(unconfirmed_
                            ? "fetchUserDataFromCloud: the device holds the balance " +
                                  std::to_string(coins) +
                                  " the record has not confirmed; it keeps it and sends it"
                            : "fetchUserDataFromCloud: the balance changed in this run before "
                              "the record's copy came; the device keeps " +
                                  std::to_string(coins));
        // A record numbered at or above the device's is treated like the answer to a write: it
        // confirms the balance or is written over. An older one calls for a send only while the
        // balance is unconfirmed.
        if (record.seq >= seq_)
            OnRecordAnswer(services::TaskStatus::Completed, record);
        else if (unconfirmed_)
            SendBalance();
        return;
    }
    // The number is taken even if the value proves empty or damaged, because the next change must
    // still outnumber what the record holds.
    if (record.seq > seq_) {
        seq_ = record.seq;
        SaveSeq();
    }
    if (std::holds_alternative<std::monostate>(record.value)) {
        engine::LogLine("fetchUserDataFromCloud: the record holds no credits yet");
        return;
    }
    // The value goes through its text, so a balance stored in the record as a text is parsed by
    // the same rules as the device's.
    const std::string shown = services::ToText(record.value);
    const auto credits =
        InRange(ParseBalanceText(shown), "fetchUserDataFromCloud: the record's credits",
                "\"" + shown + "\"");
    if (!credits) {
        engine::LogWarning("fetchUserDataFromCloud: nothing is written from it; the device keeps " +
                           std::to_string(coins));
        return;
    }
    if (*credits == coins) {
        engine::LogLine("fetchUserDataFromCloud: the record holds the device's balance " +
                        std::to_string(coins));
        // A copy kept from an earlier read no longer applies once the record agrees with the
        // device.
        if (prefs.HasKey(FROM_CLOUD)) {
            prefs.DeleteKey(FROM_CLOUD);
            prefs.Save();
        }
        return;
    }
    // LoadBooks reads this back through ParseRecordCopy, so the order and the single space must
    // match. If the balance changes before this run ends, SaveBalance deletes the key and the
    // device's balance stands.
    prefs.SetString(FROM_CLOUD, std::to_string(*credits) + " " + std::to_string(record.seq));
    prefs.Save();
    engine::LogLine("fetchUserDataFromCloud: the cloud balance " + std::to_string(*credits) +
                    " is the next start's balance (the device has " + std::to_string(coins) + ")");
}

void VideoPokerController::CloudRecordUnreadable() {
    // A confirmed balance has nothing to send, so a failed read then changes nothing.
    if (!unconfirmed_) return;
    engine::LogLine(
        "fetchUserDataFromCloud: the record could not be read; the device sends its "
        "unconfirmed balance " +
        std::to_string(coins));
    SendBalance();
}

std::string VideoPokerController::CurrencyConvertion(double amount) const {
    return FormatShortAmount(amount, engine::CurrentCulture());
}

void VideoPokerController::IncrementKey(const char* key) {
    auto& prefs = engine::Prefs();
    const std::int32_t v = prefs.GetInt(key, 0);
    // The counter stays at INT32_MAX rather than overflowing.
    prefs.SetInt(key, v < INT32_MAX ? v + 1 : v);
    prefs.Save();
}

void VideoPokerController::IncrementTotalGamePlayed() {
    if (totalGamesPlayed < INT32_MAX) ++totalGamesPlayed;
    engine::Prefs().SetInt(kTotalGames, totalGamesPlayed);
    engine::Prefs().Save();
}

// Reads the store again and refreshes the field, so the saved count wins over the one in memory.
std::int32_t VideoPokerController::GetTotalGamesPlayed() {
    totalGamesPlayed = engine::Prefs().GetInt(kTotalGames, 0);
    return totalGamesPlayed;
}

void VideoPokerController::UpdateChest(std::int32_t chest) {
    auto& prefs = engine::Prefs();
    // The sum is made in 64 bits and clamped before it is narrowed, so neither a large nor a
    // negative chest can wrap the count.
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

// Stores the moment the reward opens again, not the moment it was collected: a collect at 10:00
// stores 10:30.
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

// Besides returning the count it sets maxChestAmount and rewardThroughChest for that tier, so call
// it before reading those fields. A count of 1, for example, gives 1200 and 500000.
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

// The count stops at 3, which already selects the last tier. The two amount fields are set for the
// count before the step; the next GetChestRecievedCount moves them on.
void VideoPokerController::IncrementChestRecievedCount() {
    const std::int32_t n = GetChestRecievedCount();
    engine::Prefs().SetInt(kChestCollect, n < 3 ? n + 1 : n);
    engine::Prefs().Save();
}

// The value reads opposite to the name: 0, also the default when nothing is stored, is a new user,
// and 1 is set by MarkNotNewUser.
std::int32_t VideoPokerController::IsNewUser() const {
    return engine::Prefs().GetInt(kIsNewUser, 0);
}

void VideoPokerController::SetNotNewUser() {
    MarkNotNewUser();
    engine::Prefs().Save();
}

void VideoPokerController::MarkNotNewUser() {
    engine::Prefs().SetInt(kIsNewUser, 1);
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

// The fallback is the present moment, so a timer that was never set counts as already run out.
engine::DateTime VideoPokerController::TimeForStoreAdReadyToShow() const {
    return engine::ReadStoredTime(kStoreAdTimer, kStoreAdRest).value_or(engine::StoredNow());
}

std::string VideoPokerController::GetTimeForStoreAdReadyToShow() const {
    return engine::StoredTimeText(TimeForStoreAdReadyToShow());
}

// Stores the end of the rest, two hours ahead, which can be compared directly with the current
// stored time.
void VideoPokerController::SetTimeForStoreAdReadyToShow() {
    engine::WriteStoredTime(kStoreAdTimer, engine::StoredNow().AddSeconds(kStoreAdRest));
}

// Returns a reference to a member list, so it holds only while the controller lives and that list
// is not changed.
const std::vector<std::int32_t>& VideoPokerController::BetAmountsFor(GameMode m) const {
    switch (m) {
        case GameMode::DEUCES_WILD:
            return betAmtForDucesWild;
        case GameMode::TEN_OR_BETTER:
            return betAmtForTenOrBetter;
        case GameMode::JOKER_POKER:
            return betAmtForJackorPoker;
        case GameMode::JACKS_OR_BETTER:
            return betAmtForJackorBetter;
        default: {
            // A negative mode turns into a very large index and fails the size test, so it takes
            // the Jacks or Better list, as does a title whose own list is empty.
            const auto i = static_cast<std::size_t>(m);
            return i < titleBets.size() && !titleBets[i].empty() ? titleBets[i]
                                                                 : betAmtForJackorBetter;
        }
    }
}

}  // namespace quorl::VideoPoker
