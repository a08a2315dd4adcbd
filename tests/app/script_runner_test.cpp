/*
 * Runs short scripts through app::ScriptRunner against a bare engine and compares the exit code,
 * the printed output and the exact error text. The tests build the elements, components and
 * settings that a script will touch, run it, then look at the engine and the two streams. Each
 * script gets a new runner, but the engine, its world, preferences, clock and recorder last for
 * the whole test, so a later script sees what an earlier one left. Two tests drive the runner
 * frame by frame with Poll instead of letting it run headless.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "scenes/house_video.h"

namespace {

// A game without scenes of its own: the tests build the elements they need.
struct TestHost : app::ScriptHost {
    engine::Engine eng{{.seed = 1}};
    int restarts = 0;
    engine::Engine& engine() override { return eng; }
    // Always refuses, so the "restart" row below can check that the host's own error text reaches
    // the script's error line.
    bool Restart(std::string& error) override {
        ++restarts;
        error = "no restart in this test";
        return false;
    }
};

// GoogleTest builds a new fixture for every test, so no test inherits another's world, preferences
// or output.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    TestHost host;
    // Both streams keep growing over several Run calls, so a test empties err with err.str("")
    // before it compares a second message.
    std::ostringstream out, err;

    // The runner lives only for this call. Its line count, frame step and its marks in the log and
    // the recorded clips begin afresh with every script, while the host's engine carries on.
    int Run(std::string_view script) {
        app::ScriptRunner runner(host, out, err);
        runner.Load(script);
        return runner.RunHeadless();
    }
    engine::World& world() { return host.eng.world(); }
    engine::Text& AddText(engine::Element& e, std::string text) {
        auto& t = e.AddComponent<engine::Text>();
        t.text = std::move(text);
        return t;
    }
};

TEST_F(ScriptRunnerTest, StopsAtTheFirstFailingLineAndNamesIt) {
    AddText(world().CreateRoot("Title"), "Video Poker");
    const int rc =
        Run("# a comment\n"
            "\n"
            "print Title\n"
            "expect Title Video Poker\n"
            "expect Title Poker\n"
            "print Title\n");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out.str(), "Title: Video Poker\n");  // the line after the failure never ran
    EXPECT_EQ(err.str(), "line 5: expect: 'Title' shows 'Video Poker', not 'Poker'\n");
}

// Blank lines, indented comments, a Windows line ending and a leading byte-order mark are all
// accepted. err is never emptied between the runs, so the last check covers all three.
TEST_F(ScriptRunnerTest, ACompleteScriptExitsZero) {
    EXPECT_EQ(Run("# nothing but comments\n\n   \n\t# indented\r\n"), 0);
    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(Run("\xEF\xBB\xBF# saved with a byte-order mark\nframes 1\n"), 0);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScriptRunnerTest, RejectsUnknownCommandsAndBadArguments) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"jump", "line 1: unknown command 'jump'"},
        {"wait", "line 1: wait: usage: wait SECONDS"},
        {"wait 1s", "line 1: wait: usage: wait SECONDS"},
        {"wait -1", "line 1: wait: usage: wait SECONDS"},
        {"wait nan", "line 1: wait: usage: wait SECONDS"},
        {"wait 1 2", "line 1: wait: usage: wait SECONDS"},
        {"wait 100000",
         "line 1: wait: waits longer than 1000000 frames; move the wall clock "
         "with 'clock +SECONDS'"},
        {"frames 2.5", "line 1: frames: usage: frames N"},
        {"frames 0x10", "line 1: frames: usage: frames N"},
        {"step 0", "line 1: step: usage: step SECONDS"},
        {"drag 0 0 10 10", "line 1: drag: usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 0 0 10 10 0", "line 1: drag: usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 0 0 10 x 1", "line 1: drag: usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 0 0 10 10 1 2", "line 1: drag: usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"expect-balance 1e3", "line 1: expect-balance: usage: expect-balance N"},
        {"expect-balance 99999999999999999999", "line 1: expect-balance: usage: expect-balance N"},
        {"balance now", "line 1: balance: usage: balance"},
        {"expect-active Title maybe",
         "line 1: expect-active: usage: expect-active PATH "
         "true|false"},
        {"expect Title", "line 1: expect: usage: expect PATH TEXT"},
        {"set-pref coins number 5", "line 1: set-pref: usage: set-pref KEY int|float|text VALUE"},
        {"set-pref coin int 2147483648", "line 1: set-pref: '2147483648' is not a 32-bit integer"},
        {"set-pref coin int 12abc", "line 1: set-pref: '12abc' is not a 32-bit integer"},
        {"set-pref volume float 0.5.1", "line 1: set-pref: '0.5.1' is not a number"},
        {"clock tomorrow", "line 1: clock: bad date-time 'tomorrow' (YYYY-MM-DDTHH:MM:SS)"},
        {"clock +1h", "line 1: clock: usage: clock YYYY-MM-DDTHH:MM:SS|+SECONDS|-SECONDS"},
        {"scene Nowhere", "line 1: scene: no scene named 'Nowhere'"},
        {"restart", "line 1: restart: no restart in this test"},
        {"screen 390", "line 1: screen: usage: screen W H"},
        {"screen 0 844", "line 1: screen: usage: screen W H"},
        {"screen 390 844 3", "line 1: screen: usage: screen W H"},
        {"screen 390 10001", "line 1: screen: usage: screen W H"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(Run(c.line), 1) << c.line;
        EXPECT_EQ(err.str(), std::string(c.error) + "\n") << c.line;
    }
}

// A phone's screen: the canvas takes its shape, and a top bar moves with its edge, so a tap
// finds it there.
TEST_F(ScriptRunnerTest, ScreenLaysTheScenesOutForAPhonesShape) {
    auto& canvas = world().CreateRoot("Canvas");
    auto& back = canvas.CreateChild("Back");
    back.localPosition = {0, 900, 0};
    back.size = {100, 100};
    back.AddComponent<engine::Button>();
    back.SetAnchor(engine::Anchor::Top);
    // The tap follows in the same script, so it has to find the button at its moved place without
    // a frames line in between.
    ASSERT_EQ(Run("screen 390 844\ntap Canvas/Back\n"), 0) << err.str();
    // The width stays 1080 and the height follows the screen's shape: 1080 * 844 / 390 is about
    // 2337.
    EXPECT_EQ(world().canvasSize(), (engine::Vector2{1080, 2337}));
    // The canvas grows by 417 over its usual 1920, half of it above the centre, so the top anchor
    // lifts the button by 208.5 to 1108.5.
    EXPECT_FLOAT_EQ(back.WorldPosition().y, 900 + (2337 - 1920) / 2.0f);
    ASSERT_EQ(Run("screen 768 1024\n"), 0) << err.str();
    // This screen is wider in shape than 1080 by 1920, so now the height stays and the width
    // grows: 1920 * 768 / 1024 = 1440. With no extra height the button is back at 900, which also
    // shows that shifts do not add up from one screen to the next.
    EXPECT_EQ(world().canvasSize(), (engine::Vector2{1440, 1920}));
    EXPECT_FLOAT_EQ(back.WorldPosition().y, 900);
}

TEST_F(ScriptRunnerTest, TapPressesOnlyWhatAFingerReachesAndPressIgnoresCovers) {
    auto& canvas = world().CreateRoot("Canvas");
    int presses = 0;
    // All buttons raise the same counter, so the totals below also reveal a press on a button that
    // should have been out of reach.
    auto add = [&](engine::Element& parent, const char* name) -> engine::Button& {
        auto& b = parent.CreateChild(name).AddComponent<engine::Button>();
        b.SetAction([&] { ++presses; });
        return b;
    };
    add(canvas, "Deal");
    add(canvas, "Locked").interactable = false;
    add(canvas, "Off").SetEnabled(false);
    add(canvas, "Hidden").element().SetActive(false);
    auto& panel = canvas.CreateChild("Panel");
    // Ok itself stays active and only its parent is switched off, so the expected error names the
    // panel as the reason.
    add(panel, "Ok");
    panel.SetActive(false);
    canvas.CreateChild("Label");
    // A pop-up's background over a button to the side.
    add(canvas, "Under").element().localPosition = {500, 0, 0};
    auto& cover = world().CreateRoot("Cover");
    cover.localPosition = {500, 0, 0};
    // Being a raycast target is what makes the image take the finger's tap in place of the button
    // beneath it.
    cover.AddComponent<engine::Image>().raycastTarget = true;

    // Three presses: a tap by full path, a tap by the ** pattern, and a press on the covered
    // button, which a tap could not reach.
    EXPECT_EQ(Run("tap Canvas/Deal\ntap **/Deal\npress Canvas/Under\n"), 0);
    EXPECT_EQ(presses, 3);
    const struct {
        const char* args;
        const char* error;  // after "line 1: COMMAND: "
    } cases[] = {
        {"Canvas/Nope", "'Canvas' has no child 'Nope'"},
        {"Canvas/Locked", "'Canvas/Locked' is not interactable"},
        {"Canvas/Off", "'Canvas/Off' is not interactable"},
        {"Canvas/Hidden", "'Canvas/Hidden' is hidden"},
        {"Canvas/Panel/Ok", "'Canvas/Panel/Ok' is hidden ('Canvas/Panel' is hidden)"},
        {"Canvas/Label", "'Canvas/Label' has no button"},
    };
    // tap and press must refuse these elements with the same words; the cover is the one obstacle
    // here that they treat differently.
    for (const char* command : {"tap", "press"}) {
        for (const auto& c : cases) {
            const std::string line = std::string(command) + " " + c.args;
            err.str("");
            EXPECT_EQ(Run(line), 1) << line;
            EXPECT_EQ(err.str(), "line 1: " + std::string(command) + ": " + c.error + "\n") << line;
        }
    }
    err.str("");
    EXPECT_EQ(Run("tap Canvas/Under"), 1);
    EXPECT_EQ(err.str(), "line 1: tap: 'Canvas/Under' is covered by 'Cover'\n");
    // expect-covered holds exactly where such a tap fails for the cover, and presses nothing.
    EXPECT_EQ(Run("expect-covered Canvas/Under"), 0);
    // A locked button cannot be tapped either, yet expect-covered fails on it, because the reason
    // is the lock and not a cover.
    for (const auto& [args, error] :
         {std::pair{"Canvas/Deal", "'Canvas/Deal' can be tapped"},
          std::pair{"Canvas/Locked", "'Canvas/Locked' is not interactable"}}) {
        err.str("");
        EXPECT_EQ(Run(std::string("expect-covered ") + args), 1) << args;
        EXPECT_EQ(err.str(), std::string("line 1: expect-covered: ") + error + "\n");
    }
    // Still three: neither the refused taps and presses nor the expect-covered checks have run a
    // button's action.
    EXPECT_EQ(presses, 3);
    // Half uncovered: the finger taps the half it sees.
    cover.localPosition = {560, 0, 0};
    EXPECT_EQ(Run("expect-covered Canvas/Under"), 1);
    EXPECT_EQ(Run("tap Canvas/Under"), 0);
    EXPECT_EQ(presses, 4);
}

