// The hold analysis against every draw judged one by one, and the variants' returns.
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "strategy/strategy.h"
#include "table/HoldAdvice.h"
#include "table/HoldStats.h"

namespace {

using quorl::VideoPoker::GameMode;
using strategy::Hand;
using strategy::HoldReturn;
using strategy::Pays;

// "Ah" -> the analysis' card number; "JK" the joker.
int Id(const std::string& token) {
    if (token == "JK") return strategy::kJoker;
    static const std::string kRanks = "23456789TJQKA";
    const std::string rank = token.substr(0, token.size() - 1);
    const int r = rank == "10" ? 8 : static_cast<int>(kRanks.find(rank[0]));
    const int s = static_cast<int>(std::string("hdcs").find(token.back()));
    return r * 4 + s;
}

Hand Cards(const std::string& text) {
    std::istringstream in(text);
    Hand hand{};
    for (int& c : hand) {
        std::string token;
        in >> token;
        c = Id(token);
    }
    return hand;
}

// The return of one hold with every draw judged: the held cards with each set of
// replacements from the cards not dealt.
HoldReturn EveryDraw(GameMode mode, const Pays& pays, const Hand& dealt, int mask) {
    std::vector<int> rest;
    for (int id = 0; id < strategy::DeckSize(mode); ++id)
        if (std::find(dealt.begin(), dealt.end(), id) == dealt.end()) rest.push_back(id);
    Hand hand{};
    int held = 0;
    for (int i = 0; i < 5; ++i)
        if (mask >> i & 1) hand[static_cast<size_t>(held++)] = dealt[static_cast<size_t>(i)];
    const int need = 5 - held;
    HoldReturn r{0, 0};
    std::vector<int> pick(static_cast<size_t>(need));
    std::iota(pick.begin(), pick.end(), 0);
    const int n = static_cast<int>(rest.size());
    for (;;) {
        for (int j = 0; j < need; ++j)
            hand[static_cast<size_t>(held + j)] =
                rest[static_cast<size_t>(pick[static_cast<size_t>(j)])];
        r.paid += pays[static_cast<size_t>(strategy::Category(mode, hand))];
        ++r.draws;
        int j = need - 1;
        while (j >= 0 && pick[static_cast<size_t>(j)] == n - need + j)
            --j;
        if (j < 0) break;
        ++pick[static_cast<size_t>(j)];
        for (int i = j + 1; i < need; ++i)
            pick[static_cast<size_t>(i)] = pick[static_cast<size_t>(i - 1)] + 1;
    }
    return r;
}

bool Equal(const HoldReturn& a, const HoldReturn& b) {
    return !strategy::Less(a, b) && !strategy::Less(b, a);
}

// Per variant: two hands, and the return under best play with the game's pays (every category
// pays the evaluator's strength), computed by this analysis when it was written and checked
// against the plain deck's textbook counts and the published 9/6 figure below.
struct VariantCase {
    GameMode mode;
    std::array<const char*, 2> hands;
    double bestPlay;
    const char* published = nullptr;  // the published return of a classic title
};

class EachVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(EachVariant, HoldsMatchEveryDrawJudgedAndBestPlayIsPinned) {
    const VariantCase& c = GetParam();
    const Pays pays = quorl::VideoPoker::GamePays(c.mode);
    // Built in the smallest slices, as a table without threads builds it between frames.
    strategy::TableBuilder builder(c.mode, pays);
    int steps = 1;
    while (!builder.Advance(1))
        ++steps;
    EXPECT_EQ(steps, strategy::DeckSize(c.mode) == 53 ? 1225 : 1176);  // pairs of top cards
    const auto tables = builder.Take();
    ASSERT_TRUE(tables);

