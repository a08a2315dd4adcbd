// A headless frame of the poker table in the middle of a round while a win counts in.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/bench_util.h"
#include "cards/MultiHand.h"
#include "platform/engine/engine.h"
#include "platform/services/local_services.h"
#include "player/VideoPokerController.h"
#include "scenes/card_content.h"
#include "scenes/scenes.h"
#include "support/scratch_dir.h"
#include "table/GamePlayVideoPoker.h"

namespace {

using quorl::VideoPoker::GamePlayVideoPoker;
using quorl::VideoPoker::VideoPokerController;

// Cards dealt and waiting for the draw; a count-up runs in every frame, so each frame saves
// the balance to the settings file and writes the cloud record. Target: median <= 300 us.
void BM_TableFrameDuringCountUp(benchmark::State& state) {
    vptest::ScratchDir dir;
    vpbench::Samples samples;
    {
        vpbench::LocalGame game(dir.path(), true);
        auto& eng = game.eng;
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.world().LoadSceneNow(scenes::kTableScene);
        eng.Step(1.0f / 60);
        auto* table = engine::FindObjectOfType<GamePlayVideoPoker>();
        table->Deal();
        eng.Run(2.5);
        if (table->bDeal) state.SkipWithError("the table did not deal");
        for (auto _ : state) {
            if (table->runningCounts() == 0) table->CollectAmount(1000000);
            const auto t0 = vpbench::Clock::now();
            eng.Step(1.0f / 60);
            samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
        }
        benchmark::DoNotOptimize(VideoPokerController::Instance->GetCoins());
        eng.Shutdown();
        game.Flush();
    }
    samples.Report(state);
}
BENCHMARK(BM_TableFrameDuringCountUp)->Unit(benchmark::kMicrosecond);

// A round of a hundred hands: 99 extra hands drawn from their own copies of the 47 cards the
// deal left (two held, three drawn) and each judged, as the table does at the draw. Target:
// median <= 100 us.
void BM_DrawAndJudgeHundredHands(benchmark::State& state) {
    using namespace quorl::VideoPoker;
    const std::vector<engine::Picture> faces = scenes::CardFaces();
    std::array<engine::Picture, 5> dealt;
    std::vector<engine::Picture> undealt(faces.begin(), faces.begin() + 52);
    for (size_t i = 0; i < 5; ++i) {
        dealt[i] = undealt.back();
        undealt.pop_back();
    }
    const Pays pays = DefaultPays(GameMode::JACKS_OR_BETTER);
    engine::Random rng(7);
    std::vector<engine::Picture> deck;
    vpbench::Samples samples;
    std::int64_t paid = 0;
    for (auto _ : state) {
        const auto t0 = vpbench::Clock::now();
        for (int h = 1; h < 100; ++h) {
            deck = undealt;
            const auto hand = MultiHand::DrawHand<engine::Picture>(
                dealt, 0b00011u, deck, rng, nullptr, [](const engine::Picture&) {});
            FiveCards cards;
            for (size_t i = 0; i < 5; ++i)
                cards[i] = MultiHand::RulesCard(hand[i]);
            paid += judge(GameMode::JACKS_OR_BETTER, pays, cards).multiplier;
        }
        samples.Add(vpbench::Micros(vpbench::Clock::now() - t0));
    }
    benchmark::DoNotOptimize(paid);
    samples.Report(state);
}
BENCHMARK(BM_DrawAndJudgeHundredHands)->Unit(benchmark::kMicrosecond);

}  // namespace
