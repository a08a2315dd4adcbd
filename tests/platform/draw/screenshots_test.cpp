// Runs the screenshot scripts of tests/screenshots through the game without a display, as
// `videopoker --headless --script FILE --screenshot PNG`, and checks the pictures: each one
// is there at full size, and they differ where the screen must differ. The PNGs stay in
// BUILD/screenshots for a person to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/draw/png.h"

namespace fs = std::filesystem;
using draw::Bitmap;

namespace {

const char* const kShots[] = {"table_rest",
                              "table_holding",
                              "table_win",
                              "table_win_growing",
                              "table_win_collected",
                              "table_double_or_nothing",
                              "table_double_or_nothing_guesses",
                              "table_settings",
                              "table_history",
                              "table_statistics",
                              "menu_rest",
                              "menu_chest",
                              "spin_wheel_rest",
                              "spin_wheel_after_spin",
                              "menu_daily",
                              "menu_store",
                              "slot_mid_roll",
                              "slot_win",
                              "slot_no_win",
                              "table_double_double_bonus",
                              "table_hands_5",
                              "table_hands_10",
                              "table_hands_100",
                              "table_hands_100_top",
                              "menu_lobby_scrolled"};

// Canvas rectangle (origin at the centre, y up) given by its left, bottom, right and top.
struct Area {
    float left, bottom, right, top;
};

// One test runs the scripts once (ctest runs every test in a process of its own) and then
// checks the screens in turn.
class ScreenshotsTest : public ::testing::Test {
  protected:
    std::map<std::string, Bitmap> shots;
    std::map<std::string, std::string> errors;

    void SetUp() override {
        const fs::path out = fs::path(VP_BINARY_DIR) / "screenshots";
        fs::create_directories(out);
        for (const char* name : kShots) {
            const fs::path png = out / (std::string(name) + ".png");
            fs::remove(png);
            const std::string cmd =
                "timeout -k 5 300 env -u DISPLAY -u WAYLAND_DISPLAY '" VP_BINARY_DIR
                "/src/app/videopoker' --headless --script '" VP_SOURCE_DIR "/tests/screenshots/" +
                std::string(name) + ".vps' --seed 7 --fresh --data-dir '" +
                (out / (std::string(name) + "-data")).string() + "' --screenshot '" + png.string() +
                "' >'" + (out / (std::string(name) + ".log")).string() + "' 2>&1";
            const int status = std::system(cmd.c_str());
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                errors[name] = "the script failed: see " + (out / name).string() + ".log";
                continue;
            }
            std::string why;
            if (!draw::ReadPng(png.string(), shots[name], why)) errors[name] = why;
        }
    }

    const Bitmap& Shot(const std::string& name) {
        static const Bitmap none;
        auto e = errors.find(name);
        if (e != errors.end()) ADD_FAILURE() << name << ": " << e->second;
        auto it = shots.find(name);
        return it == shots.end() ? none : it->second;
    }

    void EachScreenIsDrawnAtFullSize();
    void HeldCardsAreRaisedAndTheOthersStay();
    void AWinLightsItsRowAndShowsItsPopUp();
    void DoubleOrNothingAndSettingsOpenOverTheTable();
    void ASpinTurnsTheWheelAndPays();
    void TheChestRewardOpensOverTheMenu();
    void TheDailyRewardAndTheStoreOpenOverTheMenu();
    void TheSlotRollsAndStopsOnAWin();
    void TheLobbyScrollsInItsViewOnly();
    void ExtraHandsLieAboveTheRow();

    // Share of the area's pixels that differ clearly between two shots.

    double Changed(const Bitmap& a, const Bitmap& b, Area r) {
        if (a.Empty() || b.Empty()) return -1;
        const int x0 = static_cast<int>(r.left + 540), x1 = static_cast<int>(r.right + 540);
        const int y0 = static_cast<int>(960 - r.top), y1 = static_cast<int>(960 - r.bottom);
        int changed = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = a.Row(y)[x], q = b.Row(y)[x];
                int most = 0;
                for (int s = 0; s < 24; s += 8)
                    most = std::max(most, std::abs(static_cast<int>((p >> s) & 255) -
                                                   static_cast<int>((q >> s) & 255)));
                changed += most > 24;
                ++all;
            }
        return all ? static_cast<double>(changed) / all : -1;
    }
};

// Share of the area's pixels that are the white of a card.
double White(const Bitmap& b, Area r) {
    if (b.Empty()) return -1;
    int white = 0, all = 0;
    for (int y = static_cast<int>(960 - r.top); y < static_cast<int>(960 - r.bottom); ++y)
        for (int x = static_cast<int>(r.left + 540); x < static_cast<int>(r.right + 540); ++x) {
            const std::uint32_t p = b.Row(y)[x];
            white += ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200;
            ++all;
        }
    return static_cast<double>(white) / all;
}

