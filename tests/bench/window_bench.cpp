// The desktop game as a player leaves it: the share of a core the window uses at rest at the
// table, what a still frame and a moving card cost to composite, and the resident memory
// after a long session with sound and music on.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "art/recipes.h"
#include "art/synth.h"
#include "bench/bench_util.h"
#include "platform/desktop/desktop.h"
#include "platform/draw/fonts.h"
#include "platform/draw/renderer.h"
#include "platform/engine/ui.h"
#include "scenes/scenes.h"
#include "support/scratch_dir.h"
#include "table/GamePlayVideoPoker.h"

namespace {

using quorl::VideoPoker::GamePlayVideoPoker;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// An X server of the benchmark's own (Xvfb), so the window loop waits on X events as on a
// desktop; without one, SDL's offscreen driver stands in.
class XServer {
  public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            if (FILE* null = std::fopen("/dev/null", "w")) {
                dup2(fileno(null), 1);
                dup2(fileno(null), 2);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1100x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it takes connections.
        char buf[16] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        std::string number(buf, n > 0 ? static_cast<size_t>(n) : 0);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
            number.pop_back();
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The window's drivers while it lives: an X server of its own and SDL's silent sound. A
// sanitizer build stays on SDL's offscreen driver: X11's libraries leak at exit.
class WindowDrivers {
  public:
    WindowDrivers() {
#ifndef __SANITIZE_ADDRESS__
        x_ = std::make_unique<XServer>();
#endif
        if (x_ && !x_->display().empty()) {
            setenv("DISPLAY", x_->display().c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
        } else {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~WindowDrivers() {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
    int x11() const {
        return x_ && !x_->display().empty() ? 1 : 0;
    }

  private:
    std::unique_ptr<XServer> x_;
};

// The game's table in a headless engine on its own files, the gift panel put away, the
// background music playing through source (when given).
GamePlayVideoPoker* OpenTable(vpbench::LocalGame& game) {
    auto& eng = game.eng;
    scenes::RegisterScenes(eng.world());
    eng.world().LoadSceneNow(scenes::kStartScene);
    eng.world().LoadSceneNow(scenes::kTableScene);
    eng.Step(1.0f / 60);
    if (engine::Element* canvas = eng.world().FindRoot("Canvas"))
        if (engine::Element* gift = canvas->Find("NewPlayerBonus")) gift->SetActive(false);
    return engine::FindObjectOfType<GamePlayVideoPoker>();
}

void PlayMusic(engine::Engine& eng) {
    auto& src = eng.world().CreateRoot("BenchMusic").AddComponent<engine::AudioSource>();
    src.clip = {"bgMusic", art::SynthClipLength("bgMusic")};
    src.loop = true;
    src.Play();
}

// The main menu on a first start: the bottom reward OPEN with its rays and sparks (which rest
// a few seconds after the last touch), the day's bonus over it.
bool OpenMenu(vpbench::LocalGame& game) {
    auto& eng = game.eng;
    scenes::RegisterScenes(eng.world());
    eng.world().LoadSceneNow(scenes::kStartScene);
    eng.world().LoadSceneNow(scenes::kMainMenuScene);
    eng.Step(1.0f / 60);
    return eng.world().FindRoot("Canvas") != nullptr;
}

// The share of a core the whole process uses while the table (menu 0) or the menu (menu 1)
// waits for the player, music on, in the real window loop: the other arguments are the
// window's width and height. Target: at most 1 %.
void BM_WindowAtRest(benchmark::State& state) {
    if (!vpbench::SharedFonts(state)) return;
    WindowDrivers drivers;
    const bool menu = state.range(2) != 0;
    const double settle = vpbench::Smoke() ? 0.5
                          : menu           ? engine::kEndlessAnimationSeconds + 1.5
                                           : 1.5;
    const double measure = vpbench::Smoke() ? 0.5 : 4.0;
    double share = 0, frames = 0;
    for (auto _ : state) {
        vptest::ScratchDir dir;
        vpbench::LocalGame game(dir.path(), false);
        if (menu ? !OpenMenu(game) : !OpenTable(game)) {
            state.SkipWithError("no screen");
            break;
        }
        PlayMusic(game.eng);
        std::uint64_t frame0 = 0;
        double cpu0 = 0;
        std::thread watch([&] {
            // The loop owns the engine: only the clocks are read from here.
            std::this_thread::sleep_for(std::chrono::duration<double>(settle));
            cpu0 = CpuSeconds();
            frame0 = game.eng.clock().frameCount();
            const auto t0 = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(measure));
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            share = (CpuSeconds() - cpu0) / wall;
            frames = (game.eng.clock().frameCount() - frame0) / wall;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        desktop::RunWindow(game.eng, art::GameRecipes(),
                           {.width = static_cast<int>(state.range(0)),
                            .height = static_cast<int>(state.range(1))});
        watch.join();
        game.eng.Shutdown();
        game.Flush();
    }
    state.counters["core_percent"] = share * 100;
    state.counters["engine_frames_per_s"] = frames;
    state.counters["x11"] = drivers.x11();
}
BENCHMARK(BM_WindowAtRest)
    ->Args({540, 960, 0})
    ->Args({1000, 1000, 0})
    ->Args({540, 960, 1})
    ->ArgNames({"w", "h", "menu"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Bands of 16 rows composited at 540 x 960 (60 in all): for a frame in which nothing changed
// (target 0) and for the frames of a deal, in which the cards slide in; and what they cost.
void BM_StillAndMovingFrameBands(benchmark::State& state) {
    draw::Fonts* fonts = vpbench::SharedFonts(state);
    if (!fonts) return;
    vptest::ScratchDir dir;
    vpbench::LocalGame game(dir.path(), false);
    auto& eng = game.eng;
    GamePlayVideoPoker* table = OpenTable(game);
    if (!table) {
        state.SkipWithError("no table");
        return;
    }
    draw::Renderer renderer(*fonts, art::GameRecipes());
    draw::Bitmap frame(540, 960);
    eng.Run(1.0);
    renderer.RenderChanged(eng.world(), frame);
    vpbench::Samples still;
    int stillBands = 0;
    for (auto _ : state) {
        eng.Step(1.0f / 60);
        const auto t0 = vpbench::Clock::now();
        renderer.RenderChanged(eng.world(), frame);
        still.Add(vpbench::Micros(vpbench::Clock::now() - t0));
        stillBands = std::max(stillBands, renderer.bandsComposited());
    }
    // A deal: the cards slide in one after another. The frames of it that changed.
    table->Deal();
    std::vector<double> bands;
    vpbench::Samples moving;
    for (int i = 0; i < 120; ++i) {
        eng.Step(1.0f / 60);
        const auto t0 = vpbench::Clock::now();
        renderer.RenderChanged(eng.world(), frame);
        if (renderer.bandsComposited() == 0) continue;
        moving.Add(vpbench::Micros(vpbench::Clock::now() - t0));
        bands.push_back(renderer.bandsComposited());
    }
    std::sort(bands.begin(), bands.end());
    state.counters["still_bands"] = stillBands;
    still.Report(state, "still_");
    state.counters["dealing_median_bands"] = bands.empty() ? 0 : bands[bands.size() / 2];
    state.counters["dealing_max_bands"] = bands.empty() ? 0 : bands.back();
    moving.Report(state, "dealing_");
    state.counters["all_bands"] =
        (frame.height + draw::Renderer::kBandRows - 1) / draw::Renderer::kBandRows;
    eng.Shutdown();
    game.Flush();
}
BENCHMARK(BM_StillAndMovingFrameBands)->Unit(benchmark::kMicrosecond);

// Plays the rounds in the real window, frames of 1/60 s run as fast as they can, and writes
// "PEAK_MB RSS_MB".
int PlayRoundsForMemory(std::ostream& out, int rounds) {
    WindowDrivers drivers;
    vptest::ScratchDir dir;
    vpbench::LocalGame game(dir.path(), false);
    auto& eng = game.eng;
    GamePlayVideoPoker* table = OpenTable(game);
    if (!table) return 1;
    PlayMusic(eng);
    vpbench::TappedRounds played(*table);
    std::string why;
    const int code =
        desktop::RunWindow(eng, art::GameRecipes(), {.fixedStep = 1.0f / 60}, [&](engine::Engine&) {
            if (!played.BeforeFrame(why)) {
                std::fprintf(stderr, "round %d: %s\n", played.rounds(), why.c_str());
                return false;
            }
            return played.rounds() < rounds;
        });
    if (!why.empty()) return 1;
    if (code != 0) return 1;
    out << vpbench::StatusMb("VmHWM") << ' ' << vpbench::StatusMb("VmRSS") << '\n';
    eng.Shutdown();
    game.Flush();
    return 0;
}

// The peak resident memory of the game after rounds at the table (100; a few in the smoke
// run) in its window at 540 x 960, with its sound output (SDL's silent driver) and music on.
// The rounds run in a fresh process of this program, so that what earlier benchmarks held is
// not counted. Target: at most 150 MB.
void BM_ResidentAfterRounds(benchmark::State& state) {
    const int rounds = vpbench::Smoke() ? 3 : 100;
    double peak = 0, now = 0;
    for (auto _ : state) {
        const auto text = vpbench::InFreshProcess("BM_ResidentAfterRounds", [&](std::ostream& out) {
            return PlayRoundsForMemory(out, rounds);
        });
        if (!text || !(std::istringstream(*text) >> peak >> now)) {
            state.SkipWithError("the rounds did not run");
            break;
        }
    }
    state.counters["rounds"] = rounds;
    state.counters["peak_rss_mb"] = peak;
    state.counters["rss_mb"] = now;
}
BENCHMARK(BM_ResidentAfterRounds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
