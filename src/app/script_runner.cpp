#include "app/script_runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>
#include <thread>

#include "app/element_path.h"
#include "cards/MultiHand.h"
#include "common/GameMode.h"
#include "menu/MiniGameSlots.h"
#include "menu/SpinController.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/number_text.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "scenes/card_content.h"
#include "scenes/house_video.h"

namespace app {

namespace {

// The runner's finger for `drag`.
constexpr draw::TapTracker::Pointer kFinger = 1;

// One command may not ask for more frames than this: a typo like "wait 1e9" would otherwise
// hang the run. Long waits on the wall clock are what `clock +SECONDS` is for.
constexpr long kMaxFrames = 1'000'000;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A carriage return is dropped at the ends only, which lets a script with CRLF line ends read the
// same; inside a line it stays part of its word.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// For whole numbers the entire text has to match: "12x" fails, as does a leading plus or a value
// too large for T. `out` may have changed even then, so it counts only when true comes back.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // NaN has to be stopped here: comparisons such as `seconds < 0` are false for it, so it
        // would pass the range checks of the commands.
        return engine::ParseFloat(s, out) && std::isfinite(out);
    } else {
        const char* end = s.data() + s.size();
        auto [p, ec] = std::from_chars(s.data(), end, out);
        return ec == std::errc() && p == end;
    }
}

std::string PrefText(const engine::SettingsStore::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return engine::ShortestText(*f);
    // Anything that is neither int nor float must be a string here, as std::get throws otherwise;
    // a further type in Value needs its own branch above.
    return std::get<std::string>(v);
}

std::string Quote(std::string_view s) {
    // Appended piece by piece: GCC 12 warns falsely about "'" + std::string(s).
    std::string q;
    q.reserve(s.size() + 2);
    q += '\'';
    q += s;
    q += '\'';
    return q;
}

// The words of one command line after the command's name.
struct Args {
    // A view into the script's line, as are the words taken from it. A command that keeps one
    // beyond its own call makes a copy, as CmdScene does for awaitScene.
    std::string_view rest;

    // The next blank-separated word; nullopt at the end of the line.
    std::optional<std::string_view> Word() {
        rest = Trim(rest);
        if (rest.empty()) return std::nullopt;
        size_t n = 0;
        while (n < rest.size() && !IsBlank(rest[n]))
            ++n;
        // The blank behind the word stays in `rest` and is trimmed by the next call, so several
        // blanks between words count as one.
        const std::string_view w = rest.substr(0, n);
        rest.remove_prefix(n);
        return w;
    }
    // The rest of the line without its outer blanks; inside double quotes it is taken as it
    // stands, so "" is the empty text and "  " two blanks. nullopt when nothing is left.
    std::optional<std::string> Text() {
        // Takes everything that is left, so it has to be a command's last argument. Only an outer
        // pair of quotes is removed: quotes inside stay, and a lone quote is one character of
        // text.
        const std::string_view t = Trim(rest);
        rest = {};
        if (t.empty()) return std::nullopt;
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
            return std::string(t.substr(1, t.size() - 2));
        return std::string(t);
    }
    // Checked after the words a command takes, so that a surplus word is a usage error instead of
    // being ignored.
    bool AtEnd() const { return Trim(rest).empty(); }
};

using State = ScriptRunner::State;

// `args` is only shown in the usage message; `run` does its own parsing, so a change to one has to
// be made in the other.
struct Command {
    std::string_view name;
    std::string_view args;
    std::string (*run)(State&, Args&);
};

std::string CmdScene(State& s, Args& a) {
    const auto name = a.Word();
    if (!name || !a.AtEnd()) return "usage";
    auto& world = s.host.engine().world();
    if (!world.HasScene(std::string(*name))) return "no scene named " + Quote(*name);
    // As the game does: the load happens at the end of the frame; one more frame runs the
    // new scene's starts.
    world.LoadScene(std::string(*name));
    s.awaitScene = std::string(*name);
    // The first frame ends with the load, so AfterFrame checks the scene name as it counts from 2
    // to 1. The second frame counts down to 0 and the script goes on.
    s.framesLeft = 2;
    return {};
}

