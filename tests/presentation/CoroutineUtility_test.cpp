/*
 * Checks the element animations frame by frame on an engine stepped by hand, so elapsed time is
 * exactly what a test asks for. A test starts a routine on the shared target, or adds a
 * self-running component, advances the engine and reads scale, position or rotation. A routine
 * takes its first step inside the call that starts it, which is why sampled lists begin before the
 * next frame. The scheduler's running count tells whether a routine has ended.
 */
#include "presentation/CoroutineUtility.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

using quorl::Utils::CoroutineUtility;

namespace {

class AnimationTest : public ::testing::Test {
  protected:
    // Must stay the first member: the two references below are initialised from its world, in
    // declaration order.
    engine::Engine eng{{.seed = 1}};
    CoroutineUtility& util = eng.world().CreateRoot("Utils").AddComponent<CoroutineUtility>();
    engine::Element& target = eng.world().CreateRoot("Target");
};

TEST_F(AnimationTest, PopUpOpensOnTheFrameTimeline) {
    target.localScale = engine::Vector3::Uniform(0.1f);
    // Sets the frame length before the call, because the routine's first step already uses it: 0.1
    // grows by 0.22 to 0.32.
    eng.Step(0.05f);
    util.PopUpOpenEffect(&target, 1);
    std::vector<float> seen{target.localScale.x};
    for (int i = 0; i < 7; ++i) {
        eng.Step(0.05f);
        seen.push_back(target.localScale.x);
    }
    // Up 0.22 a frame to the overshoot at 1.2, then down 0.1 a frame to 1.0.
    const float want[] = {0.32f, 0.54f, 0.76f, 0.98f, 1.2f, 1.1f, 1.0f, 1.0f};
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], want[i], 1e-5) << i;
    EXPECT_EQ(target.localScale.x, 1.0f);      // exactly, not nearly
    EXPECT_EQ(eng.scheduler().running(), 0u);  // ended on the frame after reaching 1.0
}

TEST_F(AnimationTest, MoveTimeStepsFractionsThenLandsExactly) {
    target.localPosition = {0, 0, 0};
    eng.Step(0.1f);
    std::vector<float> xs;
    // Watch the position at every end-of-frame step by sampling right after each frame.
    util.MoveOverTime(&target, {100, 50, 0}, 0.5f);
    xs.push_back(target.localPosition.x);  // the first step shows the start
    // Five frames of 0.1 s cover the 0.5 s, 20 units each; the sixth shows that x stays put.
    for (int i = 0; i < 6; ++i) {
        eng.Step(0.1f);
        xs.push_back(target.localPosition.x);
    }
    // Each frame advances one step at its end; the routine's first step ran at the call.
    const float want[] = {0, 20, 40, 60, 80, 100, 100};
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], want[i], 1e-3) << i;
    EXPECT_EQ(target.localPosition, (engine::Vector3{100, 50, 0}));
}

TEST_F(AnimationTest, MoveWithNoTimeJumpsAndCloseStopsAtATenth) {
    util.MoveOverTime(&target, {5, 5, 0}, 0);
    EXPECT_EQ(target.localPosition, (engine::Vector3{5, 5, 0}));
    target.localScale = engine::Vector3::One();
    util.ClosePopUpEffect(&target, 0.25f);
    eng.Run(1.0, 0.05f);
    EXPECT_FLOAT_EQ(target.localScale.x, 0.1f);
    EXPECT_TRUE(target.activeSelf());
    util.ClosePopUpEffect(&target, 0);
    eng.Step(0.05f);
    EXPECT_FLOAT_EQ(target.localScale.x, 0.1f);
}

TEST_F(AnimationTest, RoutinesStopWhenTheirElementGoes) {
    util.MoveOverTime(&target, {1000, 0, 0}, 2);
    eng.Step(0.1f);
    eng.world().Destroy(&target);
    // Only 0.6 s of the 2 s move has passed by the end, so the count cannot be 0 because the move
    // finished.
    eng.Run(0.5, 0.1f);
    EXPECT_EQ(eng.scheduler().running(), 0u);
}

TEST_F(AnimationTest, UpDownPulsesAndRotateTurnsClockwise) {
    auto& pulse = eng.world().CreateRoot("Pulse");
    pulse.AddComponent<UpDownAnimation>();
    auto& spin = eng.world().CreateRoot("Spin");
    spin.AddComponent<RotateObject>();
    eng.Run(1.0, 0.05f);
    EXPECT_NEAR(pulse.localScale.x, 1.1f, 1e-4);
    eng.Run(1.0, 0.05f);
    EXPECT_NEAR(pulse.localScale.x, 1.0f, 1e-4);
    // Minus 20 degrees after 2 s is 10 degrees a second, with clockwise as negative z.
    EXPECT_NEAR(spin.localRotation.z, -20.0f, 1e-3);
}

}  // namespace
