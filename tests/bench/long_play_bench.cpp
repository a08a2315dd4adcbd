// A long session of the headless game at the table, as the headless runner plays it (its
// settings file, log file and embedded services): the resident memory after 100, 1,000 and
// 10,000 rounds, which must stay flat. Target: after 10,000 within 10 % of after 100.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/bench_util.h"
#include "player/ChipLedger.h"
#include "player/VideoPokerController.h"
#include "support/scratch_dir.h"
#include "table/GamePlayVideoPoker.h"

namespace {

using quorl::VideoPoker::GamePlayVideoPoker;
using quorl::VideoPoker::VideoPokerController;

// Plays rounds until the last of `marks`, writing at each
// "ROUNDS RSS_MB HEAP_MB LOG_LINES CLIPS_KEPT ELEMENTS" (the heap: what is allocated).
int PlayHeadlessRounds(std::ostream& out, const std::vector<int>& marks) {
    vptest::ScratchDir dir;
    std::string error;
    auto game = app::Game::Create(
        {.dataDir = dir.path(), .seed = 1, .mode = quorl::VideoPoker::GameMode::JACKS_OR_BETTER},
        error);
    if (!game) return 1;
    game->Start();
    auto& eng = game->engine();
    eng.Step(1.0f / 60);
    auto* table = engine::FindObjectOfType<GamePlayVideoPoker>();
    auto* player = VideoPokerController::Instance;
    if (!table || !player) return 1;
    if (engine::Element* canvas = eng.world().FindRoot("Canvas"))
        if (engine::Element* gift = canvas->Find("NewPlayerBonus")) gift->SetActive(false);
    vpbench::TappedRounds rounds(*table);
    std::string why;
    for (const int mark : marks) {
        while (rounds.rounds() < mark) {
            // The house edge would empty the balance long before the end.
            if (player->GetCoins() < 100'000)
                player->UpdateCoin(1'000'000, quorl::VideoPoker::ChipReason::kGift);
            if (!rounds.BeforeFrame(why)) {
                std::fprintf(stderr, "round %d: %s\n", rounds.rounds(), why.c_str());
                return 1;
            }
            eng.Step(1.0f / 60);
        }
        out << mark << ' ' << vpbench::StatusMb("VmRSS") << ' '
            << static_cast<double>(mallinfo2().uordblks) / (1 << 20) << ' '
            << eng.log().lines().size() << ' ' << eng.recorder().played.size() << ' '
            << eng.world().ElementCount() << '\n';
    }
    eng.Shutdown();
    game->Flush();
    return 0;
}

void BM_ResidentOverHeadlessRounds(benchmark::State& state) {
    const std::vector<int> marks =
        vpbench::Smoke() ? std::vector<int>{2, 4, 8} : std::vector<int>{100, 1000, 10000};
    for (auto _ : state) {
        const auto text = vpbench::InFreshProcess(
            "BM_ResidentOverHeadlessRounds",
            [&](std::ostream& out) { return PlayHeadlessRounds(out, marks); });
        if (!text) {
            state.SkipWithError("the rounds did not run");
            break;
        }
        std::istringstream in(*text);
        double first = 0, last = 0;
        for (int rounds; in >> rounds;) {
            double rss = 0, heap = 0, lines = 0, clips = 0, elements = 0;
            in >> rss >> heap >> lines >> clips >> elements;
            const std::string at = std::to_string(rounds);
            state.counters["rss_mb_" + at] = rss;
            state.counters["heap_mb_" + at] = heap;
            state.counters["log_lines_" + at] = lines;
            state.counters["clips_kept_" + at] = clips;
            state.counters["elements_" + at] = elements;
            if (first == 0) first = rss;
            last = rss;
        }
        if (first > 0) state.counters["growth_percent"] = (last - first) / first * 100;
    }
}
BENCHMARK(BM_ResidentOverHeadlessRounds)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
