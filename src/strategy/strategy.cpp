/*
 * Works out exact video poker returns by counting every five-card hand instead of sampling. A set
 * of cards is addressed by its colex index, so the tables are plain arrays: one category per
 * five-card hand, category counts for sets of up to three cards, and total pay for sets of up to
 * four. TableBuilder fills them in steps and hands them over when finished; the analysis functions
 * then only read them. AnalyzeHand rates the 32 holds of one deal and AnalyzeVariant those of the
 * whole deck, both turning totals over supersets into exact holds by inclusion-exclusion.
 */
#include "strategy/strategy.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace strategy {

using quorl::VideoPoker::Suite;
using quorl::VideoPoker::Value;

namespace {

// Binomials up to 53 choose 5.
struct Binomials {
    std::int64_t c[54][6] = {};
    constexpr Binomials() {
        for (int n = 0; n < 54; ++n) {
            c[n][0] = 1;
            // Pascal's rule, built row by row; entries with k above n stay zero.
            for (int k = 1; k < 6 && k <= n; ++k)
                c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
        }
    }
};
constexpr Binomials kBinomials;

// The zero for n < k matters to the index sums: card 1 in second place adds C(1, 2) = 0. The table
// bounds the arguments to n up to 53 and k up to 5.
constexpr std::int64_t Choose(int n, int k) {
    return n < k ? 0 : kBinomials.c[n][k];
}

// The rules' view of every card id.
struct CardTable {
    quorl::VideoPoker::PlayingCard card[kJoker + 1];
    // Ids run by rank, then by suit: id 0 is rank 2 in suit 0, id 7 is rank 3 in suit 3. CardId is
    // the inverse, and the two must change together.
    constexpr CardTable() {
        for (int id = 0; id < kJoker; ++id)
            card[id] = {static_cast<Value>(id / 4 + 2), static_cast<Suite>(id % 4)};
        card[kJoker] = {Value::JOKER, Suite::CLUBS};
    }
};
constexpr CardTable kCardOf;

// The category the hand rules judge five cards into.
int Judge(const quorl::VideoPoker::HandRules& r, int c0, int c1, int c2, int c3, int c4) {
    const quorl::VideoPoker::FiveCards hand{kCardOf.card[c0], kCardOf.card[c1], kCardOf.card[c2],
                                            kCardOf.card[c3], kCardOf.card[c4]};
    return (r.wildRank ? quorl::VideoPoker::JudgeWild(r, hand)
                       : quorl::VideoPoker::JudgeNatural(r, hand))
        .category;
}

// For four cards b < c < d < e and every subset t of them (bit 0 = b ... bit 3 = e): the
// subset's own colex index, and its index offset when a lower card a comes first (the set's
// index is then a + withLower[t]).
struct Quad {
    std::int64_t alone[16];
    std::int64_t withLower[16];
    int size[16];
    Quad(int b, int c, int d, int e) {
        const int cards[4] = {b, c, d, e};
        for (int t = 0; t < 16; ++t) {
            alone[t] = withLower[t] = 0;
            int k = 0;
            for (int i = 0; i < 4; ++i)
                if (t >> i & 1) {
                    // With b = 1 and d = 5 chosen (t = 5), alone is C(1, 1) + C(5, 2) = 11. A
                    // lower card moves both up one place, so withLower is C(1, 2) + C(5, 3) = 10,
                    // and {0, 1, 5} has index 10 + 0.
                    alone[t] += Choose(cards[i], k + 1);
                    withLower[t] += Choose(cards[i], k + 2);
                    ++k;
                }
            size[t] = k;
        }
    }
};

// Colex index of a sorted set of k cards.
std::int64_t IndexOf(const int* sorted, int k) {
    // For {0, 2, 5} this is C(0, 1) + C(2, 2) + C(5, 3) = 0 + 1 + 10 = 11. The cards must be
    // distinct and ascending; the sets of k cards then fill the indexes from 0 without gaps.
    std::int64_t index = 0;
    for (int i = 0; i < k; ++i)
        index += Choose(sorted[i], i + 1);
    return index;
}

// The lowest common multiple of the draw counts of every hold size, so all 32 returns of a
// hand compare as whole numbers.
std::int64_t CommonDraws(int left) {
    std::int64_t l = 1;
    // With 47 cards left the draw counts run from 1 to 1,533,939 and the result is 7,669,695.
    for (int k = 0; k <= 5; ++k)
        l = std::lcm(l, Choose(left, k));
    return l;
}

// Turns the total pay of the hands holding each subset of the dealt five into the pay of the
// hands that keep exactly the held cards and none of the discards (inclusion-exclusion).
template <class T>
void KeepOnlyHeld(T* f) {
    // One pass per bit works in place, because a pass changes only masks without the bit and reads
    // only masks with it. Holding all but card 0 (mask 30), for example, ends as f[30] - f[31]:
    // the dealt hand itself is taken out.
    for (int bit = 1; bit < 32; bit <<= 1)
        for (int m = 0; m < 32; ++m)
            if (!(m & bit)) f[m] -= f[m | bit];
}

}  // namespace

