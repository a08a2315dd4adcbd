#include "menu/SpinController.h"

#include <cmath>
#include <set>
#include <vector>

#include "menu/BonusPayout.h"
#include "menu/bonus_fixture.h"
#include "platform/engine/stored_time.h"
#include "scenes/content.h"

namespace bonustest {
namespace {

using quorl::VideoPoker::SpinController;

class SpinWheelTest : public BonusTest {
  protected:
    // Opens the wheel's scene as the menu does; the first spin, if one starts, takes `steps`.
    SpinController& Open(int steps = 0) {
        if (steps) SpinController::SetNextSpinSteps(steps);
        eng.world().LoadSceneNow(scenes::kSpinWheelScene);
        eng.Step(kFrame);
        spin = engine::FindObjectOfType<SpinController>();
        EXPECT_NE(spin, nullptr);
        return *spin;
    }
    engine::Element* Find(const std::string& path) { return spin->element().Find(path); }
    float Angle() { return spin->wheel->localRotation.z; }
    std::string TextOf(const std::string& path) {
        return Find(path)->GetComponent<engine::Text>()->text;
    }
    std::string ButtonText() { return Find("SpinButton/Text")->GetComponent<engine::Text>()->text; }
    bool ButtonLive() { return spin->spinButton->interactable; }
    // Runs until the spin rests.
    void RunSpin(float step = kFrame) {
        for (int i = 0; i < 20000 && spin->spinning(); ++i)
            eng.Step(step);
        ASSERT_FALSE(spin->spinning());
    }

