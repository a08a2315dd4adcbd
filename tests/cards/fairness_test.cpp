// The returns of the hold analysis assume a fair deal: every card equally likely in every
// place. Checked with chi-square tests at p = 0.001 on fixed seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "card_table.h"
#include "cards/IListExtensions.h"

namespace cards_test {
namespace {

// The chance that a chi-square variable of df degrees of freedom reaches x.
double ChiSquareSurvival(double x, int df) {
    const double a = df / 2.0, h = x / 2.0;
    double term = 1 / a, sum = term;
    for (int n = 1; term > 1e-17 * sum; ++n) {
        term *= h / (a + n);
        sum += term;
    }
    return 1 - sum * std::exp(-h + a * std::log(h) - std::lgamma(a));
}

// The p-value of counts that should all be equal.
double UniformP(const std::vector<std::int64_t>& counts) {
    double total = 0;
    for (auto c : counts)
        total += static_cast<double>(c);
    const double expected = total / static_cast<double>(counts.size());
    double x = 0;
    for (auto c : counts)
        x += (static_cast<double>(c) - expected) * (static_cast<double>(c) - expected) / expected;
    return ChiSquareSurvival(x, static_cast<int>(counts.size()) - 1);
}

TEST(ChiSquare, SurvivalMatchesTheTables) {
    EXPECT_NEAR(ChiSquareSurvival(20.515, 5), 0.001, 1e-6);
    EXPECT_NEAR(ChiSquareSurvival(87.968, 51), 0.001, 1e-6);
    EXPECT_NEAR(ChiSquareSurvival(3.841, 1), 0.05, 1e-4);
}

// The orders of three after many shuffles: each of the six equally often.
template <class ShuffleFn>
double OrdersOfThreeP(std::uint64_t seed, ShuffleFn shuffle) {
    engine::Engine eng{{.seed = seed}};
    std::map<std::vector<int>, std::int64_t> seen;
    for (int i = 0; i < 60'000; ++i) {
        std::vector<int> v{0, 1, 2};
        shuffle(v);
        ++seen[v];
    }
    std::vector<std::int64_t> counts;
    for (auto& [order, n] : seen)
        counts.push_back(n);
    counts.resize(6);  // an order never seen counts zero
    return UniformP(counts);
}

TEST(Shuffle, EveryOrderOfThreeEquallyLikelyWhereTheClassicBiasedShuffleFails) {
    const double fair = OrdersOfThreeP(11, [](auto& v) { IListExtensions::Shuffle(v); });
    EXPECT_GE(fair, 0.001);
    // Swapping each place with any place of the whole list makes 27 equally likely paths
    // onto 6 orders: some orders come 5 times in 27, others 4.
    const double biased = OrdersOfThreeP(11, [](auto& v) {
        for (size_t i = 0; i < v.size(); ++i)
            std::swap(v[i],
                      v[static_cast<size_t>(engine::Rng().Range(0, static_cast<int>(v.size())))]);
    });
    EXPECT_LT(biased, 0.001);
}

// A million hands in the release build's run (a few seconds); the sanitizer build, many times
// slower, deals a twentieth of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kHands = 50'000;
#else
constexpr int kHands = 1'000'000;
#endif

class DealFairness : public CardTable {};

TEST_F(DealFairness, EveryCardComesEquallyOftenInEveryPlaceOfTheDeal) {
    Open(GameMode::JACKS_OR_BETTER);
    std::unordered_map<std::string, size_t> faceIndex;
    for (size_t i = 0; i < 52; ++i)
        faceIndex[deck->Cards52[i].name] = i;
    std::vector<std::vector<std::int64_t>> counts(5, std::vector<std::int64_t>(52));
    for (int hand = 0; hand < kHands; ++hand) {
        deck->FillDeck();
        for (auto& place : counts) {
            const auto face = deck->TakeCard();
            ASSERT_TRUE(face);
            ++place[faceIndex.at(face->name)];
        }
    }
    for (size_t place = 0; place < 5; ++place)
        EXPECT_GE(UniformP(counts[place]), 0.001) << "place " << place;
}

}  // namespace
}  // namespace cards_test
