/*
 * Drives the main menu's daily reward through days, restarts, claims and rewarded videos on a
 * clock that the tests set. Start builds an engine from given settings, OpenAt loads the menu at a
 * chosen moment and lets the daily check run, and the days announced by the static giveReward
 * event collect in `raised`. Tests then press elements by their path under "Canvas" and compare
 * coins, ledger reasons, settings and pictures. What must outlast a restart travels only through
 * the settings, mainly "Initial_Timer" for the last offer and "DayCount" for the streak. A video's
 * result arrives only after Deliver has stepped the engine.
 */
#include "menu/DailyLoginReaward.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "../support/ledger_check.h"
#include "art/recipes.h"
#include "platform/draw/offscreen.h"
#include "platform/draw/png.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "platform/services/test_doubles.h"
#include "player/GameController.h"
#include "player/VideoPokerController.h"
#include "presentation/PopUp.h"
#include "scenes/content.h"
#include "scenes/scenes.h"

namespace {

using engine::DateTime;
using quorl::VideoPoker::GameController;
using quorl::VideoPoker::VideoPokerController;
using services::ShowResult;

constexpr float kFrame = 1.0f / 60;
// The main menu with its daily reward, on a clock set by the test, with a double of the
// phone's advertising network (which cannot run here). The test listens to the daily reward
// event beside the menu.
class DailyTest : public ::testing::Test {
  protected:
    void SetUp() override { Start({}); }
    // The event is static and outlives the fixture, and the recorder captures `this`, so it has to
    // be unsubscribed or a later event would call into a destroyed object. The services are
    // uninstalled while the engine still exists, because the double answers through it.
    void TearDown() override {
        DailyLoginReaward::giveReward.Unsubscribe(recorder_);
        services::UninstallAll();
        ads.reset();
        eng.reset();
    }

    // Begins a game from the given settings and may be called many times in one test. The old
    // recorder is dropped first, or each day would be recorded twice. The old engine is gone
    // before the new one is built, and the settings are written before a scene loads, so whatever
    // reads them at its start finds them. `raised` is not cleared here but in OpenAt.
    void Start(const engine::SettingsStore::Map& prefs) {
        DailyLoginReaward::giveReward.Unsubscribe(recorder_);
        recorder_ = DailyLoginReaward::giveReward.Subscribe(
            [this](std::int32_t day, std::int32_t) { raised.push_back(day); });
        eng.reset();
        services::UninstallAll();
        eng = std::make_unique<engine::Engine>(engine::EngineOptions{.seed = 1});
        // The double answers through the engine of its time.
        ads = std::make_shared<services::FakeRewardedVideo>();
        services::InstallRewardedVideo(ads);
        // Each entry is stored under the type it holds, which lets a test put a number where the
        // game expects text, or the reverse.
        for (const auto& [key, value] : prefs) {
            if (auto* i = std::get_if<std::int32_t>(&value)) eng->settings().SetInt(key, *i);
            if (auto* f = std::get_if<float>(&value)) eng->settings().SetFloat(key, *f);
            if (auto* s = std::get_if<std::string>(&value)) eng->settings().SetString(key, *s);
        }
        // One hour ahead of UTC, the same 3600 that the tests pass to ToBinary and FromBinary.
        eng->clock().SetUtcOffset(3600);
        scenes::RegisterScenes(eng->world());
        eng->world().LoadSceneNow(scenes::kStartScene);
        ads->SetReady(true);
    }
    // The player closes the game and opens it again: only the settings remain.
    void Restart() {
        // A copy and not a reference, since the settings go away with the engine. The wall clock
        // is put back at the end because the new engine brings its own. The game is then at the
        // start scene; the test still has to open the menu.
        const auto prefs = eng->settings().values();
        const DateTime now = eng->clock().Now();
        eng.reset();
        Start(prefs);
        eng->clock().SetWallClock(now);
    }

    // Opens the menu at local time `when` and waits for the daily check; the days the event
    // brought are in `raised`.
    void OpenAt(DateTime when) {
        // Clearing first leaves in `raised` only what this opening brings. The clock is set before
        // the menu loads, and 1.1 seconds are enough to pass the daily check, which comes one
        // second after opening.
        raised.clear();
        eng->clock().SetWallClock(when);
        eng->world().LoadSceneNow(scenes::kMainMenuScene);
        eng->Run(1.1, kFrame);
    }
    void OpenOn(int y, int m, int d, int hour = 12) { OpenAt(DateTime::FromCivil(y, m, d, hour)); }

