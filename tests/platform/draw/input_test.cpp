/*
 * Checks how TapTracker turns touches into button presses. Down notes where a finger began, and
 * Up, given the same finger id, presses the button if the release is still over it, and reports
 * whether it did. The fixture sets up two buttons 500 units apart, each with its own counter.
 */
#include "platform/draw/input.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace {

using draw::TapTracker;

class TapTrackerTest : public ::testing::Test {
  protected:
    engine::Engine eng{{.seed = 1}};
    int deals = 0;
    int backs = 0;
    engine::Element* deal = nullptr;

    void SetUp() override {
        auto add = [&](const char* name, engine::Vector3 pos, int& count) -> engine::Element& {
            engine::Element& e = eng.world().CreateRoot(name);
            e.localPosition = pos;
            e.size = {200, 100};
            // The captured reference leads to the fixture's own counter, so it stays valid after
            // this lambda returns.
            e.AddComponent<engine::Button>().SetAction([&count] { ++count; });
            return e;
        };
        deal = &add("Deal", {0, 0}, deals);
        add("Back", {0, 500}, backs);
    }
};

TEST_F(TapTrackerTest, ATapPressesOnReleaseOverTheButtonItBeganOn) {
    TapTracker taps;
    taps.Down(eng.world(), 1, {0, 0});
    EXPECT_EQ(deals, 0);  // nothing yet: the finger may still slide off
    // Deal is 200 x 100 around the origin, so (50, 20) is still on it although the finger moved.
    EXPECT_TRUE(taps.Up(eng.world(), 1, {50, 20}));
    EXPECT_EQ(deals, 1);

    // Slid onto another button, or off into nothing: no press.
    taps.Down(eng.world(), 1, {0, 0});
    EXPECT_FALSE(taps.Up(eng.world(), 1, {0, 500}));
    taps.Down(eng.world(), 1, {0, 500});
    EXPECT_FALSE(taps.Up(eng.world(), 1, {0, 900}));
    // A release without a press, and a button locked while the finger was down.
    EXPECT_FALSE(taps.Up(eng.world(), 2, {0, 0}));
    taps.Down(eng.world(), 1, {0, 0});
    // Deal stays locked from here on, so this case has to come last.
    deal->GetComponent<engine::Button>()->interactable = false;
    EXPECT_FALSE(taps.Up(eng.world(), 1, {0, 0}));
    EXPECT_EQ(deals, 1);
    EXPECT_EQ(backs, 0);
}

TEST_F(TapTrackerTest, FingersAreTrackedApart) {
    TapTracker taps;
    taps.Down(eng.world(), 1, {0, 0});
    // The second finger must not replace the first one's record; both are released afterwards, in
    // the other order.
    taps.Down(eng.world(), 2, {0, 500});
    EXPECT_TRUE(taps.Up(eng.world(), 2, {0, 500}));
    EXPECT_TRUE(taps.Up(eng.world(), 1, {0, 0}));
    EXPECT_EQ(deals, 1);
    EXPECT_EQ(backs, 1);
}

}  // namespace