// Where the table puts things: five cards of 190 x 270 at x -410, -205, 0, 205, 410 resting
// between y -175 and 95 (50 higher when held, with the HELD marker below), the pay-table row
// of three of a kind at y 435. The card's blank margins are white on every face.
Area AboveCard(float x) {
    return {x - 30, 105, x + 30, 135};
}
Area CardFoot(float x) {
    return {x - 30, -167, x + 30, -137};
}
Area CardBody(float x) {
    return {x - 60, -125, x + 60, 35};
}
constexpr Area kThreeOfAKindAmount{400, 428, 470, 442};
constexpr Area kBackArrow{-530, 840, -430, 900};
constexpr Area kCentre{-300, -300, 300, 300};

TEST_F(ScreenshotsTest, TheTableScreensAreDrawnAndDifferWhereTheyMust) {
    EachScreenIsDrawnAtFullSize();
    HeldCardsAreRaisedAndTheOthersStay();
    AWinLightsItsRowAndShowsItsPopUp();
    DoubleOrNothingAndSettingsOpenOverTheTable();
    ASpinTurnsTheWheelAndPays();
    TheChestRewardOpensOverTheMenu();
    TheDailyRewardAndTheStoreOpenOverTheMenu();
    TheSlotRollsAndStopsOnAWin();
    TheLobbyScrollsInItsViewOnly();
    ExtraHandsLieAboveTheRow();
}

// Between the chest bar and the row: felt with one hand, the extra hands' cards with more,
// full small cards up to ten hands and a tighter grid of tiles at a hundred.
void ScreenshotsTest::ExtraHandsLieAboveTheRow() {
    SCOPED_TRACE("extra hands lie above the row");
    constexpr Area kExtraHands{-500, 170, 500, 460};
    const Bitmap& one = Shot("table_win_collected");
    EXPECT_LT(White(one, kExtraHands), 0.05);
    for (const char* name : {"table_hands_5", "table_hands_10", "table_hands_100"}) {
        EXPECT_GT(White(Shot(name), kExtraHands), 0.2) << name;
        // The main row stays where it is with one hand.
        EXPECT_LT(Changed(one, Shot(name), CardBody(-410)), 0.1) << name;
    }
    EXPECT_GT(Changed(Shot("table_hands_5"), Shot("table_hands_100"), kExtraHands), 0.3);
    EXPECT_GT(Changed(Shot("table_hands_10"), Shot("table_hands_100"), kExtraHands), 0.3);
    // Flicked to its top, the grid shows other hands in its view; the row and the pay table
    // above the grid stay as they were.
    const Bitmap& top = Shot("table_hands_100_top");
    EXPECT_GT(White(top, kExtraHands), 0.2);
    EXPECT_GT(Changed(Shot("table_hands_100"), top, kExtraHands), 0.1);
    EXPECT_LT(Changed(Shot("table_hands_100"), top, CardBody(-410)), 0.02);
    EXPECT_LT(Changed(Shot("table_hands_100"), top, Area{-520, 600, 520, 770}), 0.02);
}

void ScreenshotsTest::EachScreenIsDrawnAtFullSize() {
    SCOPED_TRACE("each screen is drawn at full size");
    for (const char* name : kShots) {
        const Bitmap& b = Shot(name);
        ASSERT_EQ(b.width, 1080) << name;
        ASSERT_EQ(b.height, 1920) << name;
        // A real picture, not one colour.
        size_t distinct = 0;
        for (size_t i = 1; i < b.px.size(); i += 997)
            distinct += b.px[i] != b.px[0];
        EXPECT_GT(distinct, b.px.size() / 997 / 2) << name;
    }
}

void ScreenshotsTest::HeldCardsAreRaisedAndTheOthersStay() {
    SCOPED_TRACE("held cards are raised and the others stay");
    const Bitmap& rest = Shot("table_rest");
    const Bitmap& hold = Shot("table_holding");
    // The jacks held in places 2 and 4 rise: card where the felt was above the row, felt
    // where their feet were...
    for (float x : {-205.0f, 205.0f}) {
        EXPECT_LT(White(rest, AboveCard(x)), 0.05) << x;
        EXPECT_GT(White(hold, AboveCard(x)), 0.5) << x;
        EXPECT_LT(White(hold, CardFoot(x)), 0.05) << x;
    }
    // ...the others keep their place and only turn face up.
    for (float x : {-410.0f, 0.0f, 410.0f}) {
        EXPECT_LT(Changed(rest, hold, AboveCard(x)), 0.05) << x;
        EXPECT_GT(White(hold, CardFoot(x)), 0.5) << x;
        EXPECT_GT(Changed(rest, hold, CardBody(x)), 0.2) << x;
    }
    EXPECT_LT(Changed(rest, hold, kBackArrow), 0.01);
}

void ScreenshotsTest::AWinLightsItsRowAndShowsItsPopUp() {
    SCOPED_TRACE("a win lights its row and shows its pop-up");
    const Bitmap& hold = Shot("table_holding");
    const Bitmap& win = Shot("table_win");
    EXPECT_GT(Changed(hold, win, kCentre), 0.5);
    EXPECT_GT(Changed(hold, win, kThreeOfAKindAmount), 0.3);
    // Collected, the held jacks stay raised as winners, as bright as while they were held:
    // nothing of the judgement lies over them.
    const Bitmap& collected = Shot("table_win_collected");
    for (float x : {-205.0f, 205.0f})
        EXPECT_LT(Changed(hold, collected, {x - 60, -95, x + 60, 125}), 0.02) << x;
    EXPECT_GT(Changed(hold, collected, kThreeOfAKindAmount), 0.3);
}

