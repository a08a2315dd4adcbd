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
        engine::Engine eng{
            {.seed = 1,
             .settings = std::make_unique<engine::FileSettingsStore>(dir / "settings.json")}};
        auto auth = std::make_shared<services::LocalAuth>(services::LocalUserFile(dir.path()),
                                                          eng.mainThread(), 1);
        auto db = std::make_shared<services::LocalDatabase>(services::LocalDatabaseFile(dir.path()),
                                                            eng.mainThread());
        services::InstallAuth(auth);
        services::InstallDatabase(db);
        if (signedIn) {
            auth->SignInAnonymously({});
            auth->Wait();
        }
        vpbench::FillGameKeys(engine::Prefs());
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
        static_cast<engine::FileSettingsStore&>(engine::Prefs()).Flush();
        db->Flush();
        std::optional<services::DbValue> stored;
        if (auto uid = auth->CurrentUserId())
            db->Read("users/" + *uid + "/credits",
                     [&](services::TaskStatus, const services::DbValue& v) { stored = v; });
        eng.Step(0.01f);
        if (signedIn && stored != services::DbValue{player.GetCoins()})
            state.SkipWithError("the cloud record does not hold the balance");
        services::UninstallAll();
        auth.reset();
        db.reset();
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
