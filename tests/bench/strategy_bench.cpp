// The hold analysis: a variant's full analysis with its tables, the 32 returns of one hand,
// and the advisor's hands per second, each on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "bench/bench_util.h"
#include "platform/engine/threads.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"
#include "strategy/strategy.h"
#include "support/scratch_dir.h"
#include "table/GamePlayVideoPoker.h"
#include "table/HoldAdvice.h"

namespace {

using quorl::VideoPoker::GameMode;

// Times a complete analysis from nothing: the tables are built anew in each iteration and then
// used for the variant's best-play return, so the figure covers both steps.
void BM_VariantAnalysisWithTables(benchmark::State& state) {
    const auto mode = static_cast<GameMode>(state.range(0));
    // Declared outside the loop so that the last iteration's result survives to be reported as a
    // counter beside the time.
    double bestPlay = 0;
    for (auto _ : state) {
        const auto tables = strategy::BuildTables(mode, quorl::VideoPoker::GamePays(mode));
        bestPlay = strategy::AnalyzeVariant(*tables).bestPlayReturn();
        benchmark::DoNotOptimize(bestPlay);
    }
    state.counters["best_play_return"] = bestPlay;
    state.SetLabel(std::string(GameModeName(mode)) + ", target <= 500 ms");
}
// DenseRange includes both ends, so the last argument is the mode count less one; each argument is
// cast straight to a GameMode.
BENCHMARK(BM_VariantAnalysisWithTables)
    ->DenseRange(0, quorl::VideoPoker::kGameModeCount - 1)
    ->Unit(benchmark::kMillisecond);

// Times the table build alone, so that its share of the full analysis above can be told apart.
void BM_TableBuild(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(strategy::BuildTables(
            GameMode::JOKER_POKER, quorl::VideoPoker::GamePays(GameMode::JOKER_POKER)));
    state.SetLabel("JOKER_POKER, the largest deck");
}
BENCHMARK(BM_TableBuild)->Unit(benchmark::kMillisecond);

// The longest single step of a build spread over frames.
void BM_TableBuildLongestStep(benchmark::State& state) {
    // A maximum over every step of every iteration, not a mean, because one slow step is enough to
    // hold up a frame.
    double longest = 0;
    for (auto _ : state) {
        strategy::TableBuilder builder(GameMode::JOKER_POKER,
                                       quorl::VideoPoker::GamePays(GameMode::JOKER_POKER));
        // Advance returns true once the build is complete; the clock is read around each call
        // separately, so the loop's own bookkeeping stays out of the step times.
        for (bool done = false; !done;) {
            const auto start = std::chrono::steady_clock::now();
            done = builder.Advance(1);
            longest = std::max(longest, std::chrono::duration<double, std::micro>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
        }
    }
    state.counters["longest_step_us"] = longest;
}
BENCHMARK(BM_TableBuildLongestStep)->Unit(benchmark::kMillisecond)->Iterations(1);

// Draws count hands for a variant, which matters here only through its deck size. Cards are
// numbered from 0 to the deck size less one.
std::vector<strategy::Hand> RandomHands(GameMode mode, int count) {
    // The fixed seed restarts the same sequence on each call, so runs are comparable and two
    // variants with equally large decks get the same hands.
    std::mt19937 rng(7);
    std::vector<int> deck(static_cast<size_t>(strategy::DeckSize(mode)));
    std::iota(deck.begin(), deck.end(), 0);
    std::vector<strategy::Hand> hands;
    for (int i = 0; i < count; ++i) {
        // The whole deck is reshuffled for each hand, so the first five entries are five different
        // cards, though a hand may recur later in the list.
        std::shuffle(deck.begin(), deck.end(), rng);
        hands.push_back({deck[0], deck[1], deck[2], deck[3], deck[4]});
    }
    return hands;
}

void BM_HandReturns(benchmark::State& state) {
    const auto mode = static_cast<GameMode>(state.range(0));
    // Tables and hands are prepared before the loop, which leaves only AnalyzeHand in the measured
    // time.
    const auto tables = strategy::BuildTables(mode, quorl::VideoPoker::GamePays(mode));
    const auto hands = RandomHands(mode, 4096);
    // Walks through the 4096 hands and wraps round by the modulo, so the timing is spread over
    // many hands rather than one.
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(strategy::AnalyzeHand(*tables, hands[i++ % hands.size()]));
    state.SetLabel(std::string(GameModeName(mode)) +
                   ": the 32 returns of one hand, target <= 1 us");
}
BENCHMARK(BM_HandReturns)
    ->Arg(static_cast<int>(GameMode::JOKER_POKER))
    ->Arg(static_cast<int>(GameMode::DOUBLE_DOUBLE_BONUS))
    ->Unit(benchmark::kMicrosecond);

void BM_AdvisorHands(benchmark::State& state) {
    // Position m must name the variant whose GameMode value is m, because the same m also picks
    // the deck and the tables.
    static const char* kModes[] = {"JACKS_OR_BETTER", "DEUCES_WILD", "TEN_OR_BETTER",
                                   "JOKER_POKER"};
    static const char* kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                   "9", "10", "J", "Q", "K", "A"};
    // A quarter of the hands goes to each of the four variants, 5000 each for 20000. The count
    // must divide by 4, or the items reported below would exceed the lines written.
    const int count = static_cast<int>(state.range(0));
    std::string input;
    for (int m = 0; m < 4; ++m)
        for (const auto& hand : RandomHands(static_cast<GameMode>(m), count / 4)) {
            input += kModes[m];
            for (int c : hand) {
                input += ' ';
                // The joker must be caught before the rank and suit arithmetic, as it is written
                // as a token of its own.
                if (c == strategy::kJoker) {
                    input += "JK";
                    continue;
                }
                // Four consecutive numbers share a rank and the remainder gives the suit: card 0
                // is 2h, and card 51 gives 51 / 4 = 12 and 51 % 4 = 3, which is As.
                input += kRanks[c / 4];
                input += "hdcs"[c % 4];
            }
            input += '\n';
        }
    advisor::HandAdvisor advisor;
    for (int m = 0; m < 4; ++m)
        advisor.TablesFor(static_cast<GameMode>(m));  // the tables are built once per run
    for (auto _ : state) {
        // Source and streams are made anew in each iteration, since a stream already read to its
        // end would give the next one no lines.
        vpbench::StringSource source(input);
        std::istream in(&source);
        vpbench::CountingSink sink;
        std::ostream out(&sink);
        std::ostringstream err;
        benchmark::DoNotOptimize(
            judge::RunLines(in, out, err,
                            [&](std::string_view line, std::uint64_t n, std::string& o,
                                std::string& e) { return advisor.AdviseLine(line, n, o, e); }));
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel("items/s = hands advised per second, target >= 400000");
}
BENCHMARK(BM_AdvisorHands)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Table frames while the hold tables build in slices between frames, as on a platform without
// threads: the worst frame must stay far inside a frame's 16.7 ms.
void BM_TableFrameWhileTablesBuild(benchmark::State& state) {
    using quorl::VideoPoker::HoldTables;
    vptest::ScratchDir dir;
    vpbench::Samples samples;
    int frames = 0;
    auto& tables = HoldTables::Shared();
    // Switched off on the shared tables before the table scene loads, so that the build runs in
    // slices inside the engine's steps, where the samples can see it.
    tables.threads = false;
    for (auto _ : state) {
        vpbench::LocalGame game(dir.path(), true);
        auto& eng = game.eng;
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        // A variant no other benchmark plays, so its tables are not built yet.
        quorl::VideoPoker::VideoPokerController::Instance->mode = GameMode::TEN_OR_BETTER;
        eng.world().LoadSceneNow(scenes::kTableScene);
        // One frame lets the newly loaded scene set itself up before the deal.
        eng.Step(1.0f / 60);
        engine::FindObjectOfType<quorl::VideoPoker::GamePlayVideoPoker>()->Deal();
        // Runs until the tables are ready. The cap of 100000 frames keeps a build that never
        // finishes from hanging the run, so a frames_to_build of 100000 means that the cap was
        // reached.
        while (!tables.Ready(GameMode::TEN_OR_BETTER) && frames < 100000) {
            const auto t0 = vpbench::Clock::now();
            eng.Step(1.0f / 60);
            samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
            ++frames;
        }
        eng.Shutdown();
        game.Flush();
    }
    // The tables object is shared by the whole process, so the setting is put back to the
    // platform's default for whatever runs next.
    tables.threads = engine::kThreadsByDefault;
    samples.Report(state);
    state.counters["frames_to_build"] = frames;
    state.SetLabel("worst frame (max_us) target < 16700 us");
}
// One iteration only: the shared tables stay built afterwards, so a second pass would find them
// ready and time no frames.
BENCHMARK(BM_TableFrameWhileTablesBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
