// When the next frame is needed: a window at rest sleeps until then, so every kind of wait
// must be foreseen, and a frame run at that moment must do what was waiting.

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/engine.h"

using namespace engine;

namespace {

class Probe : public Component {};

Routine WaitThenMark(float seconds, bool& done) {
    co_await WaitSeconds{seconds};
    done = true;
}

Routine EveryFrame() {
    for (;;)
        co_await NextFrame{};
}

class NextWakeTest : public ::testing::Test {
  protected:
    Engine eng{{.seed = 1}};
    Element& root = eng.world().CreateRoot("root");
    Probe& probe = root.AddComponent<Probe>();

    double Wake() { return eng.SecondsToNextWake(); }
};

TEST_F(NextWakeTest, NothingWaitingSleepsUntilInput) {
    eng.Step(1.0f / 60);
    EXPECT_EQ(Wake(), std::numeric_limits<double>::infinity());
}

TEST_F(NextWakeTest, EachKindOfWaitIsForeseenAndRunsWhenDue) {
    bool called = false, resumed = false;
    probe.Invoke("later", 0.5f, [&] { called = true; });
    probe.StartRoutine(WaitThenMark(0.3f, resumed));
    Element& doomed = eng.world().CreateRoot("doomed");
    eng.world().Destroy(&doomed, 0.2f);
    auto& sound = root.AddComponent<AudioSource>();
    sound.clip = {"coinSound", 0.6f};
    sound.PlayDelayed(0.1f);
    eng.Step(1.0f / 60);

    // The earliest first: the sound, the destroy, the routine, the call.
    for (double due : {0.1, 0.2, 0.3, 0.5}) {
        const double wake = Wake();
        EXPECT_NEAR(wake, due - eng.clock().unscaledTime(), 1e-4) << due;
        // One frame of exactly that length does what was due.
        eng.Step(static_cast<float>(wake + 1e-6));
    }
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(eng.world().FindRoot("doomed"), nullptr);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(called);
    EXPECT_EQ(Wake(), std::numeric_limits<double>::infinity());
}

TEST_F(NextWakeTest, FrameWaitsPostsAndSceneLoadsNeedTheNextFrame) {
    auto id = probe.StartRoutine(EveryFrame());
    EXPECT_EQ(Wake(), 0);
    eng.scheduler().Stop(id);
    eng.Step(1.0f / 60);
    EXPECT_GT(Wake(), 1);
    eng.mainThread().Post([] {});
    EXPECT_EQ(Wake(), 0);
    eng.Step(1.0f / 60);
    EXPECT_GT(Wake(), 1);
}

TEST_F(NextWakeTest, GameTimeWaitsFollowTheTimeScale) {
    probe.Invoke("later", 1.0f, [] {});
    eng.clock().SetTimeScale(0.5f);
    EXPECT_NEAR(Wake(), 2.0, 1e-6);
    eng.clock().SetTimeScale(0);
    EXPECT_EQ(Wake(), std::numeric_limits<double>::infinity());
}

}  // namespace
