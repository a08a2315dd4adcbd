// One engine frame of a busy scene: 1,000 elements with a component each and 100 routines.
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "platform/engine/engine.h"

namespace {

// Turns at 90 degrees a second: a delta of 1/60 s adds 1.5. The field, not the element, holds the
// running angle, which grows without wrapping at 360.
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override {
        angle += 90 * engine::Time().deltaTime();
        element().localRotation.z = angle;
    }
};

struct Mover : engine::Component {
    // Climbs one unit a frame for ten frames, then waits out the period. The loop has no exit, so
    // a started routine still counts as running when the counters are read.
    engine::Routine Bob(float period) {
        for (;;) {
            for (int i = 0; i < 10; ++i) {
                element().localPosition.y += 1;
                co_await engine::NextFrame{};
            }
            co_await engine::WaitSeconds{period};
        }
    }
};

void BM_EngineFrame_1000Elements_100Routines(benchmark::State& state) {
    engine::Engine eng{{.seed = 1}};
    auto& world = eng.world();
    // A canvas with 9 panels of 110 cards: 1,000 elements, a routine on every ninth card.
    auto& canvas = world.CreateRoot("Canvas");
    int routines = 0;
    for (int p = 0; p < 9; ++p) {
        auto& panel = canvas.CreateChild("Panel" + std::to_string(p));
        for (int c = 0; c < 110; ++c) {
            auto& card = panel.CreateChild("Card" + std::to_string(c));
            card.AddComponent<Spinner>();
            // True for c = 0, 9, ..., 108, which is 13 cards a panel. Seven panels give 91
            // routines and the eighth the last 9, so the cap leaves the ninth panel with none.
            if (c % 9 == 0 && routines < 100) {
                auto& m = card.AddComponent<Mover>();
                m.StartRoutine(m.Bob(0.05f * static_cast<float>(routines % 7)));
                ++routines;
            }
        }
    }
    // 1 canvas + 9 panels + 990 cards = 1,000; a changed loop bound is reported here instead of
    // timing a different scene.
    if (world.ElementCount() != 1000 || eng.scheduler().running() != 100) {
        state.SkipWithError("scene is not 1,000 elements and 100 routines");
        return;
    }
    eng.Run(1);  // past the first frames' starts
    vpbench::Samples samples;
    for (auto _ : state) {
        const auto t0 = vpbench::Clock::now();
        eng.Step(1.0f / 60);
        samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
    }
    samples.Report(state);
    state.counters["elements"] = static_cast<double>(world.ElementCount());
    state.counters["routines"] = static_cast<double>(eng.scheduler().running());
}
BENCHMARK(BM_EngineFrame_1000Elements_100Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