std::string CmdWait(State& s, Args& a) {
    const auto w = a.Word();
    double seconds = 0;
    if (!w || !a.AtEnd() || !ParseNumber(*w, seconds) || seconds < 0) return "usage";
    // The limit is in frames, so it moves with the step: at 0.5 s a frame the longest wait is
    // 500000 s.
    if (seconds / s.step > kMaxFrames)
        return "waits longer than " + std::to_string(kMaxFrames) +
               " frames; move the wall clock with 'clock +SECONDS'";
    s.secondsLeft = seconds;
    // The same rounding as in AfterFrame, so a wait of next to nothing asks for no frame: at a
    // step of 0.02 s that is anything up to 0.00002 s.
    if (s.secondsLeft <= s.step * 1e-3) s.secondsLeft = 0;
    return {};
}

std::string CmdFrames(State& s, Args& a) {
    const auto w = a.Word();
    long n = 0;
    if (!w || !a.AtEnd() || !ParseNumber(*w, n) || n < 0) return "usage";
    if (n > kMaxFrames) return "at most " + std::to_string(kMaxFrames) + " frames";
    // With 0 nothing is left to wait for, and Poll goes straight on to the next line.
    s.framesLeft = n;
    return {};
}

// A screen of W x H pixels: the canvas takes its shape and the scenes lay out for it at once.
std::string CmdScreen(State& s, Args& a) {
    const auto w = a.Word(), h = a.Word();
    long width = 0, height = 0;
    if (!w || !h || !a.AtEnd() || !ParseNumber(*w, width) || !ParseNumber(*h, height) ||
        width < 1 || height < 1 || width > 10000 || height > 10000)
        return "usage";
    const engine::ScreenFit fit =
        engine::FitScreen(static_cast<float>(width), static_cast<float>(height));
    s.host.engine().world().SetCanvas(fit.canvas, fit.safe);
    return {};
}

std::string CmdStep(State& s, Args& a) {
    const auto w = a.Word();
    float len = 0;
    // Zero must stay out: CmdWait divides by the step, and a wait in seconds would not get shorter
    // with frames of no length. The new step holds for all later lines, also across a restart.
    if (!w || !a.AtEnd() || !ParseNumber(*w, len) || len <= 0 || len > 10) return "usage";
    s.step = len;
    return {};
}

// The element a command's PATH names, or what failed, worded alike for every command: not
// found, and as the command needs, hidden, without a button or locked.
enum class Need { Element, Button, Pressable };
// `out` may be used only when the returned text is empty; it can point to an element even when the
// button checks fail.
std::string FindArg(State& s, std::string_view path, Need need, engine::Element*& out) {
    std::string why;
    out = FindElement(s.host.engine().world(), path, why);
    if (!out) return why;
    if (need == Need::Button && !out->GetComponent<engine::Button>())
        return Quote(path) + " has no button";
    if (need == Need::Pressable) {
        // CannotPress gives the end of a sentence, which is joined to the quoted path.
        if (const std::string cannot = engine::CannotPress(*out); !cannot.empty())
            return Quote(path) + " " + cannot;
    }
    return {};
}

// A tap as a finger makes it: what covers the button takes the touch.
std::string CmdTap(State& s, Args& a) {
    const auto path = a.Word();
    if (!path || !a.AtEnd()) return "usage";
    engine::Element* e = nullptr;
    if (std::string why = FindArg(s, *path, Need::Element, e); !why.empty()) return why;
    // The tap checks what press checks, then what covers the button.
    std::string why;
    if (!engine::TapElement(s.host.engine().world(), *e, why)) return Quote(*path) + " " + why;
    return {};
}

// A finger pressed at X1 Y1 (canvas units: origin at the centre, y up), moved evenly to X2 Y2
// over SECONDS, a move each frame, and lifted there: a drag scrolls, a short one taps.
std::string CmdDrag(State& s, Args& a) {
    float v[5] = {};
    for (float& f : v) {
        const auto w = a.Word();
        if (!w || !ParseNumber(*w, f)) return "usage";
    }
    if (!a.AtEnd() || v[4] <= 0) return "usage";
    if (v[4] / s.step > kMaxFrames)
        return "drags longer than " + std::to_string(kMaxFrames) + " frames";
    const engine::Vector3 from{v[0], v[1], 0}, to{v[2], v[3], 0};
    s.finger.Down(s.host.engine().world(), kFinger, from);
    s.drag = State::Drag{from, to, v[4], 0};
    s.secondsLeft = v[4];
    return {};
}

