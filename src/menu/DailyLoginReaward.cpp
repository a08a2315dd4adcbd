/*
 * Decides once a menu opening whether a new streak day is due, records it and announces it to
 * subscribers. CheckDaily compares the date of the stored moment with today's; Offer writes the
 * streak day, the unclaimed mark and the new moment, then raises giveReward. The stored moment's
 * text also names the offer, which lets a claim that waits for a video be matched with it later.
 * The host at the end gives the pop-up the same offer state together with the player, the videos
 * and the menu.
 */
#include "menu/DailyLoginReaward.h"

#include <charconv>
#include <variant>

#include "menu/MainMenuVP.h"
#include "platform/engine/engine.h"
#include "platform/engine/stored_time.h"
#include "player/GameController.h"
#include "player/VideoPokerController.h"

// Tokens start at 1, so a subscriber can keep 0 to mean that it has none.
DailyRewardEvent::Token DailyRewardEvent::Subscribe(OnDailyReward handler) {
    const Token t = next_++;
    handlers_.push_back({t, false, {}, std::move(handler)});
    return t;
}

DailyRewardEvent::Token DailyRewardEvent::Subscribe(engine::Object& owner, OnDailyReward handler) {
    const Token t = next_++;
    // The owned flag tells an owner that is gone from one that was never given; both leave the
    // reference empty.
    handlers_.push_back({t, true, &owner, std::move(handler)});
    return t;
}

void DailyRewardEvent::Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const Handler& h) { return h.token == token; });
}

void DailyRewardEvent::DropOrphans() {
    std::erase_if(handlers_, [](const Handler& h) { return h.owned && !h.owner; });
}

bool DailyRewardEvent::HasSubscribers() {
    // Orphans go first, or a menu that no longer exists would count as a listener.
    DropOrphans();
    return !handlers_.empty();
}

void DailyRewardEvent::Raise(std::int32_t number, std::int32_t amount) {
    DropOrphans();
    // The copy keeps the loop valid when a handler changes the list. The owner is tested again
    // before each call, since an earlier handler may have destroyed it.
    const auto handlers = handlers_;
    for (const Handler& h : handlers)
        if (h.fn && (!h.owned || h.owner)) h.fn(number, amount);
}

DailyRewardEvent DailyLoginReaward::giveReward;

namespace {

constexpr std::uint64_t kKindLocal = std::uint64_t{1} << 63;
constexpr std::uint64_t kKindMask = std::uint64_t{3} << 62;
constexpr std::int64_t kTicksMask = (std::int64_t{1} << 62) - 1;
constexpr std::int64_t kTicksPerDay = 86400 * engine::DateTime::kTicksPerSecond;
// 9999-12-31 23:59:59.9999999, the last moment the binary form holds.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

std::int64_t DayNumber(engine::DateTime t) {
    // Whole days since 0001-01-01, so neighbouring dates differ by 1 whatever the hour.
    return t.ticks / kTicksPerDay;
}

}  // namespace

// Example with an offset of 3600 seconds: 00:30 on the first day is 18,000,000,000 ticks, which
// becomes -18,000,000,000 and wraps to 2^62 less that amount. FromBinary sees a count above
// kMaxTicks, takes 2^62 off again, adds the offset and is back at 00:30.
std::int64_t DailyLoginReaward::ToBinary(engine::DateTime local, std::int64_t utcOffsetSeconds) {
    std::int64_t utc = local.ticks - utcOffsetSeconds * engine::DateTime::kTicksPerSecond;
    // A moment just after 0001-01-01 local, before it in universal time, wraps as the form
    // does.
    if (utc < 0) utc += std::int64_t{1} << 62;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc & kTicksMask) | kKindLocal);
}

std::optional<engine::DateTime> DailyLoginReaward::FromBinary(std::int64_t binary,
                                                              std::int64_t utcOffsetSeconds) {
    const auto bits = static_cast<std::uint64_t>(binary);
    std::int64_t ticks = binary & kTicksMask;
    const std::uint64_t kind = bits & kKindMask;
    // Local and universal moments count universal ticks; an unspecified one counts its own.
    if (kind != 0) {
        if (ticks > kMaxTicks) ticks -= std::int64_t{1} << 62;
        ticks += utcOffsetSeconds * engine::DateTime::kTicksPerSecond;
    }
    // Tested after the offset is applied, because the shift itself can push a moment out of range.
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return engine::DateTime{ticks};
}

