#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Element;
class Engine;
}  // namespace engine

namespace app {

// What the runner drives: the running game and, where the host allows it, a restart.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    virtual engine::Engine& engine() = 0;
    // Ends the game as a quit would and starts it again on the same data directory.
    virtual bool Restart(std::string& error) = 0;
};

// Runs a QA script against the game: one command per line, '#' lines and blank lines skipped.
// The first failing command ends the script with "line N: what failed" on the error stream.
//
// The runner does not step frames itself: Poll runs commands until one needs game time and
// says whether a frame is wanted, so the same script runs headless (RunHeadless) or in a
// window whose frame loop calls Poll before each frame.
class ScriptRunner {
  public:
    ScriptRunner(ScriptHost& host, std::ostream& out, std::ostream& err);

    void Load(std::string_view script);

    // Runs commands until one waits for frames. True: step one frame, then call again.
    // False: the script has ended (see exitCode).
    bool Poll();
    // The frame length the script asks for next (the last frame of a wait may be shorter).
    float NextFrameStep() const;

    // Runs the whole script, stepping the host's engine. Returns the exit code.
    int RunHeadless();

    bool finished() const { return finished_; }
    // 0 when every command passed, 1 after a failure.
    int exitCode() const { return failed_ ? 1 : 0; }

    // Fails the script from outside, e.g. when the window closes before the script ends.
    void Abort(const std::string& why);

    struct Args;
    struct Command;
    // Every command the runner knows, in the order of the README.
    static const std::vector<Command>& Commands();

  private:
    void RunLine(size_t index);
    void AfterFrame();
    void Fail(size_t line, const std::string& what);
    bool Waiting() const;

    // Commands: each returns an empty text on success, else what failed.
    std::string Scene(Args& a);
    std::string Wait(Args& a);
    std::string Frames(Args& a);
    std::string StepCmd(Args& a);
    std::string Tap(Args& a);
    std::string Print(Args& a);
    std::string Expect(Args& a);
    std::string ExpectActive(Args& a);
    std::string ExpectAbsent(Args& a);
    std::string ExpectScene(Args& a);
    std::string Balance(Args& a);
    std::string ExpectBalance(Args& a);
    std::string Pref(Args& a);
    std::string SetPref(Args& a);
    std::string DeletePref(Args& a);
    std::string ExpectPref(Args& a);
    std::string Clock(Args& a);
    std::string ExpectLog(Args& a);
    std::string ExpectPlayed(Args& a);
    std::string ExpectNotPlayed(Args& a);
    std::string ExpectVibrations(Args& a);
    std::string ExpectOpened(Args& a);
    std::string Restart(Args& a);

    ScriptHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<std::string> lines_;
    size_t next_ = 0;     // index of the next line to run
    size_t current_ = 0;  // line of the command being run or waited on (1-based)
    bool finished_ = false;
    bool failed_ = false;

    float step_ = 1.0f / 60;
    bool frameRequested_ = false;
    long framesLeft_ = 0;
    double secondsLeft_ = 0;
    std::string awaitScene_;  // `scene` checks the load after its first frame

    // Where the next expect-log / expect-played / expect-opened starts looking.
    size_t logCursor_ = 0;
    size_t playedCursor_ = 0;
    size_t openedCursor_ = 0;
};

// The text an element shows: its own Text, else that of its child "Text", else of its child
// "Amount". nullptr when it shows none.
const std::string* ShownText(const engine::Element& element);

}  // namespace app
