#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/datetime.h"
#include "platform/engine/object.h"
#include "presentation/DailyRewardHost.h"

// A handler of the daily reward: the streak day (1 to 7) and its chips.
using OnDailyReward = std::function<void(std::int32_t number, std::int32_t amount)>;

// A static event: subscribers are called in the order they subscribed. The subscriber owns
// its subscription and ends it when it is disabled; one given an owner is also dropped once
// that owner is gone (a killed game runs no hooks, and the event outlives every scene).
class DailyRewardEvent {
  public:
    using Token = std::uint64_t;
    Token Subscribe(OnDailyReward handler);
    Token Subscribe(engine::Object& owner, OnDailyReward handler);
    void Unsubscribe(Token token);
    bool HasSubscribers();
    // A handler may subscribe or unsubscribe while it runs; those raised see the list as it
    // was when the event was raised.
    void Raise(std::int32_t number, std::int32_t amount);

  private:
    struct Handler {
        Token token;
        bool owned;
        engine::Ref<engine::Object> owner;
        OnDailyReward fn;
    };
    void DropOrphans();
    std::vector<Handler> handlers_;
    Token next_ = 1;
};

// The seven-day login streak of the main menu. A second after the menu opens it checks
// whether a new calendar day has come and, if so, offers the streak day's chips through
// giveReward. Each offer pays once: a claim (plain or doubled) marks it claimed, and the
// claimed state is stored beside the streak.
class DailyLoginReaward : public engine::Component {
  public:
    static DailyRewardEvent giveReward;

    std::vector<std::int32_t> dailyAmount;
    engine::DateTime lastDay;
    std::int32_t dayCountIndex = 0;
    static constexpr const char* initialTimer = "Initial_Timer";
    static constexpr const char* dayCount = "DayCount";
    // 1 once the last offer has been claimed, 0 while it waits; absent counts as claimed, so
    // an offer made before this key existed is never paid again.
    static constexpr const char* claimedKey = "DailyRewardClaimed";

    void Start() override;

    // Offers the last streak day again (the main menu's daily bonus button). Writes no key.
    void CheckForDailyReawrd();
    bool ReadTimestamp(const std::string& key);
    void WriteTimestamp(const std::string& key);

    // The new-day check that runs once per menu opening.
    void CheckDaily();

    // The streak day of the last offer: 1 to 7, or 1 when nothing was offered yet.
    static std::int32_t LastOfferedDay();
    // Whether the last offer has been claimed (true before any offer).
    static bool IsOfferClaimed();
    // Marks the last offer claimed. Not saved here: the payout's UpdateCoin that follows saves
    // it in the same write as the chips, so a kill can never keep one without the other.
    static void MarkOfferClaimed();
    // The streak's offer as the daily reward pop-up and the video routing use it, with the
    // player state, the videos and the menu behind it.
    static DailyRewardHost& Host();
    // What names the last offer (its "Initial_Timer" text), for a claim that is paid later.
    static std::string CurrentOffer();
    // Whether `offer` is the last offer and still waits for its claim.
    static bool IsOfferOpen(const std::string& offer);

    // "Initial_Timer"'s form: a 64-bit binary date whose top bits say local time and whose
    // low 62 bits count 100 ns ticks of universal time since 0001-01-01.
    static std::int64_t ToBinary(engine::DateTime local, std::int64_t utcOffsetSeconds);
    // nullopt for a value that is no date.
    static std::optional<engine::DateTime> FromBinary(std::int64_t binary,
                                                      std::int64_t utcOffsetSeconds);

  private:
    void Offer(std::int32_t day);
    // "DayCount" as the streak reads it: 0 to 6, a damaged value logged and taken as 0.
    static std::int32_t StoredDayCount();
};
