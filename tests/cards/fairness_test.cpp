// The returns of the hold analysis assume a fair deal: every card equally likely in every
// place. Checked with chi-square tests at p = 0.001 on fixed seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "card_table.h"
#include "cards/IListExtensions.h"
#include "cards/MultiHand.h"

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

// Multi-hand play: ten hands from one deal, the main hand drawn by the dealer and the nine
// above it from their own decks, as the table draws them. A million drawn hands (a tenth of
// that under the sanitizers), with holds chosen at random.
TEST_F(DealFairness, TenHandsDrawEveryCardEquallyOftenEachFromItsOwnDeck) {
    Open(GameMode::JACKS_OR_BETTER);
    constexpr int kTen = 10;
    std::unordered_map<std::string, int> faceIndex;
    for (size_t i = 0; i < 52; ++i)
        faceIndex[deck->Cards52[i].name] = static_cast<int>(i);
    // Per drawn place: how often each card came, over every hand.
    std::vector<std::vector<std::int64_t>> counts(5, std::vector<std::int64_t>(52));
    // Two hands drawing the same place: how often they drew the same card, of how many pairs.
    std::int64_t samePairs = 0, pairs = 0;
    int shownDrawn = 0;
    std::vector<engine::Picture> undealt;
    for (int round = 0; round < kHands / kTen; ++round) {
        deck->FillDeck();
        std::array<engine::Picture, 5> dealt;
        for (auto& card : dealt)
            card = *deck->TakeCard();
        const unsigned held = static_cast<unsigned>(engine::Rng().Range(0, 31));
        undealt = deck->tempCards;
        std::array<std::array<int, 5>, kTen> drawn{};
        for (int h = 0; h < kTen; ++h) {
            std::array<engine::Picture, 5> hand = dealt;
            if (h == 0) {
                for (size_t p = 0; p < 5; ++p)
                    if (!(held >> p & 1u)) hand[p] = *deck->TakeCard();
            } else {
                std::vector<engine::Picture> own = undealt;
                hand = MultiHand::DrawHand<engine::Picture>(dealt, held, own, engine::Rng(),
                                                            nullptr, [](const engine::Picture&) {});
            }
            for (size_t p = 0; p < 5; ++p) {
                drawn[static_cast<size_t>(h)][p] = faceIndex.at(hand[p].name);
                if (held >> p & 1u) continue;
                ++counts[p][static_cast<size_t>(drawn[static_cast<size_t>(h)][p])];
                if (std::find(dealt.begin(), dealt.end(), hand[p]) != dealt.end()) ++shownDrawn;
            }
        }
        for (size_t p = 0; p < 5; ++p) {
            if (held >> p & 1u) continue;
            for (int a = 0; a < kTen; ++a)
                for (int b = a + 1; b < kTen; ++b) {
                    ++pairs;
                    samePairs +=
                        drawn[static_cast<size_t>(a)][p] == drawn[static_cast<size_t>(b)][p];
                }
        }
    }
    EXPECT_EQ(shownDrawn, 0) << "a drawn card was one the deal showed";
    for (size_t place = 0; place < 5; ++place)
        EXPECT_GE(UniformP(counts[place]), 0.001) << "drawn place " << place;
    // Independent draws of one place from the same 47 cards agree with chance 1/47.
    const double expected = static_cast<double>(pairs) / 47;
    const double other = static_cast<double>(pairs) - expected;
    const double same = static_cast<double>(samePairs);
    const double x = (same - expected) * (same - expected) / expected +
                     (same - expected) * (same - expected) / other;
    EXPECT_GE(ChiSquareSurvival(x, 1), 0.001) << samePairs << " of " << pairs << " pairs agree";
}

}  // namespace
}  // namespace cards_test