void DailyLoginReaward::Start() {
    Invoke("CheckDaily", 1.0f, [this] { CheckDaily(); });
}

// The result is the last streak day offered, with 0 standing for a week that is complete or not
// begun.
std::int32_t DailyLoginReaward::StoredDayCount() {
    auto& prefs = engine::Prefs();
    const auto v = prefs.Get(dayCount);
    if (!v) return 0;
    const auto* n = std::get_if<std::int32_t>(&*v);
    if (n && *n >= 0 && *n <= 6) return *n;
    if (n && *n == 7) return 0;  // a finished week
    engine::LogWarning(std::string("\"") + dayCount +
                       "\" holds no streak day: the streak starts again");
    // Overwrites the damaged value, so the warning is not repeated at the next read.
    prefs.SetInt(dayCount, 0);
    prefs.Save();
    return 0;
}

// False means that no offer was ever stored and leaves lastDay alone; true means that lastDay now
// holds a moment.
bool DailyLoginReaward::ReadTimestamp(const std::string& key) {
    auto& prefs = engine::Prefs();
    const auto stored = prefs.Get(key);
    if (!stored) return false;
    const std::string* text = std::get_if<std::string>(&*stored);
    std::int64_t binary = 0;
    bool parsed = false;
    if (text) {
        const char* end = text->data() + text->size();
        const auto r = std::from_chars(text->data(), end, binary);
        parsed = r.ec == std::errc{} && r.ptr == end;
    }
    // A stored zero is treated like a missing key, not like a damaged one.
    if (parsed && binary == 0) return false;
    if (parsed)
        if (auto t = FromBinary(binary, engine::Time().utcOffsetSeconds())) {
            lastDay = *t;
            return true;
        }
    // Taken as a reward given now: a damaged moment never offers a day twice, and the
    // streak goes on tomorrow.
    engine::LogWarning("\"" + key + "\" holds " + (text ? "\"" + *text + "\"" : "no text") +
                       ", not a moment: counted as a reward given now");
    lastDay = engine::StoredNow();
    // Replaces the damaged text, so the next check has a date to compare with.
    WriteTimestamp(key);
    return true;
}

void DailyLoginReaward::WriteTimestamp(const std::string& key) {
    // Writes lastDay, so callers set that field first.
    engine::Prefs().SetString(key,
                              std::to_string(ToBinary(lastDay, engine::Time().utcOffsetSeconds())));
    engine::Prefs().Save();
}

void DailyLoginReaward::CheckDaily() {
    engine::LogLine("Inside the Daily Login");
    // Nothing stored yet: the streak opens at day 1.
    if (!ReadTimestamp(initialTimer)) {
        Offer(1);
        return;
    }
    // Local calendar dates: 31 December to 1 January is the next day, a year later is not
    // the same day.
    const std::int64_t last = DayNumber(lastDay);
    const std::int64_t today = DayNumber(engine::StoredNow());
    if (today < last) {
        // A clock turned back waits for the calendar to pass the last offer's date: turning it
        // back and forth would otherwise offer a day at every opening.
        engine::LogLine(
            "The device date is before the last daily reward's: no daily reward "
            "until that date has passed");
        return;
    }
    if (today == last + 1) {
        // A stored 3 offers day 4; the 0 left by a finished week offers day 1.
        const std::int32_t next = StoredDayCount() + 1;
        if (next > 7) return;
        Offer(next);
    } else if (today != last) {
        Offer(1);  // a day was missed
    }
}

// Stores the offer before announcing it, so that a handler which asks for the current offer or its
// claim already finds the new one.
void DailyLoginReaward::Offer(std::int32_t day) {
    auto& prefs = engine::Prefs();
    dayCountIndex = day;
    lastDay = engine::StoredNow();
    // Day 7 is stored as 0: LastOfferedDay reads that back as 7, while CheckDaily adds 1 to it and
    // begins a new week.
    prefs.SetInt(dayCount, day >= 7 ? 0 : day);
    prefs.SetInt(claimedKey, 0);
    WriteTimestamp(initialTimer);  // saves the three together
    // A doubled claim of an earlier offer, its video never finished, is not this offer's.
    if (auto* player = quorl::VideoPoker::VideoPokerController::Instance) {
        player->bDailyLogin = false;
        player->dailyLoginOffer.clear();
    }
    // The list starts at day 1, so seven days need seven amounts.
    if (static_cast<size_t>(day) > dailyAmount.size()) {
        engine::LogError("dailyAmount has no amount for day " + std::to_string(day));
        return;
    }
    if (giveReward.HasSubscribers())
        giveReward.Raise(day, dailyAmount[static_cast<size_t>(day - 1)]);
}