// Presses the button whatever covers it: for a component's own logic, not a player's tap.
std::string CmdPress(State& s, Args& a) {
    const auto path = a.Word();
    if (!path || !a.AtEnd()) return "usage";
    engine::Element* e = nullptr;
    if (std::string why = FindArg(s, *path, Need::Pressable, e); !why.empty()) return why;
    // Not checked for null here: asking FindArg for Pressable is what rules out an element without
    // a button.
    e->GetComponent<engine::Button>()->Press();
    return {};
}

std::string CmdPrint(State& s, Args& a) {
    const auto path = a.Word();
    if (!path || !a.AtEnd()) return "usage";
    engine::Element* e = nullptr;
    if (std::string why = FindArg(s, *path, Need::Element, e); !why.empty()) return why;
    const std::string* text = ShownText(*e);
    if (!text) return Quote(*path) + " shows no text";
    s.out << *path << ": " << *text << '\n';
    return {};
}

std::string CmdExpect(State& s, Args& a) {
    const auto path = a.Word();
    const auto want = a.Text();
    if (!path || !want) return "usage";
    engine::Element* e = nullptr;
    if (std::string why = FindArg(s, *path, Need::Element, e); !why.empty()) return why;
    const std::string* text = ShownText(*e);
    if (!text) return Quote(*path) + " shows no text";
    // An exact comparison, with case and inner blanks. To expect an empty text or outer blanks,
    // the script has to put the text in quotes.
    if (*text != *want) return Quote(*path) + " shows " + Quote(*text) + ", not " + Quote(*want);
    return {};
}

std::string CmdExpectActive(State& s, Args& a) {
    const auto path = a.Word();
    const auto flag = a.Word();
    if (!path || !flag || !a.AtEnd() || (*flag != "true" && *flag != "false")) return "usage";
    engine::Element* e = nullptr;
    // A path that finds nothing fails for "false" as well: hidden is not the same as absent, which
    // expect-absent checks.
    if (std::string why = FindArg(s, *path, Need::Element, e); !why.empty()) return why;
    const bool want = *flag == "true";
    if (e->ActiveInHierarchy() != want) return Quote(*path) + (want ? " is hidden" : " is shown");
    return {};
}

std::string CmdExpectAbsent(State& s, Args& a) {
    const auto path = a.Word();
    if (!path || !a.AtEnd()) return "usage";
    std::string why;
    // Any reason for finding nothing passes, a missing parent included, and the reason in `why` is
    // dropped.
    if (FindElement(s.host.engine().world(), *path, why)) return Quote(*path) + " exists";
    return {};
}

std::string CmdExpectScene(State& s, Args& a) {
    const auto name = a.Word();
    if (!name || !a.AtEnd()) return "usage";
    const std::string& active = s.host.engine().world().activeSceneName();
    if (active != *name) return "active scene is " + Quote(active) + ", not " + Quote(*name);
    return {};
}

std::string CmdBalance(State& s, Args& a) {
    if (!a.AtEnd()) return "usage";
    auto* vpc = quorl::VideoPoker::VideoPokerController::Instance;
    if (!vpc) return "no player state (VideoPokerController) in this run";
    s.out << "balance: " << vpc->GetCoins() << '\n';
    return {};
}

std::string CmdExpectBalance(State&, Args& a) {
    const auto w = a.Word();
    // Read as 64 bits, so balances beyond 2147483647 can be checked too.
    std::int64_t want = 0;
    if (!w || !a.AtEnd() || !ParseNumber(*w, want)) return "usage";
    auto* vpc = quorl::VideoPoker::VideoPokerController::Instance;
    if (!vpc) return "no player state (VideoPokerController) in this run";
    if (vpc->GetCoins() != want)
        return "balance is " + std::to_string(vpc->GetCoins()) + ", not " + std::to_string(want);
    return {};
}

