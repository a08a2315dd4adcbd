#include "platform/draw/input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/scroll.h"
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

namespace {

// A list as the lobby has it: a 400 x 400 view at the origin, two buttons in it (the second
// out of sight below it), and 600 units to scroll.
class ScrollTest : public ::testing::Test {
  protected:
    engine::Engine eng{{.seed = 1}};
    engine::Element* view = nullptr;
    engine::ScrollView* list = nullptr;
    engine::Element* below = nullptr;
    int tops = 0, belows = 0;
    TapTracker taps;

    void SetUp() override {
        view = &eng.world().CreateRoot("View");
        view->size = {400, 400};
        auto& catcher = view->AddComponent<engine::Image>();
        catcher.raycastTarget = true;
        list = &view->AddComponent<engine::ScrollView>();
        list->maxOffset = 600;
        list->friction = 4;
        list->stopSpeed = 20;
        auto add = [&](const char* name, float y, int& count) -> engine::Element& {
            engine::Element& e = eng.world().CreateRoot(name);
            e.localPosition = {0, y, 0};
            e.size = {300, 150};
            e.AddComponent<engine::Button>().SetAction([&count] { ++count; });
            list->Add(e);
            return e;
        };
        add("Top", 0, tops);
        below = &add("Below", -300, belows);
        eng.Step(1.0f / 60);
    }
    // A finger from y0 to y1 (x 0) in moves of one frame each over `frames` frames.
    void Drag(float y0, float y1, int frames, bool lift = true) {
        taps.Down(eng.world(), 1, {0, y0, 0});
        for (int i = 1; i <= frames; ++i) {
            eng.Step(1.0f / 60);
            taps.Move(eng.world(), 1, {0, y0 + (y1 - y0) * static_cast<float>(i) / frames, 0});
        }
        if (lift) taps.Up(eng.world(), 1, {0, y1, 0});
    }
};

TEST_F(ScrollTest, ADragScrollsAndPressesNothingWhileAWobbleStillTaps) {
    // Out of the view: no finger reaches the second button.
    EXPECT_EQ(engine::HitTest(eng.world(), {0, -300, 0}), nullptr);
    // Up by 150 on the first button, held still, lifted: the button is still under the
    // finger, yet nothing is pressed, and a list held still before the lift does not glide.
    Drag(0, 100, 30, false);
    eng.Step(0.2f);
    EXPECT_EQ(engine::HitTest(eng.world(), {0, 100, 0}), eng.world().FindRoot("Top"));
    EXPECT_FALSE(taps.Up(eng.world(), 1, {0, 100, 0}));
    EXPECT_FLOAT_EQ(list->offset(), 100);
    EXPECT_FLOAT_EQ(below->localPosition.y, -200);
    EXPECT_EQ(tops, 0);
    EXPECT_FALSE(list->gliding());
    // The second button is half in the view now, and a finger that wobbles within the slop
    // taps it.
    Drag(-160, -160 + TapTracker::kSlop - 1, 3);
    EXPECT_EQ(belows, 1);
    EXPECT_FLOAT_EQ(list->offset(), 100);
    // A drag that begins between the items, on the view, scrolls too.
    Drag(-50, 100, 10, false);
    EXPECT_FLOAT_EQ(list->offset(), 250);
}

TEST_F(ScrollTest, AFlickGlidesSlowingOnTheVirtualClockAndStopsAtTheEnds) {
    // 6 frames of 20 units: 1200 units a second at the lift.
    Drag(-150, -30, 6);
    EXPECT_FLOAT_EQ(list->offset(), 120);
    EXPECT_NEAR(list->velocity(), 1200, 1);
    // The glide needs every frame: a platform that sleeps at rest does not sleep through it.
    EXPECT_EQ(eng.SecondsToNextWake(), 0);
    eng.Step(0.25f);
    // On by v dt, and slowed to 1/e of the speed in a quarter second (friction 4).
    EXPECT_NEAR(list->offset(), 120 + 1200 * 0.25f, 0.5f);
    EXPECT_NEAR(list->velocity(), 1200 * std::exp(-1.0f), 1);
    eng.Run(5);
    EXPECT_FALSE(list->gliding());
    EXPECT_GT(eng.SecondsToNextWake(), 1);
    const float rest = list->offset();
    EXPECT_GT(rest, 420);
    EXPECT_LT(rest, 600);
    // A finger on a gliding list stops it, and that touch is no tap.
    Drag(100, 0, 6);
    eng.Step(0.1f);
    ASSERT_TRUE(list->gliding());
    taps.Down(eng.world(), 1, {0, 0, 0});
    EXPECT_FALSE(list->gliding());
    EXPECT_FALSE(taps.Up(eng.world(), 1, {0, 0, 0}));
    const float held = list->offset();
    eng.Run(1);
    EXPECT_FLOAT_EQ(list->offset(), held);
    // Clamped at both ends, dragged or flicked past them.
    Drag(-150, 250, 3);
    eng.Run(3);
    EXPECT_FLOAT_EQ(list->offset(), 600);
    Drag(150, -150, 3);
    Drag(150, -150, 3);
    eng.Run(3);
    EXPECT_FLOAT_EQ(list->offset(), 0);
    EXPECT_FALSE(list->gliding());
    EXPECT_EQ(tops + belows, 0);
}

TEST_F(ScrollTest, TheWheelAndTheKeysScrollWhatIsNotCovered) {
    list->wheelStep = 100;
    list->pageStep = 350;
    list->lineStep = 200;
    // Turned towards the player: further down the list.
    EXPECT_TRUE(taps.Wheel(eng.world(), {0, 0, 0}, -1.5f));
    EXPECT_FLOAT_EQ(list->offset(), 150);
    EXPECT_TRUE(taps.Wheel(eng.world(), {0, 0, 0}, 5));
    EXPECT_FLOAT_EQ(list->offset(), 0);
    EXPECT_FALSE(taps.Wheel(eng.world(), {0, 900, 0}, -1));  // off the list
    EXPECT_TRUE(engine::PressKey(eng.world(), engine::Key::PageDown));
    EXPECT_TRUE(engine::PressKey(eng.world(), engine::Key::Down));
    EXPECT_FLOAT_EQ(list->offset(), 550);
    EXPECT_TRUE(engine::PressKey(eng.world(), engine::Key::Up));
    EXPECT_FLOAT_EQ(list->offset(), 350);

    // A pop-up over the list takes the wheel, the keys and the drags.
    engine::Element& popup = eng.world().CreateRoot("PopUp");
    popup.size = {1080, 1920};
    popup.AddComponent<engine::Image>().raycastTarget = true;
    EXPECT_FALSE(taps.Wheel(eng.world(), {0, 0, 0}, -1));
    EXPECT_FALSE(engine::PressKey(eng.world(), engine::Key::PageUp));
    Drag(-150, 150, 3);
    EXPECT_FLOAT_EQ(list->offset(), 350);
}

}  // namespace
