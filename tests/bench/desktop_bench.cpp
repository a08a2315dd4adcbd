// The desktop layer: drawing a table frame at 1080 x 1920 offscreen, painting the pictures,
// synthesising the sounds, the time from start to the first frame in a window, and the
// resident memory while playing.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "art/pictures.h"
#include "art/recipes.h"
#include "art/synth.h"
#include "bench/bench_util.h"
#include "cards/MultiHand.h"
#include "platform/desktop/desktop.h"
#include "platform/draw/bands.h"
#include "platform/draw/fonts.h"
#include "platform/draw/offscreen.h"
#include "platform/draw/table_scene.h"
#include "platform/services/local_services.h"
#include "scenes/scenes.h"
#include "support/scratch_dir.h"
#include "table/GamePlayVideoPoker.h"

namespace {

using namespace desktop_test;

void MidRound(Table& t) {
    ShowHand(t,
             {"card_king_of_hearts", "card_king_of_spades", "card_7_of_clubs",
              "card_10_of_diamonds", "card_ace_of_spades"},
             {0, 1});
}

// Times whole frames of `world`, as when everything on them changed, after a first frame that
// paints the pictures; `workers` compositing threads beside the caller (-1: the game's own).
void TimeWholeFrames(benchmark::State& state, draw::Fonts& fonts, engine::World& world,
                     int workers) {
    draw::Renderer renderer(fonts, art::GameRecipes(), workers);
    draw::Bitmap frame(draw::kCanvasWidth, draw::kCanvasHeight);
    renderer.Render(world, frame);
    vpbench::Samples samples;
    for (auto _ : state) {
        const auto t0 = vpbench::Clock::now();
        renderer.Render(world, frame);
        samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
        benchmark::DoNotOptimize(frame.px.data());
    }
    samples.Report(state);
    state.counters["draw_commands"] = static_cast<double>(renderer.commands().size());
}

// The game's own table scene with `hands` hands, the welcome gift put away and a hand dealt.
quorl::VideoPoker::GamePlayVideoPoker* DealGameTable(vpbench::LocalGame& game, int hands) {
    auto& eng = game.eng;
    scenes::RegisterScenes(eng.world());
    eng.world().LoadSceneNow(scenes::kStartScene);
    if (hands > 1) quorl::VideoPoker::MultiHand::SetNextTableCount(hands);
    eng.world().LoadSceneNow(scenes::kTableScene);
    eng.Step(1.0f / 60);
    auto* table = engine::FindObjectOfType<quorl::VideoPoker::GamePlayVideoPoker>();
    engine::Element* canvas = eng.world().FindRoot("Canvas");
    if (engine::Element* gift = canvas ? canvas->Find("NewPlayerBonus") : nullptr)
        gift->SetActive(false);
    if (table) table->Deal();
    eng.Run(2.5);
    return table;
}

// One frame of the table in the middle of a round: cards up, two held, the pay table and
// the bars, everything already painted (as in play). Arguments: a win pop-up over it or not,
// and the compositing threads beside the caller (-1: as many as the game uses here).
void BM_DrawTableFrameMidRound(benchmark::State& state) {
    auto* fonts = vpbench::SharedFonts(state);
    if (!fonts) return;
    engine::Engine eng{{.seed = 1}};
    Table t = BuildTable(eng.world());
    MidRound(t);
    if (state.range(0)) WinPopup(t, "big_win", "25,000");
    TimeWholeFrames(state, *fonts, eng.world(), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_DrawTableFrameMidRound)
    ->ArgsProduct({{0, 1}, {0, -1}})
    ->ArgNames({"win_popup", "workers"})
    ->Unit(benchmark::kMillisecond);

// The same on the game's own table scene: dealt, two cards held, waiting for the draw.
void BM_DrawGameTableMidRound(benchmark::State& state) {
    auto* fonts = vpbench::SharedFonts(state);
    if (!fonts) return;
    vptest::ScratchDir dir;
    {
        vpbench::LocalGame game(dir.path(), false);
        auto& eng = game.eng;
        auto* table = DealGameTable(game, 1);
        engine::Element* canvas = eng.world().FindRoot("Canvas");
        engine::Element* deck = canvas ? canvas->Find("Deck") : nullptr;
        if (!table || table->bDeal || !deck || deck->ChildCount() < 6) {
            state.SkipWithError("the table did not deal");
        } else {
            for (size_t i : {2u, 4u})
                if (auto* b = deck->Child(i)->GetComponent<engine::Button>()) b->Press();
            eng.Run(0.5);
            TimeWholeFrames(state, *fonts, eng.world(), static_cast<int>(state.range(0)));
        }
        eng.Shutdown();
        game.Flush();
    }
}
BENCHMARK(BM_DrawGameTableMidRound)
    ->Arg(0)
    ->Arg(-1)
    ->ArgName("workers")
    ->Unit(benchmark::kMillisecond);

// A hundred hands on the table after their draw, the win collected, as the player sees it:
// the row, the grid of the 99 others at rest (the rows its view shows; the rest scrolled out
// of it), the pay table counting. Target: median <= 4 ms at 1080 x 1920.
void BM_DrawGameTableHundredHands(benchmark::State& state) {
    auto* fonts = vpbench::SharedFonts(state);
    if (!fonts) return;
    vptest::ScratchDir dir;
    {
        vpbench::LocalGame game(dir.path(), false);
        auto& eng = game.eng;
        auto* table = DealGameTable(game, 100);
        if (table) table->Deal();
        eng.Run(2.5);
        if (table) table->SettleWaitingWin();
        eng.Run(1.5);
        if (!table || table->extraHandsDrawn().size() != 99)
            state.SkipWithError("the table did not draw a hundred hands");
        else
            TimeWholeFrames(state, *fonts, eng.world(), static_cast<int>(state.range(0)));
        eng.Shutdown();
        game.Flush();
    }
}
BENCHMARK(BM_DrawGameTableHundredHands)
    ->Arg(0)
    ->Arg(-1)
    ->ArgName("workers")
    ->Unit(benchmark::kMillisecond);

// The first frame of a table with nothing painted yet: every picture and label painted.
void BM_DrawTableFirstFrameCold(benchmark::State& state) {
    auto* fonts = vpbench::SharedFonts(state);
    if (!fonts) return;
    engine::Engine eng{{.seed = 1}};
    Table t = BuildTable(eng.world());
    vpbench::Samples samples;
    for (auto _ : state) {
        const auto t0 = vpbench::Clock::now();
        draw::Offscreen off(*fonts, art::GameRecipes());
        off.Draw(eng.world());
        samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
    }
    samples.Report(state);
}
BENCHMARK(BM_DrawTableFirstFrameCold)->Unit(benchmark::kMillisecond);

// Every picture of the catalogue at its design size, painted on as many threads as the
// renderer uses for pictures missing from a frame: what painting them all at once costs.
void BM_PaintCatalogue(benchmark::State& state) {
    auto* fonts = vpbench::SharedFonts(state);
    if (!fonts) return;
    const auto& list = art::PictureCatalogue();
    std::atomic<size_t> bytes{0};
    for (auto _ : state) {
        bytes = 0;
        std::atomic<size_t> next{0};
        draw::BandPool pool;
        pool.Run(pool.bands(), [&](int, int) {
            for (size_t i; (i = next++) < list.size();)
                bytes +=
                    art::PaintPicture(list[i].name, list[i].width, list[i].height, *fonts).Bytes();
        });
    }
    state.counters["pictures"] = static_cast<double>(list.size());
    state.counters["megabytes"] = static_cast<double>(bytes.load()) / (1 << 20);
}
BENCHMARK(BM_PaintCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SynthesiseAllClips(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& name : art::SynthClipNames())
            benchmark::DoNotOptimize(art::Synthesise(name).data());
    state.counters["clips"] = static_cast<double>(art::SynthClipNames().size());
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond)->Iterations(1);

// One window from its opening to a second of play: writes "FIRST_FRAME_US RSS_MB".
int WindowFirstFrameAndMemory(std::ostream& out) {
    std::string why;
    if (!draw::Fonts::Shared(why)) return 1;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    engine::Engine eng{{.seed = 1}};
    Table t = BuildTable(eng.world());
    MidRound(t);
    auto& src = t.root->AddComponent<engine::AudioSource>();
    int frames = 0;
    double first = 0;
    const auto t0 = vpbench::Clock::now();
    const int code = desktop::RunWindow(eng, art::GameRecipes(), {}, [&](engine::Engine&) {
        // perFrame runs before each frame: the second call follows the first frame.
        if (++frames == 2) first = vpbench::Micros(vpbench::Clock::now() - t0);
        if (frames == 3) {
            src.clip = {"bgMusic", 16};
            src.loop = true;
            src.Play();
            for (const auto& name : art::SynthClipNames())
                src.PlayOneShot({name, 1}, 0);
            WinPopup(t, "jackpot", "1,000,000");
        }
        return frames < 60;
    });
    out << first << ' ' << vpbench::StatusMb("VmRSS") << '\n';
    return code;
}

// From opening the window to the first frame on screen, and the resident memory after a
// second of play at the table (a win pop-up open, every sound made). SDL's offscreen video
// and silent audio drivers stand in for the display and the sound card. Each run is a fresh
// process of its own: the memory is the window's alone, and its first frame a cold one.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
    if (!vpbench::SharedFonts(state)) return;
    vpbench::Samples first;
    double rss = 0;
    for (auto _ : state) {
        const auto text =
            vpbench::InFreshProcess("BM_WindowStartToFirstFrame", WindowFirstFrameAndMemory);
        double us = 0;
        if (!text || !(std::istringstream(*text) >> us >> rss)) {
            state.SkipWithError("the window did not run");
            break;
        }
        first.Add(us);
    }
    first.Report(state, "first_frame_");
    state.counters["resident_mb"] = rss;
}
BENCHMARK(BM_WindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
