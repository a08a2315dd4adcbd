/*
 * Checks the engine's clip animator, audio sources and particle effects by stepping a seeded
 * engine by hand and comparing exact results. Each test adds a component to the fixture's root,
 * starts it, runs a chosen span in fixed frames, and then reads the element, a trace of callbacks
 * or the engine's recorder. Audio tests also put a recording output in place of a real one, so
 * that the calls reaching the speaker can be compared as text. Animation and particles are
 * expected to follow the time scale, while sound is expected to ignore it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

using namespace engine;

namespace {

// The engine must be declared before root, because members are initialised in order and root is
// created in the engine's world. AudioTest builds on the same two members.
class AnimationAudioTest : public ::testing::Test {
  protected:
    Engine eng{{.seed = 1}};
    Element& root = eng.world().CreateRoot("root");
};

// ---- Animator ----

AnimationClip Grow(std::vector<std::string>* trace) {
    // A one-second clip that scales from 0 to 2 and moves up by 100, with an event at the start,
    // middle and end. The event at 2 lies beyond the length and must not fire. The lambdas keep
    // the trace pointer, so the vector has to outlive the clip.
    AnimationClip c;
    c.length = 1;
    c.scale = {{0, Vector3::Uniform(0)}, {1, Vector3::Uniform(2)}};
    c.position = {{0, {0, 0, 0}}, {1, {0, 100, 0}}};
    c.events = {{0, [trace] { trace->push_back("start"); }},
                {0.5f, [trace] { trace->push_back("half"); }},
                {1, [trace] { trace->push_back("end"); }},
                {2, [trace] { trace->push_back("never"); }}};
    return c;
}

TEST_F(AnimationAudioTest, AnimatorPlaysAClipAndFiresEachEventOnce) {
    std::vector<std::string> trace;
    root.localPosition = {10, 20, 0};
    auto& anim = root.AddComponent<Animator>();
    anim.clips["Grow"] = Grow(&trace);
    anim.SetTrigger("Grow");
    EXPECT_EQ(trace, std::vector<std::string>{"start"});  // events at 0 fire with the trigger
    EXPECT_TRUE(anim.playing());
    // Run takes the span in seconds and then the frame length. After 0.25 s the scale is a quarter
    // of the way from 0 to 2, which is 0.5, and y is 20 + 25 = 45.
    eng.Run(0.25, 0.25f);
    EXPECT_FLOAT_EQ(root.localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(root.localPosition.y, 45);  // keys are offsets from the start position
    eng.Run(0.5, 0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "half"}));
    // Starts at 0.75 and would reach 1.75, so the clip ends on the way. Nothing may fire or move
    // after its length of 1.
    eng.Run(1, 0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "half", "end"}));
    EXPECT_FALSE(anim.playing());
    EXPECT_EQ(root.localScale, Vector3::Uniform(2));  // the last key holds
    EXPECT_EQ(root.localPosition, Vector3(10, 120, 0));
    // Finishing does not clear the clip's name; only playing() tells whether it still runs.
    EXPECT_EQ(anim.current(), "Grow");
}

TEST_F(AnimationAudioTest, LoopingClipFiresItsEventsEveryCycle) {
    std::vector<std::string> trace;
    auto& anim = root.AddComponent<Animator>();
    AnimationClip pulse;
    pulse.length = 1;
    pulse.loop = true;
    // The events at 0.1 and 0.9 lie between frame ends, so they fire only if a frame runs
    // everything it passed over. The frame ending at 1.0 must deliver 0.9 and then the 0 of the
    // next cycle, in that order.
    pulse.events = {{0, [&] { trace.push_back("0"); }},
                    {0.1f, [&] { trace.push_back("0.1"); }},
                    {0.9f, [&] { trace.push_back("0.9"); }}};
    anim.clips["Pulse"] = pulse;
    anim.SetTrigger("Pulse");
    eng.Run(3, 0.25f);  // frames end on 0.25, 0.5, ... 3.0
    // One "0" comes with the trigger, and each of the three cycles adds 0.1, 0.9 and the next
    // cycle's 0, which makes ten. The last one opens the fourth cycle exactly at 3.0.
    EXPECT_EQ(trace, (std::vector<std::string>{"0", "0.1", "0.9", "0", "0.1", "0.9", "0", "0.1",
                                               "0.9", "0"}));
    EXPECT_TRUE(anim.playing());
}

TEST_F(AnimationAudioTest, TriggersWithoutClipsAndEventsThatSwitchClips) {
    std::vector<std::string> trace;
    auto& anim = root.AddComponent<Animator>();
    anim.clips["Grow"] = Grow(&trace);
    anim.SetTrigger("Nothing");
    EXPECT_FALSE(anim.playing());
    EXPECT_EQ(anim.current(), "");
    AnimationClip first;
    first.length = 1;
    // Both events share the time 0.5, so they fall due in the same frame, and the first one
    // replaces the clip while its event list is being worked through.
    first.events = {{0.5f, [&] { anim.SetTrigger("Grow"); }},
                    {0.5f, [&] { trace.push_back("after switch"); }}};
    anim.clips["First"] = first;
    anim.SetTrigger("First");
    eng.Run(0.5, 0.25f);
    // The switch ends the old clip at once: its later events do not fire.
    EXPECT_EQ(anim.current(), "Grow");
    // Grow's event at 0 fires from inside the SetTrigger call made by the old clip's event.
    EXPECT_EQ(trace, std::vector<std::string>{"start"});
    // Every trigger is logged in order, including "Nothing", which had no clip to play.
    EXPECT_EQ(anim.fired(), (std::vector<std::string>{"Nothing", "First", "Grow"}));
}

TEST_F(AnimationAudioTest, AnimatorFollowsTheTimeScale) {
    std::vector<std::string> trace;
    auto& anim = root.AddComponent<Animator>();
    anim.clips["Grow"] = Grow(&trace);
    anim.SetTrigger("Grow");
    eng.clock().SetTimeScale(0);
    // Run counts unscaled seconds: five of them pass here, and the clip stays at 0.
    eng.Run(5, 0.25f);
    EXPECT_EQ(trace, std::vector<std::string>{"start"});
    eng.clock().SetTimeScale(0.5f);
    // One second at half speed moves the clip to 0.5, enough for "half" but not for "end".
    eng.Run(1, 0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "half"}));
    EXPECT_TRUE(anim.playing());
}

// ---- AudioSource ----

struct FakeOutput : AudioOutput {
    std::vector<std::string> calls;
    void Play(const void*, const AudioClip& c, float v, bool loop) override {
        calls.push_back("play " + c.name + " " + std::to_string(v) + (loop ? " loop" : ""));
    }
    void PlayOneShot(const void*, const AudioClip& c, float v) override {
        calls.push_back("oneshot " + c.name + " " + std::to_string(v));
    }
    void Stop(const void*) override { calls.push_back("stop"); }
    void Pause(const void*) override { calls.push_back("pause"); }
    void Resume(const void*) override { calls.push_back("resume"); }
    void SetVolume(const void*, float v) override {
        calls.push_back("volume " + std::to_string(v));
    }
};

class AudioTest : public AnimationAudioTest {
  protected:
    FakeOutput out;
    // The source sits on the base fixture's root, which already exists when this member is
    // initialised.
    AudioSource& src = root.AddComponent<AudioSource>();
    AudioTest() {
        eng.SetAudioOutput(&out);
        // A clip named coin that lasts 1 second; the spans in the tests below are chosen around
        // that length.
        src.clip = {"coin", 1.0f};
        src.volume = 0.5f;
    }
    // The engine lives in the base class and is destroyed after out, so it has to let go of the
    // output first.
    ~AudioTest() override { eng.SetAudioOutput(nullptr); }
};

TEST_F(AudioTest, PlayRunsForTheClipLengthAndStopsOnlyWhatPlays) {
    src.Stop();  // nothing playing: nothing to stop
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    eng.Run(0.9, 0.1f);
    EXPECT_TRUE(src.isPlaying());
    // Brings the total to 1.1 s, past the end of the clip. The source ends by itself, without a
    // "stop" call to the output.
    eng.Run(0.2, 0.1f);
    EXPECT_FALSE(src.isPlaying());
    // The clip has already run out, so this call must leave no trace either. Only the later Stop,
    // on the looping sound, appears in the list.
    src.Stop();
    src.loop = true;
    src.Play();
    eng.Run(3, 0.1f);
    EXPECT_TRUE(src.isPlaying());
    src.SetVolume(0.25f);
    src.Stop();
    EXPECT_EQ(out.calls, (std::vector<std::string>{"play coin 0.500000", "play coin 0.500000 loop",
                                                   "volume 0.250000", "stop"}));
    ASSERT_EQ(eng.recorder().played.size(), 2u);
    EXPECT_FALSE(eng.recorder().played[0].oneShot);
}

TEST_F(AudioTest, OneShotsLeaveTheSourceAlone) {
    src.PlayOneShot({"win", 2}, 0.5f);
    src.PlayOneShot({}, 1);  // no clip: nothing
    EXPECT_FALSE(src.isPlaying());
    // The volume that goes out is the source's 0.5 times the call's 0.5. The recorder stores the
    // same product.
    EXPECT_EQ(out.calls, std::vector<std::string>{"oneshot win 0.250000"});
    ASSERT_EQ(eng.recorder().played.size(), 1u);
    EXPECT_TRUE(eng.recorder().played[0].oneShot);
    EXPECT_FLOAT_EQ(eng.recorder().played[0].volume, 0.25f);
    EXPECT_EQ(eng.recorder().CountPlayed("win"), 1);
}

TEST_F(AudioTest, PauseHoldsTheRemainingLength) {
    src.Play();
    eng.Run(0.5, 0.1f);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.isPaused());
    eng.Run(10, 0.1f);
    src.UnPause();
    EXPECT_TRUE(src.isPlaying());
    // Half a second was left at the pause and the 10 s in between do not count, so the sound still
    // plays after 0.4 s and has ended after 0.6 s.
    eng.Run(0.4, 0.1f);
    EXPECT_TRUE(src.isPlaying());
    eng.Run(0.2, 0.1f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(out.calls, (std::vector<std::string>{"play coin 0.500000", "pause", "resume"}));
}

TEST_F(AudioTest, PlayDelayedStartsLaterAndStopCancelsIt) {
    src.PlayDelayed(0.5f);
    eng.Run(0.45, 0.05f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(eng.recorder().played.empty());
    eng.Run(0.1, 0.05f);
    EXPECT_TRUE(src.isPlaying());
    ASSERT_EQ(eng.recorder().played.size(), 1u);
    // The start can only fall on a frame, so the tolerance is one frame of 0.05 s plus a little
    // for rounding.
    EXPECT_NEAR(eng.recorder().played[0].time, 0.5, 0.051);
    src.Stop();
    // Stopped before its delay is over, the second sound must never start, and the count of played
    // sounds stays at one.
    src.PlayDelayed(0.2f);
    src.Stop();
    eng.Run(1, 0.05f);
    EXPECT_EQ(eng.recorder().played.size(), 1u);
}

TEST_F(AudioTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
    // The speaker does not slow down with the game: a paused game still ends its sounds and
    // starts delayed ones.
    eng.clock().SetTimeScale(0);
    src.Play();
    eng.Run(1.1, 0.1f);
    EXPECT_FALSE(src.isPlaying());
    src.PlayDelayed(0.3f);
    eng.Run(0.35, 0.05f);
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioTest, PlayWithoutAClipPlaysNothing) {
    src.clip = {};
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(out.calls.empty());
}

TEST_F(AudioTest, PlayOnAwakeAndDestroyWhilePlaying) {
    auto& e = eng.world().CreateRoot("music");
    // Switched off before the source is added, so that playOnAwake can be set before the source
    // wakes. Activation then starts the sound.
    e.SetActive(false);
    auto& music = e.AddComponent<AudioSource>();
    music.clip = {"bg", 30};
    music.playOnAwake = true;
    EXPECT_TRUE(out.calls.empty());  // inactive: not awake yet
    e.SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    Destroy(&e);
    // A step runs after Destroy before the calls are compared. The output must have been told to
    // stop, or the 30-second clip would outlast its source.
    eng.Step(0.1f);
    EXPECT_EQ(out.calls, (std::vector<std::string>{"play bg 1.000000", "stop"}));
}

// ---- ParticleEffect ----

TEST_F(AnimationAudioTest, ParticlesEmitForTheDurationThenDieOut) {
    auto& fx = root.AddComponent<ParticleEffect>();
    fx.duration = 1;
    fx.rate = 50;
    fx.lifetime = 0.5f;
    // Seeded with 1 like the fixture's engine, so the two generators agree on their next number
    // only if the effect took nothing from the engine's.
    Random same(1);
    fx.Play();
    size_t most = 0;
    // At most 100 frames of 0.02 s, which is 2 s: one for emission, and the rest for the last
    // sparks to age out.
    for (int i = 0; i < 100 && fx.IsPlaying(); ++i) {
        eng.Step(0.02f);
        most = std::max(most, fx.particles().size());
        for (auto& p : fx.particles())
            ASSERT_LT(p.age, p.life);
    }
    EXPECT_FALSE(fx.IsPlaying());  // emission over and every spark gone within 2 s
    EXPECT_TRUE(fx.particles().empty());
    // A rate of 50 with a life of 0.5 s suggests about 25 sparks alive at once, and the bounds
    // leave room around that.
    EXPECT_GE(most, 10u);
    EXPECT_LE(most, 30u);  // at most rate * lifetime alive at once, give or take a frame
    // Sparks draw from a generator of their own, not the game's.
    EXPECT_EQ(eng.random().NextU64(), same.NextU64());
}

TEST_F(AnimationAudioTest, StoppedParticlesVanishAndPausedTimeEmitsNothing) {
    auto& fx = root.AddComponent<ParticleEffect>();
    fx.Play();
    eng.Run(0.2, 0.02f);
    EXPECT_FALSE(fx.particles().empty());
    fx.Stop();
    // Checked without a step in between: Stop itself clears the sparks instead of letting them age
    // out.
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.IsPlaying());
    eng.clock().SetTimeScale(0);
    fx.Play();
    eng.Run(1, 0.02f);
    EXPECT_TRUE(fx.particles().empty());
    // At time scale 0 the effect counts as playing although no time passes for it, so it neither
    // emits nor reaches its end.
    EXPECT_TRUE(fx.IsPlaying());
}

}  // namespace
