/*
 * Drives a real Engine by hand, one Step or Run at a time, and compares what components recorded
 * with the exact order expected. It covers routines, component hooks, scene loads, shutdown,
 * templates, delayed calls and Ref, then the helpers for random numbers, dates, number formats and
 * logging. Frames pass only when a test steps the engine, so frame numbers and call counts can be
 * worked out in advance. Scenes are registered as builder functions, which run when the scene is
 * loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "support/scratch_dir.h"

using namespace engine;

namespace {

// Writes each hook call to a shared trace. The pointer is not checked, so it must be set before
// the first hook. Adding the component inside a scene builder allows that, because Awake waits
// until the builder has returned.
struct Hooks : Component {
    std::vector<std::string>* trace = nullptr;
    std::string tag;
    void Awake() override { trace->push_back(tag + ":awake"); }
    void OnEnable() override { trace->push_back(tag + ":enable"); }
    void Start() override { trace->push_back(tag + ":start"); }
    void Update() override { trace->push_back(tag + ":update"); }
    void OnDisable() override { trace->push_back(tag + ":disable"); }
    void OnDestroy() override { trace->push_back(tag + ":destroy"); }
};

struct Runner : Component {
    std::vector<std::string> trace;
    // Goes through each kind of wait in turn and notes the frame in which it resumes. Awaiting
    // Child() runs that routine as a nested wait, and this one goes on when the child has
    // finished.
    Routine Waits() {
        trace.push_back("begin@" + std::to_string(Time().frameCount()));
        co_await NextFrame{};
        trace.push_back("next@" + std::to_string(Time().frameCount()));
        co_await WaitSeconds{0.25f};
        trace.push_back("secs@" + std::to_string(Time().frameCount()));
        co_await EndOfFrame{};
        trace.push_back("eof@" + std::to_string(Time().frameCount()));
        co_await Child();
        trace.push_back("after-child@" + std::to_string(Time().frameCount()));
    }
    Routine Child() {
        trace.push_back("child@" + std::to_string(Time().frameCount()));
        co_await NextFrame{};
        trace.push_back("child-next@" + std::to_string(Time().frameCount()));
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    int ticks = 0;
};

class EngineTest : public ::testing::Test {
  protected:
    Engine eng{{.seed = 1}};
};

TEST_F(EngineTest, RoutinesWaitFramesSecondsAndEndOfFrame) {
    auto& r = eng.world().CreateRoot("r").AddComponent<Runner>();
    r.StartRoutine(r.Waits());
    for (int i = 0; i < 30; ++i)
        eng.Step(0.1f);
    // Started at frame 0; 0.25 s at 0.1 s per frame is reached on the third frame after.
    const std::vector<std::string> want = {"begin@0", "next@1",       "secs@4",       "eof@4",
                                           "child@4", "child-next@5", "after-child@5"};
    // The wait begins at 0.1 s, so it is due at 0.35 s: frame 3 is at 0.3 s, too early, and frame
    // 4 at 0.4 s. The child starts at once, still in frame 4, and its parent resumes in the same
    // frame in which the child ends.
    EXPECT_EQ(r.trace, want);
    EXPECT_EQ(eng.scheduler().running(), 0u);
}

TEST_F(EngineTest, RoutinesEndWithTheirComponent) {
    auto& root = eng.world().CreateRoot("r");
    auto& r = root.AddComponent<Runner>();
    r.StartRoutine(r.Forever());
    eng.Step(0.1f);
    eng.Step(0.1f);
    // One tick comes from StartRoutine itself, which runs the body up to its first wait, and one
    // from each of the two steps.
    EXPECT_EQ(r.ticks, 3);
    eng.world().Destroy(&root);
    eng.Step(0.1f);  // still there this frame, gone at its end
    // Forever has no exit of its own, so only the end of its component can bring this count to
    // zero.
    EXPECT_EQ(eng.scheduler().running(), 0u);
    eng.Step(0.1f);
    EXPECT_EQ(eng.world().roots().size(), 0u);
}

TEST_F(EngineTest, HooksRunInOrderAndInactiveElementsWaitForActivation) {
    std::vector<std::string> trace;
    eng.world().RegisterScene("S", [&](World& w) {
        auto& a = w.CreateRoot("A");
        auto& ha = a.AddComponent<Hooks>();
        ha.trace = &trace;
        ha.tag = "a";
        auto& b = a.CreateChild("B");
        // B must be inactive before the builder returns, or its component would wake together with
        // A's.
        b.SetActive(false);
        auto& hb = b.AddComponent<Hooks>();
        hb.trace = &trace;
        hb.tag = "b";
    });
    eng.world().LoadSceneNow("S");
    eng.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));
    trace.clear();
    eng.world().FindRoot("A")->Find("B")->SetActive(true);
    eng.Step(0.1f);
    // B's hooks, held back until now, run in full, and its Start comes before any Update of the
    // frame, even that of A, which started a frame earlier.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"b:awake", "b:enable", "b:start", "a:update", "b:update"}));
    trace.clear();
    eng.world().Destroy(eng.world().FindRoot("A"));
    eng.Step(0.1f);
    // A doomed element no longer updates; its hooks run at the end of the frame, children first.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"b:disable", "b:destroy", "a:disable", "a:destroy"}));
}

TEST_F(EngineTest, SceneLoadKeepsSurvivorsOnly) {
    eng.world().RegisterScene("One", [](World& w) {
        w.MarkSurvives(w.CreateRoot("Keeper"));
        w.CreateRoot("Table");
    });
    eng.world().RegisterScene("Two", [](World& w) { w.CreateRoot("Menu"); });
    eng.world().LoadSceneNow("One");
    // LoadScene only files a request, which the next Step carries out, while LoadSceneNow switches
    // before it returns. That is why the active name is still "One" on the next line.
    eng.world().LoadScene("Two");
    EXPECT_EQ(eng.world().activeSceneName(), "One");
    eng.Step(0.1f);
    EXPECT_EQ(eng.world().activeSceneName(), "Two");
    EXPECT_NE(eng.world().FindRoot("Keeper"), nullptr);
    EXPECT_EQ(eng.world().FindRoot("Table"), nullptr);
    EXPECT_NE(eng.world().FindRoot("Menu"), nullptr);
}

TEST_F(EngineTest, ShutdownDestroysSceneElementsBeforeSurvivors) {
    std::vector<std::string> trace;
    eng.world().RegisterScene("S", [&](World& w) {
        // The survivor is created first, so creation order alone would not put it last at
        // shutdown.
        auto& keeper = w.CreateRoot("Keeper");
        w.MarkSurvives(keeper);
        auto& k = keeper.AddComponent<Hooks>();
        k.trace = &trace;
        k.tag = "keeper";
        auto& s = w.CreateRoot("Screen").AddComponent<Hooks>();
        s.trace = &trace;
        s.tag = "screen";
    });
    eng.world().LoadSceneNow("S");
    trace.clear();
    // Shut down here and not by the fixture: the hooks write to trace, a local that is gone by the
    // time the fixture destroys eng.
    eng.Shutdown();
    EXPECT_EQ(trace, (std::vector<std::string>{"screen:disable", "screen:destroy", "keeper:disable",
                                               "keeper:destroy"}));
}

TEST_F(EngineTest, FindByPathAndTemplates) {
    auto& canvas = eng.world().CreateRoot("Canvas");
    canvas.localScale = {2, 2, 1};
    // The template's function builds a fresh tree for each instance, so the two pop-ups share no
    // elements.
    Template popup("Popup", [](Element& root) {
        root.localPosition = {10, 0, 0};
        root.CreateChild("Image").CreateChild("Grid").AddComponent<Text>().text = "hi";
    });
    Element& a = Instantiate(popup, &canvas);
    Element& b = Instantiate(popup, &canvas, true);
    ASSERT_NE(canvas.Find("Popup/Image/Grid"), nullptr);
    EXPECT_EQ(canvas.Find("Popup/Image/Grid")->GetComponent<Text>()->text, "hi");
    // Without the third argument the template's position is taken as local to the new parent, so
    // it stays 10 and shows at 20 on the scaled canvas.
    EXPECT_EQ(a.localPosition.x, 10);
    EXPECT_EQ(b.localPosition.x, 5);  // canvas position 10 under a parent scaled 2
    EXPECT_NE(&a, &b);
    EXPECT_EQ(canvas.ChildCount(), 2u);
    EXPECT_EQ(canvas.Find("Popup/Nope"), nullptr);
}

TEST_F(EngineTest, DelayedCallsAndDestroy) {
    auto& root = eng.world().CreateRoot("r");
    auto& c = root.AddComponent<Runner>();
    int once = 0, rep = 0;
    c.Invoke("Once", 0.3f, [&] { ++once; });
    c.InvokeRepeating("Rep", 0.1f, 0.1f, [&] { ++rep; });
    auto& doomed = eng.world().CreateRoot("doomed");
    eng.world().Destroy(&doomed, 0.5f);
    // Nine steps reach 0.45 s: past the single call at 0.3 s, but short of the destruction at 0.5
    // s. The next Run goes on to 0.55 s and passes it.
    eng.Run(0.45, 0.05f);
    EXPECT_EQ(once, 1);
    EXPECT_TRUE(c.IsInvoking("Rep"));
    EXPECT_NE(eng.world().FindRoot("doomed"), nullptr);
    eng.Run(0.1, 0.05f);
    EXPECT_EQ(eng.world().FindRoot("doomed"), nullptr);
    c.CancelInvoke("Rep");
    const int seen = rep;
    // Calls were due at 0.1, 0.2, 0.3 and 0.4 s. The bound is a minimum, so the one due at 0.5 s
    // may or may not be counted.
    EXPECT_GE(seen, 4);
    // About ten more calls would fall into this second if the cancel had not worked.
    eng.Run(1.0, 0.05f);
    EXPECT_EQ(rep, seen);
}

TEST_F(EngineTest, RefTurnsNullWhenDestroyed) {
    Ref<Element> ref;
    {
        auto& e = eng.world().CreateRoot("x");
        ref = &e;
        EXPECT_TRUE(ref);
        eng.world().Destroy(&e);
    }
    // Destroy only dooms the element. It goes at the end of the frame, so the Ref is checked after
    // a step.
    eng.Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST(RandomTest, RangesStayInBoundsAndRepeatWithSeed) {
    Random a(42), b(42);
    for (int i = 0; i < 10000; ++i) {
        // The whole-number range leaves out its upper bound, giving 3 to 8 here, while the float
        // range below may return its own.
        const int v = a.Range(3, 9);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 9);
        EXPECT_EQ(v, b.Range(3, 9));
        const float f = a.Range(0.5f, 1.5f);
        // The result is dropped, but the draw is needed: without it b would fall behind a and the
        // next whole numbers would differ.
        b.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(DateTimeTest, CultureFormsRoundTrip) {
    const DateTime t = DateTime::FromCivil(2026, 12, 23, 16, 49, 33);
    // The US form has no leading zeros on month, day or hour and runs on a 12-hour clock, so 16
    // becomes 4 PM and midnight, below, becomes 12 AM.
    EXPECT_EQ(t.ToString(Culture::EnUs()), "12/23/2026 4:49:33 PM");
    EXPECT_EQ(DateTime::Parse("12/23/2026 4:49:33 PM", Culture::EnUs()), t);
    EXPECT_EQ(t.ToString(*Culture::Find("de-DE")), "23.12.2026 16:49:33");
    EXPECT_EQ(DateTime::Parse("23.12.2026 16:49:33", *Culture::Find("de-DE")), t);
    EXPECT_EQ(DateTime::FromCivil(2027, 1, 1, 0, 0, 0).ToString(Culture::EnUs()),
              "1/1/2027 12:00:00 AM");
    // 1800 s is half an hour, which carries 16:49:33 over into the next hour.
    EXPECT_EQ(t.AddSeconds(1800).ToIso(), "2026-12-23T17:19:33");
    // Input that is no date, with month 13 and day 45 or with no text, gives an empty result
    // instead of a wrapped or default date.
    EXPECT_FALSE(DateTime::Parse("13/45/2026 4:49:33 PM", Culture::EnUs()));
    EXPECT_FALSE(DateTime::Parse("", Culture::EnUs()));
}

TEST(CultureTest, GroupsThousands) {
    EXPECT_EQ(Culture::EnUs().FormatN0(0), "0");
    EXPECT_EQ(Culture::EnUs().FormatN0(999), "999");
    EXPECT_EQ(Culture::EnUs().FormatN0(6000), "6,000");
    EXPECT_EQ(Culture::EnUs().FormatN0(-1234567), "-1,234,567");
    // The lowest value has no positive counterpart in 64 bits, so a formatter that simply negated
    // its argument would overflow here.
    EXPECT_EQ(Culture::EnUs().FormatN0(INT64_MIN), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Culture::Find("de-DE")->FormatN0(1000000), "1.000.000");
}

}  // namespace

namespace {

TEST(LogTest, EachLineKeepsItsLevelAndTheEchoGetsEarlierLinesToo) {
    engine::Engine eng{{.seed = 1}};
    engine::LogDiagnostic("Vibraiton On");
    engine::LogLine("plain");
    engine::LogWarning("damaged");
    engine::LogError("lost");
    std::vector<std::string> echoed;
    // Setting the echo first replays the four lines already kept, in order, and then passes on new
    // ones as they come.
    eng.log().SetEcho([&](engine::LogLevel level, const std::string& line) {
        echoed.push_back(std::string(engine::LogLevelName(level)) + " " + line);
    });
    engine::LogLine(engine::LogLevel::Warning, "later");
    EXPECT_EQ(echoed, (std::vector<std::string>{"diagnostic Vibraiton On", "info plain",
                                                "warning damaged", "error lost", "warning later"}));
    EXPECT_EQ(eng.log().LevelAt(0), engine::LogLevel::Diagnostic);
    EXPECT_EQ(eng.log().LevelAt(4), engine::LogLevel::Warning);
    // Dropping old lines keeps each line's level with it.
    eng.log().SetCapacity(4);
    // This is the sixth line against a capacity of 4, yet the oldest one left is "later", the
    // fifth. Trimming thus goes below the capacity, to two lines here, so readers must start from
    // firstIndex() and not count back by the capacity.
    engine::LogError("fifth");
    EXPECT_EQ(eng.log().At(eng.log().endIndex() - 1), "fifth");
    EXPECT_EQ(eng.log().LevelAt(eng.log().endIndex() - 1), engine::LogLevel::Error);
    EXPECT_EQ(eng.log().At(eng.log().firstIndex()), "later");
    EXPECT_EQ(eng.log().LevelAt(eng.log().firstIndex()), engine::LogLevel::Warning);
}

TEST(LogFileTest, AppendsTimedLevelledLinesAndRotatesWithinItsBound) {
    vptest::ScratchDir dir;
    const auto file = dir / "videopoker.log";
    {
        engine::LogFile log(file, 1000);
        ASSERT_TRUE(log.open());
        log.Write(engine::LogLevel::Warning, "first");
    }
    std::string text = vptest::ReadText(file);
    // "2026-12-24 06:40:00.123 warning first"
    ASSERT_EQ(text.size(), 38u) << text;
    EXPECT_EQ(text.substr(23), " warning first\n");
    {
        engine::LogFile log(file, 1000);  // a new run appends
        // Each line takes 36 to 38 bytes, about 7,500 in all, so the 1000-byte limit is passed
        // several times in this run.
        for (int i = 0; i < 200; ++i)
            log.Write(engine::LogLevel::Info, "line " + std::to_string(i));
    }
    const std::string current = vptest::ReadText(file);
    const std::string older = vptest::ReadText(dir / "videopoker.log.1");
    EXPECT_LE(current.size(), 1100u);
    // A file is moved aside only after it has reached the limit, so it can exceed 1000 bytes by
    // part of a line. The 1100 leaves room for that.
    EXPECT_GE(older.size(), 1000u);
    EXPECT_LE(older.size(), 1100u);
    EXPECT_NE(current.find("info line 199\n"), std::string::npos);
    EXPECT_EQ(older.find("first"), std::string::npos);  // rotated twice: the oldest is gone
    EXPECT_FALSE(std::filesystem::exists(dir / "videopoker.log.2"));
}

TEST(LogFileTest, AFileThatCannotBeOpenedTakesNothing) {
    vptest::ScratchDir dir;
    // The parent directory does not exist and LogFile does not create it, so the open fails.
    engine::LogFile log(dir / "missing" / "videopoker.log");
    EXPECT_FALSE(log.open());
    log.Write(engine::LogLevel::Error, "nowhere");  // no crash, no file
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
