// Every five-card hand of the deck, judged by the hand rules (and through PokerHand, which
// must agree with them flag for flag) and by an independent judge written here: the best
// category a hand can show (for wild hands, over every rank the wild cards can stand for),
// paid by the variant's results table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "card_table.h"
#include "cards/judge.h"
#include "strategy/strategy.h"

namespace cards_test {
namespace {

// Categories by pokerHaneId: 1 pair ... 10 royal flush, then the classic titles' fours by rank
// and kicker: 11 aces, 12 2-4, 13 J-K, 14 aces with a 2-4, 15 2-4 with an A-4.
constexpr std::int32_t kStrength[16] = {0, 1, 2, 2, 4, 6, 8, 20, 50, 100, 200};
constexpr int kJoker = 15;

// The titles' published full-pay tables, by id, written out again here.
std::array<std::int32_t, 16> TitlePays(GameMode title) {
    switch (title) {
        case GameMode::BONUS_POKER:
            return {0, 1, 2, 3, 4, 5, 8, 25, 50, 0, 800, 80, 40};
        case GameMode::BONUS_POKER_DELUXE:
            return {0, 1, 1, 3, 4, 6, 9, 80, 50, 0, 800};
        case GameMode::DOUBLE_BONUS:
            return {0, 1, 1, 3, 5, 7, 10, 50, 50, 0, 800, 160, 80};
        case GameMode::DOUBLE_DOUBLE_BONUS:
            return {0, 1, 1, 3, 4, 6, 9, 50, 50, 0, 800, 160, 80, 0, 400, 160};
        case GameMode::TRIPLE_DOUBLE_BONUS:
            return {0, 1, 1, 2, 4, 7, 9, 50, 50, 0, 800, 160, 80, 0, 800, 400};
        case GameMode::ACES_AND_FACES:
            return {0, 1, 2, 3, 4, 5, 8, 25, 50, 0, 800, 80, 0, 40};
        default: {
            std::array<std::int32_t, 16> shared{};
            std::copy(std::begin(kStrength), std::end(kStrength), shared.begin());
            return shared;
        }
    }
}

// Four of a kind in a title, by the quad's rank and the fifth card's.
int Four(GameMode title, int quad, int kicker) {
    const bool aces = quad == 14, low = quad >= 2 && quad <= 4;
    switch (title) {
        case GameMode::BONUS_POKER:
        case GameMode::DOUBLE_BONUS:
            return aces ? 11 : low ? 12 : 7;
        case GameMode::DOUBLE_DOUBLE_BONUS:
        case GameMode::TRIPLE_DOUBLE_BONUS:
            if (aces) return kicker >= 2 && kicker <= 4 ? 14 : 11;
            if (low) return kicker == 14 || (kicker >= 2 && kicker <= 4) ? 15 : 12;
            return 7;
        case GameMode::ACES_AND_FACES:
            return aces ? 11 : quad >= 11 && quad <= 13 ? 13 : 7;
        default:
            return 7;
    }
}

// The best category of five ranks (repeats allowed, as wild cards may copy a natural);
// `flush` tells whether the five share a suit. Pairs pay from minPair up.
int BestOfFive(const std::array<int, 5>& ranks, bool flush, int minPair,
               GameMode title = GameMode::JACKS_OR_BETTER) {
    int count[16] = {};
    for (int r : ranks)
        ++count[r];
    int most = 0, multiples = 0;
    bool payingPair = false;
    for (int r = 2; r <= 14; ++r) {
        most = std::max(most, count[r]);
        if (count[r] >= 2) {
            ++multiples;
            payingPair = payingPair || r >= minPair;
        }
    }
    std::array<int, 5> s = ranks;
    std::sort(s.begin(), s.end());
    const bool distinct = most == 1;
    const bool wheel = s == std::array<int, 5>{2, 3, 4, 5, 14};
    const bool straight = distinct && (s[4] - s[0] == 4 || wheel);
    if (flush && straight && s[0] == 10) return 10;
    if (most == 5) return 9;
    if (flush && straight) return 8;
    if (most == 4) {
        int quad = 0, kicker = 0;
        for (int r = 2; r <= 14; ++r) {
            if (count[r] == 4) quad = r;
            if (count[r] == 1) kicker = r;
        }
        return Four(title, quad, kicker);
    }
    if (most == 3 && multiples == 2) return 6;
    if (flush) return 5;
    if (straight) return 4;
    if (most == 3) return 3;
    if (multiples == 2) return 2;
    if (payingPair) return 1;
    return 0;
}

struct Oracle {
    int wildRank;  // 0: none
    int minPair;
    GameMode title;
    std::vector<std::int8_t> memo = std::vector<std::int8_t>(1 << 20, -1);