TEST_F(ScriptRunnerTest, ReadsTheTextAnElementShows) {
    auto& bar = world().CreateRoot("Bar");
    AddText(bar.CreateChild("Own"), "own");
    // The text sits on a child here, as it does for Chips, so print and expect have to look below
    // the named element.
    AddText(bar.CreateChild("Button").CreateChild("Text"), "Deal");
    auto& chips = bar.CreateChild("Chips");
    AddText(chips.CreateChild("Amount"), "500,000");
    AddText(bar.CreateChild("Blank"), "  ");
    AddText(bar.CreateChild("Empty"), "");
    bar.CreateChild("Nothing");
    bar.CreateChild("Hidden").SetActive(false);
    // Find has to return the child although it is inactive, since its result is dereferenced at
    // once.
    AddText(*bar.Find("Hidden"), "shh");

    // Unquoted text loses the spaces around it, so "  500,000  " matches. Quotes keep spaces, and
    // they are the way to expect blank or empty text.
    EXPECT_EQ(Run("print Bar/Own\n"
                  "print Bar/Button\n"
                  "print Bar/Chips\n"
                  "expect Bar/Chips 500,000\n"
                  "expect Bar/Chips   500,000  \n"
                  "expect Bar/Blank \"  \"\n"
                  "expect Bar/Empty \"\"\n"
                  "expect Bar/Own \"own\"\n"
                  "expect-active Bar/Own true\n"
                  "expect-active Bar/Hidden false\n"
                  "expect-absent Bar/Gone\n"),
              0)
        << err.str();
    // Only the print lines write here; checks that pass stay silent.
    EXPECT_EQ(out.str(), "Bar/Own: own\nBar/Button: Deal\nBar/Chips: 500,000\n");
    // An element without text is an error, not an empty text. Likewise a missing element does not
    // pass as inactive: expect-active false needs it to exist, and expect-absent is the check for
    // one that is gone.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"print Bar/Nothing", "line 1: print: 'Bar/Nothing' shows no text"},
        {"expect Bar/Blank \" \"", "line 1: expect: 'Bar/Blank' shows '  ', not ' '"},
        {"expect-active Bar/Hidden true", "line 1: expect-active: 'Bar/Hidden' is hidden"},
        {"expect-active Bar/Own false", "line 1: expect-active: 'Bar/Own' is shown"},
        {"expect-active Bar/Gone false", "line 1: expect-active: 'Bar' has no child 'Gone'"},
        {"expect-absent Bar/Own", "line 1: expect-absent: 'Bar/Own' exists"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(Run(c.line), 1) << c.line;
        EXPECT_EQ(err.str(), std::string(c.error) + "\n") << c.line;
    }
}

