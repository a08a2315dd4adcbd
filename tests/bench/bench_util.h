#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <filesystem>
#include <memory>
#include <streambuf>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/services/local_services.h"

namespace vpbench {

using Clock = std::chrono::steady_clock;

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

// The game's own storage as it plays: an engine on a settings file in dir and the local
// services installed, signed in when asked. Uninstalls the services before the engine goes.
struct LocalGame {
    engine::Engine eng;
    std::shared_ptr<services::LocalAuth> auth;
    std::shared_ptr<services::LocalDatabase> db;

    LocalGame(const std::filesystem::path& dir, bool signIn)
        : eng({.seed = 1,
               .settings = std::make_unique<engine::FileSettingsStore>(dir / "settings.json")}),
          auth(std::make_shared<services::LocalAuth>(services::LocalUserFile(dir), eng.mainThread(),
                                                     1)),
          db(std::make_shared<services::LocalDatabase>(services::LocalDatabaseFile(dir),
                                                       eng.mainThread())) {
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

}  // namespace vpbench