// balance + rest of any count in progress == opening balance + the ledger's lines.
std::string CmdExpectLedger(State& s, Args& a) {
    if (!a.AtEnd()) return "usage";
    auto* vpc = quorl::VideoPoker::VideoPokerController::Instance;
    if (!vpc) return "no player state (VideoPokerController) in this run";
    // The rest of a running count is part of the sum, so the check can be made while coins are
    // still being counted up.
    const auto figures =
        quorl::VideoPoker::FiguresOf(vpc->GetCoins(), vpc->CountingRest(), vpc->ledger());
    // Printed before the check, so the figures are in the output whether they hold or not.
    s.out << "ledger: " << figures.Text() << '\n';
    if (!figures.Holds()) return "the ledger does not hold: " + figures.Text();
    return {};
}

std::string CmdPref(State& s, Args& a) {
    const auto key = a.Word();
    if (!key || !a.AtEnd()) return "usage";
    const auto v = s.host.engine().settings().Get(std::string(*key));
    s.out << *key << ": " << (v ? PrefText(*v) : "(absent)") << '\n';
    return {};
}

std::string CmdSetPref(State& s, Args& a) {
    const auto key = a.Word();
    const auto type = a.Word();
    const auto value = a.Text();
    if (!key || !type || !value) return "usage";
    auto& prefs = s.host.engine().settings();
    const std::string k(*key);
    if (*type == "int") {
        std::int32_t v = 0;
        if (!ParseNumber(*value, v)) return Quote(*value) + " is not a 32-bit integer";
        prefs.SetInt(k, v);
    } else if (*type == "float") {
        float v = 0;
        if (!ParseNumber(*value, v)) return Quote(*value) + " is not a number";
        prefs.SetFloat(k, v);
    } else if (*type == "text") {
        prefs.SetString(k, *value);
    } else {
        return "usage";
    }
    // On disk when the command ends, so a kill on the next line finds it there.
    prefs.SaveNow();
    return {};
}

std::string CmdDeletePref(State& s, Args& a) {
    const auto key = a.Word();
    if (!key || !a.AtEnd()) return "usage";
    auto& prefs = s.host.engine().settings();
    prefs.DeleteKey(std::string(*key));
    prefs.SaveNow();
    return {};
}

std::string CmdExpectPref(State& s, Args& a) {
    const auto key = a.Word();
    const auto want = a.Text();
    if (!key || !want) return "usage";
    const auto v = s.host.engine().settings().Get(std::string(*key));
    // Values are compared as text: the int 5 and the text "5" both match 5. Expecting (absent)
    // checks that the key is not there.
    const std::string have = v ? PrefText(*v) : "(absent)";
    if (have != *want) return std::string(*key) + " is " + Quote(have) + ", not " + Quote(*want);
    return {};
}

std::string CmdClock(State& s, Args& a) {
    const auto w = a.Word();
    if (!w || !a.AtEnd()) return "usage";
    auto& clock = s.host.engine().clock();
    // Word does not return an empty word, so front() has a character to read.
    if (w->front() == '+' || w->front() == '-') {
        double secs = 0;
        // Only the plus is cut off; a minus is part of the number. "+90" moves the wall clock 90 s
        // on and "-90" 90 s back, and neither runs a frame.
        if (!ParseNumber(w->front() == '+' ? w->substr(1) : *w, secs)) return "usage";
        clock.MoveWallClock(secs);
        return {};
    }
    const auto t = engine::DateTime::ParseIso(*w);
    if (!t) return "bad date-time " + Quote(*w) + " (YYYY-MM-DDTHH:MM:SS)";
    clock.SetWallClock(*t);
    return {};
}

std::string CmdExpectLog(State& s, Args& a) {
    const auto want = a.Text();
    if (!want) return "usage";
    const auto& log = s.host.engine().log();
    // Starts at the later of the cursor and the log's first index, so no line before that index is
    // asked for: with a cursor of 5 and a first index of 8 the search begins at 8.
    for (size_t i = std::max(s.logCursor, log.firstIndex()); i < log.endIndex(); ++i) {
        if (log.At(i).find(*want) != std::string::npos) {
            // The next search starts behind the match. Two equal checks in a row therefore need
            // two such lines, and lines passed over on the way can no longer be found.
            s.logCursor = i + 1;
            return {};
        }
    }
    return "no log line containing " + Quote(*want);
}