TEST_F(ScriptRunnerTest, WaitsInFramesOfTheStep) {
    auto& clock = host.eng.clock();
    ASSERT_EQ(Run("step 0.1\nwait 0.25\n"), 0);
    EXPECT_EQ(clock.frameCount(), 3u);  // 0.1, 0.1 and a last frame of 0.05
    EXPECT_NEAR(clock.time(), 0.25, 1e-6);
    ASSERT_EQ(Run("frames 4\nwait 0\n"), 0);  // a new script starts at 1/60 again
    // The 3 frames from before plus 4; "wait 0" adds none.
    EXPECT_EQ(clock.frameCount(), 7u);
    EXPECT_NEAR(clock.unscaledDeltaTime(), 1.0 / 60, 1e-6);
    // Game time slows with the time scale; waits count unscaled time as the frame loop does.
    clock.SetTimeScale(0.5f);
    ASSERT_EQ(Run("wait 1\n"), 0);
    // One second at 1/60 is 60 frames on top of the 7. Had the wait counted game time at half
    // speed, it would have taken 120.
    EXPECT_EQ(clock.frameCount(), 67u);
}

TEST_F(ScriptRunnerTest, PollLetsAnotherFrameLoopDriveTheScript) {
    // A window steps its own frame length; the wait ends once that much time has passed.
    AddText(world().CreateRoot("T"), "x");
    app::ScriptRunner runner(host, out, err);
    runner.Load("wait 1\nprint T\nframes 2\n");
    int frames = 0;
    // Poll comes before each step: it runs lines until one has to wait, and returns false once the
    // script is over. Steps of 0.3 reach 1.2 after four frames, which ends the wait of 1; then the
    // text is printed and two more frames are asked for.
    while (runner.Poll()) {
        host.eng.Step(0.3f);
        ++frames;
    }
    EXPECT_EQ(runner.exitCode(), 0);
    EXPECT_EQ(frames, 4 + 2);
    EXPECT_EQ(out.str(), "T: x\n");
}

