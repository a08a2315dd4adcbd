#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/input.h"
#include "platform/engine/math.h"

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
    // The same after an end as SIGKILL makes: nothing runs on the way out and nothing is
    // written that was not on disk already.
    virtual bool Kill(std::string& error) {
        error = "not available here";
        return false;
    }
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

    // What the commands work on.
    struct State {
        ScriptHost& host;
        std::ostream& out;
        float step = 1.0f / 60;
        long framesLeft = 0;
        double secondsLeft = 0;
        std::string awaitScene{};  // `scene` checks the load after its first frame
        // Where the next expect-log / expect-played / expect-opened starts looking.
        size_t logCursor = 0;
        size_t playedCursor = 0;
        size_t openedCursor = 0;
        // The runner's finger: `drag` presses, moves and lifts it through the same input as a
        // player's.
        draw::TapTracker finger{};
        struct Drag {
            engine::Vector3 from, to;
            double seconds = 0, elapsed = 0;
        };
        std::optional<Drag> drag{};
    };

  private:
    void RunLine(size_t index);
    void AfterFrame();
    // The drag's finger after a frame of dt seconds: moved on, or lifted at its end.
    void MoveFinger(double dt);
    void Fail(size_t line, const std::string& what);
    bool Waiting() const;

    State s_;
    std::ostream& err_;
    std::vector<std::string> lines_;
    size_t next_ = 0;     // index of the next line to run
    size_t current_ = 0;  // line of the command being run or waited on (1-based)
    bool finished_ = false;
    bool failed_ = false;
    bool frameRequested_ = false;
};

// The text an element shows: its own Text, else that of its child "Text", else of its child
// "Amount". nullptr when it shows none.
const std::string* ShownText(const engine::Element& element);

}  // namespace app