    // Every wild card stands for each rank in turn. Suits only matter for a flush, and a
    // flush needs every wild card in the naturals' one suit, so the wild cards take that
    // suit: the hand is a flush exactly when the naturals are suited.
    int Judge(const std::array<std::pair<int, int>, 5>& hand) {
        std::array<int, 5> r{99, 99, 99, 99, 99};  // unused places sort last
        size_t naturals = 0;
        bool suited = true;
        int suit = -1;
        for (auto [rank, s] : hand) {
            if (rank == wildRank) continue;
            r[naturals++] = rank;
            if (suit < 0) suit = s;
            suited = suited && s == suit;
        }
        const size_t wilds = 5 - naturals;
        if (wilds == 0) return BestOfFive(r, suited, minPair, title);
        std::sort(r.begin(), r.end());
        std::uint32_t key = static_cast<std::uint32_t>(wilds) << 1 | suited;
        for (size_t i = 0; i < naturals; ++i)
            key = key << 4 | static_cast<std::uint32_t>(r[i] - 2);
        std::int8_t& known = memo[key];
        if (known >= 0) return known;
        int best = 0;
        std::array<int, 5> sub{2, 2, 2, 2, 2};
        for (;;) {
            for (size_t w = 0; w < wilds; ++w)
                r[naturals + w] = sub[w];
            best = std::max(best, BestOfFive(r, suited, minPair));
            size_t w = 0;
            while (w < wilds && ++sub[w] > 14)
                sub[w++] = 2;
            if (w == wilds) break;
        }
        known = static_cast<std::int8_t>(best);
        return best;
    }
};

class Exhaustive : public ::testing::Test {
  protected:
    engine::Engine eng{{.seed = 1}};
    std::vector<Card*> deck;  // the 53 faces, one card each
    PokerHand* evaluator = nullptr;

    void SetUp() override {
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        for (const auto& face : scenes::CardFaces()) {
            auto& e = eng.world().Instantiate(scenes::CardTemplate(), nullptr);
            auto* card = e.GetComponent<Card>();
            card->SetCard(face, {"back"});
            deck.push_back(card);
        }
        evaluator = &eng.world().CreateRoot("judge").AddComponent<PokerHand>();
        evaluator->writeDiagnostics = false;
    }

    static int FlagCount(const PokerHand& h) {
        return h.RYL_FLUSH + h.FIVE_A_KIND + h.STRAIGHT_FLUSH + h.FOUR_A_KIND + h.FULL_HOUSE +
               h.FLUSH + h.STRIAGHT + h.THREE_A_KIND + h.TWO_PAIR + h.PAIR + h.FOUR_ACES +
               h.FOUR_2_TO_4 + h.FOUR_J_TO_K + h.FOUR_ACES_WITH_2_TO_4 + h.FOUR_2_TO_4_WITH_A_TO_4;
    }

    // What the raised cards must be: none for no win; every wild card first, in the order
    // of the hand; then the naturals of the category, ascending. For a group of equal ranks
    // (pairs, three or four of a kind) the naturals of the group: without wild cards every
    // rank held twice or more, with wild cards the largest group, the highest on a tie.
    static std::string CheckRaised(const std::vector<Card*>& hand, const std::vector<Card*>& raised,
                                   int wildRank, int id) {
        if (id == 0) return raised.empty() ? "" : "cards raised for no win";
        static constexpr size_t kSize[16] = {0, 2, 4, 3, 5, 5, 5, 4, 5, 5, 5, 4, 4, 4, 5, 5};
        if (raised.size() != kSize[id]) return "raised " + std::to_string(raised.size());
        std::array<Card*, 5> wilds{}, naturals{};
        size_t nw = 0, nn = 0;
        for (Card* c : hand) {
            if (static_cast<int>(c->cardNumber) == wildRank)
                wilds[nw++] = c;
            else
                naturals[nn++] = c;
        }
        for (size_t i = 0; i < raised.size(); ++i) {
            if (std::count(raised.begin(), raised.end(), raised[i]) != 1) return "repeated";
            if (std::find(hand.begin(), hand.end(), raised[i]) == hand.end()) return "stranger";
        }
        if (!std::equal(wilds.begin(), wilds.begin() + static_cast<long>(nw), raised.begin()))
            return "wild cards first";
        for (size_t i = nw + 1; i < raised.size(); ++i)
            if (raised[i]->cardNumber < raised[i - 1]->cardNumber) return "not ascending";
        const bool grouped =
            id == 1 || id == 2 || id == 3 || id == 7 || id == 11 || id == 12 || id == 13;
        if (!grouped) return "";
        int count[16] = {};
        for (size_t i = 0; i < nn; ++i)
            ++count[static_cast<int>(naturals[i]->cardNumber)];
        auto inGroup = [&](int rank) {
            if (nw == 0) return count[rank] >= 2;
            int best = 0;
            for (int r = 2; r <= 14; ++r)
                if (count[r] > 0 && count[r] >= count[best]) best = r;
            return rank == best;
        };
        for (size_t i = 0; i < nn; ++i) {
            Card* c = naturals[i];
            const bool up = std::find(raised.begin(), raised.end(), c) != raised.end();
            if (up != inGroup(static_cast<int>(c->cardNumber))) return "wrong group";
        }
        return "";
    }