TEST_F(ScriptRunnerTest, AbortReportsTheLineBeingWaitedOn) {
    app::ScriptRunner runner(host, out, err);
    runner.Load("frames 1\nwait 5\nprint Never\n");
    ASSERT_TRUE(runner.Poll());
    host.eng.Step(0.1f);
    ASSERT_TRUE(runner.Poll());
    runner.Abort("the window was closed before the script ended");
    EXPECT_FALSE(runner.Poll());
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(err.str(), "line 2: the window was closed before the script ended\n");
}

struct Marker : engine::Component {
    // Static, because the scene builds its own Marker out of the test's reach. It outlives the
    // engine, so a test has to reset it before use.
    static inline int starts = 0;
    void Start() override { ++starts; }
};

TEST_F(ScriptRunnerTest, SceneLoadsAsTheGameDoesAndRunsItsStart) {
    world().RegisterScene(
        "Menu", [](engine::World& w) { w.CreateRoot("MenuRoot").AddComponent<Marker>(); });
    world().CreateRoot("Old");
    Marker::starts = 0;
    // No frames line follows the scene command, yet the old root is gone by the next lines and, at
    // the end of the script, Start has run exactly once.
    ASSERT_EQ(Run("scene Menu\nexpect-scene Menu\nexpect-absent Old\nexpect-active MenuRoot "
                  "true\n"),
              0)
        << err.str();
    EXPECT_EQ(Marker::starts, 1);
    // A new script, but the same world, so Menu is still the active scene.
    EXPECT_EQ(Run("expect-scene Table"), 1);
    EXPECT_EQ(err.str(), "line 1: expect-scene: active scene is 'Menu', not 'Table'\n");
}