// A real server answers in its own time, not the script's: frames run, with a pause of real
// time between them, until the line comes.
std::string CmdWaitLog(State& s, Args& a) {
    const auto want = a.Text();
    if (!want) return "usage";
    auto& eng = s.host.engine();
    // The limit is in real time by the steady clock, so `clock` commands and the step length do
    // not move it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        // The log is searched before the first step, so a line that is already there costs no
        // frame, and before the time check, so a line from the last frame still counts.
        const auto& log = eng.log();
        for (size_t i = std::max(s.logCursor, log.firstIndex()); i < log.endIndex(); ++i) {
            if (log.At(i).find(*want) != std::string::npos) {
                s.logCursor = i + 1;
                return {};
            }
        }
        if (std::chrono::steady_clock::now() > end)
            return "no log line containing " + Quote(*want) + " within 20 s";
        // These frames are run inside the command, not through Poll, so no pending wait counts
        // them and no other line runs until this one is done.
        eng.Step(s.step);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string CmdExpectPlayed(State& s, Args& a) {
    const auto clip = a.Word();
    if (!clip || !a.AtEnd()) return "usage";
    const auto& played = s.host.engine().recorder().played;
    for (size_t i = std::max(s.playedCursor, played.firstIndex()); i < played.endIndex(); ++i) {
        if (played.At(i).clip == *clip) {
            s.playedCursor = i + 1;
            return {};
        }
    }
    return Quote(*clip) + " was not played";
}

std::string CmdExpectNotPlayed(State& s, Args& a) {
    const auto clip = a.Word();
    if (!clip || !a.AtEnd()) return "usage";
    const auto& played = s.host.engine().recorder().played;
    // The oldest clips go in a long run: a check over some that went cannot pass.
    if (s.playedCursor < played.firstIndex())
        return "the clips played since the last expect-played are no longer all kept";
    for (size_t i = s.playedCursor; i < played.endIndex(); ++i)
        if (played.At(i).clip == *clip) return Quote(*clip) + " was played";
    return {};
}

std::string CmdExpectVibrations(State& s, Args& a) {
    const auto w = a.Word();
    int want = 0;
    if (!w || !a.AtEnd() || !ParseNumber(*w, want)) return "usage";
    // A total for the current engine, without a cursor: after one vibration was checked and
    // another came, the script has to expect 2.
    const int have = s.host.engine().recorder().vibrations;
    if (have != want) return std::to_string(have) + " vibrations, not " + std::to_string(want);
    return {};
}

std::string CmdExpectOpened(State& s, Args& a) {
    const auto url = a.Text();
    if (!url) return "usage";
    const auto& urls = s.host.engine().recorder().openedUrls;
    for (size_t i = std::max(s.openedCursor, urls.firstIndex()); i < urls.endIndex(); ++i) {
        if (urls.At(i) == *url) {
            s.openedCursor = i + 1;
            return {};
        }
    }
    return Quote(*url) + " was not opened";
}

std::string CmdExpectInteractable(State& s, Args& a) {
    const auto path = a.Word();
    const auto flag = a.Word();
    if (!path || !flag || !a.AtEnd() || (*flag != "true" && *flag != "false")) return "usage";
    engine::Element* e = nullptr;
    // Asks for Button and not Pressable, since a locked button has to be found here to be checked.
    if (std::string why = FindArg(s, *path, Need::Button, e); !why.empty()) return why;
    auto* button = e->GetComponent<engine::Button>();
    const bool want = *flag == "true";
    // Compares the button's own flag alone, so "can be pressed" says nothing about something
    // covering it.
    if (button->interactable != want)
        return Quote(*path) + (want ? " is locked" : " can be pressed");
    return {};
}

// A button a finger cannot reach because a pop-up (or anything else that takes touches) lies
// over all of it: what a tap under an open panel must find.
std::string CmdExpectCovered(State& s, Args& a) {
    const auto path = a.Word();
    if (!path || !a.AtEnd()) return "usage";
    engine::Element* e = nullptr;
    if (std::string why = FindArg(s, *path, Need::Pressable, e); !why.empty()) return why;
    if (engine::TapPoint(s.host.engine().world(), *e)) return Quote(*path) + " can be tapped";
    return {};
}

std::string CmdMode(State&, Args& a) {
    const auto name = a.Word();
    if (!name || !a.AtEnd()) return "usage";
    const auto mode = quorl::VideoPoker::ParseGameMode(*name);
    if (!mode) return "no variant named " + Quote(*name);
    auto* player = quorl::VideoPoker::VideoPokerController::Instance;
    if (!player) return "the player state is not there";
    // Sets the field that Game::Start sets before it loads the table; no scene is loaded here.
    player->mode = *mode;
    return {};
}

// The hand count the next table opens with, as `mode` sets its variant.
std::string CmdHands(State&, Args& a) {
    const auto w = a.Word();
    int hands = 0;
    if (!w || !a.AtEnd() || !ParseNumber(*w, hands)) return "usage";
    if (!quorl::VideoPoker::MultiHand::IsCount(hands))
        return "no hand count " + std::string(*w) + " (1, 3, 5, 10, 25, 50 or 100)";
    quorl::VideoPoker::MultiHand::SetNextTableCount(hands);
    return {};
}

// The cards hand H draws next, in the order of the places it replaces.
std::string CmdNextDraw(State&, Args& a) {
    const auto w = a.Word();
    int hand = -1;
    if (!w || !ParseNumber(*w, hand) || hand < 0 || hand >= quorl::VideoPoker::MultiHand::kMaxHands)
        return "usage";
    std::vector<std::string> tokens;
    while (const auto t = a.Word())
        tokens.emplace_back(*t);
    if (tokens.empty()) return "usage";
    return scenes::StackNextDraw(hand, tokens);
}

std::string CmdNextCards(State&, Args& a) {
    std::vector<std::string> tokens;
    while (const auto w = a.Word())
        tokens.emplace_back(*w);
    if (tokens.empty()) return "usage";
    // The words are not checked here; the text StackNextCards gives back becomes the command's
    // failure.
    return scenes::StackNextCards(tokens);
}

// The number of 12-degree steps the next spin of the wheel takes, instead of a random one.
std::string CmdNextSpin(State&, Args& a) {
    const auto w = a.Word();
    int steps = 0;
    // 80 steps of 12 degrees make 960, two turns and 240 degrees; 99 make 1188, three turns and
    // 108 degrees.
    if (!w || !a.AtEnd() || !ParseNumber(*w, steps) || steps < 80 || steps > 99) return "usage";
    quorl::VideoPoker::SpinController::SetNextSpinSteps(steps);
    return {};
}

// The row of the slot bonus table the next draw yields, instead of a weighted one.
std::string CmdNextSlotRow(State&, Args& a) {
    const auto w = a.Word();
    long row = 0;
    // A negative row has to be refused before the cast, where -1 would become the largest size_t.
    if (!w || !a.AtEnd() || !ParseNumber(*w, row) || row < 0) return "usage";
    MiniGameSlots::DrawNextRow(static_cast<size_t>(row));
    return {};
}

// The game's own videos ready or not, whatever their timers say, until the game restarts.
std::string CmdVideoReady(State& s, Args& a) {
    const auto flag = a.Word();
    if (!flag || !a.AtEnd() || (*flag != "true" && *flag != "false")) return "usage";
    // Looked up at each call, because the object belongs to the world of the current engine.
    auto* house = s.host.engine().world().FindObjectOfType<scenes::HouseVideos>();
    if (!house) return "the game's own videos are not in use in this run";
    house->forcedReady = *flag == "true";
    return {};
}

std::string CmdRestart(State& s, Args& a) {
    if (!a.AtEnd()) return "usage";
    std::string why;
    if (!s.host.Restart(why)) return why;
    // A new engine: its log and recordings start over.
    s.logCursor = s.playedCursor = s.openedCursor = 0;
    s.finger = {};
    return {};
}

// A kill instead of a quit: the next start finds only what was on disk.
std::string CmdKill(State& s, Args& a) {
    if (!a.AtEnd()) return "usage";
    std::string why;
    if (!s.host.Kill(why)) return why;
    s.logCursor = s.playedCursor = s.openedCursor = 0;
    s.finger = {};
    return {};
}

// Every command, in the order of the README. A command returns what failed ("usage" for a bad
// argument) or nothing; adding one is adding a function and a row here.
const std::vector<Command>& Commands() {
    static const std::vector<Command> table = {
        {"scene", "NAME", CmdScene},
        {"wait", "SECONDS", CmdWait},
        {"frames", "N", CmdFrames},
        {"step", "SECONDS", CmdStep},
        {"screen", "W H", CmdScreen},
        {"tap", "PATH", CmdTap},
        {"drag", "X1 Y1 X2 Y2 SECONDS", CmdDrag},
        {"press", "PATH", CmdPress},
        {"print", "PATH", CmdPrint},
        {"expect", "PATH TEXT", CmdExpect},
        {"expect-active", "PATH true|false", CmdExpectActive},
        {"expect-absent", "PATH", CmdExpectAbsent},
        {"expect-scene", "NAME", CmdExpectScene},
        {"balance", "", CmdBalance},
        {"expect-balance", "N", CmdExpectBalance},
        {"expect-ledger", "", CmdExpectLedger},
        {"pref", "KEY", CmdPref},
        {"set-pref", "KEY int|float|text VALUE", CmdSetPref},
        {"delete-pref", "KEY", CmdDeletePref},
        {"expect-pref", "KEY VALUE", CmdExpectPref},
        {"clock", "YYYY-MM-DDTHH:MM:SS|+SECONDS|-SECONDS", CmdClock},
        {"expect-log", "TEXT", CmdExpectLog},
        {"wait-log", "TEXT", CmdWaitLog},
        {"expect-played", "CLIP", CmdExpectPlayed},
        {"expect-not-played", "CLIP", CmdExpectNotPlayed},
        {"expect-vibrations", "N", CmdExpectVibrations},
        {"expect-opened", "URL", CmdExpectOpened},
        {"expect-interactable", "PATH true|false", CmdExpectInteractable},
        {"expect-covered", "PATH", CmdExpectCovered},
        {"mode", "NAME", CmdMode},
        {"next-cards", "C1 C2 ...", CmdNextCards},
        {"hands", "N", CmdHands},
        {"next-draw", "H C1 C2 ...", CmdNextDraw},
        {"video-ready", "true|false", CmdVideoReady},
        {"next-spin", "STEPS", CmdNextSpin},
        {"next-slot-row", "N", CmdNextSlotRow},
        {"restart", "", CmdRestart},
        {"kill", "", CmdKill},
    };
    return table;
}

}  // namespace