    // Returns a reference, so a missing element is reported as a failure and the canvas stands in
    // for it; the test then goes on instead of reading through null.
    engine::Element& Find(const std::string& path) {
        engine::Element* e = eng->world().FindRoot("Canvas")->Find(path);
        if (!e) ADD_FAILURE() << "no element " << path;
        return e ? *e : *eng->world().FindRoot("Canvas");
    }
    // Why a finger cannot press the element; empty when it pressed it.
    std::string Tap(const std::string& path) {
        std::string why;
        engine::TapElement(eng->world(), Find(path), why);
        return why;
    }
    // Days count from 1: Cell(3, "Mark") is "dailyBonusPopUp/Image/Grid/Day3/Mark".
    std::string Cell(int day, const std::string& child) {
        return "dailyBonusPopUp/Image/Grid/Day" + std::to_string(day) + "/" + child;
    }
    std::string TextOf(const std::string& path) {
        auto* t = Find(path).GetComponent<engine::Text>();
        return t ? t->text : "<no text>";
    }
    std::string Picture(const std::string& path) {
        auto* i = Find(path).GetComponent<engine::Image>();
        return i ? i->sprite.name : "<no image>";
    }
    // The default of -1 tells an entry that is absent from a stored 0, which "DayCount" really
    // takes after the seventh day.
    int Pref(const char* key) { return eng->settings().GetInt(key, -1); }
    VideoPokerController& Player() { return *VideoPokerController::Instance; }
    std::int64_t Coins() { return Player().GetCoins(); }
    std::string LastReason() {
        const auto& lines = Player().ledger().lines();
        return lines.empty() ? "" : lines.back().reason;
    }
    // The main menu's daily bonus button.
    void DailyBonusButton() {
        // Calls the button's handler directly, so it works even when the pop-up lies over the
        // button.
        engine::FindObjectOfType<DailyLoginReaward>()->CheckForDailyReawrd();
    }
    // Looks for a part of a line in the current engine's log; each Start begins a new log.
    bool Logged(const std::string& part) {
        for (auto& l : eng->log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // The next video shown ends as `result` says; Deliver hands its callbacks over.
    void NextVideo(ShowResult result) { ads->result = result; }
    void Deliver() {
        eng->Step(kFrame);
        eng->Step(kFrame);
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<services::FakeRewardedVideo> ads;
    std::vector<std::int32_t> raised;
    DailyRewardEvent::Token recorder_ = 0;
    // Read from the game's content, so the expected payouts follow it. Day n is at index n - 1.
    const std::vector<std::int32_t> amounts = scenes::Content{}.dailyAmount;
};

TEST_F(DailyTest, TheStreakFollowsLocalCalendarDays) {
    struct Opening {
        int y, m, d, hour;
        int raised;    // the day offered, 0 for none
        int dayCount;  // "DayCount" after it
    };
    struct Case {
        const char* name;
        std::vector<Opening> openings;
    };
    // A new day begins at local midnight, not 24 hours after the last offer: in the first case day
    // one is offered at 9:00 and day two at 0:00, 15 hours later. Day seven stores a "DayCount" of
    // 0, from which the next day starts at one again. A gap of more than one date also leads back
    // to day one, and the whole date counts, year included.
    const Case cases[] = {
        {"first day, then the same day again",
         {{2026, 3, 10, 9, 1, 1}, {2026, 3, 10, 23, 0, 1}, {2026, 3, 11, 0, 2, 2}}},
        {"a week, then day one again",
         {{2026, 3, 1, 12, 1, 1},
          {2026, 3, 2, 12, 2, 2},
          {2026, 3, 3, 12, 3, 3},
          {2026, 3, 4, 12, 4, 4},
          {2026, 3, 5, 12, 5, 5},
          {2026, 3, 6, 12, 6, 6},
          {2026, 3, 7, 12, 7, 0},
          {2026, 3, 7, 20, 0, 0},
          {2026, 3, 8, 12, 1, 1}}},
        {"a missed day starts again",
         {{2026, 3, 10, 12, 1, 1}, {2026, 3, 11, 12, 2, 2}, {2026, 3, 13, 12, 1, 1}}},
        {"31 December to 1 January goes on",
         {{2026, 12, 30, 22, 1, 1}, {2026, 12, 31, 23, 2, 2}, {2027, 1, 1, 0, 3, 3}}},
        {"a year to the day later is not the same day",
         {{2026, 3, 10, 12, 1, 1}, {2026, 3, 11, 12, 2, 2}, {2027, 3, 11, 12, 1, 1}}},
        {"the day after a year later is not the next day",
         {{2026, 3, 10, 12, 1, 1}, {2027, 3, 11, 12, 1, 1}}},
        // Back and forth between two days offers nothing new: the streak goes on once the
        // calendar has passed the last offer's date.
        {"a clock turned back waits for the last offer's date to pass",
         {{2026, 3, 10, 12, 1, 1},
          {2026, 3, 11, 12, 2, 2},
          {2026, 3, 9, 12, 0, 2},
          {2026, 3, 11, 20, 0, 2},
          {2026, 3, 9, 8, 0, 2},
          {2026, 3, 12, 12, 3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts as a new player, while the openings inside a case share one engine and
        // its settings.
        Start({});
        for (const Opening& o : c.openings) {
            SCOPED_TRACE(std::to_string(o.y) + "-" + std::to_string(o.m) + "-" +
                         std::to_string(o.d));
            OpenOn(o.y, o.m, o.d, o.hour);
            // Comparing the whole list also catches a day that is announced twice in one opening.
            EXPECT_EQ(raised,
                      o.raised ? std::vector<std::int32_t>{o.raised} : std::vector<std::int32_t>{});
            EXPECT_EQ(Pref("DayCount"), o.dayCount);
            if (o.raised) {
                EXPECT_TRUE(Find("dailyBonusPopUp").activeSelf());
                EXPECT_EQ(Player().rewardThroughDailyLogin,
                          amounts[static_cast<size_t>(o.raised - 1)]);
            }
        }
    }
    EXPECT_TRUE(Logged("Inside the Daily Login"));
}

TEST_F(DailyTest, TheMomentIsStoredInTheBinaryDateForm) {
    // 2000-01-01 00:00 local at UTC+1 is 1999-12-31 23:00 UTC: 630822780000000000 ticks,
    // with the local kind in the top bits.
    const DateTime y2k = DateTime::FromCivil(2000, 1, 1);
    // The local kind is the top bit alone, so the stored number is the UTC ticks minus 2^63:
    // 630822780000000000 - 9223372036854775808 = -8592549256854775808.
    EXPECT_EQ(DailyLoginReaward::ToBinary(y2k, 3600), -8592549256854775808LL);
    EXPECT_EQ(DailyLoginReaward::FromBinary(-8592549256854775808LL, 3600), y2k);
    EXPECT_EQ(DailyLoginReaward::FromBinary(-8592549256854775808LL, 0), y2k.AddSeconds(-3600))
        << "read back in the zone of the device";
    // This value is 36000000000 ticks above the UTC one, which is 3600 seconds at ten million
    // ticks a second. It is thus the local time itself, and no offset is added.
    EXPECT_EQ(DailyLoginReaward::FromBinary(630822816000000000LL, 3600), y2k)
        << "a moment of no kind is taken as it stands";
    // 2^62 - 1 has clear kind bits and every tick bit set, far more ticks than a date can have.
    // The answer is an empty optional, so a caller must check before using it.
    EXPECT_EQ(DailyLoginReaward::FromBinary(4611686018427387903LL, 0), std::nullopt)
        << "beyond the year 9999";

    OpenAt(DateTime::FromCivil(2026, 12, 24, 7, 30, 15));  // checked a second later
    // The moment is kept as decimal text, because a 64-bit number does not fit a 32-bit integer
    // setting.
    const std::string stored = eng->settings().GetString("Initial_Timer");
    EXPECT_EQ(DailyLoginReaward::FromBinary(std::stoll(stored), 3600),
              DateTime::FromCivil(2026, 12, 24, 7, 30, 16));
}

TEST_F(DailyTest, ADamagedStoredValueIsLoggedAndPaysNothingTwice) {
    struct Case {
        const char* name;
        engine::SettingsStore::Value timer;
        engine::SettingsStore::Value dayCount;
        int raisedToday, dayCountAfter, raisedTomorrow;
    };
    // Noon on the day before the first opening below, so with this timer only the day count is
    // damaged.
    const std::string yesterday =
        std::to_string(DailyLoginReaward::ToBinary(DateTime::FromCivil(2026, 5, 31, 12), 3600));
    // With a damaged timer and "DayCount" 3, the first opening offers nothing and keeps the 3, and
    // the next day offers day four. With a good timer and a count of 42, day one is offered today
    // and day two tomorrow.
    const Case cases[] = {
        // A damaged moment counts as a reward given now: the streak goes on tomorrow.
        {"timer not a number", std::string("12/24/2026"), 3, 0, 3, 4},
        {"timer a number entry", 5, 3, 0, 3, 4},
        {"timer beyond the year 9999", std::string("4611686018427387903"), 3, 0, 3, 4},
        // A damaged day starts the streak again.
        {"day count out of range", yesterday, 42, 1, 1, 2},
        {"day count text", yesterday, std::string("x"), 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({{"Initial_Timer", c.timer}, {"DayCount", c.dayCount}, {"DailyRewardClaimed", 0}});
        OpenOn(2026, 6, 1);
        EXPECT_EQ(raised.size(), c.raisedToday ? 1u : 0u);
        EXPECT_EQ(Pref("DayCount"), c.dayCountAfter);
        EXPECT_TRUE(Logged("holds")) << "logged";
        // The streak can go on here only if the first opening replaced the damaged moment with a
        // readable one; otherwise this day would offer nothing either.
        OpenOn(2026, 6, 2);
        EXPECT_EQ(raised, std::vector<std::int32_t>{c.raisedTomorrow});
    }
}

TEST_F(DailyTest, ThePopUpShowsTheWeekWithOnlyTodayToClaim) {
    // Day two was offered on 1 June, so opening on 2 June makes day three today's.
    Start({{"Initial_Timer",
            std::to_string(DailyLoginReaward::ToBinary(DateTime::FromCivil(2026, 6, 1), 3600))},
           {"DayCount", 2}});
    OpenOn(2026, 6, 2);
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(TextOf(Cell(day, "Amount")),
                  Player().CurrencyConvertion(amounts[static_cast<size_t>(day - 1)]));
        EXPECT_EQ(TextOf(Cell(day, "Background/Text")), "DAY " + std::to_string(day));
        EXPECT_EQ(Picture(Cell(day, "Background")), day < 3    ? "daily_cell_past"
                                                    : day == 3 ? "daily_cell_today"
                                                               : "daily_cell");
        EXPECT_EQ(Find(Cell(day, "Mark")).activeSelf(), day < 3) << "past days are ticked";
        // Day three is left out because tapping it would claim the offer, and the doubled claim
        // below needs it unclaimed.
        if (day != 3) {
            EXPECT_EQ(Tap(Cell(day, "Amount")), "is not interactable");
        }
    }
    EXPECT_EQ(Player().rewardThroughDailyLogin, amounts[2]);
    EXPECT_EQ(Tap("dailyBonusPopUp/Image/CLAIM2x"), "") << "a video is ready";
}

// Runs the same steps for the plain and the doubled claim. Day one pays 5000, so the balance must
// rise by 5000 or by 10000, and no later tap, button or restart may change it again.
TEST_F(DailyTest, EachOfferPaysOncePlainOrDoubledAndStaysClaimedAfterARestart) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "plain");
        Start({});
        OpenOn(2026, 6, 1);
        const std::int64_t start = Coins();
        if (doubled) {
            NextVideo(ShowResult::Finished);
            ASSERT_EQ(Tap("dailyBonusPopUp/Image/CLAIM2x"), "");
            Deliver();
        } else {
            ASSERT_EQ(Tap(Cell(1, "Background/Text")), "");
        }
        EXPECT_EQ(Coins() - start, (doubled ? 2 : 1) * amounts[0]);
        EXPECT_EQ(LastReason(), doubled ? "doubled-daily" : "daily");
        EXPECT_EQ(TextOf("TopUI/Chips/Text"), engine::CurrentCulture().FormatN0(Coins()));
        EXPECT_TRUE(Find(Cell(1, "Mark")).activeSelf()) << "today shows it claimed";
        // Every part of the cell reacts as one button, so each of them has to be locked after the
        // claim.
        for (const char* part : {"Background", "Background/Text", "Amount"})
            EXPECT_EQ(Tap(Cell(1, part)), "is not interactable") << part;
        EXPECT_EQ(Tap("dailyBonusPopUp/Image/CLAIM2x"), "is not interactable");

        // The daily bonus button shows the day again, claimed, and after a restart too.
        DailyBonusButton();
        EXPECT_EQ(Tap(Cell(1, "Amount")), "is not interactable");
        Restart();
        // The same date brings no new offer, so the pop-up comes from the button alone, and the
        // claimed state it shows can only have come from the settings.
        OpenOn(2026, 6, 1, 18);
        DailyBonusButton();
        EXPECT_TRUE(Find("dailyBonusPopUp").activeSelf());
        EXPECT_TRUE(Find(Cell(1, "Mark")).activeSelf());
        EXPECT_EQ(Tap(Cell(1, "Background")), "is not interactable");
        EXPECT_EQ(Coins() - start, (doubled ? 2 : 1) * amounts[0]);
        EXPECT_TRUE(vptest::LedgerHolds());
    }
}

// Closing the pop-up does not use up the offer. It stays claimable on the same day, even across a
// restart, when no new offer is announced.
TEST_F(DailyTest, AnUnclaimedOfferCanStillBeClaimedFromTheDailyBonusButton) {
    OpenOn(2026, 6, 1);
    Find("dailyBonusPopUp").SetActive(false);  // closed without claiming
    Restart();
    OpenOn(2026, 6, 1, 20);
    DailyBonusButton();
    eng->Run(1.1, kFrame);
    const std::int64_t start = Coins();
    ASSERT_EQ(Tap(Cell(1, "Amount")), "");
    EXPECT_EQ(Coins() - start, amounts[0]);
}

TEST_F(DailyTest, TheDailyBonusButtonBeforeAnyOfferAndAfterTheWeek) {
    // Before any offer: day one, locked.
    eng->world().LoadSceneNow(scenes::kMainMenuScene);
    // A single frame, so the daily check that comes after a second has not run and nothing has
    // been offered yet.
    eng->Step(kFrame);
    DailyBonusButton();
    EXPECT_EQ(Player().rewardThroughDailyLogin, amounts[0]);
    EXPECT_EQ(Tap(Cell(1, "Amount")), "is not interactable");
    EXPECT_EQ(Tap("dailyBonusPopUp/Image/CLAIM2x"), "is not interactable");

    // "DayCount" 0 after the seventh day: day seven, claimable while unclaimed.
    Start({{"Initial_Timer",
            std::to_string(DailyLoginReaward::ToBinary(DateTime::FromCivil(2026, 6, 6), 3600))},
           {"DayCount", 6}});
    // Day six was offered on 6 June, so this opening offers day seven and wraps the stored count
    // to 0.
    OpenOn(2026, 6, 7);
    ASSERT_EQ(Pref("DayCount"), 0);
    DailyBonusButton();
    // A stored 0 after a full week must show day seven, while a game with nothing stored showed
    // day one above.
    EXPECT_EQ(Player().rewardThroughDailyLogin, amounts[6]);
    const std::int64_t start = Coins();
    ASSERT_EQ(Tap(Cell(7, "Background")), "");
    EXPECT_EQ(Coins() - start, amounts[6]);
    DailyBonusButton();
    EXPECT_EQ(Tap(Cell(7, "Background")), "is not interactable");
}

// A skipped video leaves bDailyLogin set, and the offer is then claimed plainly. When a later
// store video finishes, the daily flag has nothing left to pay, so it is dropped and the same
// video pays the store reward.
TEST_F(DailyTest, AStaleDoubledFlagGivesItsVideoToTheNextFlag) {
    OpenOn(2026, 6, 1);
    const std::int64_t start = Coins();
    NextVideo(ShowResult::Skipped);
    ASSERT_EQ(Tap("dailyBonusPopUp/Image/CLAIM2x"), "");
    Deliver();
    EXPECT_TRUE(Player().bDailyLogin) << "a skipped video leaves its flag";
    EXPECT_EQ(Coins(), start);
    ASSERT_EQ(Tap(Cell(1, "Amount")), "");  // the plain claim instead
    ASSERT_EQ(Coins() - start, amounts[0]);

    // A store video later: the daily flag is stale, the store pays.
    Player().bStoreAd = true;
    NextVideo(ShowResult::Finished);
    GameController::Instance->ShowRewardedAd();
    Deliver();
    // One finished video clears both flags, but only the store's amount is added to the plain
    // claim.
    EXPECT_FALSE(Player().bDailyLogin);
    EXPECT_FALSE(Player().bStoreAd);
    EXPECT_EQ(LastReason(), "store-video");
    EXPECT_EQ(Coins() - start, amounts[0] + Player().rewardThroughStoreAd);
    EXPECT_TRUE(vptest::LedgerHolds());
}

// Differs from the test before in that the offer is still unclaimed when the next video finishes.
// The daily flag then comes first and pays twice day one's amount, and the store's flag waits for
// another video.
TEST_F(DailyTest, ASkippedDailyVideoIsPaidByTheNextFinishedVideoAndClaimsTheOffer) {
    OpenOn(2026, 6, 1);
    const std::int64_t start = Coins();
    NextVideo(ShowResult::Skipped);
    ASSERT_EQ(Tap("dailyBonusPopUp/Image/CLAIM2x"), "");
    Deliver();
    Player().bStoreAd = true;  // the store's video button
    NextVideo(ShowResult::Finished);
    GameController::Instance->ShowRewardedAd();
    Deliver();
    EXPECT_EQ(Coins() - start, 2 * amounts[0]);
    EXPECT_TRUE(Player().bStoreAd) << "left for the video after it";
    EXPECT_EQ(Tap(Cell(1, "Amount")), "is not interactable") << "the offer is claimed";
}

TEST_F(DailyTest, TheMenuListensOnlyWhileItIsOpen) {
    // The test's own listener has to go first, or HasSubscribers would be true whether the menu
    // listens or not.
    DailyLoginReaward::giveReward.Unsubscribe(recorder_);
    OpenOn(2026, 6, 1);
    EXPECT_TRUE(DailyLoginReaward::giveReward.HasSubscribers());
    EXPECT_TRUE(Logged("ShowDailyPopUp"));
    // The amount is written out here, unlike in the other tests, so a change to day one's amount
    // in the content has to be made here too.
    EXPECT_TRUE(Logged("Daily Reward Amount = 5000"));
    eng->world().LoadSceneNow(scenes::kCardsTestScene);
    // After the scene change and one frame the menu must have unsubscribed; the event is static
    // and would otherwise still call a menu that is gone.
    eng->Step(kFrame);
    EXPECT_FALSE(DailyLoginReaward::giveReward.HasSubscribers());
}

// The pop-up as drawn, left in BUILD/screenshots/daily_popup.png for a person to look at: on
// day three, days one and two are ticked, three is lit and four to seven wait.
TEST_F(DailyTest, IsDrawnWithTodayLitAndPastDaysTicked) {
    Start({{"Initial_Timer",
            std::to_string(DailyLoginReaward::ToBinary(DateTime::FromCivil(2026, 6, 1), 3600))},
           {"DayCount", 2}});
    OpenOn(2026, 6, 2);
    const std::filesystem::path dir = std::filesystem::path(VP_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "daily_popup.png").string();
    std::string why;
    ASSERT_TRUE(draw::SaveScreenshot(*eng, art::GameRecipes(), png, why)) << why;
    draw::Bitmap shot;
    ASSERT_TRUE(draw::ReadPng(png, shot, why)) << why;
    // Stops here on another width, because the pixel positions below are worked out for a picture
    // 1080 wide.
    ASSERT_EQ(shot.width, 1080);
    // A point near the bottom-left corner of a cell, clear of its texts and pictures.
    const auto corner = [&](int day) {
        // World positions have their origin in the middle of the screen with y upwards, while rows
        // count down from the top. A cell centred at (0, 0) is therefore sampled at column 540 -
        // 88 = 452 and row 960 + 148 = 1108.
        const engine::Vector3 at = Find(Cell(day, "Background")).WorldPosition();
        return shot.Row(static_cast<int>(960 - at.y + 148))[static_cast<int>(540 + at.x - 88)];
    };
    // The cells are compared with each other and not with fixed colours, so a new palette passes
    // as long as today, past and coming days stay distinct in the same way.
    EXPECT_NE(corner(3), corner(4)) << "today is lit";
    EXPECT_NE(corner(1), corner(4)) << "a day gone by is marked";
    EXPECT_EQ(corner(4), corner(5)) << "days to come look alike";
}

}  // namespace