TEST_F(ScriptRunnerTest, SceneFailsWhenTheGameLoadsAnotherInItsPlace) {
    struct Redirect : engine::Component {
        // Asks for B in every update, so also in the frame in which the script has asked for A.
        // The command then finds B active and must report that instead of passing.
        void Update() override { engine::Scenes().LoadScene("B"); }
    };
    world().RegisterScene("A", [](engine::World&) {});
    world().RegisterScene("B", [](engine::World&) {});
    world().CreateRoot("Redirector").AddComponent<Redirect>();  // loads B during the frame
    EXPECT_EQ(Run("scene A\n"), 1);
    EXPECT_EQ(err.str(), "line 1: scene: 'A' did not load (active scene 'B')\n");
}

TEST_F(ScriptRunnerTest, PrefsAreReadWrittenAndSaved) {
    auto& prefs = host.eng.settings();
    prefs.SetInt("coin", 42);
    // Taken after the first SetInt, so that the later comparison counts only the script's own
    // saves.
    const int savesBefore = prefs.saveCount();
    // Text loses its outer spaces but keeps the inner one, giving "12 345", while quotes keep a
    // value of spaces alone. A missing key is no error for pref: it prints (absent), and
    // expect-pref accepts the same word.
    ASSERT_EQ(Run("pref coin\n"
                  "pref coins\n"
                  "set-pref coins text   12 345  \n"
                  "set-pref blank text \"  \"\n"
                  "set-pref volume float 0.25\n"
                  "set-pref level int -7\n"
                  "pref coins\n"
                  "pref volume\n"
                  "expect-pref level -7\n"
                  "expect-pref blank \"  \"\n"
                  "delete-pref coin\n"
                  "expect-pref coin (absent)\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "coin: 42\ncoins: (absent)\ncoins: 12 345\nvolume: 0.25\n");
    EXPECT_EQ(prefs.GetString("blank"), "  ");
    // An exact comparison is fine here because 0.25 has an exact binary form.
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetInt("level"), -7);
    EXPECT_FALSE(prefs.HasKey("coin"));
    // Four set-pref lines and one delete-pref; reading saves nothing.
    EXPECT_EQ(prefs.saveCount(), savesBefore + 5);  // every write is saved at once
    EXPECT_EQ(Run("expect-pref level 7"), 1);
    EXPECT_EQ(err.str(), "line 1: expect-pref: level is '-7', not '7'\n");
}

TEST_F(ScriptRunnerTest, ClockSetsTheWallClockWhichRunsOnWithTheFrames) {
    auto& clock = host.eng.clock();
    // 23:59:30 plus the 20 seconds waited is 23:59:50; plus 60 and minus 30 gives 00:00:20 on the
    // next day. Half a second is exact in binary, so the forty frames add up to 20 without falling
    // just short, which cutting to whole seconds would turn into 19.
    ASSERT_EQ(Run("clock 2026-03-01T23:59:30\nstep 0.5\nwait 20\nclock +60\nclock -30\n"), 0)
        << err.str();
    EXPECT_EQ(clock.Now().TruncatedToSecond().ToIso(), "2026-03-02T00:00:20");
}

TEST_F(ScriptRunnerTest, ExpectLogMatchesLinesInOrderSinceThePreviousMatch) {
    struct Logger : engine::Component {
        void Start() override {
            engine::LogLine("Coins : 500000");
            engine::LogLine("Sign-in done");
        }
    };
    // Logged before there is a runner, and still to be found by the first check.
    engine::LogLine("start-up");
    world().CreateRoot("L").AddComponent<Logger>();
    // The first check sees the whole run, start-up included.
    EXPECT_EQ(Run("expect-log start-up\n"
                  "frames 1\n"
                  "expect-log Coins\n"
                  "expect-log Sign-in\n"
                  "expect-log Sign-in\n"),
              1);
    EXPECT_EQ(err.str(), "line 5: expect-log: no log line containing 'Sign-in'\n");
    err.str("");
    // A new runner searches from the beginning again, so Coins is found a second time. That match
    // puts the mark behind start-up, which was logged earlier.
    EXPECT_EQ(Run("expect-log Coins\nexpect-log start-up\n"), 1);  // in order only
    EXPECT_EQ(err.str(), "line 2: expect-log: no log line containing 'start-up'\n");
}

TEST_F(ScriptRunnerTest, ChecksWhatTheDeviceRecorded) {
    struct Device : engine::Component {
        void Start() override {
            auto& rec = engine::Current().recorder();
            // The order of these two clips matters to the checks below: coinSound comes after
            // cardFlipSound.
            rec.played.push_back({"cardFlipSound"});
            rec.played.push_back({"coinSound"});
            engine::App().Vibrate();
            engine::App().OpenUrl("https://example.com/store");
        }
    };
    world().CreateRoot("D").AddComponent<Device>();
    // The frame comes first because Start fills the recorder. expect-played moves the mark past
    // the clip it finds, and expect-not-played looks only behind the mark, so a clip can be
    // expected and then be ruled out on the next line.
    ASSERT_EQ(Run("frames 1\n"
                  "expect-played cardFlipSound\n"
                  "expect-not-played cardFlipSound\n"
                  "expect-played coinSound\n"
                  "expect-not-played coinSound\n"
                  "expect-vibrations 1\n"
                  "expect-opened https://example.com/store\n"),
              0)
        << err.str();
    // The recorder still holds the same two clips, one vibration and one opened address. Each
    // row's new runner starts from the first clip, and a second check for the same clip or address
    // fails because the first has used it up.
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"expect-played coinSound\nexpect-played coinSound",
         "line 2: expect-played: 'coinSound' was not played"},
        {"expect-played coinSound\nexpect-not-played coinSound\nexpect-played noWinSound",
         "line 3: expect-played: 'noWinSound' was not played"},
        {"expect-played cardFlipSound\nexpect-not-played coinSound",
         "line 2: expect-not-played: 'coinSound' was played"},
        {"expect-vibrations 2", "line 1: expect-vibrations: 1 vibrations, not 2"},
        {"expect-opened https://example.com/store\nexpect-opened https://example.com/store",
         "line 2: expect-opened: 'https://example.com/store' was not opened"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_EQ(err.str(), std::string(c.error) + "\n") << c.script;
    }
}