    SpinController* spin = nullptr;
};

TEST_F(SpinWheelTest, TheSlowDownThresholdRoundsSingleSevenTenthsHalfToEven) {
    const int expected[] = {56, 57, 57, 58, 59, 60, 60, 61, 62, 62,
                            63, 64, 64, 65, 66, 66, 67, 68, 69, 69};
    for (int v = 80; v <= 99; ++v)
        EXPECT_EQ(SpinController::Threshold(v), expected[v - 80]) << v;
}

// Each step turns the wheel 12 degrees; the waits are 0.05 s through the threshold step and
// 0.1 s after it; an odd count gets one more step, without a wait, to land on a segment.
TEST_F(SpinWheelTest, StepsWaitsAndAlignmentFollowTheDrawnCount) {
    struct Case {
        int steps;
        int firstSlowStep;  // the first step followed by a 0.1 s wait
        int degrees;
        double seconds;
    };
    for (const Case& c : {Case{80, 57, 960, 5.15}, Case{81, 58, 984, 5.2}, Case{85, 61, 1032, 5.45},
                          Case{95, 67, 1152, 6.15}, Case{99, 70, 1200, 6.4}}) {
        SCOPED_TRACE(c.steps);
        eng.settings().DeleteKey(SpinController::kNextSpinKey);
        constexpr float kStep = 0.002f;
        SpinController::SetNextSpinSteps(c.steps);
        eng.world().LoadSceneNow(scenes::kSpinWheelScene);
        eng.Step(kStep);
        spin = engine::FindObjectOfType<SpinController>();
        ASSERT_TRUE(spin->spinning());
        EXPECT_FALSE(ButtonLive());
        EXPECT_EQ(spin->randomValue, c.steps);
        // The moments the wheel turns, the first of them at once.
        std::vector<double> turns{eng.clock().time()};
        int degrees = 12;
        float last = Angle();
        while (spin->spinning()) {
            eng.Step(kStep);
            float now = Angle();
            while (std::fabs(now - last) > 0.5f) {
                degrees += 12;
                turns.push_back(eng.clock().time());
                last = std::fmod(last + 12, 360.0f);
            }
        }
        EXPECT_EQ(degrees, c.degrees);
        const size_t aligned = c.steps % 2;
        ASSERT_EQ(turns.size(), static_cast<size_t>(c.steps) + aligned);
        for (size_t i = 1; i < static_cast<size_t>(c.steps); ++i) {
            const double wait = turns[i] - turns[i - 1];
            const double expected = static_cast<int>(i) - 1 >= c.firstSlowStep ? 0.1 : 0.05;
            EXPECT_NEAR(wait, expected, 0.005) << "before step " << i;
        }
        // The alignment step comes with the end of the last wait, and the spin ends there.
        EXPECT_NEAR(eng.clock().time() - turns.front(), c.seconds, 0.01);
        if (aligned) {
            EXPECT_NEAR(turns.back() - turns[turns.size() - 2], 0.1, 0.005);
        }
        EXPECT_EQ(static_cast<int>(std::lround(Angle())) % 24, 0);
    }
}

TEST_F(SpinWheelTest, ASpinRestsOnItsSegmentAndPaysItOnce) {
    struct Case {
        int steps;
        int angle;
        size_t entry;
    };
    const auto& amounts = scenes::CurrentContent().winningAmounts;
    for (const Case& c : {Case{80, 240, 10}, Case{99, 120, 5}}) {
        SCOPED_TRACE(c.steps);
        eng.settings().DeleteKey(SpinController::kNextSpinKey);
        eng.settings().DeleteKey(SpinController::kAngleKey);
        const std::int64_t before = Coins();
        Open(c.steps);
        // From 0 degrees; the first step is taken as the screen opens.
        EXPECT_EQ(Angle(), 12.0f);
        EXPECT_EQ(TextOf("WinText"), "");
        RunSpin();
        EXPECT_EQ(spin->finalAngle, c.angle);
        EXPECT_EQ(spin->winAmount, amounts[c.entry]);
        EXPECT_EQ(TextOf("WinText"),
                  "YOU WIN " + engine::CurrentCulture().FormatN0(amounts[c.entry]));
        EXPECT_EQ(eng.settings().GetInt(SpinController::kAngleKey, -1), c.angle);
        EXPECT_EQ(Logged("ypu win" + std::to_string(amounts[c.entry])), 1);
        EXPECT_EQ(Coins(), before + amounts[c.entry]);
        EXPECT_EQ(Find("TopUI/Chips/Amount")->GetComponent<engine::Text>()->text,
                  engine::CurrentCulture().FormatN0(Coins()));
        EXPECT_TRUE(spin->coinShower->IsPlaying());
        Run(10);
        EXPECT_EQ(Coins(), before + amounts[c.entry]);
        EXPECT_TRUE(LedgerHolds());
    }
    EXPECT_EQ(Paid("spin-wheel"), (std::vector<std::int64_t>{amounts[10], amounts[5]}));
    // The labels show the amounts in plain digits.
    EXPECT_EQ(Find("WheelStand/Wheel/Amount12")->GetComponent<engine::Text>()->text,
              std::to_string(amounts[12]));
}

// The wheel keeps the angle it rested on: reopened, it shows that segment, and the next spin
// starts from there. A damaged angle is logged and the wheel opens at its own.
TEST_F(SpinWheelTest, TheReopenedWheelRestsWhereItStoppedAndSpinsOnFromThere) {
    const auto& amounts = scenes::CurrentContent().winningAmounts;
    Open(80);
    RunSpin();
    ASSERT_EQ(spin->finalAngle, 240);
    eng.clock().MoveWallClock(3600);
    Open();
    EXPECT_EQ(Angle(), 240.0f);
    EXPECT_EQ(TextOf("WinText"), "");
    eng.clock().MoveWallClock(3 * 3600);
    const std::int64_t before = Coins();
    SpinController::SetNextSpinSteps(81);  // 984 degrees on: 240 + 984 rests at 144
    eng.Step(kFrame);
    ASSERT_EQ(TapWhy(Find("SpinButton")), "");
    RunSpin();
    EXPECT_EQ(spin->finalAngle, 144);
    EXPECT_EQ(Coins(), before + amounts[6]);

    for (const char* bad : {"7", "-24", "360"}) {
        SCOPED_TRACE(bad);
        if (std::string(bad) == "7")
            eng.settings().SetString(SpinController::kAngleKey, bad);
        else
            eng.settings().SetInt(SpinController::kAngleKey, std::stoi(bad));
        Open();
        EXPECT_EQ(Angle(), 0.0f);
        EXPECT_FALSE(eng.settings().HasKey(SpinController::kAngleKey));
    }
    EXPECT_EQ(Logged("\"SpinWheelAngle\" holds no segment's angle"), 3);
}

// One player spinning whenever a spin is free, four hours apart, wins every amount the wheel
// shows: each spin starts where the last one rested.
TEST_F(SpinWheelTest, OneHundredFiftySpinsFourHoursApartWinEveryAmount) {
    const auto& amounts = scenes::CurrentContent().winningAmounts;
    std::set<std::int32_t> won;
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        Open();
        ASSERT_TRUE(spin->spinning());
        RunSpin(0.05f);
        won.insert(spin->winAmount);
        eng.clock().MoveWallClock(4 * 3600);
    }
    EXPECT_EQ(won, std::set<std::int32_t>(amounts.begin(), amounts.end()));
    std::int64_t paid = 0;
    for (auto a : Paid("spin-wheel"))
        paid += a;
    EXPECT_EQ(Coins(), 500000 + paid);
    EXPECT_EQ(Paid("spin-wheel").size(), 150u);
    EXPECT_TRUE(LedgerHolds());
}

// From any segment a spin moves 40 to 50 segments on: shifts 6 to 9 never come up.
TEST_F(SpinWheelTest, FromAnySegmentTheShiftsSixToNineNeverOccur) {
    std::set<int> shifts;
    for (int j = 0; j < 15; ++j)
        for (int v = 80; v <= 99; ++v) {
            const int rest = SpinController::RestingAngle(24.0f * static_cast<float>(j), v);
            ASSERT_EQ(rest % 24, 0);
            shifts.insert(((rest / 24 - j) % 15 + 15) % 15);
        }
    EXPECT_EQ(shifts, (std::set<int>{0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14}));
}

// A wheel a hair short of a full turn rests on 360 degrees: that is segment 0.
TEST_F(SpinWheelTest, ARestThatRoundsToAFullTurnIsSegmentZero) {
    eng.settings().SetString(SpinController::kNextSpinKey, "2026-12-24T10:00:00");
    Open();
    ASSERT_FALSE(spin->spinning());
    eng.clock().MoveWallClock(3600);
    spin->wheel->localRotation.z = 359.6f;
    const std::int64_t before = Coins();
    SpinController::SetNextSpinSteps(90);
    spin->OnClickSpinButton();
    RunSpin();
    EXPECT_EQ(spin->finalAngle, 360);
    EXPECT_EQ(spin->winAmount, scenes::CurrentContent().winningAmounts[0]);
    EXPECT_EQ(Coins(), before + spin->winAmount);
}

TEST_F(SpinWheelTest, OneSpinPerCooldownTheButtonShowingTheTimeLeft) {
    Open(80);
    EXPECT_FALSE(ButtonLive());
    EXPECT_EQ(ButtonText(), "SPIN");
    RunSpin();
    const std::int64_t afterFirst = Coins();
    eng.Step(kFrame);
    // Spun at 09:00:00; the next free spin is four hours on.
    EXPECT_EQ(eng.settings().GetString(SpinController::kNextSpinKey), "2026-12-24T13:00:00");
    EXPECT_FALSE(ButtonLive());
    EXPECT_EQ(ButtonText(), "03:59:55");
    EXPECT_EQ(TapWhy(Find("SpinButton")), "is not interactable");
    EXPECT_EQ(SpinController::TimeLeftText(), "03:59:55");

    // Back later within the cooldown: the wheel does not spin by itself.
    eng.clock().MoveWallClock(3600);
    Open();
    Run(7);
    EXPECT_FALSE(spin->spinning());
    EXPECT_EQ(Coins(), afterFirst);
    EXPECT_EQ(ButtonText().substr(0, 5), "02:59");

    // Once due, the button takes a tap, even on the screen already open.
    eng.clock().MoveWallClock(3 * 3600);
    eng.Step(kFrame);
    EXPECT_TRUE(ButtonLive());
    EXPECT_EQ(ButtonText(), "SPIN");
    EXPECT_EQ(SpinController::TimeLeftText(), "");
    SpinController::SetNextSpinSteps(99);
    EXPECT_EQ(TapWhy(Find("SpinButton")), "");
    EXPECT_TRUE(spin->spinning());
    RunSpin();
    EXPECT_EQ(Paid("spin-wheel").size(), 2u);
    EXPECT_TRUE(LedgerHolds());
}

// A clock turned back leaves the stored spin far ahead: it waits for that time.
TEST_F(SpinWheelTest, AClockTurnedBackWaitsForTheStoredTime) {
    eng.settings().SetString(SpinController::kNextSpinKey, "2026-12-24T19:00:00");
    Open(80);
    eng.Step(kFrame);
    EXPECT_FALSE(spin->spinning());
    EXPECT_EQ(ButtonText(), "10:00:00");
    eng.clock().MoveWallClock(4 * 3600 + 1);
    eng.Step(kFrame);
    EXPECT_FALSE(ButtonLive());
    EXPECT_EQ(ButtonText().substr(0, 5), "05:59");
    eng.clock().MoveWallClock(6 * 3600);
    eng.Step(kFrame);
    EXPECT_TRUE(ButtonLive());
}

TEST_F(SpinWheelTest, ADamagedCooldownCountsAsAbsentAndIsLoggedOnce) {
    for (const char* text : {"next tuesday", "  "}) {
        SCOPED_TRACE(text);
        eng.settings().SetString(SpinController::kNextSpinKey, text);
        Open(80);
        EXPECT_TRUE(spin->spinning());
        RunSpin();
    }
    EXPECT_EQ(Logged("\"SpinWheelNextSpin\" holds \"next tuesday\""), 1);
    EXPECT_EQ(Logged("holds \"  \""), 0);
    EXPECT_EQ(Paid("spin-wheel").size(), 2u);
}

// Leaving mid-spin pays what the wheel would have rested on, once; so does a game killed
// mid-spin, at its next start.
TEST_F(SpinWheelTest, LeavingDuringASpinPaysItsSegmentOnce) {
    const auto& amounts = scenes::CurrentContent().winningAmounts;
    const std::int64_t before = Coins();
    Open(80);
    Run(2);
    ASSERT_TRUE(spin->spinning());
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(TapWhy(Find("TopUI/Back")), "");
    eng.Step(kFrame);
    EXPECT_EQ(eng.world().activeSceneName(), scenes::kMainMenuScene);
    EXPECT_EQ(Coins(), before + amounts[10]);
    Run(8);
    quorl::VideoPoker::BonusHold::PayAll();
    EXPECT_EQ(Coins(), before + amounts[10]);
    EXPECT_EQ(Paid("spin-wheel"), (std::vector<std::int64_t>{amounts[10]}));
    EXPECT_TRUE(LedgerHolds());
    // The spin was taken: back on the wheel it is locked.
    Open();
    EXPECT_FALSE(spin->spinning());
}

TEST_F(SpinWheelTest, AHeldBonusIsPaidOnceAtTheNextStart) {
    using namespace quorl::VideoPoker;
    const std::int64_t before = Coins();
    BonusHold::Hold(BonusHold::kSpinWheel, 5000);
    BonusHold::Hold(BonusHold::kSlotBonus, 25000);
    BonusHold::Hold(BonusHold::kSlotBonus, 1000);
    BonusHold::PayAll();
    BonusHold::PayAll();
    EXPECT_EQ(Coins(), before + 31000);
    EXPECT_EQ(Paid("spin-wheel"), (std::vector<std::int64_t>{5000}));
    EXPECT_EQ(Paid("slot-bonus"), (std::vector<std::int64_t>{26000}));
    EXPECT_FALSE(eng.settings().HasKey(BonusHold::kSlotBonus));
    // A damaged hold is logged and dropped.
    eng.settings().SetString(BonusHold::kSpinWheel, "lots");
    BonusHold::PayAll();
    EXPECT_EQ(Coins(), before + 31000);
    EXPECT_EQ(Logged("Held bonus \"SpinWheelWinInPlay\" is not an amount"), 1);
    EXPECT_TRUE(LedgerHolds());
}

}  // namespace
}  // namespace bonustest