// The element's own text comes first, then that of a child named "Text", then "Amount". The
// pointer leads into the component, so it is to be read before the element can go away. An empty
// text is still a text; null means that no text component was found.
const std::string* ShownText(const engine::Element& element) {
    if (auto* t = element.GetComponent<engine::Text>()) return &t->text;
    for (const char* child : {"Text", "Amount"})
        if (engine::Element* c = element.Find(child))
            if (auto* t = c->GetComponent<engine::Text>()) return &t->text;
    return nullptr;
}

// The first checks look from the start of the run, so a script can check what start-up did.
ScriptRunner::ScriptRunner(ScriptHost& host, std::ostream& out, std::ostream& err)
    : s_{host, out}, err_(err) {}

void ScriptRunner::Load(std::string_view script) {
    lines_.clear();
    // Some editors start a UTF-8 file with a byte-order mark.
    if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);
    while (!script.empty()) {
        const size_t nl = script.find('\n');
        // Blank lines and comments are kept, so that an index plus one is the line number in the
        // file. Without a further newline the count is npos and the rest is taken whole; "a\n"
        // gives one line, not two.
        lines_.emplace_back(script.substr(0, nl));
        if (nl == std::string_view::npos) break;
        script.remove_prefix(nl + 1);
    }
    next_ = 0;
    // Only the position and the result are reset; the step, the cursors and any wait in the state
    // stay as they were.
    finished_ = failed_ = false;
}