// A long run keeps only its newest clips: a check still finds what came after its mark, and
// one over clips that are gone fails rather than pass unchecked.
TEST_F(ScriptRunnerTest, ClipChecksInALongRunSeeOnlyTheClipsKept) {
    struct Clicker : engine::Component {
        void Update() override { engine::Current().recorder().played.push_back({"cardFlipSound"}); }
    };
    auto& rec = host.eng.recorder();
    rec.played.SetCapacity(8);
    // The clip with index 0. Finding it puts the script's mark at 1, and the twenty frames then
    // push far more than the 8 clips that are kept.
    rec.played.push_back({"coinSound"});
    world().CreateRoot("C").AddComponent<Clicker>();
    // winSound was never played, but part of the stretch after the mark has been dropped, so the
    // runner cannot know that and fails.
    EXPECT_EQ(Run("expect-played coinSound\nframes 20\nexpect-not-played winSound\n"), 1);
    EXPECT_EQ(err.str(),
              "line 3: expect-not-played: the clips played since the last expect-played are no "
              "longer all kept\n");
    // Indexes count from the start of the recording, not from the oldest kept clip, so dropping
    // clips raises firstIndex.
    EXPECT_GT(rec.played.firstIndex(), 1u);
    EXPECT_LE(rec.played.size(), 8u);
    err.str("");
    // Clips are missing here too, but expect-played finds one that is kept and sets the mark
    // there, so nothing after it is lost.
    EXPECT_EQ(Run("frames 1\nexpect-played cardFlipSound\nexpect-not-played winSound\n"), 0)
        << err.str();
    const size_t end = rec.played.endIndex();
    // coinSound was dropped long ago, so every kept clip is a card flip. Counting from two before
    // the end finds just the newest two.
    EXPECT_EQ(rec.CountPlayed("cardFlipSound"), static_cast<int>(rec.played.size()));
    EXPECT_EQ(rec.CountPlayed("cardFlipSound", end - 2), 2);
    rec.played.clear();
    EXPECT_TRUE(rec.played.empty());
    // Clearing does not restart the numbering, so a mark taken earlier cannot point at a clip
    // recorded later.
    EXPECT_EQ(rec.played.firstIndex(), end);
}

