#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <array>

#include "cards/judge.h"
#include "common/GameMode.h"
#include "scenes/bonus_content.h"

namespace scenes {

// Every variant's pays as the game ships them.
std::array<quorl::VideoPoker::Pays, quorl::VideoPoker::kGameModeCount> DefaultPayTables();

// Tunable values the scenes hand to the game's components.
struct Content {
    std::vector<std::int32_t> betAmtForJackorBetter{1000,  2000,   5000,   10000,  25000,
                                                    50000, 100000, 500000, 1000000};
    std::vector<std::int32_t> betAmtForDucesWild{1000,  2000,   5000,   10000,  25000,
                                                 50000, 100000, 500000, 1000000};
    std::vector<std::int32_t> betAmtForTenOrBetter{1000,  2000,   5000,   10000,  25000,
                                                   50000, 100000, 500000, 1000000};
    std::vector<std::int32_t> betAmtForJackorPoker{1000,  2000,   5000,   10000,  25000,
                                                   50000, 100000, 500000, 1000000};
    std::vector<std::int32_t> payOutMultiplier{1, 2, 2, 4, 6, 8, 20, 50, 100, 200};
    // The classic titles' pays by category id, by GameMode value ("payTables", keyed by the
    // title's name); the entries of the four shared-table variants are not read.
    std::array<quorl::VideoPoker::Pays, quorl::VideoPoker::kGameModeCount> payTables =
        DefaultPayTables();
    // The classic titles' bet levels ("titleBets", keyed by the title's name), by GameMode
    // value; a title left out bets Jacks or Better's levels.
    std::array<std::vector<std::int32_t>, quorl::VideoPoker::kGameModeCount> titleBets;
    std::vector<std::int32_t> storeAdRewardAmt{25000, 50000, 100000};
    // Chips of the daily streak's days 1 to 7.
    std::vector<std::int32_t> dailyAmount{5000, 10000, 30000, 50000, 75000, 100000, 250000};
    std::int32_t rewardThroughFreeAds = 50000;
    std::int32_t newPlayerGift = 1000000;
    // The game's own rewarded videos: how many seconds one runs, and whether there are any
    // to show (false: no fill, videos are never ready).
    std::int32_t houseVideoSeconds = 5;
    bool houseVideosAvailable = true;
    std::string contactUsURL = "mailto:support@quorl.example";
    std::string rateUsURL = "https://play.google.com/store/apps/details?id=com.quorl.videopoker";
    std::string moreAppsURL = "https://play.google.com/store/apps/developer?id=Quorl";
    // The main menu's free-chips videos: how many before a rest, and the rest in minutes.
    std::int32_t numberOfVideosCount = 3;
    std::int32_t delayForNextVideo = 30;
    // The game's identifiers at the advertising network, per phone platform.
    std::string iosId = "3190001";
    std::string androidId = "3190002";
    std::string siblingAppLinkItune1, siblingAppLinkItune2, siblingAppLinkItune3;
    // The store pages the main menu opens for the three sibling apps.
    std::string siblingAppLinkAndroid1 =
        "https://play.google.com/store/apps/details?id=com.quorl.solitaire";
    std::string siblingAppLinkAndroid2 =
        "https://play.google.com/store/apps/details?id=com.quorl.slots";
    std::string siblingAppLinkAndroid3 =
        "https://play.google.com/store/apps/details?id=com.quorl.bingo";
    // The spin wheel: the amount of each 24-degree segment from 0 degrees on, the angle it
    // starts at, and the minutes from one free spin to the next.
    std::vector<std::int32_t> winningAmounts{1000, 5000, 2500,  10000, 1500,   25000, 2000, 50000,
                                             3000, 7500, 20000, 4000,  100000, 500,   15000};
    std::int32_t wheelStartAngle = 0;
    std::int32_t spinWheelCooldownMinutes = 240;
    // The slot bonus table, in draw order.
    std::vector<SlotRowContent> ManiaPotAllGains = DefaultSlotTable();
    // The game back end's title; empty, the back-end account takes title "42".
    std::string backendTitleId;
    // The videopoker-server keeping the cloud record and the account (http://HOST:PORT);
    // empty plays on the embedded services.
    std::string cloudURL;
};

// Content from the JSON text of assets/content.json. A field that is absent keeps its default;
// an unknown field, a value of the wrong kind or one that breaks its rule gives nullopt and an
// error naming the field and the rule.
std::optional<Content> ParseContent(std::string_view json, std::string& error);
// The first rule the content breaks, as "field: rule"; empty when it keeps them all.
std::string ValidateContent(const Content& content);

// The content the scenes use; defaults until replaced at start-up.
const Content& CurrentContent();
void SetContent(Content content);

}  // namespace scenes