    // Judges every hand of the first `cards` faces; returns the count per pokerHaneId.
    std::array<std::int64_t, 16> Run(GameMode mode, size_t cards, int wildRank, int minPair) {
        VideoPokerController::Instance->mode = mode;
        Oracle oracle{wildRank, minPair, mode};
        const auto pays = TitlePays(mode);
        std::array<std::int64_t, 16> tally{};
        std::int64_t mismatches = 0;
        std::vector<std::string> examples;
        std::vector<Card*> hand(5), dealt(5), raised;
        std::array<std::pair<int, int>, 5> plain;
        FiveCards five;
        const auto n = static_cast<int>(cards);
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                for (int c = b + 1; c < n; ++c)
                    for (int d = c + 1; d < n; ++d)
                        for (int e = d + 1; e < n; ++e) {
                            dealt = {deck[static_cast<size_t>(a)], deck[static_cast<size_t>(b)],
                                     deck[static_cast<size_t>(c)], deck[static_cast<size_t>(d)],
                                     deck[static_cast<size_t>(e)]};
                            for (size_t i = 0; i < 5; ++i) {
                                plain[i] = {static_cast<int>(dealt[i]->cardNumber),
                                            static_cast<int>(dealt[i]->cardSuite)};
                                five[i] = {dealt[i]->cardNumber, dealt[i]->cardSuite};
                            }
                            const int want = oracle.Judge(plain);
                            const Judgement j = judge(mode, DefaultPays(mode), five);
                            raised.clear();
                            for (size_t i = 0; i < j.raisedCount; ++i)
                                raised.push_back(dealt[j.raised[i]]);
                            const int id = j.category;
                            std::string fault;
                            if (id != want)
                                fault = "category " + std::to_string(id) + ", best is " +
                                        std::to_string(want);
                            else if (j.multiplier != pays[static_cast<size_t>(want)])
                                fault = "multiplier " + std::to_string(j.multiplier);
                            else
                                fault = CheckRaised(dealt, raised, wildRank, id);
                            // The evaluator component: the same result, one flag, the same
                            // cards raised.
                            hand = dealt;
                            evaluator->ResetPokerHand();
                            evaluator->setPokerHand(hand);
                            evaluator->printResult();
                            if (!fault.empty()) {
                            } else if (evaluator->pokerHaneId != id ||
                                       evaluator->strength != j.multiplier) {
                                fault =
                                    "PokerHand judges " + std::to_string(evaluator->pokerHaneId);
                            } else if (FlagCount(*evaluator) != (want > 0)) {
                                fault = std::to_string(FlagCount(*evaluator)) + " flags";
                            } else if (evaluator->highCard != raised) {
                                fault = "PokerHand raises other cards";
                            }
                            // The hold analysis numbers the cards its own way.
                            strategy::Hand ids;
                            for (size_t i = 0; i < 5; ++i)
                                ids[i] =
                                    strategy::CardId(dealt[i]->cardNumber, dealt[i]->cardSuite);
                            if (fault.empty() && strategy::Category(mode, ids) != id)
                                fault = "hold analysis judges " +
                                        std::to_string(strategy::Category(mode, ids));
                            ++tally[static_cast<size_t>(std::clamp(id, 0, 15))];
                            if (fault.empty()) continue;
                            if (++mismatches <= 12) {
                                std::string names;
                                for (Card* x : dealt)
                                    names += x->cardFace.name + " ";
                                examples.push_back(names + ": " + fault);
                            }
                        }
        std::ostringstream report;
        for (auto& ex : examples)
            report << "\n  " << ex;
        EXPECT_EQ(mismatches, 0) << GameModeName(mode) << report.str();
        return tally;
    }
};

constexpr std::int64_t kPlainHands = 2'598'960;
constexpr std::int64_t kJokerDeckHands = 2'869'685;

// The plain deck's category counts, royal flush first, down to two pair.
void ExpectPlainCounts(const std::array<std::int64_t, 16>& t, std::int64_t pairs) {
    EXPECT_EQ(t[10], 4);
    EXPECT_EQ(t[9], 0);
    EXPECT_EQ(t[8], 36);
    EXPECT_EQ(t[7], 624);
    EXPECT_EQ(t[6], 3'744);
    EXPECT_EQ(t[5], 5'108);
    EXPECT_EQ(t[4], 10'200);
    EXPECT_EQ(t[3], 54'912);
    EXPECT_EQ(t[2], 123'552);
    EXPECT_EQ(t[1], pairs);
}

std::int64_t Total(const std::array<std::int64_t, 16>& t) {
    std::int64_t n = 0;
    for (auto v : t)
        n += v;
    return n;
}

TEST_F(Exhaustive, JacksOrBetter) {
    const auto t = Run(GameMode::JACKS_OR_BETTER, 52, 0, 11);
    EXPECT_EQ(Total(t), kPlainHands);
    ExpectPlainCounts(t, 4 * 6 * 220 * 64);  // a pair of J, Q, K or A
}

TEST_F(Exhaustive, TenOrBetter) {
    const auto t = Run(GameMode::TEN_OR_BETTER, 52, 0, 10);
    EXPECT_EQ(Total(t), kPlainHands);
    ExpectPlainCounts(t, 5 * 6 * 220 * 64);
}

TEST_F(Exhaustive, DeucesWild) {
    const auto t = Run(GameMode::DEUCES_WILD, 52, 2, 13);
    EXPECT_EQ(Total(t), kPlainHands);
    EXPECT_EQ(t[2], 95'040);  // two pair only without a deuce: C(12,2) * 6 * 6 * 44
}

TEST_F(Exhaustive, JokerPokerWithoutTheJoker) {
    const auto t = Run(GameMode::JOKER_POKER, 52, kJoker, 13);
    EXPECT_EQ(Total(t), kPlainHands);
    ExpectPlainCounts(t, 2 * 6 * 220 * 64);
}

// The classic titles: jacks or better, and fours of a kind by rank and kicker. Four of a rank
// with one of 48 kickers: 48 hands per rank.
TEST_F(Exhaustive, ClassicTitlesByRankAndKicker) {
    struct Case {
        GameMode title;
        std::array<std::int64_t, 16> fours;  // by id; the rest as Jacks or Better
    };
    const Case cases[] = {
        {GameMode::BONUS_POKER, {0, 0, 0, 0, 0, 0, 0, 9 * 48, 0, 0, 0, 48, 3 * 48}},
        {GameMode::BONUS_POKER_DELUXE, {0, 0, 0, 0, 0, 0, 0, 13 * 48}},
        {GameMode::DOUBLE_BONUS, {0, 0, 0, 0, 0, 0, 0, 9 * 48, 0, 0, 0, 48, 3 * 48}},
        // Aces: 12 kickers of 2-4; 2-4: 4 aces and 8 of the other two low ranks.
        {GameMode::DOUBLE_DOUBLE_BONUS,
         {0, 0, 0, 0, 0, 0, 0, 9 * 48, 0, 0, 0, 36, 3 * 36, 0, 12, 3 * 12}},
        {GameMode::TRIPLE_DOUBLE_BONUS,
         {0, 0, 0, 0, 0, 0, 0, 9 * 48, 0, 0, 0, 36, 3 * 36, 0, 12, 3 * 12}},
        {GameMode::ACES_AND_FACES, {0, 0, 0, 0, 0, 0, 0, 9 * 48, 0, 0, 0, 48, 0, 3 * 48}},
    };
    for (const Case& c : cases) {
        const auto t = Run(c.title, 52, 0, 11);
        EXPECT_EQ(Total(t), kPlainHands) << GameModeName(c.title);
        for (int id : {7, 11, 12, 13, 14, 15})
            EXPECT_EQ(t[static_cast<size_t>(id)], c.fours[static_cast<size_t>(id)])
                << GameModeName(c.title) << " id " << id;
        EXPECT_EQ(t[1], 4 * 6 * 220 * 64) << GameModeName(c.title);
        EXPECT_EQ(t[10], 4);
        EXPECT_EQ(t[9], 0);
    }
}

TEST_F(Exhaustive, JokerPokerWithTheJoker) {
    const auto t = Run(GameMode::JOKER_POKER, 53, kJoker, 13);
    EXPECT_EQ(Total(t), kJokerDeckHands);
    EXPECT_EQ(t[9], 13);  // five of a kind: the joker with four of a rank
}

}  // namespace
}  // namespace cards_test