// Read access for the analysis functions.
struct Access {
    static std::int64_t Paid(const Tables& t, int k, std::int64_t index) {
        // Five cards are a finished hand, so their pay comes from the category; the pay tables
        // stop at four cards.
        return k == 5 ? t.pays_[t.category5_[static_cast<std::size_t>(index)]]
                      : t.paid_[static_cast<std::size_t>(k)][static_cast<std::size_t>(index)];
    }
    static int Category5(const Tables& t, std::int64_t index) {
        return t.category5_[static_cast<std::size_t>(index)];
    }
    static const std::int64_t* PaidTable(const Tables& t, int k) {
        return t.paid_[static_cast<std::size_t>(k)].data();
    }
    static const std::uint8_t* Category5Table(const Tables& t) { return t.category5_.data(); }
    // Points at a row of kCategories counts. Rows exist for k up to 3 only.
    static const std::uint32_t* Counts(const Tables& t, int k, std::int64_t index) {
        return &t.count_[static_cast<std::size_t>(k)]
                        [static_cast<std::size_t>(index) * kCategories];
    }
};

int CardId(Value rank, Suite suit) {
    if (rank == Value::JOKER) return kJoker;
    return (static_cast<int>(rank) - 2) * 4 + static_cast<int>(suit);
}

int DeckSize(GameMode mode) {
    return mode == GameMode::JOKER_POKER ? 53 : 52;
}

int Category(GameMode mode, const Hand& c) {
    return Judge(quorl::VideoPoker::RulesOf(mode), c[0], c[1], c[2], c[3], c[4]);
}

Tables::Tables(GameMode mode, const Pays& pays) : mode_(mode), pays_(pays), n_(DeckSize(mode)) {
    // Everything starts at zero because the builder adds to it. Counts per category stop at three
    // cards; four-card sets keep only their total pay, and HandsHolding and AnalyzeVariant recount
    // them from the five-card categories.
    category5_.assign(static_cast<std::size_t>(Choose(n_, 5)), 0);
    for (int k = 0; k <= 3; ++k)
        count_[static_cast<std::size_t>(k)].assign(
            static_cast<std::size_t>(Choose(n_, k) * kCategories), 0);
    for (int k = 0; k <= 4; ++k)
        paid_[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(Choose(n_, k)), 0);
}

std::size_t Tables::bytes() const {
    // One byte per hand, so the element count is already the size in bytes.
    std::size_t total = category5_.size();
    for (const auto& v : count_)
        total += v.size() * sizeof(std::uint32_t);
    for (const auto& v : paid_)
        total += v.size() * sizeof(std::int64_t);
    return total;
}

TableBuilder::TableBuilder(GameMode mode, const Pays& pays) : tables_(new Tables(mode, pays)) {}

TableBuilder::~TableBuilder() = default;

bool TableBuilder::done() const {
    return done_;
}

