#include "cards/judge.h"

#include <utility>

namespace quorl::VideoPoker {

namespace {

constexpr int kTen = static_cast<int>(Value::TEN);
constexpr int kKing = static_cast<int>(Value::KING);
constexpr int kAce = static_cast<int>(Value::ACE);
constexpr int kTwo = static_cast<int>(Value::TWO);
constexpr int kFive = static_cast<int>(Value::FIVE);

int Rank(const PlayingCard& c) {
    return static_cast<int>(c.rank);
}

// Ascending by rank with the evaluator's exchange sort: the order of equal ranks is this
// sort's, which the raised cards and the judge's positions follow. Each step is a
// conditional swap without a branch: random hands would mispredict most of them.
template <std::size_t N>
void SortPlaces(const FiveCards& cards, std::array<std::uint8_t, N>& places, std::size_t n) {
    int v[N];
    for (std::size_t i = 0; i < n; ++i)
        v[i] = Rank(cards[places[i]]) << 3 | places[i];
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const int swap = (v[i] ^ v[j]) & -static_cast<int>((v[j] >> 3) < (v[i] >> 3));
            v[i] ^= swap;
            v[j] ^= swap;
        }
    for (std::size_t i = 0; i < n; ++i)
        places[i] = static_cast<std::uint8_t>(v[i] & 7);
}

// The exchange sort's order of five places depends only on which ranks are lower than which:
// on the count of lower ranks beside each card. One table holds the sorted places for each
// such count vector (base 5), so judging sorts with one look-up.
struct FiveSorts {
    std::uint16_t places[3125] = {};  // sorted places, 3 bits each, the lowest first
    constexpr FiveSorts() {
        for (int key = 0; key < 3125; ++key) {
            int v[5];
            for (int i = 0, k = key; i < 5; ++i, k /= 5)
                v[i] = (k % 5) << 3 | i;
            for (int i = 0; i < 5; ++i)
                for (int j = i + 1; j < 5; ++j)
                    if ((v[j] >> 3) < (v[i] >> 3)) {
                        const int t = v[i];
                        v[i] = v[j];
                        v[j] = t;
                    }
            int packed = 0;
            for (int i = 0; i < 5; ++i)
                packed |= (v[i] & 7) << (3 * i);
            places[key] = static_cast<std::uint16_t>(packed);
        }
    }
};
constexpr FiveSorts kFiveSorts;

void SortFive(const FiveCards& cards, std::array<std::uint8_t, 5>& places) {
    int r[5], lower[5] = {};
    for (int i = 0; i < 5; ++i)
        r[i] = Rank(cards[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) {
            lower[i] += r[j] < r[i];
            lower[j] += r[i] < r[j];
        }
    const int key = lower[0] + 5 * (lower[1] + 5 * (lower[2] + 5 * (lower[3] + 5 * lower[4])));
    const unsigned packed = kFiveSorts.places[key];
    for (std::size_t i = 0; i < 5; ++i)
        places[i] = static_cast<std::uint8_t>(packed >> (3 * i) & 7);
}

// The bits set, without the library call std::popcount makes on a plain x86-64 target.
int BitCount(unsigned x) {
    x = x - (x >> 1 & 0x55555555u);
    x = (x & 0x33333333u) + (x >> 2 & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>(x * 0x01010101u >> 24);
}

void Raise(Judgement& j, std::uint8_t place) {
    j.raised[j.raisedCount++] = place;
}

}  // namespace

std::array<std::uint8_t, 5> SortedPlaces(const FiveCards& cards) {
    std::array<std::uint8_t, 5> places;
    SortFive(cards, places);
    return places;
}

Judgement JudgeNatural(const HandRules& rules, const FiveCards& cards) {
    const int minPair = rules.minPair;
    Judgement j;
    // Counted, not short-circuit: fewer branches to mispredict.
    const Suite s0 = cards[0].suit;
    const bool flush = (cards[1].suit == s0) + (cards[2].suit == s0) + (cards[3].suit == s0) +
                           (cards[4].suit == s0) ==
                       4;
    unsigned ranks = 0;
    for (const PlayingCard& c : cards)
        ranks |= 1u << Rank(c);
    // Half of all hands: five different ranks, no run, no flush. Nothing to sort.
    constexpr unsigned kWheel = 1u << kAce | 1u << 5 | 1u << 4 | 1u << 3 | 1u << kTwo;
    if (BitCount(ranks) == 5 && !flush && ranks != (ranks & -ranks) * 0x1F && ranks != kWheel) {
        j.noWinLine = true;
        return j;
    }
    std::array<std::uint8_t, 5> sorted;
    SortFive(cards, sorted);
    int r[5];
    for (int i = 0; i < 5; ++i)
        r[i] = Rank(cards[sorted[static_cast<std::size_t>(i)]]);
    const bool lowFour = (r[1] == r[0] + 1) & (r[2] == r[1] + 1) & (r[3] == r[2] + 1);
    const bool run = lowFour & (r[4] == r[3] + 1);
    const bool aceLow = lowFour & (r[4] == kAce) & (r[0] == kTwo);
    auto takeAll = [&] {
        j.raised = sorted;
        j.raisedCount = 5;
    };
    if (flush) {
        j.category = r[0] == kTen ? 10 : (aceLow || run) ? 8 : 5;
        takeAll();
        return j;
    }
    if (run || aceLow) {
        j.category = 4;
        takeAll();
        return j;
    }
    // By which neighbours are equal (e01 the highest bit): the category and the sorted
    // places it raises; a lone pair (category 1) pays only from the minimum rank up.
    struct Group {
        std::int8_t category;
        std::uint8_t places;  // bit p: sorted place p
        std::int8_t pairLow;  // the pair's lower sorted place, for a lone pair
    };
    static constexpr Group kGroups[16] = {
        {0, 0, -1},       {1, 0b11000, 3},  {1, 0b01100, 2},  {3, 0b11100, -1},
        {1, 0b00110, 1},  {2, 0b11110, -1}, {3, 0b01110, -1}, {7, 0b11110, -1},
        {1, 0b00011, 0},  {2, 0b11011, -1}, {2, 0b01111, -1}, {6, 0b11111, -1},
        {3, 0b00111, -1}, {6, 0b11111, -1}, {7, 0b01111, -1}, {9, 0b11111, -1},
    };
    const int pattern = (r[0] == r[1]) << 3 | (r[1] == r[2]) << 2 | (r[2] == r[3]) << 1 |
                        static_cast<int>(r[3] == r[4]);
    const Group g = kGroups[pattern];
    // Without branches: on random hands whether one pays is a coin toss.
    const bool lonePair = g.category == 1;
    const bool none = g.category == 0 || (lonePair && minPair == 0);
    const bool pays = !none && !(lonePair && r[g.pairLow & 7] < minPair);
    j.noWinLine = none;
    j.category = pays ? g.category : 0;
    const unsigned places = pays ? g.places : 0u;
    std::size_t n = 0;
    for (std::size_t p = 0; p < 5; ++p) {
        j.raised[n] = sorted[p];
        n += places >> p & 1;
    }
    j.raisedCount = static_cast<std::uint8_t>(n);
    if (j.category == 7 && rules.fours != Fours::ONE) {
        // Four of a kind, then the quad's rank and the kicker beside it decide.
        const int quad = r[1], kicker = pattern == 0b1110 ? r[4] : r[0];
        const bool aces = quad == kAce, low = quad <= 4;
        int category = 7;
        switch (rules.fours) {
            case Fours::KICKER:
                if (aces && kicker <= 4)
                    category = kFourAcesKicker;
                else if (low && (kicker <= 4 || kicker == kAce))
                    category = kFourLowKicker;
                else if (aces)
                    category = kFourAces;
                else if (low)
                    category = kFourLow;
                break;
            case Fours::BONUS:
                category = aces ? kFourAces : low ? kFourLow : 7;
                break;
            case Fours::ACES_AND_FACES:
                category = aces                                    ? kFourAces
                           : quad >= static_cast<int>(Value::JACK) ? kFourFaces
                                                                   : 7;
                break;
            case Fours::ONE:
                break;
        }
        j.category = category;
        if (category == kFourAcesKicker || category == kFourLowKicker) {
            // The kicker is part of the hand that pays: all five rise.
            j.raised = sorted;
            j.raisedCount = 5;
        }
    }
    return j;
}

Judgement JudgeWild(const HandRules& rules, const FiveCards& cards) {
    const int wildRank = rules.wildRank;
    std::array<std::uint8_t, 5> nat{};
    std::size_t n = 0;
    Judgement j;
    for (std::uint8_t i = 0; i < 5; ++i) {
        if (Rank(cards[i]) == wildRank)
            Raise(j, i);
        else
            nat[n++] = i;
    }
    const int k = j.raisedCount;
    if (k == 0) return JudgeNatural(rules, cards);
    j.wilds = static_cast<std::uint8_t>(k);
    if (k == 5) {
        // Only wild cards: no deck holds five, but they would make the best hand there is.
        j.category = 10;
        return j;
    }
    SortPlaces(cards, nat, n);
    int L[4] = {};
    for (std::size_t i = 0; i < n; ++i)
        L[i] = Rank(cards[nat[i]]);
    bool suited = true;
    for (std::size_t i = 1; i < n; ++i)
        suited = suited && cards[nat[i]].suit == cards[nat[0]].suit;
    // The naturals are different, the highest is an ace and the others are five or lower:
    // the wild cards complete A-2-3-4-5.
    bool aceLow = L[n - 1] == kAce;
    for (std::size_t i = 1; i < n; ++i)
        aceLow = aceLow && L[i] != L[i - 1];
    for (std::size_t i = 0; i + 1 < n; ++i)
        aceLow = aceLow && L[i] <= kFive;
    auto take = [&](int category, std::initializer_list<int> positions) {
        j.category = category;
        for (int p : positions)
            Raise(j, nat[static_cast<std::size_t>(p)]);
    };
    auto takeAll = [&](int category) {
        j.category = category;
        for (std::size_t i = 0; i < n; ++i)
            Raise(j, nat[i]);
    };

    switch (k) {
        case 1:
            if (suited) {
                takeAll(L[0] >= kTen ? 10 : L[3] - L[0] == 3 || L[3] - L[0] == 4 || aceLow ? 8 : 5);
            } else if (L[0] == L[1] && L[1] == L[2] && L[2] == L[3]) {
                takeAll(9);
            } else if (L[0] == L[1] && L[1] == L[2]) {
                take(7, {0, 1, 2});
            } else if (L[1] == L[2] && L[2] == L[3]) {
                take(7, {1, 2, 3});
            } else if (L[0] == L[1] && L[2] == L[3]) {
                takeAll(6);
            } else if (L[0] == L[1]) {
                take(3, {0, 1});
            } else if (L[1] == L[2]) {
                take(3, {1, 2});
            } else if (L[2] == L[3]) {
                take(3, {2, 3});
            } else if (L[3] - L[0] == 3 || L[3] - L[0] == 4 || aceLow) {
                takeAll(4);
            } else if (L[3] >= kKing) {
                // The wild card pairs the highest natural.
                take(1, {3});
            } else {
                // Nothing found: raise nothing, the wild card included.
                j.raisedCount = 0;
                j.noWinLine = true;
            }
            break;
        case 2:
            if (suited) {
                takeAll(L[0] >= kTen ? 10 : L[2] - L[0] <= 4 || aceLow ? 8 : 5);
            } else if (L[0] == L[1] && L[1] == L[2]) {
                takeAll(9);
            } else if (L[0] == L[1]) {
                take(7, {0, 1});
            } else if (L[1] == L[2]) {
                take(7, {1, 2});
            } else if (L[2] - L[0] <= 4 || aceLow) {
                takeAll(4);
            } else {
                // Both wild cards join the highest natural.
                take(3, {2});
            }
            break;
        case 3:
            if (!suited) {
                if (L[0] == L[1])
                    takeAll(9);
                else
                    take(7, {1});
            } else if (L[0] >= kTen && L[1] >= kTen) {
                takeAll(10);
            } else if ((L[1] - L[0] >= 1 && L[1] - L[0] <= 4) || (L[1] == kAce && L[0] <= kFive)) {
                takeAll(8);
            } else {
                take(7, {1});
            }
            break;
        default:  // four wild cards
            takeAll(L[0] >= kTen ? 10 : 9);
            break;
    }
    return j;
}

namespace {

constexpr std::string_view kCategoryNames[kCategoryIds] = {"",
                                                           "PAIR",
                                                           "TWO_PAIR",
                                                           "THREE_A_KIND",
                                                           "STRIAGHT",
                                                           "FLUSH",
                                                           "FULL_HOUSE",
                                                           "FOUR_A_KIND",
                                                           "STRAIGHT_FLUSH",
                                                           "FIVE_A_KIND",
                                                           "RYL_FLUSH",
                                                           "FOUR_ACES",
                                                           "FOUR_2_TO_4",
                                                           "FOUR_J_TO_K",
                                                           "FOUR_ACES_WITH_2_TO_4",
                                                           "FOUR_2_TO_4_WITH_A_TO_4"};

constexpr std::uint32_t Bits(std::initializer_list<int> ids) {
    std::uint32_t bits = 0;
    for (int id : ids)
        bits |= 1u << id;
    return bits;
}

// Every title without wild cards: no five of a kind.
constexpr std::uint32_t kPlainTitle = Bits({0, 1, 2, 3, 4, 5, 6, 7, 8, 10});

}  // namespace

std::uint32_t CategoriesOf(GameMode variant) {
    switch (variant) {
        case GameMode::JACKS_OR_BETTER:
        case GameMode::DEUCES_WILD:
        case GameMode::TEN_OR_BETTER:
        case GameMode::JOKER_POKER:
            return Bits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        case GameMode::BONUS_POKER_DELUXE:
            return kPlainTitle;
        case GameMode::BONUS_POKER:
        case GameMode::DOUBLE_BONUS:
            return kPlainTitle | Bits({kFourAces, kFourLow});
        case GameMode::DOUBLE_DOUBLE_BONUS:
        case GameMode::TRIPLE_DOUBLE_BONUS:
            return kPlainTitle | Bits({kFourAces, kFourLow, kFourAcesKicker, kFourLowKicker});
        case GameMode::ACES_AND_FACES:
            return kPlainTitle | Bits({kFourAces, kFourFaces});
    }
    return 0;
}

Pays DefaultPays(GameMode variant) {
    // By id: no win, pair ... royal flush, four aces, four 2-4, four J-K, four aces with a
    // 2-4, four 2-4 with an A-4.
    switch (variant) {
        case GameMode::BONUS_POKER:
            return {0, 1, 2, 3, 4, 5, 8, 25, 50, 0, 800, 80, 40, 0, 0, 0};
        case GameMode::BONUS_POKER_DELUXE:
            return {0, 1, 1, 3, 4, 6, 9, 80, 50, 0, 800, 0, 0, 0, 0, 0};
        case GameMode::DOUBLE_BONUS:
            return {0, 1, 1, 3, 5, 7, 10, 50, 50, 0, 800, 160, 80, 0, 0, 0};
        case GameMode::DOUBLE_DOUBLE_BONUS:
            return {0, 1, 1, 3, 4, 6, 9, 50, 50, 0, 800, 160, 80, 0, 400, 160};
        case GameMode::TRIPLE_DOUBLE_BONUS:
            return {0, 1, 1, 2, 4, 7, 9, 50, 50, 0, 800, 160, 80, 0, 800, 400};
        case GameMode::ACES_AND_FACES:
            return {0, 1, 2, 3, 4, 5, 8, 25, 50, 0, 800, 80, 0, 40, 0, 0};
        default:
            return kStandardPays;
    }
}

std::string_view CategoryName(int id) {
    return id > 0 && id < kCategoryIds ? kCategoryNames[id] : std::string_view{};
}

std::optional<int> ParseCategoryName(std::string_view name) {
    for (int id = 1; id < kCategoryIds; ++id)
        if (kCategoryNames[id] == name) return id;
    return std::nullopt;
}

}  // namespace quorl::VideoPoker