    for (const char* text : c.hands) {
        const Hand dealt = Cards(text);
        const auto got = strategy::AnalyzeHand(*tables, dealt);
        std::array<HoldReturn, 32> want;
        int best = 0;
        for (int mask = 0; mask < 32; ++mask) {
            const auto m = static_cast<size_t>(mask);
            want[m] = EveryDraw(c.mode, pays, dealt, mask);
            EXPECT_EQ(got.holds[m].paid, want[m].paid) << text << " hold " << mask;
            EXPECT_EQ(got.holds[m].draws, want[m].draws) << text << " hold " << mask;
            if (strategy::Less(want[static_cast<size_t>(best)], want[m])) best = mask;
        }
        EXPECT_EQ(got.best, best) << text;
    }

    const auto v = strategy::AnalyzeVariant(*tables);
    EXPECT_NEAR(v.bestPlayReturn(), c.bestPlay, 1e-14);
    if (c.published) {
        // The classic titles' full-pay returns, as published, to 12 significant digits.
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.12g", v.bestPlayReturn());
        EXPECT_EQ(std::string(digits), c.published);
    }
    EXPECT_EQ(std::accumulate(v.categoryWeight.begin(), v.categoryWeight.end(), std::int64_t{0}),
              v.denominator);
    // The return is the categories' pays weighed by their chances.
    strategy::Int128 paid = 0;
    for (int id = 0; id < strategy::kCategories; ++id)
        paid += static_cast<strategy::Int128>(v.categoryWeight[static_cast<size_t>(id)]) *
                pays[static_cast<size_t>(id)];
    EXPECT_TRUE(paid == v.returnNumerator);
    // What the game shows for best play is this analysis.
    const auto& shown = quorl::VideoPoker::BestPlayOf(c.mode);
    EXPECT_NEAR(shown.bestReturn, v.bestPlayReturn(), 1e-13);
    for (int id = 0; id < strategy::kCategories; ++id)
        EXPECT_NEAR(shown.probability[static_cast<size_t>(id)], v.probability(id), 1e-15) << id;
    if (c.mode != GameMode::DEUCES_WILD && c.mode != GameMode::JOKER_POKER) {
        EXPECT_EQ(v.categoryWeight[9], 0);  // five of a kind needs a wild card
    }
    // Only the categories of the variant are ever made.
    for (int id = 0; id < strategy::kCategories; ++id)
        if (!(quorl::VideoPoker::CategoriesOf(c.mode) >> id & 1)) {
            EXPECT_EQ(v.categoryWeight[static_cast<size_t>(id)], 0) << id;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Strategy, EachVariant,
    ::testing::Values(
        VariantCase{
            GameMode::JACKS_OR_BETTER, {"Ah Kh Qh Jh 3c", "Jc 4s Jd 8h 9s"}, 0.885423006790531},
        VariantCase{GameMode::DEUCES_WILD, {"2s Kh Qh 4c 9d", "3c 4d 5h 6s 2h"}, 3.619689227640916},
        VariantCase{
            GameMode::TEN_OR_BETTER, {"10h 10d 3c 4s 9h", "9s 10s Js Qs 2d"}, 0.926310937151078},
        VariantCase{GameMode::JOKER_POKER, {"JK Ah Kd 5c 7s", "Kh Kd 4h 5h 6h"}, 1.155023147617521},
        // The kicker decides: four aces with a 3 stand pat, with a 9 they draw for one.
        VariantCase{GameMode::BONUS_POKER,
                    {"Ah Ad Ac As 3s", "2h 2d 2c Kd 9s"},
                    0.991659731872335,
                    "0.991659731872"},
        VariantCase{GameMode::BONUS_POKER_DELUXE,
                    {"7h 7d 7c 7s 3s", "Jh Qh Kh Ah 2c"},
                    0.996417107900580,
                    "0.996417107901"},
        VariantCase{GameMode::DOUBLE_BONUS,
                    {"Ah Ad Ac Kh Qh", "3h 3d 3c 3s As"},
                    1.00172522355101,
                    "1.00172522355"},
        VariantCase{GameMode::DOUBLE_DOUBLE_BONUS,
                    {"Ah Ad Ac As 3s", "Ah Ad Ac As 9s"},
                    0.989807834869481,
                    "0.989807834869"},
        VariantCase{GameMode::TRIPLE_DOUBLE_BONUS,
                    {"2h 2d 2c 2s 9s", "Ah Ad Ac 4s 9d"},
                    0.995778087184845,
                    "0.995778087185"},
        VariantCase{GameMode::ACES_AND_FACES,
                    {"Kh Kd Kc Ks 3s", "Jh Jd Jc 5s 6d"},
                    0.992554515356458,
                    "0.992554515356"}),
    [](const auto& info) { return std::string(GameModeName(info.param.mode)); });

// The classic 9/6 pays, whose return under best play is published. Its tables also give the
// plain deck's textbook counts, and exact ties.
class NineSix : public ::testing::Test {
  protected:
    static constexpr Pays kPays{0, 1, 2, 3, 4, 6, 9, 25, 50, 0, 800};
    std::unique_ptr<strategy::Tables> tables =
        strategy::BuildTables(GameMode::JACKS_OR_BETTER, kPays);
};

TEST_F(NineSix, BestPlayReturnsThePublishedFigure) {
    const auto v = strategy::AnalyzeVariant(*tables);
    EXPECT_NEAR(v.bestPlayReturn(), 0.995439, 5e-7);
    EXPECT_NEAR(v.probability(10), 0.0000247583, 5e-9);  // royal flush
    EXPECT_NEAR(v.probability(7), 0.0023625457, 5e-9);   // four of a kind

    const auto all = strategy::HandsHolding(*tables, {});
    // No win: high card, and the pairs below jacks.
    const std::array<std::int64_t, strategy::kCategories> textbook{
        1'302'540 + 1'098'240 - 4 * 6 * 220 * 64,
        4 * 6 * 220 * 64,
        123'552,
        54'912,
        10'200,
        5'108,
        3'744,
        624,
        36,
        0,
        4};
    EXPECT_EQ(all, textbook);
    // Holding the ace of hearts: 4 royal flushes become 1, of C(51, 4) hands.
    const auto ace = strategy::HandsHolding(*tables, {Id("Ah")});
    EXPECT_EQ(ace[10], 1);
    EXPECT_EQ(std::accumulate(ace.begin(), ace.end(), std::int64_t{0}), 249'900);
    const auto four = strategy::HandsHolding(*tables, {Id("Kh"), Id("Ah"), Id("Qh"), Id("Jh")});
    EXPECT_EQ(four[10], 1);  // the ten of hearts
    EXPECT_EQ(four[8], 0);
    EXPECT_EQ(four[5], 8);  // the other hearts
    EXPECT_EQ(four[4], 3);  // the other tens
}

TEST_F(NineSix, ExactTiesGoToTheLowestMaskAndMasksFollowThePlaces) {
    // Four aces pay the same whether the fifth card is kept or drawn: holds 15 and 31 tie.
    auto a = strategy::AnalyzeHand(*tables, Cards("Ah Ad Ac As 9s"));
    EXPECT_TRUE(Equal(a.holds[15], a.holds[31]));
    EXPECT_DOUBLE_EQ(a.holds[15].bets(), 25.0);
    EXPECT_EQ(a.best, 15);
    a = strategy::AnalyzeHand(*tables, Cards("9s Ah Ad Ac As"));
    EXPECT_TRUE(Equal(a.holds[30], a.holds[31]));
    EXPECT_EQ(a.best, 30);
    // A pat royal flush: hold all five.
    a = strategy::AnalyzeHand(*tables, Cards("10d Jd Qd Kd Ad"));
    EXPECT_EQ(a.best, 31);
    EXPECT_DOUBLE_EQ(a.holds[31].bets(), 800.0);
    EXPECT_EQ(a.holds[0].draws, 1'533'939);  // C(47, 5)
}

}  // namespace
