// UpdateCoin as the table calls it, with a full ledger and a round in play saved beside the
// balance: the main thread's cost per call, and how long the durable write of a round's start
// takes to be on disk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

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

// The player state on a settings file as after a long time of play: its ledger full, the
// recall and the statistics too.
VideoPokerController& FullLedger(vpbench::LocalGame& game) {
    vpbench::FillLongPlayKeys();
    engine::Prefs().DeleteKey("coins");
    auto& player = game.eng.world().CreateRoot("Player").AddComponent<VideoPokerController>();
    game.eng.Step(0.01f);
    for (size_t i = 0; i < ChipLedger::kMaxLines; ++i)
        player.UpdateCoin(i % 2 ? 1000 : -1000, i % 2 ? ChipReason::kWin : ChipReason::kBet);
    vpbench::DealtRound().Put();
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

// UpdateCoin where the platform has no threads: the settings file and the cloud record are
// written on the main thread, between frames, never inside the call. Each iteration is a round
// as the table plays it, signed in, a frame every 10 ms: the bet counted out and the win
// counted in over fifty steps each, then a ledger line of its own (a chest). The calls that
// open and close a count are shown apart, and the frames, which now do the writes. Target: the
// worst UpdateCoin at most 1 ms.
void BM_UpdateCoin_WithoutThreads(benchmark::State& state) {
    vptest::ScratchDir dir;
    vpbench::Samples coin, count, frame;
    double writes = 0, dbWrites = 0;
    {
        vpbench::LocalGame game(dir.path(), true, /*threads=*/false);
        auto& player = FullLedger(game);
        auto& store = static_cast<engine::FileSettingsStore&>(game.eng.settings());
        auto next = vpbench::Clock::now();
        auto timed = [](vpbench::Samples& into, auto&& fn) {
            const auto t0 = vpbench::Clock::now();
            fn();
            into.Add(vpbench::Micros(vpbench::Clock::now() - t0));
        };
        auto runFrame = [&] {
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
            timed(frame, [&] { game.eng.Step(0.01f); });
        };
        auto countIn = [&](std::int64_t total, const char* reason) {
            VideoPokerController::CountId id{};
            timed(count, [&] { id = player.BeginCount(total, reason); });
            for (int i = 0; i < 50; ++i) {
                timed(coin, [&] { player.UpdateCoin(total / 50, id); });
                runFrame();
            }
            timed(count, [&] { player.FinishCount(id); });
        };
        for (auto _ : state) {
            const int w0 = store.writeCount(), dw0 = game.db->writeCount();
            countIn(-1000, ChipReason::kBet);
            countIn(5000, ChipReason::kWin);
            timed(coin, [&] { player.UpdateCoin(2000, ChipReason::kChest); });
            for (int i = 0; i < 10; ++i)
                runFrame();
            writes += store.writeCount() - w0;
            dbWrites += game.db->writeCount() - dw0;
        }
        game.Flush();
        VideoPokerController::Instance = nullptr;
    }
    coin.Report(state, "UpdateCoin_");
    count.Report(state, "count_open_close_");
    frame.Report(state, "frame_");
    state.counters["settings_writes_per_round"] = writes / static_cast<double>(state.iterations());
    state.counters["db_writes_per_round"] = dbWrites / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateCoin_WithoutThreads)->Unit(benchmark::kMillisecond)->Iterations(3);

// The start of a round: the bet's ledger line and count, the dealt hand, and the write that
// must be on disk before a card shows, measured until it is.
void BM_RoundStartDurableWrite(benchmark::State& state) {
    vptest::ScratchDir dir;
    vpbench::Samples beginCost, putCost, onDisk;
    {
        vpbench::LocalGame game(dir.path(), state.range(0) != 0);
        auto& player = FullLedger(game);
        const SavedRound round = vpbench::DealtRound();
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