TEST_F(ScriptRunnerTest, BalanceReadsThePlayerState) {
    EXPECT_EQ(Run("balance"), 1);
    EXPECT_EQ(err.str(), "line 1: balance: no player state (VideoPokerController) in this run\n");
    // Saved before the controller is added, because its opening balance comes from here: 1234567 -
    // 67 = 1234500.
    host.eng.settings().SetString("coins", "1234567");
    auto& vpc = world()
                    .CreateRoot("VideoPokerController")
                    .AddComponent<quorl::VideoPoker::VideoPokerController>();
    vpc.UpdateCoin(-67);
    err.str("");
    EXPECT_EQ(Run("balance\nexpect-balance 1234500\nexpect-balance 1234567\n"), 1);
    EXPECT_EQ(out.str(), "balance: 1234500\n");
    EXPECT_EQ(err.str(), "line 3: expect-balance: balance is 1234500, not 1234567\n");
}

TEST_F(ScriptRunnerTest, ExpectLedgerPrintsTheFiguresAndFailsWhenAChipIsUnaccounted) {
    host.eng.settings().SetString("coins", "1000");
    auto& vpc = world()
                    .CreateRoot("VideoPokerController")
                    .AddComponent<quorl::VideoPoker::VideoPokerController>();
    // Enters a win of 500 as one ledger line that is still being counted. The next call moves 10
    // of it into the balance, which leaves 490: 1010 + 490 = 1000 + 500.
    const auto count = vpc.BeginCount(500, quorl::VideoPoker::ChipReason::kWin);
    vpc.UpdateCoin(10, count);
    EXPECT_EQ(Run("expect-ledger"), 0);
    EXPECT_EQ(out.str(),
              "ledger: balance 1010 + counting 490 = opening 1000 + lines 500 (1 lines)\n");
    // Now 1011 + 490 is 1501 against 1500, so a single chip that has no line is enough to fail the
    // check.
    vpc.coins += 1;  // a chip made outside UpdateCoin
    EXPECT_EQ(Run("expect-ledger"), 1);
    EXPECT_EQ(err.str(),
              "line 1: expect-ledger: the ledger does not hold: balance 1011 + counting 490 != "
              "opening 1000 + lines 500 (1 lines)\n");
    err.str("");
    // This host offers no kill, so the command fails like any other line instead of ending the
    // test process.
    EXPECT_EQ(Run("kill"), 1);
    EXPECT_EQ(err.str(), "line 1: kill: not available here\n");
}

