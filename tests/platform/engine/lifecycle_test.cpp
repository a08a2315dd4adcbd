/*
 * Tests the rules that keep elements, components and routines sound while the tree changes under
 * them: moving elements between parents, scaling time, destroying a component from its own
 * routine, loading a scene in mid-frame and changing the tree from inside a hook. Small components
 * record what happens to them in a trace or journal kept outside the engine, and each test steps
 * frames by hand and compares the record. Destroy dooms an element until the end of the frame,
 * whereas LoadSceneNow removes the old scene before it returns, and many of the orders checked
 * here follow from that difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

using namespace engine;

namespace {

class LifecycleTest : public ::testing::Test {
  protected:
    std::vector<std::string> trace;  // outlives the engine, whose shutdown still runs hooks
    Engine eng{{.seed = 1}};
};

// Takes its trace in the constructor because OnEnable already runs inside AddComponent when the
// element is live, before a caller could set a field.
struct Traced : Component {
    Traced(std::vector<std::string>* t, std::string name) : trace(t), tag(std::move(name)) {}
    std::vector<std::string>* trace;
    std::string tag;
    void OnEnable() override { trace->push_back(tag + ":enable"); }
    void OnDisable() override { trace->push_back(tag + ":disable"); }
    void Update() override { trace->push_back(tag + ":update"); }
};

// ---- SetParent ----

TEST_F(LifecycleTest, SetParentKeepsLocalOrWorldPosition) {
    auto& a = eng.world().CreateRoot("A");
    a.localPosition = {100, 0, 0};
    a.localScale = {2, 2, 1};
    auto& b = eng.world().CreateRoot("B");
    b.localPosition = {-50, 30, 0};
    b.localRotation = {0, 0, 90};
    auto& child = a.CreateChild("child");
    child.localPosition = {10, 5, 0};
    // A's scale applies to the child's offset: 100 + 2 * 10 = 120 and 0 + 2 * 5 = 10.
    EXPECT_EQ(child.WorldPosition(), Vector3(120, 10, 0));

    child.SetParent(&b, false);  // same local values, so it moves on the canvas
    EXPECT_EQ(child.parent(), &b);
    EXPECT_EQ(child.localPosition, Vector3(10, 5, 0));
    // B's quarter turn takes the offset (10, 5) to (-5, 10), and adding B's position (-50, 30)
    // gives (-55, 40).
    EXPECT_NEAR(child.WorldPosition().x, -55, 1e-4);
    EXPECT_NEAR(child.WorldPosition().y, 40, 1e-4);
    EXPECT_EQ(a.ChildCount(), 0u);

    child.SetParent(&a, true);  // stays where it is on the canvas
    EXPECT_NEAR(child.WorldPosition().x, -55, 1e-3);
    EXPECT_NEAR(child.WorldPosition().y, 40, 1e-3);
    // Back under A the world position is undone step by step: (-55 - 100) / 2 = -77.5 and 40 / 2 =
    // 20.
    EXPECT_NEAR(child.localPosition.x, -77.5f, 1e-3);
    EXPECT_NEAR(child.localPosition.y, 20, 1e-3);
    EXPECT_FLOAT_EQ(child.localScale.x, 0.5f);  // the same size on the canvas under A's 2
    EXPECT_FLOAT_EQ(child.WorldScale().x, 1);

    // Under A's scale of 2 this makes the child twice its size on the canvas. As a root it has no
    // parent to scale it, so its own scale must become 2 to look the same.
    child.localScale = {1, 1, 1};
    child.SetParent(nullptr, true);  // a root of its own, same place and size
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_NEAR(child.localPosition.x, -55, 1e-3);
    EXPECT_NEAR(child.localPosition.y, 40, 1e-3);
    EXPECT_EQ(child.localScale, Vector3(2, 2, 1));
    EXPECT_EQ(eng.world().FindRoot("child"), &child);
}

TEST_F(LifecycleTest, SetParentRefusesToMakeALoop) {
    auto& a = eng.world().CreateRoot("A");
    auto& b = a.CreateChild("B");
    auto& c = b.CreateChild("C");
    a.SetParent(&c, false);  // A under its own grandchild would leave the tree
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(eng.world().FindRoot("A"), &a);
    a.SetParent(&a, false);
    EXPECT_EQ(a.parent(), nullptr);
    eng.Step(0.1f);
    // Had the loop been made, the three elements would hang on each other with no root above them,
    // and the count would drop.
    EXPECT_EQ(eng.world().ElementCount(), 3u);
}

TEST_F(LifecycleTest, SetParentUnderAnInactiveParentDisablesAndBack) {
    auto& on = eng.world().CreateRoot("on");
    auto& off = eng.world().CreateRoot("off");
    off.SetActive(false);
    auto& e = on.CreateChild("e");
    e.AddComponent<Traced>(&trace, "e");
    trace.clear();
    e.SetParent(&off, false);
    eng.Step(0.1f);
    e.SetParent(&on, true);
    eng.Step(0.1f);
    // Two frames pass but only one update: the first was spent under the inactive parent. The
    // enable from AddComponent was cleared from the trace beforehand.
    EXPECT_EQ(trace, (std::vector<std::string>{"e:disable", "e:enable", "e:update"}));
}

// ---- time scale ----

struct Waiter : Component {
    std::vector<std::string>* trace = nullptr;
    // The tag is taken by value so that the routine keeps its own copy. A reference to the
    // caller's temporary would dangle once the routine had suspended for the first time.
    Routine WaitThenLog(float s, std::string tag) {
        co_await WaitSeconds{s};
        trace->push_back(tag + "@" + std::to_string(Time().frameCount()));
    }
};

TEST_F(LifecycleTest, TimeScaleSlowsGameTimeButNotFrames) {
    auto& w = eng.world().CreateRoot("w").AddComponent<Waiter>();
    w.trace = &trace;
    int invoked = 0;
    eng.clock().SetTimeScale(0.5f);
    w.StartRoutine(w.WaitThenLog(1, "secs"));
    w.Invoke("later", 1, [&] { ++invoked; });
    // 19 frames of 0.1 s at half speed make 0.95 s of game time, just short of the one second that
    // both the routine and the Invoke wait for. Frame 20 reaches it.
    eng.Run(1.9, 0.1f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(invoked, 0);
    EXPECT_FLOAT_EQ(eng.clock().deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(eng.clock().unscaledDeltaTime(), 0.1f);
    eng.Run(0.2, 0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"secs@20"});
    EXPECT_EQ(invoked, 1);
    // Stopped time holds every wait; frames still come.
    eng.clock().SetTimeScale(0);
    w.StartRoutine(w.WaitThenLog(0.01f, "frozen"));
    eng.Run(5, 0.1f);
    EXPECT_EQ(trace.size(), 1u);
    // 19 + 2 + 50 frames: the count goes on at time scale 0, although the wait of 0.01 s does not
    // end.
    EXPECT_EQ(eng.clock().frameCount(), 71u);
    // A negative scale is clamped to 0, so game time cannot run backwards.
    eng.clock().SetTimeScale(-3);
    EXPECT_EQ(eng.clock().timeScale(), 0);
}

// ---- routines ----

struct Phases : Component {
    std::vector<std::string>* trace = nullptr;
    Routine Next(std::string tag) {
        co_await NextFrame{};
        trace->push_back(tag + ":next@" + std::to_string(Time().frameCount()));
    }
    Routine End(std::string tag) {
        co_await EndOfFrame{};
        trace->push_back(tag + ":eof@" + std::to_string(Time().frameCount()));
        co_await EndOfFrame{};  // waiting again from the end phase: the next frame's end
        trace->push_back(tag + ":eof2@" + std::to_string(Time().frameCount()));
    }
    Routine Spawner() {
        trace->push_back("parent@" + std::to_string(Time().frameCount()));
        co_await NextFrame{};
        StartRoutine(Child());  // runs at once up to its first wait, not again this frame
        trace->push_back("parent-after-start@" + std::to_string(Time().frameCount()));
        co_await NextFrame{};
        trace->push_back("parent-end@" + std::to_string(Time().frameCount()));
    }
    Routine Child() {
        trace->push_back("child@" + std::to_string(Time().frameCount()));
        co_await NextFrame{};
        trace->push_back("child-next@" + std::to_string(Time().frameCount()));
        co_await NextFrame{};
        trace->push_back("child-end@" + std::to_string(Time().frameCount()));
    }
    // Destroy only dooms the element, so the body runs on to its next wait. It is not resumed from
    // there, because the component is gone at the end of the frame.
    Routine DestroySelf() {
        co_await NextFrame{};
        Destroy(&element());
        trace->push_back("doomed, still running");
        co_await NextFrame{};
        trace->push_back("resumed after destroy");
    }
    void Update() override { trace->push_back("update@" + std::to_string(Time().frameCount())); }
};

TEST_F(LifecycleTest, EndOfFrameRunsAfterNextFrameAndUpdates) {
    auto& p = eng.world().CreateRoot("p").AddComponent<Phases>();
    p.trace = &trace;
    p.StartRoutine(p.End("a"));
    p.StartRoutine(p.Next("b"));
    eng.Step(0.1f);
    eng.Step(0.1f);
    // "a" was started first, yet "b" comes before it: the end-of-frame phase follows both the
    // updates and the routines waiting for the next frame. The second EndOfFrame does not complete
    // in the phase that resumed it, hence frame 2.
    EXPECT_EQ(trace, (std::vector<std::string>{"update@1", "b:next@1", "a:eof@1", "update@2",
                                               "a:eof2@2"}));
}

TEST_F(LifecycleTest, RoutinesStartedFromRoutinesRunOnTheirOwn) {
    auto& e = eng.world().CreateRoot("p");
    auto& p = e.AddComponent<Phases>();
    p.trace = &trace;
    p.SetEnabled(false);  // no updates in the trace; routines run anyway
    p.StartRoutine(p.Spawner());
    for (int i = 0; i < 5; ++i)
        eng.Step(0.1f);
    // Each frame resumes routines in the order they were started.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent@0", "child@1", "parent-after-start@1",
                                               "parent-end@2", "child-next@2", "child-end@3"}));
    EXPECT_EQ(eng.scheduler().running(), 0u);
}

TEST_F(LifecycleTest, ARoutineThatDestroysItsElementEndsWithIt) {
    auto& e = eng.world().CreateRoot("p");
    auto& p = e.AddComponent<Phases>();
    p.trace = &trace;
    p.SetEnabled(false);
    p.StartRoutine(p.DestroySelf());
    // Ten frames, so a second resumption, due in frame 2, would show in the trace.
    eng.Run(1, 0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"doomed, still running"});
    EXPECT_EQ(eng.world().FindRoot("p"), nullptr);
    EXPECT_EQ(eng.scheduler().running(), 0u);
}

// Destroys its own component in the middle of a routine. The code after the load may use only
// locals, which live in the routine's frame; that frame has to stay valid until the body suspends
// again, even though its owner is gone.
struct SceneHopper : Component {
    bool* after = nullptr;
    Routine Hop() {
        co_await NextFrame{};
        bool* flag = after;  // the component is gone once the load returns
        Scenes().LoadSceneNow("Other");
        *flag = true;
        co_await NextFrame{};
        *flag = false;  // never: the routine ended with its component
    }
};

TEST_F(LifecycleTest, ARoutineMayLoadASceneThatDestroysItsComponent) {
    bool after = false;
    eng.world().RegisterScene("One", [&](World& w) {
        auto& h = w.CreateRoot("hopper").AddComponent<SceneHopper>();
        h.after = &after;
    });
    eng.world().RegisterScene("Other", [](World& w) { w.CreateRoot("menu"); });
    eng.world().LoadSceneNow("One");
    auto* h = eng.world().FindObjectOfType<SceneHopper>();
    ASSERT_NE(h, nullptr);
    h->StartRoutine(h->Hop());
    eng.Run(1, 0.1f);
    // Still true after ten frames: the routine ran on past the load but was not resumed from its
    // last wait, which would have set the flag back to false.
    EXPECT_TRUE(after);
    EXPECT_EQ(eng.world().activeSceneName(), "Other");
    EXPECT_EQ(eng.scheduler().running(), 0u);
}

// ---- Invoke on destroyed components ----

struct Invoker : Component {
    int* fired = nullptr;
    bool inDestroy = false;
    void OnDisable() override {
        // The callbacks capture the counter's address and not `this`, so if one did fire after the
        // component was gone, the test would count it instead of reading a dead object.
        if (inDestroy) Invoke("fromDisable", 0, [f = fired] { ++*f; });
    }
    void OnDestroy() override {
        if (inDestroy) Invoke("fromDestroy", 0, [f = fired] { ++*f; });
        if (inDestroy) InvokeRepeating("rep", 0, 0.1f, [f = fired] { ++*f; });
    }
};

TEST_F(LifecycleTest, InvokeOnADestroyedComponentNeverFires) {
    int fired = 0;
    auto& a = eng.world().CreateRoot("a");
    auto& ia = a.AddComponent<Invoker>();
    ia.fired = &fired;
    // Due at 0.5 s, long after `a` is gone, so this call must be dropped along with its component.
    ia.Invoke("soon", 0.5f, [&] { ++fired; });
    ia.InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++fired; });
    auto& b = eng.world().CreateRoot("b");
    auto& ib = b.AddComponent<Invoker>();
    ib.fired = &fired;
    ib.inDestroy = true;  // tries to schedule calls while it is being destroyed
    Destroy(&a);
    Destroy(&b);
    // Scheduled on the doomed component, due once it is gone: goes with it.
    ia.Invoke("after", 0.15f, [&] { ++fired; });
    eng.Step(0.1f);
    EXPECT_EQ(fired, 1);  // "tick" was due this frame, while a still stood
    fired = 0;
    // Two seconds cover everything still outstanding: "soon", "after", further ticks and the calls
    // b made from its last hooks.
    eng.Run(2, 0.1f);
    EXPECT_EQ(fired, 0);
}

// ---- FindObjectOfType ----

struct Marker : Component {
    int id = 0;
};

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndDoomedElements) {
    // The markers that must be skipped are created before the live one, so a search that wrongly
    // accepted one of them could return its id of 1, 2 or 3 instead of 4.
    auto& inactive = eng.world().CreateRoot("inactive");
    inactive.AddComponent<Marker>().id = 1;
    inactive.SetActive(false);
    auto& parentOff = eng.world().CreateRoot("parentOff");
    parentOff.CreateChild("child").AddComponent<Marker>().id = 2;
    parentOff.SetActive(false);
    auto& doomed = eng.world().CreateRoot("doomed");
    doomed.CreateChild("child").AddComponent<Marker>().id = 3;
    auto& live = eng.world().CreateRoot("live");
    auto& disabled = live.AddComponent<Marker>();
    disabled.id = 4;
    disabled.SetEnabled(false);  // a disabled component on an active element still counts
    // No step follows before the search: a doomed element, along with its children, stops being
    // found at once, though it stays in the tree until the frame ends.
    Destroy(&doomed);
    EXPECT_EQ(FindObjectOfType<Marker>()->id, 4);
    auto all = eng.world().FindObjectsOfType<Marker>();
    ASSERT_EQ(all.size(), 1u);
    Destroy(&live);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    inactive.SetActive(true);
    EXPECT_EQ(FindObjectOfType<Marker>()->id, 1);
    eng.Step(0.1f);
    // The step has removed `doomed` and `live`, and the child of parentOff is still hidden by its
    // parent, which leaves only the marker just activated.
    EXPECT_EQ(eng.world().FindObjectsOfType<Marker>().size(), 1u);
}

}  // namespace

namespace {

// ---- scene loads in the middle of a frame ----

struct LoadsNow : Component {
    int* updates = nullptr;
    // Counts first, as the load destroys this component before it returns and no member may be
    // touched afterwards.
    void Update() override {
        ++*updates;
        Scenes().LoadSceneNow("Menu");
    }
};

struct Counts : Component {
    int* updates = nullptr;
    void Update() override { ++*updates; }
};

TEST_F(LifecycleTest, ALoadFromAnUpdateSkipsTheOldSceneSafely) {
    int loaderUpdates = 0, others = 0;
    eng.world().RegisterScene("Table", [&](World& w) {
        // Created first, the loader also updates first, with the five others still ahead in the
        // same pass when their scene is torn down.
        w.CreateRoot("loader").AddComponent<LoadsNow>().updates = &loaderUpdates;
        for (int i = 0; i < 5; ++i)
            w.CreateRoot("other" + std::to_string(i)).AddComponent<Counts>().updates = &others;
    });
    eng.world().RegisterScene("Menu", [](World& w) { w.CreateRoot("menu"); });
    eng.world().LoadSceneNow("Table");
    eng.Step(0.1f);
    // The old scene's components are gone: none of them updates after the load.
    EXPECT_EQ(loaderUpdates, 1);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(eng.world().activeSceneName(), "Menu");
    eng.Step(0.1f);
    // Only the menu root is left, so the old scene's elements are gone as well as silent.
    EXPECT_EQ(eng.world().ElementCount(), 1u);
}

}  // namespace

namespace {

TEST(LogLineTest, LinesFromOtherThreadsWaitForTheMainThread) {
    Engine eng{{.seed = 1}};
    LogLine("main");
    std::thread([] {
        for (int i = 0; i < 100; ++i)
            LogLine("worker " + std::to_string(i));
    }).join();
    // The worker has been joined, so its 100 lines are written by now. They are held apart until a
    // Step on the main thread adds them, in the order they were written.
    ASSERT_EQ(eng.log().lines().size(), 1u);
    eng.Step(0.1f);
    ASSERT_EQ(eng.log().lines().size(), 101u);
    EXPECT_EQ(eng.log().lines()[1], "worker 0");
    EXPECT_EQ(eng.log().lines()[100], "worker 99");
}

}  // namespace

namespace {

// ---- hooks that change the tree ----

// Every hook of every component, by tag, kept outside the engine.
using Journal = std::map<std::string, std::vector<std::string>>;

// The hooks from which a Meddler can change the tree. Update is not among them.
enum class Hook { Awake, OnEnable, Start, OnDisable, OnDestroy };

// Records its hooks under its tag and, from one chosen hook, runs an action that may change or
// destroy the tree around it. Tags must be unique, since the journal reads all events under one
// tag as a single life.
struct Meddler : Component {
    // Given at construction: on a live element Awake runs inside AddComponent.
    Meddler(Journal* j, std::string t) : journal(j), tag(std::move(t)) {}
    Journal* journal;
    std::string tag;
    Hook when = Hook::Awake;
    std::function<void(Meddler&)> act;  // run from the hook `when`, at most once
    // Numbers the components this one creates, to keep their tags distinct.
    int spawned = 0;

    // Notes the event before acting, so whatever the action sets off is recorded after it.
    // std::exchange empties act first, so a hook that runs again during the action does not start
    // it anew. It also moves the function into a temporary, which stays alive even if the action
    // destroys this component, and nothing here reads a member afterwards.
    void Note(Hook h, const char* what) {
        (*journal)[tag].push_back(what);
        if (act && h == when) std::exchange(act, nullptr)(*this);
    }
    void Awake() override { Note(Hook::Awake, "awake"); }
    void OnEnable() override { Note(Hook::OnEnable, "enable"); }
    void Start() override { Note(Hook::Start, "start"); }
    void OnDisable() override { Note(Hook::OnDisable, "disable"); }
    void OnDestroy() override { Note(Hook::OnDestroy, "destroy"); }
};

// Anything set on the result comes after AddComponent. On a live element that is too late for an
// Awake action, but in a scene builder it is in time, since Awake waits for the builder to end.
Meddler& AddMeddler(Element& e, Journal& j, const std::string& tag) {
    return e.AddComponent<Meddler>(&j, tag);
}

// Awake once and first; enable and disable in turn; Start at most once, while enabled;
// destroy once, last, never while enabled; and every component that woke is destroyed.
void ExpectSoundLifecycles(const Journal& journal) {
    for (const auto& [tag, events] : journal) {
        SCOPED_TRACE(tag);
        // Fatal, because front() and back() below are undefined on an empty list.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), "awake");
        bool enabled = false;
        int starts = 0;
        // Starts after the first event, so a second "awake" finds no branch of its own and fails
        // in the last one.
        for (size_t i = 1; i < events.size(); ++i) {
            const std::string& ev = events[i];
            if (ev == "enable") {
                EXPECT_FALSE(enabled) << "enabled twice at event " << i;
                enabled = true;
            } else if (ev == "disable") {
                EXPECT_TRUE(enabled) << "disabled while not enabled at event " << i;
                enabled = false;
            } else if (ev == "start") {
                EXPECT_TRUE(enabled) << "started while not enabled";
                ++starts;
            } else if (ev == "destroy") {
                EXPECT_FALSE(enabled) << "destroyed while enabled";
                EXPECT_EQ(i, events.size() - 1) << "a hook after destroy";
            } else {
                ADD_FAILURE() << "event " << ev << " at " << i;
            }
        }
        EXPECT_LE(starts, 1);
        // Holds only for a finished journal, so the engine must have been destroyed before this
        // function is called.
        EXPECT_EQ(events.back(), "destroy");
    }
}

// Tries 12 actions from each of 5 hooks, 60 engines in all, and takes each through the same run of
// steps. The actions aim at lists the engine may be walking at that moment. A run passes if the
// second scene still comes up and each journal describes a proper life.
TEST(TreeChangingHooks, NoHookCanFreeWhatAWalkHoldsAndEveryLifecycleStaysSound) {
    // What a hook does to the tree. Many children and components at once, so the lists the
    // walk would be holding grow past their capacity.
    const std::vector<std::pair<std::string, std::function<void(Meddler&)>>> actions = {
        {"creates children",
         [](Meddler& m) {
             for (int i = 0; i < 20; ++i)
                 AddMeddler(m.element().CreateChild("kid"), *m.journal,
                            m.tag + "/kid" + std::to_string(m.spawned++));
         }},
        {"creates siblings",
         [](Meddler& m) {
             for (int i = 0; i < 20; ++i)
                 AddMeddler(m.element().parent()->CreateChild("sib"), *m.journal,
                            m.tag + "/sib" + std::to_string(m.spawned++));
         }},
        {"adds components",
         [](Meddler& m) {
             for (int i = 0; i < 20; ++i)
                 AddMeddler(m.element(), *m.journal, m.tag + "+" + std::to_string(m.spawned++));
         }},
        {"creates roots",
         [](Meddler& m) {
             for (int i = 0; i < 5; ++i)
                 AddMeddler(Scenes().CreateRoot("extra"), *m.journal,
                            m.tag + "/root" + std::to_string(m.spawned++));
         }},
        {"destroys its next sibling",
         [](Meddler& m) { Destroy(m.element().parent()->Find("a2")); }},
        {"destroys its parent", [](Meddler& m) { Destroy(m.element().parent()); }},
        {"moves its siblings to another root",
         [](Meddler& m) {
             // The acting element is a1, so a0 lies before it among the siblings and a2 and a3
             // after it. The parent is looked up once, and any sibling that is no longer there is
             // passed over.
             Element* parent = m.element().parent();
             for (const char* name : {"a0", "a2", "a3"})
                 if (Element* s = parent->Find(name)) s->SetParent(Scenes().FindRoot("B"), false);
         }},
        {"moves itself to another root",
         [](Meddler& m) { m.element().SetParent(Scenes().FindRoot("B"), true); }},
        {"moves another root under itself",
         [](Meddler& m) {
             // B may already be gone by the time the hook runs.
             if (Element* b = Scenes().FindRoot("B")) b->SetParent(&m.element(), false);
         }},
        {"switches its parent off", [](Meddler& m) { m.element().parent()->SetActive(false); }},
        {"switches itself on and off",
         [](Meddler& m) {
             // Flipping twice restores the starting state whichever it was, and can set off enable
             // and disable hooks inside the hook that is still running.
             m.element().SetActive(!m.element().activeSelf());
             m.element().SetActive(!m.element().activeSelf());
         }},
        {"loads another scene", [](Meddler&) { Scenes().LoadSceneNow("Two"); }},
    };
    const std::pair<const char*, Hook> hooks[] = {{"Awake", Hook::Awake},
                                                  {"OnEnable", Hook::OnEnable},
                                                  {"Start", Hook::Start},
                                                  {"OnDisable", Hook::OnDisable},
                                                  {"OnDestroy", Hook::OnDestroy}};
    for (const auto& [hookName, hook] : hooks)
        for (const auto& [actionName, action] : actions) {
            SCOPED_TRACE(std::string(hookName) + " " + actionName);
            Journal journal;
            {
                // Declared inside the block and after the journal, so that the hooks run by its
                // destruction still have a journal to write to.
                Engine eng{{.seed = 1}};
                eng.world().RegisterScene("One", [&, hook = hook, action = action](World& w) {
                    auto& a = w.CreateRoot("A");
                    for (int i = 0; i < 4; ++i) {
                        auto& child = a.CreateChild("a" + std::to_string(i));
                        // Each child gets a second component and a grandchild with one of its own,
                        // so after the action on a1 there is more to visit on the same element,
                        // below it and beside it.
                        auto& m = AddMeddler(child, journal, "a" + std::to_string(i));
                        AddMeddler(child, journal, "a" + std::to_string(i) + "'");
                        AddMeddler(child.CreateChild("deep"), journal,
                                   "a" + std::to_string(i) + "/deep");
                        if (i == 1) {
                            // Only the first component of a1 acts. Setting this after the
                            // component was added is still in time for Awake, since the scene is
                            // only being built.
                            m.when = hook;
                            m.act = action;
                        }
                    }
                    AddMeddler(w.CreateRoot("B"), journal, "B");
                });
                int menus = 0;  // a hook may load it more than once
                eng.world().RegisterScene("Two", [&](World& w) {
                    // The running number gives each load of the scene its own tag. With a shared
                    // one, a second life would be appended to the first and look like a hook after
                    // destroy.
                    AddMeddler(w.CreateRoot("menu"), journal, "menu" + std::to_string(menus++));
                });
                eng.world().LoadSceneNow("One");
                // A Ref and not a pointer, because an action may have destroyed A already or may
                // do so in a later frame. The checks below then skip the steps that need it.
                const Ref<Element> a = eng.world().FindRoot("A");
                eng.Step(0.1f);
                // From here the script gives the later hooks their chance: off for OnDisable, on
                // again for a second OnEnable, and destroying a1 for OnDestroy. Awake and the
                // first OnEnable came with the load, Start with the first step.
                if (a) a->SetActive(false);
                eng.Step(0.1f);
                if (a) a->SetActive(true);
                eng.Step(0.1f);
                if (a) {
                    // If an action moved a1 under B, it is not found here and is destroyed with
                    // its scene instead.
                    if (Element* a1 = a->Find("a1")) Destroy(a1);
                }
                eng.Step(0.1f);
                eng.world().LoadScene("Two");
                eng.Step(0.1f);
                // Whatever the action did, even loading this scene itself, a load requested
                // afterwards must still go through.
                EXPECT_EQ(eng.world().activeSceneName(), "Two");
                EXPECT_NE(eng.world().FindRoot("menu"), nullptr);
                eng.Step(0.1f);
            }
            // Runs after the engine's destruction, which supplies the last "destroy" events.
            ExpectSoundLifecycles(journal);
        }
}

TEST(TreeChangingHooks, WhatAHookAddsUnderADyingElementGoesWithIt) {
    Journal journal;
    {
        Engine eng{{.seed = 1}};
        auto& doomed = eng.world().CreateRoot("doomed");
        auto& m = AddMeddler(doomed, journal, "doomed");
        // The hook is chosen after AddComponent on a live root, where Awake has already run.
        // OnDestroy is still to come, so it is not missed.
        m.when = Hook::OnDestroy;
        m.act = [](Meddler& self) {
            // Never woken: a dying tree takes no new hooks.
            AddMeddler(self.element().CreateChild("late"), *self.journal, "late");
            Instantiate(Template("late2", [](Element&) {}), &self.element());
        };
        Destroy(&doomed);
        eng.Step(0.1f);
        // The two elements added during the destruction are gone too, neither left as a root nor
        // kept for another frame.
        EXPECT_EQ(eng.world().ElementCount(), 0u);
    }
    ExpectSoundLifecycles(journal);
    // A tag enters the journal with its first hook, so one entry means that "late" had none at
    // all, not even a destroy.
    EXPECT_EQ(journal.size(), 1u);
}

TEST(TreeChangingHooks, AnUnregisteredSceneIsLoggedOnceAndDropped) {
    Engine eng{{.seed = 1}};
    eng.world().RegisterScene("Table", [](World& w) { w.CreateRoot("table"); });
    eng.world().LoadSceneNow("Table");
    eng.world().LoadScene("Menu");
    // Time goes on after the failed load. Were the request kept and tried again, each further
    // attempt would log another warning.
    eng.Run(1);
    ASSERT_EQ(eng.log().lines().size(), 1u);
    EXPECT_EQ(eng.log().lines()[0], "Scene 'Menu' is not registered");
    EXPECT_EQ(eng.log().LevelAt(0), LogLevel::Warning);
    // The failed request leaves the current scene as it was, since nothing is torn down for a
    // scene that cannot be built.
    EXPECT_EQ(eng.world().activeSceneName(), "Table");
    EXPECT_NE(eng.world().FindRoot("table"), nullptr);
    // Asking again is logged again, and a good load still goes through.
    eng.world().LoadScene("Menu");
    eng.Run(1);
    EXPECT_EQ(eng.log().lines().size(), 2u);
    // Registering the scene does not revive the two dropped requests, so it has to be asked for
    // again.
    eng.world().RegisterScene("Menu", [](World& w) { w.CreateRoot("menu"); });
    eng.world().LoadScene("Menu");
    eng.Step(0.1f);
    EXPECT_EQ(eng.world().activeSceneName(), "Menu");
}

}  // namespace
