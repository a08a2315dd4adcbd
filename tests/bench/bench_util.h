#pragma once

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/draw/fonts.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/settings_store.h"
#include "platform/services/local_services.h"
#include "player/ChipLedger.h"
#include "support/scratch_dir.h"
#include "table/GamePlayVideoPoker.h"
#include "table/GameRecall.h"
#include "table/HoldStats.h"
#include "table/RoundState.h"

namespace vpbench {

using Clock = std::chrono::steady_clock;

// The game's fonts, or the benchmark skipped with why they are missing.
inline draw::Fonts* SharedFonts(benchmark::State& state) {
    std::string why;
    draw::Fonts* f = draw::Fonts::Shared(why);
    if (!f) state.SkipWithError(why.c_str());
    return f;
}

inline double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Counts what is written and keeps none of it, as standard output to /dev/null: the figure is
// the judge's, not a growing string's.
class CountingSink : public std::streambuf {
  public:
    std::size_t written = 0;

  protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        written += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        ++written;
        return c;
    }
};

// Reads a string in place, as a file is read: no copy of the input per run.
class StringSource : public std::streambuf {
  public:
    explicit StringSource(const std::string& text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

// Per-call timings of a benchmark, reported as median and tail counters (microseconds).
class Samples {
  public:
    void Add(double us) { us_.push_back(us); }
    void Report(benchmark::State& state, const std::string& prefix = "") {
        if (us_.empty()) return;
        std::sort(us_.begin(), us_.end());
        auto at = [&](double q) { return us_[static_cast<size_t>(q * (us_.size() - 1))]; };
        state.counters[prefix + "median_us"] = at(0.5);
        state.counters[prefix + "p99_us"] = at(0.99);
        state.counters[prefix + "max_us"] = us_.back();
    }

  private:
    std::vector<double> us_;
};

// The short run of the test command (VP_BENCH_SMOKE set) or the full one.
inline bool Smoke() {
    return std::getenv("VP_BENCH_SMOKE") != nullptr;
}

// Megabytes of a /proc/self/status field (VmRSS: resident now, VmHWM: the peak).
inline double StatusMb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == field + ":") {
            double kb = 0;
            in >> kb;
            return kb / 1024;
        }
        in.ignore(4096, '\n');
    }
    return 0;
}

