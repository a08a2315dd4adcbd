// A frame of the lobby while a finger scrolls it at 1080 x 1920: the drag's move through the
// engine's input, the engine's frame and the tiles drawn where they moved to. Target: at most
// 4 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "art/recipes.h"
#include "bench/bench_util.h"
#include "menu/MainMenuVP.h"
#include "platform/draw/fonts.h"
#include "platform/draw/input.h"
#include "platform/draw/renderer.h"
#include "platform/engine/hit_test.h"
#include "scenes/scenes.h"
#include "support/scratch_dir.h"

namespace {

void BM_LobbyScrollFrame1080x1920(benchmark::State& state) {
    draw::Fonts* fonts = vpbench::SharedFonts(state);
    if (!fonts) return;
    vptest::ScratchDir dir;
    vpbench::LocalGame game(dir.path(), false);
    auto& eng = game.eng;
    scenes::RegisterScenes(eng.world());
    eng.world().LoadSceneNow(scenes::kStartScene);
    eng.world().LoadSceneNow(scenes::kMainMenuScene);
    eng.Step(1.0f / 60);
    auto* menu = engine::FindObjectOfType<quorl::VideoPoker::MainMenuVP>();
    if (!menu || !menu->lobby) {
        state.SkipWithError("no lobby");
        return;
    }
    // The day's offer closed as a player closes it: the lobby is what the finger reaches.
    eng.Run(1.5);
    std::string cannot;
    engine::Element* close = menu->element().Find("dailyBonusPopUp/Image/Close");
    if (!close || !engine::TapElement(eng.world(), *close, cannot)) {
        state.SkipWithError(("the day's offer does not close: " + cannot).c_str());
        return;
    }
    eng.Run(0.5);
    draw::Renderer renderer(*fonts, art::GameRecipes());
    draw::Bitmap frame(1080, 1920);
    renderer.RenderChanged(eng.world(), frame);

    // A finger on the lobby goes up and down its whole length, 20 canvas units a frame.
    draw::TapTracker finger;
    const engine::Vector3 start{0, -300, 0};
    finger.Down(eng.world(), 1, start);
    vpbench::Samples frames;
    int bands = 0;
    long moved = 0;
    float y = start.y, sign = 1;
    for (auto _ : state) {
        const auto t0 = vpbench::Clock::now();
        y += 20 * sign;
        if (y > start.y + menu->lobby->maxOffset || y < start.y) sign = -sign;
        finger.Move(eng.world(), 1, {0, y, 0});
        eng.Step(1.0f / 60);
        renderer.RenderChanged(eng.world(), frame);
        frames.Add(vpbench::Micros(vpbench::Clock::now() - t0));
        bands = std::max(bands, renderer.bandsComposited());
        moved += menu->lobby->dragging() ? 1 : 0;
    }
    finger.Up(eng.world(), 1, {0, y, 0});
    frames.Report(state, "scroll_frame_");
    state.counters["max_bands"] = bands;
    state.counters["all_bands"] =
        (frame.height + draw::Renderer::kBandRows - 1) / draw::Renderer::kBandRows;
    state.counters["dragging_frames"] = static_cast<double>(moved);
    eng.Shutdown();
    game.Flush();
}
BENCHMARK(BM_LobbyScrollFrame1080x1920)->Unit(benchmark::kMicrosecond);

}  // namespace
