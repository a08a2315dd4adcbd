#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"
#include "table/GamePlayVideoPoker.h"

namespace {

// One headless frame of the table in the middle of a round (cards dealt, waiting for the
// draw) while a win is being counted into the balance. Target: a median of at most 300 us.
void BM_TableFrameDuringCountUp(benchmark::State& state) {
    engine::Engine eng{{.seed = 1}};
    eng.settings().SetInt("IsNewUser", 1);
    scenes::RegisterScenes(eng.world());
    eng.world().LoadSceneNow(scenes::kStartScene);
    eng.world().LoadSceneNow(scenes::kTableScene);
    eng.Step(1.0f / 60);
    auto* table = engine::FindObjectOfType<quorl::VideoPoker::GamePlayVideoPoker>();
    table->Deal();
    eng.Run(2.5);
    for (auto _ : state) {
        if (table->runningCounts() == 0) table->CollectAmount(1000000);
        eng.Step(1.0f / 60);
    }
    benchmark::DoNotOptimize(quorl::VideoPoker::VideoPokerController::Instance->GetCoins());
}
BENCHMARK(BM_TableFrameDuringCountUp)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