TEST_F(ScriptRunnerTest, ModeSetsTheVariantOfTheNextTable) {
    EXPECT_EQ(Run("mode DEUCES_WILD"), 1);
    EXPECT_EQ(err.str(), "line 1: mode: the player state is not there\n");
    auto& vpc = world()
                    .CreateRoot("VideoPokerController")
                    .AddComponent<quorl::VideoPoker::VideoPokerController>();
    EXPECT_EQ(Run("mode JOKER_POKER"), 0);
    EXPECT_EQ(vpc.mode, quorl::VideoPoker::GameMode::JOKER_POKER);
    err.str("");
    EXPECT_EQ(Run("mode BLACKJACK"), 1);
    EXPECT_EQ(err.str(), "line 1: mode: no variant named 'BLACKJACK'\n");
    // An unknown name leaves the variant chosen before in place.
    EXPECT_EQ(vpc.mode, quorl::VideoPoker::GameMode::JOKER_POKER);
}

TEST_F(ScriptRunnerTest, ExpectInteractableChecksTheButtonLock) {
    auto& deal = world().CreateRoot("Deal");
    auto& button = deal.AddComponent<engine::Button>();
    world().CreateRoot("Label");
    EXPECT_EQ(Run("expect-interactable Deal true"), 0);
    button.interactable = false;
    EXPECT_EQ(Run("expect-interactable Deal false\nexpect-interactable Deal true"), 1);
    EXPECT_EQ(err.str(), "line 2: expect-interactable: 'Deal' is locked\n");
    err.str("");
    // An element without a button is an error even when false is expected; it does not count as
    // locked.
    EXPECT_EQ(Run("expect-interactable Label false"), 1);
    EXPECT_EQ(err.str(), "line 1: expect-interactable: 'Label' has no button\n");
    err.str("");
    EXPECT_EQ(Run("expect-interactable Deal maybe"), 1);
    EXPECT_EQ(err.str(),
              "line 1: expect-interactable: usage: expect-interactable PATH true|false\n");
}

TEST_F(ScriptRunnerTest, VideoReadyForcesTheHouseVideosReadyOrNot) {
    EXPECT_EQ(Run("video-ready true"), 1);
    EXPECT_EQ(err.str(), "line 1: video-ready: the game's own videos are not in use in this run\n");
    auto& house = world().CreateRoot("GameController").AddComponent<scenes::HouseVideos>();
    // Set before Initialize, so that the videos have nothing of their own to offer and readiness
    // can come only from the command.
    house.available = false;  // no fill
    house.Initialize("id", false);
    EXPECT_EQ(Run("wait 2\nvideo-ready true"), 0);
    // The runner is gone by now, so the forced state has to live in the HouseVideos component.
    EXPECT_TRUE(house.IsReady("rewardedVideo"));
    EXPECT_EQ(Run("video-ready false"), 0);
    // Videos could be had again, but the forced "not ready" still wins.
    house.available = true;
    EXPECT_FALSE(house.IsReady("rewardedVideo"));
    err.str("");
    EXPECT_EQ(Run("video-ready yes"), 1);
    EXPECT_EQ(err.str(), "line 1: video-ready: usage: video-ready true|false\n");
}

}  // namespace