void ScreenshotsTest::DoubleOrNothingAndSettingsOpenOverTheTable() {
    SCOPED_TRACE("Double or Nothing and the settings open over the table");
    const Bitmap& rest = Shot("table_rest");
    const Bitmap& win = Shot("table_win");
    const Bitmap& don = Shot("table_double_or_nothing");
    const Bitmap& settings = Shot("table_settings");
    EXPECT_GT(Changed(rest, don, kCentre), 0.5);
    EXPECT_GT(Changed(win, don, kCentre), 0.5);
    EXPECT_GT(Changed(rest, settings, kCentre), 0.5);
    EXPECT_GT(Changed(don, settings, kCentre), 0.5);
    // Two guesses made: their cards show in the row under the card (the panel at 0.8).
    EXPECT_GT(Changed(don, Shot("table_double_or_nothing_guesses"), {-270, -85, -90, -10}), 0.2);
    // The history panel opens over the settings.
    EXPECT_GT(Changed(settings, Shot("table_history"), kCentre), 0.5);
    // So does the statistics panel, its bars on one scale.
    EXPECT_GT(Changed(settings, Shot("table_statistics"), kCentre), 0.5);
}

void ScreenshotsTest::ASpinTurnsTheWheelAndPays() {
    SCOPED_TRACE("a spin turns the wheel and pays");
    const Bitmap& rest = Shot("spin_wheel_rest");
    const Bitmap& spun = Shot("spin_wheel_after_spin");
    // The wheel stands at y 120 with a radius of 450. Its colours come round every five
    // segments, so after ten it is the amounts that have moved under the pointer, which stays
    // where it was...
    EXPECT_GT(Changed(rest, spun, {-250, -130, 250, 370}), 0.08);
    EXPECT_LT(Changed(rest, spun, {-40, 580, 40, 640}), 0.05);
    // ...and the balance at the top right reads more.
    EXPECT_GT(Changed(rest, spun, {120, 850, 500, 890}), 0.02);
    // The spin screen is not the table's.
    EXPECT_GT(Changed(Shot("table_rest"), rest, kCentre), 0.5);
}

void ScreenshotsTest::TheChestRewardOpensOverTheMenu() {
    SCOPED_TRACE("the chest reward opens over the menu");
    const Bitmap& menu = Shot("menu_rest");
    const Bitmap& chest = Shot("menu_chest");
    // The lobby is its own screen, not the table's felt.
    EXPECT_GT(Changed(Shot("table_rest"), menu, kCentre), 0.5);
    EXPECT_GT(Changed(menu, chest, kCentre), 0.5);
}

void ScreenshotsTest::TheDailyRewardAndTheStoreOpenOverTheMenu() {
    SCOPED_TRACE("the daily reward and the store open over the menu");
    EXPECT_GT(Changed(Shot("menu_daily"), Shot("menu_store"), kCentre), 0.5);
}

void ScreenshotsTest::TheSlotRollsAndStopsOnAWin() {
    SCOPED_TRACE("the slot rolls and stops on a win");
    const Bitmap& rolling = Shot("slot_mid_roll");
    const Bitmap& won = Shot("slot_win");
    // The reels (at y 40) come to rest on the row, and the win bar (at y -330) shows...
    EXPECT_GT(Changed(rolling, won, {-340, -100, 340, 180}), 0.1);
    EXPECT_GT(Changed(rolling, won, {-280, -380, 280, -280}), 0.3);
    // ...under the title, which stays.
    EXPECT_LT(Changed(rolling, won, {-300, 420, 300, 460}), 0.05);
    // A row that pays nothing says so where the bar would be, without the bar.
    const Bitmap& lost = Shot("slot_no_win");
    EXPECT_GT(Changed(rolling, lost, {-280, -380, 280, -280}), 0.05);
    EXPECT_GT(Changed(won, lost, {-280, -380, 280, -280}), 0.3);
}

void ScreenshotsTest::TheLobbyScrollsInItsViewOnly() {
    SCOPED_TRACE("the lobby scrolls in its view only");
    const Bitmap& rest = Shot("menu_rest");
    const Bitmap& scrolled = Shot("menu_lobby_scrolled");
    // Other tiles in the view (y 460 to -400)...
    EXPECT_GT(Changed(rest, scrolled, {-500, -380, 500, 440}), 0.3);
    // ...and none spilt over the logo above it or the offers below it.
    EXPECT_LT(Changed(rest, scrolled, {-400, 480, 400, 640}), 0.01);
    EXPECT_LT(Changed(rest, scrolled, {-500, -530, 500, -410}), 0.01);
}

}  // namespace
