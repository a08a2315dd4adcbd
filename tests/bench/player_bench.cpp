// UpdateCoin as the table's count-up calls it: device save plus cloud write, per call.
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "platform/engine/engine.h"
#include "platform/services/local_services.h"
#include "player/VideoPokerController.h"
#include "support/scratch_dir.h"

namespace {

using quorl::VideoPoker::VideoPokerController;

// signedIn: with a user, every call also writes users/<uid>/credits.
void RunUpdateCoin(benchmark::State& state, bool signedIn) {
    vptest::ScratchDir dir;
    vpbench::Samples samples;
    {
        vpbench::LocalGame game(dir.path(), signedIn);
        auto& eng = game.eng;
        auto& db = game.db;
        engine::Prefs().DeleteKey("coins");  // the balance loads from the seed
        auto& player = eng.world().CreateRoot("Player").AddComponent<VideoPokerController>();
        eng.Step(0.01f);
        int n = 0;
        for (auto _ : state) {
            const auto t0 = vpbench::Clock::now();
            player.UpdateCoin(n % 2 ? 1000 : -999);
            samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
            if (++n % 50 == 0) eng.Step(0.01f);  // a count-up's worth of calls per frame batch
        }
        engine::Prefs().Save();
        game.Flush();
        std::optional<services::DbValue> stored;
        if (auto uid = game.auth->CurrentUserId())
            db->Read("users/" + *uid + "/credits",
                     [&](services::TaskStatus, const services::DbValue& v) { stored = v; });
        eng.Step(0.01f);
        if (signedIn && stored != services::DbValue{player.GetCoins()})
            state.SkipWithError("the cloud record does not hold the balance");
        VideoPokerController::Instance = nullptr;
    }
    samples.Report(state);
}

void BM_UpdateCoin_SignedIn(benchmark::State& state) {
    RunUpdateCoin(state, true);
}
void BM_UpdateCoin_SignedOut(benchmark::State& state) {
    RunUpdateCoin(state, false);
}
BENCHMARK(BM_UpdateCoin_SignedIn);
BENCHMARK(BM_UpdateCoin_SignedOut);

}  // namespace
