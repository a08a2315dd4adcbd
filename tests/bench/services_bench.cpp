// Local database: what a Write costs the main thread while the file is written behind it.
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "platform/engine/engine.h"
#include "platform/services/local_services.h"
#include "support/scratch_dir.h"

namespace {

void BM_LocalDatabaseWrite_MainThread(benchmark::State& state) {
    vptest::ScratchDir dir;
    engine::Engine eng{{.seed = 1}};
    vpbench::Samples samples;
    {
        services::LocalDatabase db(dir / "database.json", eng.mainThread());
        std::int64_t coins = 500000;
        int n = 0;
        for (auto _ : state) {
            const auto t0 = vpbench::Clock::now();
            db.Write("users/AbCdEfGhIjKlMnOpQrStUvWxYz12/credits", ++coins);
            samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
            if (++n % 64 == 0) eng.Step(0.01f);  // completions drain as frames pass
        }
        db.Flush();
    }
    samples.Report(state);
}
BENCHMARK(BM_LocalDatabaseWrite_MainThread);

}  // namespace
