// Settings store: what a Save costs the main thread, and how long until it is on disk.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_util.h"
#include "platform/engine/settings_store.h"
#include "support/scratch_dir.h"

namespace {

// Main-thread cost of one Save while the writer thread keeps up in the background, at the
// rate of the balance count-up (a save every call).
void BM_SettingsSave_MainThread(benchmark::State& state) {
    vptest::ScratchDir dir;
    engine::FileSettingsStore store(dir / "settings.json");
    vpbench::FillGameKeys(store);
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
}
BENCHMARK(BM_SettingsSave_MainThread);

// From Save() to the file on disk (written, synced, renamed): the writer is idle at the call.
void BM_SettingsSave_ToDisk(benchmark::State& state) {
    vptest::ScratchDir dir;
    engine::FileSettingsStore store(dir / "settings.json");
    vpbench::FillGameKeys(store);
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
}
BENCHMARK(BM_SettingsSave_ToDisk)->Unit(benchmark::kMillisecond);

}  // namespace