bool ScriptRunner::Waiting() const {
    return s_.framesLeft > 0 || s_.secondsLeft > 0;
}

// Shortens the last frame of a wait so that it ends on time: 0.05 s at a step of 0.02 s takes
// frames of 0.02, 0.02 and 0.01 s. Waits counted in frames get full steps.
float ScriptRunner::NextFrameStep() const {
    if (s_.framesLeft == 0 && s_.secondsLeft > 0 && s_.secondsLeft < s_.step)
        return static_cast<float>(s_.secondsLeft);
    return s_.step;
}

// After true the caller has to run exactly one frame before it calls again, as the next call
// counts that frame off. After false no more frames are wanted.
bool ScriptRunner::Poll() {
    if (finished_) return false;
    // Not set on the first call, when no frame has been run that could be counted.
    if (frameRequested_) {
        frameRequested_ = false;
        AfterFrame();
        if (finished_) return false;
    }
    // Commands that ask for no time run one after another in the same call, so they all see the
    // game between the same two frames.
    while (!Waiting()) {
        if (next_ >= lines_.size()) {
            finished_ = true;
            return false;
        }
        // The position moves on before the line runs, so the line is not run again after its wait.
        RunLine(next_++);
        if (finished_) return false;
    }
    frameRequested_ = true;
    return true;
}