// One step: every hand whose two highest cards are d < e, the lowest card innermost so the
// hands come in colex order.
bool TableBuilder::Advance(int steps) {
    Tables& t = *tables_;
    const auto rules = quorl::VideoPoker::RulesOf(t.mode_);
    std::int64_t pay[kCategories];
    for (int cat = 0; cat < kCategories; ++cat)
        pay[cat] = t.pays_[static_cast<std::size_t>(cat)];
    auto* paid4 = t.paid_[4].data();
    // A step fixes d and e and judges C(d, 3) hands, so its cost grows with d: one hand at d = 3,
    // but 19,600 at d = 50.
    for (; steps > 0 && !done_; --steps) {
        const int e = e_, d = d_;
        for (int c = 2; c < d; ++c)
            for (int b = 1; b < c; ++b) {
                const Quad q(b, c, d, e);
                // Tallies the hands of this b, c, d, e over all lowest cards, so that the sets
                // without a are updated once per quad rather than once per hand.
                std::int64_t made[kCategories] = {};
                const std::int64_t hand0 = q.withLower[15];
                for (int a = 0; a < b; ++a) {
                    const int cat = Judge(rules, a, b, c, d, e);
                    t.category5_[static_cast<std::size_t>(hand0 + a)] =
                        static_cast<std::uint8_t>(cat);
                    ++made[cat];
                    const std::int64_t p = pay[cat];
                    // The masks with three bits set: together with a they form the four-card sets
                    // that contain the lowest card.
                    for (int s : {7, 11, 13, 14})
                        paid4[q.withLower[s] + a] += p;
                    for (int s = 0; s < 15; ++s) {
                        // Three upper cards plus a make four, which the pay table above has
                        // already taken.
                        if (q.size[s] > 2) continue;
                        auto& counts = t.count_[static_cast<std::size_t>(q.size[s] + 1)];
                        ++counts[static_cast<std::size_t>((q.withLower[s] + a) * kCategories +
                                                          cat)];
                    }
                }
                // The subsets without the lowest card are the same for every a.
                for (int s = 0; s < 16; ++s) {
                    if (q.size[s] == 4) {
                        std::int64_t total = 0;
                        for (int cat = 0; cat < kCategories; ++cat)
                            total += made[cat] * pay[cat];
                        paid4[q.alone[s]] += total;
                        continue;
                    }
                    auto* counts = &t.count_[static_cast<std::size_t>(q.size[s])]
                                            [static_cast<std::size_t>(q.alone[s] * kCategories)];
                    for (int cat = 0; cat < kCategories; ++cat)
                        counts[cat] += static_cast<std::uint32_t>(made[cat]);
                }
            }
        // d runs from 3 to e - 1, then e moves on. The pair is kept between calls, so the work
        // resumes where the last call stopped.
        if (++d_ == e_) {
            d_ = 3;
            if (++e_ == t.n_) done_ = true;
        }
    }
    // The pay of the smaller sets can be summed only now, as their counts are complete only after
    // the last hand. For four cards the pay was added up along the way.
    if (done_) {
        for (int k = 0; k <= 3; ++k) {
            const auto& counts = t.count_[static_cast<std::size_t>(k)];
            auto& paid = t.paid_[static_cast<std::size_t>(k)];
            for (std::size_t i = 0; i < paid.size(); ++i) {
                std::int64_t total = 0;
                for (int cat = 0; cat < kCategories; ++cat)
                    total += counts[i * kCategories + static_cast<std::size_t>(cat)] * pay[cat];
                paid[i] = total;
            }
        }
    }
    return done_;
}

std::unique_ptr<Tables> TableBuilder::Take() {
    // Null until the last step is done. Ownership passes to the caller, so a second call also
    // gives null, and Advance belongs before Take because it works on the tables given away here.
    return done_ ? std::move(tables_) : nullptr;
}

std::unique_ptr<Tables> BuildTables(GameMode mode, const Pays& pays) {
    TableBuilder builder(mode, pays);
    // A 52-card deck needs 1,176 steps and a 53-card deck 1,225, so the first call already
    // finishes.
    while (!builder.Advance(1 << 20)) {
    }
    return builder.Take();
}

bool Less(const HoldReturn& a, const HoldReturn& b) {
    // Compares the fractions by cross-multiplying, with no rounding: 3/4 against 5/6 becomes 18 <
    // 20. Draw counts must be positive; the wide type keeps the products from overflowing.
    return static_cast<Int128>(a.paid) * b.draws < static_cast<Int128>(b.paid) * a.draws;
}