// Runs body in a fresh process of this program, so that what earlier benchmarks left on the
// heap is not counted, and returns what it wrote (nullopt when it failed). `name` is the
// calling benchmark's: the fresh process runs only it, and there body runs and the process
// ends. body returns 0 when it worked.
inline std::optional<std::string> InFreshProcess(const std::string& name,
                                                 const std::function<int(std::ostream&)>& body) {
    if (const char* child = std::getenv("VP_BENCH_CHILD"); child && name == child) {
        int code = 1;
        {
            std::ofstream out(std::getenv("VP_BENCH_OUT"));
            code = body(out);
        }
        std::fflush(nullptr);
        _exit(code);
    }
    vptest::ScratchDir dir;
    const std::string out = (dir / "out").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 1);
        setenv("VP_BENCH_CHILD", name.c_str(), 1);
        setenv("VP_BENCH_OUT", out.c_str(), 1);
        const std::string filter = "--benchmark_filter=^" + name + "(/|$)";
        execl("/proc/self/exe", "vp_bench", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys the game keeps, so that a save copies and writes as much as in play.
inline void FillGameKeys(engine::SettingsStore& s) {
    s.SetString("coins", "123456789");
    s.SetInt("coin", 500000);
    for (const char* k :
         {"totalGamesPlayed", "ChestCount", "ChestCollectCount", "IsNewUser",
          "DoubleNothingWinCount", "StoreAdViewCount", "CurrentBetAmount", "AdCountForFreeChip",
          "DayCount", "Music", "_sound_", "_music_", "_voice_", "_vibration_"})
        s.SetInt(k, 1);
    for (const char* k : {"RewardCollectTime", "StoreAdTimer", "adWatchedtimeForChip"})
        s.SetString(k, "2026-12-23T16:49:33");
    s.SetString("Initial_Timer", "639020000000000000");
}

// A dealt hand as the table saves it: five cards and their holds.
inline quorl::VideoPoker::SavedRound DealtRound() {
    quorl::VideoPoker::SavedRound r;
    r.bet = 1000;
    for (int i = 0; i < 5; ++i)
        r.cards.push_back("card_" + std::to_string(i) + "_of_hearts");
    r.holds = {true, false, true, false, false};
    return r;
}

// The game's keys as after a long time of play (FillGameKeys and a full ledger, the last 100
// hands in the recall, statistics in every variant and a dealt round), in the current
// engine's settings, so that a save writes a file as large as a player's.
inline void FillLongPlayKeys() {
    namespace vp = quorl::VideoPoker;
    auto& prefs = engine::Prefs();
    FillGameKeys(prefs);
    vp::ChipLedger ledger(500000);
    std::int64_t balance = 500000;
    for (size_t i = 0; i < vp::ChipLedger::kMaxLines; ++i) {
        const std::int64_t amount = i % 2 ? 12500 : -5000;
        balance += amount;
        ledger.Add("2026-12-24T07:00:00", i % 2 ? vp::ChipReason::kWin : vp::ChipReason::kBet,
                   amount, balance);
    }
    prefs.SetString("ChipLedger", ledger.Text());
    std::deque<vp::GameRecall::Hand> hands;
    for (size_t i = 0; i < vp::GameRecall::kMaxHands; ++i) {
        vp::GameRecall::Hand h;
        h.time = engine::DateTime::FromCivil(2026, 12, 24, 7);
        h.bet = 5000;
        for (size_t c = 0; c < 5; ++c) {
            h.dealt[c] = {"card_king_of_hearts"};
            h.final[c] = {"card_10_of_diamonds"};
        }
        h.held = {true, true, false, false, false};
        h.pokerHaneId = 2;
        h.label = "Two Pair";
        h.win = 10000;
        if (i % 4 == 0) h.rounds.push_back({{"card_queen_of_spades"}, "black", true, 20000});
        hands.push_back(std::move(h));
    }
    prefs.SetString(vp::GameRecall::kKey, vp::GameRecall::Serialize(hands));
    for (int mode = 0; mode < vp::kGameModeCount; ++mode)
        for (int category = 0; category < strategy::kCategories; ++category)
            vp::HoldStats::Record(static_cast<vp::GameMode>(mode), category, category,
                                  category % 2 == 0);
    DealtRound().Put();
}

// The game's own storage as it plays: an engine on a settings file in dir and the local
// services installed, signed in when asked. threads: the stores' writer threads, or a platform
// without them (written between frames). Uninstalls the services before the engine goes.
struct LocalGame {
    engine::Engine eng;
    std::shared_ptr<services::LocalAuth> auth;
    std::shared_ptr<services::LocalDatabase> db;

    LocalGame(const std::filesystem::path& dir, bool signIn,
              bool threads = engine::kThreadsByDefault)
        : eng({.seed = 1,
               .settings = std::make_unique<engine::FileSettingsStore>(
                   dir / "settings.json", engine::WriteBehind::Options{.threads = threads})}),
          auth(std::make_shared<services::LocalAuth>(services::LocalUserFile(dir), eng.mainThread(),
                                                     1, threads)),
          db(std::make_shared<services::LocalDatabase>(
              services::LocalDatabaseFile(dir), eng.mainThread(),
              engine::WriteBehind::Options{.threads = threads})) {
        services::InstallAuth(auth);
        services::InstallDatabase(db);
        if (signIn) {
            auth->SignInAnonymously({});
            auth->Wait();
        }
        FillGameKeys(engine::Prefs());
    }
    ~LocalGame() { services::UninstallAll(); }

    // Everything saved so far is on disk.
    void Flush() {
        static_cast<engine::FileSettingsStore&>(eng.settings()).Flush();
        db->Flush();
    }
};

// Rounds at the table played by taps, as a player plays them, through the hit test: deal,
// draw two seconds later, and once the hand is judged collect any win on its pop-up and let
// it count in. Call before each frame of 1/60 s.
class TappedRounds {
  public:
    explicit TappedRounds(quorl::VideoPoker::GamePlayVideoPoker& table) : table_(table) {}

    // False, with why, when a tap could not be made or the table hangs.
    bool BeforeFrame(std::string& why) {
        const auto& world = engine::Current().world();
        ++frames_;
        switch (step_) {
            case Step::Deal:
                if (table_.RoundInPlay() || !table_.bDeal || table_.runningCounts() > 0 ||
                    !Reachable(*table_.dealButton))
                    break;
                if (!engine::TapElement(world, *table_.dealButton, why)) return Failed("deal", why);
                Next(Step::Draw);
                break;
            case Step::Draw:
                if (frames_ < kDrawAfter || !Reachable(*table_.dealButton)) break;
                if (!engine::TapElement(world, *table_.dealButton, why)) return Failed("draw", why);
                Next(Step::Judged);
                break;
            case Step::Judged:
                if (table_.RoundInPlay()) break;
                if (!table_.winPending()) {
                    Done();
                    break;
                }
                // The pop-up grows in first: the player taps once its button can be reached.
                if (engine::Element* collect = WinCollect(); collect && Reachable(*collect)) {
                    if (!engine::TapElement(world, *collect, why)) return Failed("collect", why);
                    Next(Step::Counted);
                }
                break;
            case Step::Counted:
                if (table_.runningCounts() == 0) Done();
                break;
        }
        if (frames_ > kStuck) {
            why = "the table did not move on for 20 s";
            if (step_ != Step::Judged && step_ != Step::Counted)
                engine::TapElement(world, *table_.dealButton, why);  // says what is in the way
            return false;
        }
        return true;
    }
    // Rounds played to their end.
    int rounds() const { return rounds_; }

  private:
    enum class Step { Deal, Draw, Judged, Counted };
    static constexpr int kDrawAfter = 120, kStuck = 1200;
    // A player waits for a button that is locked, hidden or still growing in.
    static bool Reachable(const engine::Element& button) {
        return engine::CannotPress(button).empty() &&
               engine::TapPoint(engine::Current().world(), button);
    }
    static bool Failed(const char* tap, std::string& why) {
        why = std::string(tap) + ": " + why;
        return false;
    }
    void Next(Step s) {
        step_ = s;
        frames_ = 0;
    }
    void Done() {
        ++rounds_;
        Next(Step::Deal);
    }
    engine::Element* WinCollect() const {
        if (!table_.canvas) return nullptr;
        for (const auto& child : table_.canvas->children())
            if (child->name.starts_with("WinPopUp") && child->ActiveInHierarchy())
                if (engine::Element* collect = child->Find("Image/Collect");
                    collect && collect->ActiveInHierarchy())
                    return collect;
        return nullptr;
    }
    quorl::VideoPoker::GamePlayVideoPoker& table_;
    Step step_ = Step::Deal;
    int frames_ = 0, rounds_ = 0;
};

}  // namespace vpbench
