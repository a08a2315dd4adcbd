// UpdateCoin as the table calls it, with a full ledger and a round in play saved beside the
// balance: the main thread's cost per call, and how long the durable write of a round's start
// takes to be on disk.
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "platform/engine/engine.h"
#include "platform/services/local_services.h"
#include "player/VideoPokerController.h"
#include "support/scratch_dir.h"
#include "table/RoundState.h"

namespace {

using quorl::VideoPoker::ChipLedger;
using quorl::VideoPoker::SavedRound;
using quorl::VideoPoker::VideoPokerController;
namespace ChipReason = quorl::VideoPoker::ChipReason;

// A dealt hand as the table saves it: five cards and their holds.
SavedRound DealtRound() {
    SavedRound r;
    r.bet = 1000;
    for (int i = 0; i < 5; ++i)
        r.cards.push_back("card_" + std::to_string(i) + "_of_hearts");
    r.holds = {true, false, true, false, false};
    return r;
}

// The player state on a settings file whose ledger is full, as after a long time of play.
VideoPokerController& FullLedger(vpbench::LocalGame& game) {
    engine::Prefs().DeleteKey("coins");
    auto& player = game.eng.world().CreateRoot("Player").AddComponent<VideoPokerController>();
    game.eng.Step(0.01f);
    for (size_t i = 0; i < ChipLedger::kMaxLines; ++i)
        player.UpdateCoin(i % 2 ? 1000 : -1000, i % 2 ? ChipReason::kWin : ChipReason::kBet);
    DealtRound().Put();
    game.Flush();
    return player;
}

// kind: 0 a count step (fifty per bet or win), 1 a ledger line of its own (a chest, say).
void RunUpdateCoin(benchmark::State& state, bool signedIn, int kind) {
    vptest::ScratchDir dir;
    vpbench::Samples samples;
    {
        vpbench::LocalGame game(dir.path(), signedIn);
        auto& player = FullLedger(game);
        auto count = player.BeginCount(1'000'000'000, ChipReason::kWin);
        int n = 0;
        for (auto _ : state) {
            const auto t0 = vpbench::Clock::now();
            if (kind == 0)
                player.UpdateCoin(1000, count);
            else
                player.UpdateCoin(n % 2 ? 1000 : -999, ChipReason::kChest);
            samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
            if (++n % 50 == 0) game.eng.Step(0.01f);  // a count-up's worth of calls per frame
        }
        player.FinishCount(count);
        game.Flush();
        if (player.ledger().lines().size() != ChipLedger::kMaxLines)
            state.SkipWithError("the ledger is not bounded");
        VideoPokerController::Instance = nullptr;
    }
    samples.Report(state);
}

void BM_UpdateCoin_CountStep_SignedIn(benchmark::State& state) {
    RunUpdateCoin(state, true, 0);
}
void BM_UpdateCoin_CountStep_SignedOut(benchmark::State& state) {
    RunUpdateCoin(state, false, 0);
}
void BM_UpdateCoin_LedgerLine_SignedIn(benchmark::State& state) {
    RunUpdateCoin(state, true, 1);
}
BENCHMARK(BM_UpdateCoin_CountStep_SignedIn);
BENCHMARK(BM_UpdateCoin_CountStep_SignedOut);
BENCHMARK(BM_UpdateCoin_LedgerLine_SignedIn);

// The start of a round: the bet's ledger line and count, the dealt hand, and the write that
// must be on disk before a card shows, measured until it is.
void BM_RoundStartDurableWrite(benchmark::State& state) {
    vptest::ScratchDir dir;
    vpbench::Samples beginCost, putCost, onDisk;
    {
        vpbench::LocalGame game(dir.path(), state.range(0) != 0);
        auto& player = FullLedger(game);
        const SavedRound round = DealtRound();
        for (auto _ : state) {
            const auto t0 = vpbench::Clock::now();
            const auto bet = player.BeginCount(-1000, ChipReason::kBet);
            const auto t1 = vpbench::Clock::now();
            round.Put();
            const auto t2 = vpbench::Clock::now();
            engine::Prefs().SaveNow();
            onDisk.Add(vpbench::Micros(vpbench::Clock::now() - t0));
            beginCost.Add(vpbench::Micros(t1 - t0));
            putCost.Add(vpbench::Micros(t2 - t1));
            player.FinishCount(bet);
            game.Flush();
        }
        VideoPokerController::Instance = nullptr;
    }
    beginCost.Report(state, "bet_");
    putCost.Report(state, "round_");
    onDisk.Report(state, "on_disk_");
}
// Signed in (1), every change also starts the cloud write; signed out (0), not.
BENCHMARK(BM_RoundStartDurableWrite)->Arg(1)->Arg(0)->Iterations(40);

}  // namespace