void DailyLoginReaward::CheckForDailyReawrd() {
    dayCountIndex = LastOfferedDay();
    // Changes the field in memory and leaves the stored moment as it is, so the offer keeps its
    // name and its claimed state.
    lastDay = engine::StoredNow();
    if (static_cast<size_t>(dayCountIndex) > dailyAmount.size()) {
        engine::LogError("dailyAmount has no amount for day " + std::to_string(dayCountIndex));
        return;
    }
    if (giveReward.HasSubscribers())
        giveReward.Raise(dayCountIndex, dailyAmount[static_cast<size_t>(dayCountIndex - 1)]);
}

std::int32_t DailyLoginReaward::LastOfferedDay() {
    const std::string t = engine::Prefs().GetString(initialTimer, "0");
    // Without a stored moment a count of 0 cannot mean a finished week, so this comes before the
    // count is read.
    if (t == "0" || !engine::Prefs().HasKey(initialTimer)) return 1;
    const std::int32_t n = StoredDayCount();
    return n == 0 ? 7 : n;  // 0 after the seventh day
}

bool DailyLoginReaward::IsOfferClaimed() {
    return engine::Prefs().GetInt(claimedKey, 1) != 0;
}

void DailyLoginReaward::MarkOfferClaimed() {
    engine::Prefs().SetInt(claimedKey, 1);
}

std::string DailyLoginReaward::CurrentOffer() {
    return engine::Prefs().GetString(initialTimer, "0");
}

// A newer offer has a different stored moment, so a claim remembered for the old one no longer
// matches and is refused.
bool DailyLoginReaward::IsOfferOpen(const std::string& offer) {
    return !IsOfferClaimed() && !offer.empty() && offer == CurrentOffer();
}

namespace {

using quorl::VideoPoker::GameController;
using quorl::VideoPoker::MainMenuVP;
using quorl::VideoPoker::VideoPokerController;
using quorl::VideoPoker::ChipReason::kDaily;

// Keeps no state and looks up the player, the videos and the menu at each call, since these can
// come and go while the host lives on. Without them a call does nothing or returns false or empty
// text.
class DailyRewards final : public DailyRewardHost {
  public:
    bool IsOfferClaimed() override { return DailyLoginReaward::IsOfferClaimed(); }
    void MarkOfferClaimed() override { DailyLoginReaward::MarkOfferClaimed(); }
    bool HasPlayer() override { return VideoPokerController::Instance != nullptr; }
    void SetOfferAmount(std::int32_t amount) override {
        if (auto* player = VideoPokerController::Instance) player->rewardThroughDailyLogin = amount;
    }
    void Pay(std::int32_t amount) override {
        if (auto* player = VideoPokerController::Instance) player->UpdateCoin(amount, kDaily);
    }
    void ShowBalance() override {
        if (auto* menu = engine::FindObjectOfType<MainMenuVP>()) menu->UpdateCash();
    }
    bool IsOfferOpen(const std::string& offer) override {
        return DailyLoginReaward::IsOfferOpen(offer);
    }
    void AskDoubled() override {
        if (auto* player = VideoPokerController::Instance) {
            player->bDailyLogin = true;
            // The offer's name is noted before the video is asked for, so that the later payment
            // can be checked against IsOfferOpen.
            player->dailyLoginOffer = DailyLoginReaward::CurrentOffer();
        }
        if (auto* gc = GameController::Instance) gc->ShowRewardedAd();
    }
    bool IsVideoReady() override {
        auto* gc = GameController::Instance;
        return gc && gc->IsRewardedAdReady();
    }
    std::string AmountText(std::int32_t amount) override {
        auto* player = VideoPokerController::Instance;
        return player ? player->CurrencyConvertion(amount) : "";
    }
};

}  // namespace

DailyRewardHost& DailyLoginReaward::Host() {
    // Built at the first call and then shared by every caller.
    static DailyRewards host;
    return host;
}
