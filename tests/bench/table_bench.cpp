// A headless frame of the poker table in the middle of a round while a win counts in.
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "platform/engine/engine.h"
#include "platform/services/local_services.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"
#include "support/scratch_dir.h"
#include "table/GamePlayVideoPoker.h"

namespace {

using quorl::VideoPoker::GamePlayVideoPoker;
using quorl::VideoPoker::VideoPokerController;

// Cards dealt and waiting for the draw; a count-up runs in every frame, so each frame saves
// the balance to the settings file and writes the cloud record. Target: median <= 300 us.
void BM_TableFrameDuringCountUp(benchmark::State& state) {
    vptest::ScratchDir dir;
    vpbench::Samples samples;
    {
        vpbench::LocalGame game(dir.path(), true);
        auto& eng = game.eng;
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.world().LoadSceneNow(scenes::kTableScene);
        eng.Step(1.0f / 60);
        auto* table = engine::FindObjectOfType<GamePlayVideoPoker>();
        table->Deal();
        eng.Run(2.5);
        if (table->bDeal) state.SkipWithError("the table did not deal");
        for (auto _ : state) {
            if (table->runningCounts() == 0) table->CollectAmount(1000000);
            const auto t0 = vpbench::Clock::now();
            eng.Step(1.0f / 60);
            samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
        }
        benchmark::DoNotOptimize(VideoPokerController::Instance->GetCoins());
        eng.Shutdown();
        game.Flush();
    }
    samples.Report(state);
}
BENCHMARK(BM_TableFrameDuringCountUp)->Unit(benchmark::kMicrosecond);

}  // namespace