void ScriptRunner::AfterFrame() {
    if (s_.framesLeft > 0) {
        --s_.framesLeft;
        if (!s_.awaitScene.empty()) {
            const std::string& active = s_.host.engine().world().activeSceneName();
            if (active != s_.awaitScene) {
                Fail(current_, "scene: " + Quote(s_.awaitScene) + " did not load (active scene " +
                                   Quote(active) + ")");
                return;
            }
            s_.awaitScene.clear();
        }
        return;
    }
    if (s_.secondsLeft > 0) {
        const float dt = s_.host.engine().clock().unscaledDeltaTime();
        s_.secondsLeft -= dt;
        // What is left under a thousandth of a frame is float noise, as in Engine::Run.
        if (s_.secondsLeft <= s_.step * 1e-3) s_.secondsLeft = 0;
        if (s_.drag) MoveFinger(dt);
    }
}

int ScriptRunner::RunHeadless() {
    // The engine is asked for anew at each frame, since a restart inside Poll replaces it, and the
    // length is read after Poll, which may have run a `step` line.
    while (Poll())
        s_.host.engine().Step(NextFrameStep());
    return exitCode();
}

void ScriptRunner::Abort(const std::string& why) {
    if (finished_) return;
    // Names the last command that ran. Before the first one current_ is 0, and the number of lines
    // passed so far stands in for it.
    Fail(current_ ? current_ : next_, why);
}

void ScriptRunner::MoveFinger(double dt) {
    State::Drag& d = *s_.drag;
    auto& world = s_.host.engine().world();
    d.elapsed += dt;
    if (s_.secondsLeft > 0) {
        const float t = static_cast<float>(std::min(1.0, d.elapsed / d.seconds));
        s_.finger.Move(world, kFinger, d.from + (d.to - d.from) * t);
        return;
    }
    s_.finger.Up(world, kFinger, d.to);
    s_.drag.reset();
}

void ScriptRunner::Fail(size_t line, const std::string& what) {
    err_ << "line " << line << ": " << what << '\n';
    failed_ = true;
    finished_ = true;
    s_.drag.reset();
    s_.framesLeft = 0;
    s_.secondsLeft = 0;
}

void ScriptRunner::RunLine(size_t index) {
    const std::string_view line = Trim(lines_[index]);
    // Leaves current_ alone, so a failure that comes later, in a wait, still names a command and
    // not a comment.
    if (line.empty() || line.front() == '#') return;
    current_ = index + 1;
    Args args{line};
    // The line is trimmed and not empty, so there is a first word to take.
    const std::string_view name = *args.Word();
    for (const Command& c : Commands()) {
        // Whole names are compared, so "expect" does not catch "expect-log" and the order of the
        // rows does not matter.
        if (c.name != name) continue;
        const std::string failure = c.run(s_, args);
        if (!failure.empty()) {
            // A bad argument reads best with the command's form.
            if (failure == "usage")
                Fail(current_, std::string(name) + ": usage: " + std::string(c.name) +
                                   (c.args.empty() ? "" : " ") + std::string(c.args));
            else
                Fail(current_, std::string(name) + ": " + failure);
        }
        return;
    }
    Fail(current_, "unknown command " + Quote(name));
}

}  // namespace app
