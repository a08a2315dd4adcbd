// Settings store: what a Save costs the main thread, how long until it is on disk, and what a
// balance counting up in fifty steps costs the disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/bench_util.h"
#include "platform/engine/file_io.h"
#include "platform/engine/settings_store.h"
#include "platform/services/local_services.h"
#include "player/VideoPokerController.h"
#include "support/scratch_dir.h"

namespace {

// The settings file as after a long time of play, in an engine's store.
struct LongPlayStore {
    engine::Engine eng;
    engine::FileSettingsStore& store;
    explicit LongPlayStore(const std::filesystem::path& file)
        : eng({.seed = 1, .settings = std::make_unique<engine::FileSettingsStore>(file)}),
          store(static_cast<engine::FileSettingsStore&>(eng.settings())) {
        vpbench::FillLongPlayKeys();
        store.SaveNow();
    }
    double FileKb() const {
        return static_cast<double>(std::filesystem::file_size(store.file())) / 1024;
    }
};

// Main-thread cost of one Save while the writer thread keeps up in the background, at the
// rate of the balance count-up (a save every call).
void BM_SettingsSave_MainThread(benchmark::State& state) {
    vptest::ScratchDir dir;
    LongPlayStore game(dir / "settings.json");
    auto& store = game.store;
    vpbench::Samples samples;
    std::int64_t coins = 0;
    for (auto _ : state) {
        store.SetString("coins", std::to_string(++coins));
        const auto t0 = vpbench::Clock::now();
        store.Save();
        samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
    }
    store.Flush();
    samples.Report(state);
    state.counters["file_kb"] = game.FileKb();
}
BENCHMARK(BM_SettingsSave_MainThread);

// From Save() to the file on disk (written, synced, renamed): the writer is idle at the call.
void BM_SettingsSave_ToDisk(benchmark::State& state) {
    vptest::ScratchDir dir;
    LongPlayStore game(dir / "settings.json");
    auto& store = game.store;
    vpbench::Samples samples;
    std::int64_t coins = 0;
    for (auto _ : state) {
        store.SetString("coins", std::to_string(++coins));
        const auto t0 = vpbench::Clock::now();
        store.Save();
        store.Flush();
        samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
    }
    samples.Report(state);
    state.counters["median_ms"] = state.counters["median_us"] / 1000;
    state.counters["file_kb"] = game.FileKb();
}
BENCHMARK(BM_SettingsSave_ToDisk)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

using quorl::VideoPoker::VideoPokerController;

// Watches the settings file from another thread and notes when each balance reached it.
class DiskWatcher {
  public:
    explicit DiskWatcher(std::filesystem::path file)
        : file_(std::move(file)), thread_([this] { Loop(); }) {}
    ~DiskWatcher() {
        stop_ = true;
        thread_.join();
    }
    // When the file first held `coins` or more (the count-up only climbs); nullopt: not yet.
    std::optional<vpbench::Clock::time_point> Reached(std::int64_t coins) {
        std::lock_guard lock(mutex_);
        for (auto& [t, v] : seen_)
            if (v >= coins) return t;
        return std::nullopt;
    }

