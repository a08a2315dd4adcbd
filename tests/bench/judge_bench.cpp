// Hands judged per second by the hand judge, input to output, on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "judge/judge.h"

namespace {

// Random deals of every variant, the joker only in Joker Poker.
std::string Hands(int count) {
    // The order matters: Hands() picks by i % 4 and keeps the joker only at index 3, so
    // JOKER_POKER must stay last.
    static const char* kModes[] = {"JACKS_OR_BETTER", "DEUCES_WILD", "TEN_OR_BETTER",
                                   "JOKER_POKER"};
    static const char* kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                   "9", "10", "J", "Q", "K", "A"};
    std::vector<std::string> deck;
    for (const char* r : kRanks)
        for (char s : {'h', 'd', 'c', 's'})
            deck.push_back(r + std::string(1, s));
    // Added last, before any shuffle, so that pop_back() on a fresh copy removes just the joker
    // and leaves 52 cards.
    deck.push_back("JK");
    // The fixed seed gives the same hands on each run of a build, so timings can be compared.
    std::mt19937 rng(42);
    std::string out;
    for (int i = 0; i < count; ++i) {
        const int mode = i % 4;
        std::vector<std::string> cards = deck;
        if (mode != 3) cards.pop_back();
        std::shuffle(cards.begin(), cards.end(), rng);
        out += kModes[mode];
        // The top five of one shuffled deck, so no card repeats within a hand.
        for (int c = 0; c < 5; ++c)
            out += ' ' + cards[static_cast<size_t>(c)];
        out += '\n';
    }
    return out;
}

void BM_JudgeHands(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Dealt before the loop, which keeps shuffling out of the measured time.
    const std::string input = Hands(count);
    for (auto _ : state) {
        // Streams keep their position, so each iteration builds new ones to start at the first
        // hand.
        vpbench::StringSource source(input);
        std::istream in(&source);
        vpbench::CountingSink sink;
        std::ostream out(&sink);
        std::ostringstream err;
        benchmark::DoNotOptimize(judge::Run(in, out, err));
        benchmark::DoNotOptimize(sink.written);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel("items/s = hands judged per second, target >= 20M");
}
// At the target rate, 200,000 hands take 10 ms an iteration.
BENCHMARK(BM_JudgeHands)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