HandAnalysis AnalyzeHand(const Tables& tables, const Hand& dealt) {
    // Subsets are indexed by the cards in ascending order; remember where each came from.
    std::array<int, 5> order{0, 1, 2, 3, 4};
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        return dealt[static_cast<std::size_t>(x)] < dealt[static_cast<std::size_t>(y)];
    });
    std::int64_t f[32];
    for (int sm = 0; sm < 32; ++sm) {
        int cards[5], k = 0, mask = 0;
        for (int i = 0; i < 5; ++i)
            if (sm >> i & 1) {
                cards[k++] = dealt[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
                // sm counts positions in sorted order, while the result's masks count positions as
                // dealt. If the lowest card was dealt third, bit 0 of sm becomes bit 2 of the
                // mask.
                mask |= 1 << order[static_cast<std::size_t>(i)];
            }
        f[mask] = Access::Paid(tables, k, IndexOf(cards, k));
    }
    // Until here f[m] also includes hands that hold some of the discards, which cannot be drawn
    // back.
    KeepOnlyHeld(f);
    HandAnalysis result;
    const int left = tables.deckSize() - 5;
    for (int m = 0; m < 32; ++m) {
        result.holds[static_cast<std::size_t>(m)] = {
            f[m], Choose(left, 5 - std::popcount(static_cast<unsigned>(m)))};
        // The comparison is strict, so of equal holds the one with the lower mask stays.
        if (Less(result.holds[static_cast<std::size_t>(result.best)],
                 result.holds[static_cast<std::size_t>(m)]))
            result.best = m;
    }
    return result;
}

std::array<std::int64_t, kCategories> HandsHolding(const Tables& t, std::vector<int> cards) {
    // The copy is sorted because the index needs ascending cards. They must be distinct ids from
    // this deck, at most five.
    std::sort(cards.begin(), cards.end());
    const int k = static_cast<int>(cards.size());
    std::array<std::int64_t, kCategories> made{};
    if (k == 5) {
        ++made[static_cast<std::size_t>(Access::Category5(t, IndexOf(cards.data(), 5)))];
    } else if (k == 4) {
        // No counts are stored for four cards, so each other card of the deck completes the hand
        // in turn: 48 hands with a 52-card deck. Inserting at the upper bound keeps the hand
        // sorted for the index.
        for (int x = 0; x < t.deckSize(); ++x) {
            if (std::find(cards.begin(), cards.end(), x) != cards.end()) continue;
            std::vector<int> hand = cards;
            hand.insert(std::upper_bound(hand.begin(), hand.end(), x), x);
            ++made[static_cast<std::size_t>(Access::Category5(t, IndexOf(hand.data(), 5)))];
        }
    } else {
        const std::uint32_t* counts = Access::Counts(t, k, IndexOf(cards.data(), k));
        for (int cat = 0; cat < kCategories; ++cat)
            made[static_cast<std::size_t>(cat)] = counts[cat];
    }
    return made;
}

double VariantAnalysis::bestPlayReturn() const {
    // Both whole numbers are divided in long double and rounded to double only at the end.
    return static_cast<double>(static_cast<long double>(returnNumerator) /
                               static_cast<long double>(denominator));
}

double VariantAnalysis::probability(int category) const {
    return static_cast<double>(
        static_cast<long double>(categoryWeight[static_cast<std::size_t>(category)]) /
        static_cast<long double>(denominator));
}