  private:
    void Loop() {
        std::int64_t last = INT64_MIN;
        while (!stop_) {
            if (auto text = engine::ReadWholeFile(file_))
                if (auto map = engine::SettingsStore::Deserialize(*text))
                    if (auto it = map->find("coins"); it != map->end())
                        if (auto* s = std::get_if<std::string>(&it->second)) {
                            const std::int64_t v = std::stoll(*s);
                            if (v != last) {
                                std::lock_guard lock(mutex_);
                                seen_.emplace_back(vpbench::Clock::now(), v);
                                last = v;
                            }
                        }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    }
    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::pair<vpbench::Clock::time_point, std::int64_t>> seen_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// One collect as the table counts a win in: fifty UpdateCoin calls 0.01 s apart, each saving
// the settings and writing the cloud record. Counts the writes and syncs it costs and how long
// each balance takes to reach the disk. threads: the desktop's writer threads, or the
// single-threaded platform's inline writes (a frame every 0.01 s).
void RunFiftyStepCollect(benchmark::State& state, bool threads) {
    vptest::ScratchDir dir;
    const auto file = dir / "settings.json";
    const engine::WriteBehind::Options writer{.threads = threads};
    vpbench::Samples cost;
    std::vector<double> toDisk, newestToDisk;  // milliseconds
    double writes = 0, syncs = 0, dbWrites = 0, dbSyncs = 0;
    {
        engine::Engine eng(
            {.seed = 1, .settings = std::make_unique<engine::FileSettingsStore>(file, writer)});
        auto auth = std::make_shared<services::LocalAuth>(services::LocalUserFile(dir.path()),
                                                          eng.mainThread(), 1, threads);
        auto db = std::make_shared<services::LocalDatabase>(services::LocalDatabaseFile(dir.path()),
                                                            eng.mainThread(), writer);
        services::InstallAuth(auth);
        services::InstallDatabase(db);
        auth->SignInAnonymously({});
        auth->Wait();
        vpbench::FillLongPlayKeys();
        engine::Prefs().DeleteKey("coins");
        auto& store = static_cast<engine::FileSettingsStore&>(engine::Prefs());
        auto& player = eng.world().CreateRoot("Player").AddComponent<VideoPokerController>();
        eng.Step(0.01f);
        store.Flush();
        db->Flush();
        for (auto _ : state) {
            DiskWatcher watcher(file);
            const int w0 = store.writeCount(), s0 = store.syncCount();
            const int dw0 = db->writeCount(), ds0 = db->syncCount();
            std::vector<std::pair<vpbench::Clock::time_point, std::int64_t>> saves;
            auto next = vpbench::Clock::now();
            for (int i = 0; i < 50; ++i) {
                const auto t0 = vpbench::Clock::now();
                player.UpdateCoin(1000);
                cost.Add(vpbench::Micros(vpbench::Clock::now() - t0));
                saves.emplace_back(t0, player.GetCoins());
                eng.Step(0.01f);
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
            // Frames go on (inline writes need them) until the newest balance is on disk.
            const auto give_up = vpbench::Clock::now() + std::chrono::seconds(5);
            while (!watcher.Reached(saves.back().second) && vpbench::Clock::now() < give_up) {
                eng.Step(0.001f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            for (auto& [t, coins] : saves) {
                const auto reached = watcher.Reached(coins);
                if (!reached) {
                    state.SkipWithError("a balance never reached the disk");
                    break;
                }
                toDisk.push_back(vpbench::Micros(*reached - t) / 1000);
            }
            if (auto reached = watcher.Reached(saves.back().second))
                newestToDisk.push_back(vpbench::Micros(*reached - saves.back().first) / 1000);
            writes += store.writeCount() - w0;
            syncs += store.syncCount() - s0;
            db->Flush();
            dbWrites += db->writeCount() - dw0;
            dbSyncs += db->syncCount() - ds0;
        }
        services::UninstallAll();
        VideoPokerController::Instance = nullptr;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["settings_writes"] = writes / n;
    state.counters["settings_fsyncs"] = syncs / n;
    state.counters["db_writes"] = dbWrites / n;
    state.counters["db_fsyncs"] = dbSyncs / n;
    cost.Report(state, "UpdateCoin_");
    // From each save to its value on disk, and from the last save of a collect.
    if (!toDisk.empty()) {
        std::sort(toDisk.begin(), toDisk.end());
        state.counters["to_disk_median_ms"] = toDisk[toDisk.size() / 2];
        state.counters["to_disk_max_ms"] = toDisk.back();
    }
    if (!newestToDisk.empty())
        state.counters["last_to_disk_max_ms"] =
            *std::max_element(newestToDisk.begin(), newestToDisk.end());
}

void BM_FiftyStepCollect_WriterThreads(benchmark::State& state) {
    RunFiftyStepCollect(state, true);
}
void BM_FiftyStepCollect_Inline(benchmark::State& state) {
    RunFiftyStepCollect(state, false);
}
BENCHMARK(BM_FiftyStepCollect_WriterThreads)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FiftyStepCollect_Inline)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