VariantAnalysis AnalyzeVariant(const Tables& t) {
    const int n = t.deckSize();
    const std::int64_t common = CommonDraws(n - 5);
    std::int64_t weight[32];  // a hold by its mask: common / its draws
    // Multiplying a hold's total pay by this puts all holds over one denominator. With 47 cards
    // left, keeping all five weighs 7,669,695 and keeping none weighs 5.
    for (int m = 0; m < 32; ++m)
        weight[m] = common / Choose(n - 5, 5 - std::popcount(static_cast<unsigned>(m)));
    const std::int64_t* paid[5];
    for (int k = 0; k <= 4; ++k)
        paid[k] = Access::PaidTable(t, k);
    const std::uint8_t* category5 = Access::Category5Table(t);
    const Pays& pays = t.pays();
    // How much each set of up to four cards weighs in the final counts: the best hold of each
    // deal adds, with the sign of inclusion-exclusion, to the sets between it and the deal.
    std::array<std::vector<std::int64_t>, 5> setWeight;
    for (int k = 0; k <= 4; ++k)
        setWeight[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(Choose(n, k)), 0);

    VariantAnalysis result;
    for (int e = 4; e < n; ++e)
        for (int d = 3; d < e; ++d)
            for (int c = 2; c < d; ++c)
                for (int b = 1; b < c; ++b) {
                    const Quad q(b, c, d, e);
                    std::int64_t upper[16];
                    // Looked up once per quad, since the pay of sets without the lowest card does
                    // not depend on a.
                    for (int s = 0; s < 15; ++s)
                        upper[s] = paid[q.size[s]][q.alone[s]];
                    upper[15] = paid[4][q.alone[15]];
                    // Suits are interchangeable: when the lowest card is alone in its rank, the
                    // deals with it in one suit stand for all four.
                    const int sharedRank = b & ~3;
                    // For b = 10 the shared rank starts at 8: a takes 0 and 4 with four copies
                    // each, then 8 and 9 with one, which covers all ten lower cards. The copies
                    // match only in the sum over all suits of b to e, so a single entry of
                    // setWeight is not that set's own weight; just the final totals are right.
                    for (int a = 0; a < b;) {
                        const std::int64_t copies = a < sharedRank ? 4 : 1;
                        // Bit 0 is a, bits 1 to 4 are b to e.
                        std::int64_t f[32];
                        for (int s = 0; s < 15; ++s) {
                            f[s << 1] = upper[s];
                            f[s << 1 | 1] = paid[q.size[s] + 1][q.withLower[s] + a];
                        }
                        f[30] = upper[15];
                        const std::int64_t hand = q.withLower[15] + a;
                        // All five cards together have no entry in the pay tables, so the hand's
                        // category gives the pay.
                        f[31] = pays[category5[hand]];
                        KeepOnlyHeld(f);
                        int best = 0;
                        std::int64_t bestValue = f[0] * weight[0];
                        for (int m = 1; m < 32; ++m) {
                            // Masks follow the sorted cards here and the dealt order in
                            // AnalyzeHand, so equal holds may be settled differently there, with
                            // the same return.
                            const std::int64_t v = f[m] * weight[m];
                            if (v > bestValue) bestValue = v, best = m;
                        }
                        result.returnNumerator += static_cast<Int128>(bestValue) * copies;
                        const std::int64_t w = weight[best] * copies;
                        // Adding one and putting the held bits back visits just the supersets of
                        // best: from 28 it goes 29, 30, 31 and then leaves the range. Their signs
                        // are +, -, -, +, by the number of cards added.
                        for (int m = best; m < 32; m = (m + 1) | best) {
                            const std::int64_t signedWeight =
                                std::popcount(static_cast<unsigned>(m ^ best)) & 1 ? -w : w;
                            const int s = m >> 1;
                            // The full deal is a single hand of known category, so its weight goes
                            // straight to the result.
                            if (m == 31)
                                result.categoryWeight[category5[hand]] += signedWeight;
                            else if (m & 1)
                                setWeight[static_cast<std::size_t>(q.size[s] + 1)]
                                         [static_cast<std::size_t>(q.withLower[s] + a)] +=
                                    signedWeight;
                            else
                                setWeight[static_cast<std::size_t>(q.size[s])]
                                         [static_cast<std::size_t>(q.alone[s])] += signedWeight;
                        }
                        a += a < sharedRank ? 4 : 1;
                    }
                }
    // Sets of up to three cards have their counts in the tables; four-card sets are counted
    // here from the hands that hold them.
    for (int k = 0; k <= 3; ++k) {
        const auto& sw = setWeight[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < sw.size(); ++i) {
            if (sw[i] == 0) continue;
            const std::uint32_t* counts = Access::Counts(t, k, static_cast<std::int64_t>(i));
            for (int cat = 0; cat < kCategories; ++cat)
                result.categoryWeight[static_cast<std::size_t>(cat)] +=
                    sw[i] * static_cast<std::int64_t>(counts[cat]);
        }
    }
    const auto& four = setWeight[4];
    for (int e = 4; e < n; ++e)
        for (int d = 3; d < e; ++d)
            for (int c = 2; c < d; ++c)
                for (int b = 1; b < c; ++b) {
                    const Quad q(b, c, d, e);
                    // The five four-card subsets of a hand are this one, without a, and the four
                    // with a added below. Giving the hand's category the sum of their weights
                    // equals multiplying each set's weight by its own counts.
                    const std::int64_t without = four[static_cast<std::size_t>(q.alone[15])];
                    for (int a = 0; a < b; ++a) {
                        std::int64_t sum = without;
                        for (int s : {7, 11, 13, 14})
                            sum += four[static_cast<std::size_t>(q.withLower[s] + a)];
                        result.categoryWeight[static_cast<std::size_t>(
                            Access::Category5(t, q.withLower[15] + a))] += sum;
                    }
                }
    // Every deal contributes its hold's weight times its draws, which is common, so the category
    // weights add up to this number and the probabilities to one.
    result.denominator = Choose(n, 5) * common;
    return result;
}

}  // namespace strategy
