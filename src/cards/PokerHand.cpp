/*
 * Finds the paying category of five cards by sorting them by rank and comparing neighbouring
 * ranks, spreads and suits. setPokerHand picks the evaluator for the current variant; the
 * wild-card path sets the wild cards apart, judges the naturals left over, and falls back to the
 * plain path when there are no wild cards. An evaluator leaves its verdict in a category flag and
 * in highCard, which printResult and the caller then read. The order for each hand is therefore
 * ResetPokerHand, setPokerHand, printResult.
 */
#include "cards/PokerHand.h"

#include <string>

#include "cards/CurrentMode.h"
#include "platform/engine/log.h"

namespace quorl::VideoPoker {

namespace {

int Rank(const Card* c) {
    return static_cast<int>(c->cardNumber);
}

// Ascending by rank; the order of equal ranks is this exchange sort's, which the raised
// cards and the judge's positions follow.
void SortByRank(std::vector<Card*>& cards) {
    // Not a stable sort: for 9a 9b 2, swapping the 2 to the front leaves 2 9b 9a.
    for (size_t i = 0; i < cards.size(); ++i)
        for (size_t j = i + 1; j < cards.size(); ++j)
            if (Rank(cards[j]) < Rank(cards[i])) std::swap(cards[i], cards[j]);
}

// The lowest pair that pays, or 0 for a variant value outside the four.
int MinimumPair(GameMode mode) {
    switch (mode) {
        case GameMode::JACKS_OR_BETTER:
            return static_cast<int>(Value::JACK);
        case GameMode::TEN_OR_BETTER:
            return static_cast<int>(Value::TEN);
        case GameMode::DEUCES_WILD:
        case GameMode::JOKER_POKER:
            return static_cast<int>(Value::KING);
    }
    return 0;
}

// The naturals are different, the highest is an ace and the others are five or lower: the
// wild cards complete A-2-3-4-5.
bool AceLowWithWilds(const std::vector<Card*>& naturals) {
    // Needs naturals sorted and not empty. With two wild cards, 3 5 A passes: no rank repeats, the
    // ace is last, and 3 and 5 are at most five.
    for (size_t i = 1; i < naturals.size(); ++i)
        if (Rank(naturals[i]) == Rank(naturals[i - 1])) return false;
    if (Rank(naturals.back()) != static_cast<int>(Value::ACE)) return false;
    for (size_t i = 0; i + 1 < naturals.size(); ++i)
        if (Rank(naturals[i]) > static_cast<int>(Value::FIVE)) return false;
    return true;
}

}  // namespace

// Meant for fixed texts. Lines that must be assembled test writeDiagnostics first, so the string
// is not even built when diagnostics are off.
void PokerHand::Diag(std::string_view line) const {
    if (writeDiagnostics) engine::LogDiagnostic(line);
}

bool PokerHand::IsFiveCards(const std::vector<Card*>& cards) {
    // The evaluators index fixed positions and dereference each card, so both the size and the
    // pointers are checked first. The warning is logged even with writeDiagnostics off.
    bool ok = cards.size() == 5;
    for (const Card* c : cards)
        ok = ok && c != nullptr;
    if (!ok)
        engine::LogWarning("PokerHand: a hand is five cards, got " + std::to_string(cards.size()) +
                           (cards.size() == 5 ? " with a missing card" : "") + "; nothing judged");
    return ok;
}

void PokerHand::setPokerHand(std::vector<Card*>& cardArray) {
    switch (CurrentGameMode()) {
        case GameMode::DEUCES_WILD:
            CheckResultForDucesWild(cardArray);
            break;
        case GameMode::JOKER_POKER:
            CheckResultForJokerPoker(cardArray);
            break;
        // Jacks or better and ten or better share this evaluator and differ only in MinimumPair. A
        // mode outside the four also lands here, and its pairs do not pay.
        default:
            CheckWithoutWildCard(cardArray);
            break;
    }
}

std::int32_t PokerHand::StrengthOf(std::int32_t pokerHaneId) {
    // Indexed by pokerHaneId, with entry 0 for no win. Two pair (2) and three of a kind (3) both
    // pay 2, and a full house (6) pays 8.
    static constexpr std::int32_t kStrengths[kCategoryCount + 1] = {0, 1,  2,  2,   4,  6,
                                                                    8, 20, 50, 100, 200};
    return pokerHaneId >= 0 && pokerHaneId <= kCategoryCount ? kStrengths[pokerHaneId] : 0;
}

namespace {

// The categories in the order printResult tests them.
struct CategoryRow {
    // A pointer to member lets one constant table read the flags of whichever PokerHand runs the
    // loop.
    bool PokerHand::*flag;
    std::int32_t id;
    const char* label;
};
constexpr CategoryRow kCategories[] = {
    {&PokerHand::RYL_FLUSH, 10, "Royal Flush"},
    {&PokerHand::FIVE_A_KIND, 9, "Five of a kind"},
    {&PokerHand::STRAIGHT_FLUSH, 8, "Straight Flush"},
    {&PokerHand::FOUR_A_KIND, 7, "Four of a kind"},
    {&PokerHand::FULL_HOUSE, 6, "Full house"},
    {&PokerHand::FLUSH, 5, "Flush"},
    {&PokerHand::STRIAGHT, 4, "Straight"},
    {&PokerHand::THREE_A_KIND, 3, "Three of a kind"},
    {&PokerHand::TWO_PAIR, 2, "Two Pair"},
    {&PokerHand::PAIR, 1, "Pair"},
};

}  // namespace

std::string PokerHand::printResult() {
    // Goes from the highest category down and stops at the first flag set. With no flag set,
    // strength and pokerHaneId keep their values, so a losing hand reads 0 only because
    // ResetPokerHand cleared them. The text after the loop is also what an ordinary losing hand
    // returns.
    for (const CategoryRow& row : kCategories) {
        if (this->*row.flag) {
            strength = StrengthOf(row.id);
            pokerHaneId = row.id;
            return row.label;
        }
    }
    return "error setting hand.";
}

std::string_view PokerHand::CategoryLabel(std::int32_t pokerHaneId) {
    for (const CategoryRow& row : kCategories)
        if (row.id == pokerHaneId) return row.label;
    return {};
}

void PokerHand::ResetPokerHand() {
    RYL_FLUSH = FIVE_A_KIND = STRAIGHT_FLUSH = FOUR_A_KIND = FULL_HOUSE = false;
    FLUSH = STRIAGHT = THREE_A_KIND = TWO_PAIR = PAIR = false;
    highCard.clear();
    strength = 0;
    pokerHaneId = 0;
}

void PokerHand::CheckWithoutWildCard(std::vector<Card*>& cards) {
    highCard.clear();
    if (!IsFiveCards(cards)) return;
    // Reorders the caller's vector, so the positions used below, and the cards as the caller sees
    // them afterwards, are in rank order.
    SortByRank(cards);
    if (writeDiagnostics)
        for (const Card* c : cards)
            engine::LogDiagnostic("CardNumber" + std::string(ValueName(c->cardNumber)));

    int r[5];
    for (int i = 0; i < 5; ++i)
        r[i] = Rank(cards[i]);
    const auto ace = static_cast<int>(Value::ACE);
    const auto two = static_cast<int>(Value::TWO);
    const bool run = r[1] == r[0] + 1 && r[2] == r[1] + 1 && r[3] == r[2] + 1 && r[4] == r[3] + 1;
    // The ace ranks 14, so A-2-3-4-5 sorts as 2 3 4 5 14 and fails the plain run test.
    const bool aceLow =
        r[4] == ace && r[0] == two && r[1] == r[0] + 1 && r[2] == r[1] + 1 && r[3] == r[2] + 1;

    const Suite s0 = cards[0]->cardSuite;
    bool flush = true;
    for (int i = 1; i < 5; ++i)
        flush = flush && cards[i]->cardSuite == s0;
    if (flush) {
        // Five different ranks of one suit starting at ten can only be 10-J-Q-K-A, so no run test
        // is needed here.
        if (r[0] == static_cast<int>(Value::TEN))
            RYL_FLUSH = true;
        else if (aceLow || run)
            STRAIGHT_FLUSH = true;
        else
            FLUSH = true;
        highCard.assign(cards.begin(), cards.end());
        return;
    }
    if (run || aceLow) {
        STRIAGHT = true;
        highCard.assign(cards.begin(), cards.end());
        return;
    }

    auto take = [&](std::initializer_list<int> positions) {
        for (int p : positions)
            highCard.push_back(cards[static_cast<size_t>(p)]);
    };
    const GameMode mode = CurrentGameMode();
    const int minimum = MinimumPair(mode);
    // low is the position of the pair's first card. The minimum itself pays: in TEN_OR_BETTER a
    // pair of tens passes and a pair of nines sets no flag and raises no card.
    auto pair = [&](int low) {
        if (minimum == 0) {
            Diag("No Win");
        } else if (r[low] >= minimum) {
            PAIR = true;
            take({low, low + 1});
        }
    };
    // Which neighbours are equal, e01 the highest bit.
    const int pattern = (r[0] == r[1]) << 3 | (r[1] == r[2]) << 2 | (r[2] == r[3]) << 1 |
                        static_cast<int>(r[3] == r[4]);
    // With equal ranks side by side, these four bits describe every grouping. For example, 5 5 9 9
    // K gives 1010: two pair at positions 0 to 3, with the king left out.
    switch (pattern) {
        case 0b1111:
            FIVE_A_KIND = true;
            take({0, 1, 2, 3, 4});
            break;
        case 0b1110:
            FOUR_A_KIND = true;
            take({0, 1, 2, 3});
            break;
        // Three then two, as in 4 4 4 9 9; only the step from 4 to 9 clears a bit. 1011 is the
        // mirror case, two then three.
        case 0b1101:
            FULL_HOUSE = true;
            take({0, 1, 2, 3, 4});
            break;
        case 0b1100:
            THREE_A_KIND = true;
            take({0, 1, 2});
            break;
        case 0b1011:
            FULL_HOUSE = true;
            take({0, 1, 2, 3, 4});
            break;
        case 0b1010:
            TWO_PAIR = true;
            take({0, 1, 2, 3});
            break;
        case 0b1001:
            TWO_PAIR = true;
            take({0, 1, 3, 4});
            break;
        case 0b1000:
            pair(0);
            break;
        case 0b0111:
            FOUR_A_KIND = true;
            take({1, 2, 3, 4});
            break;
        case 0b0110:
            THREE_A_KIND = true;
            take({1, 2, 3});
            break;
        case 0b0101:
            TWO_PAIR = true;
            take({1, 2, 3, 4});
            break;
        case 0b0100:
            pair(1);
            break;
        case 0b0011:
            THREE_A_KIND = true;
            take({2, 3, 4});
            break;
        case 0b0010:
            pair(2);
            break;
        case 0b0001:
            pair(3);
            break;
        default:
            Diag("No Win");
            break;
    }
}

void PokerHand::CheckResultForDucesWild(std::vector<Card*>& cards) {
    static constexpr WildTexts kTexts{{"playingDuces but 1 2", "playingDuces but 2 2",
                                       "playingDuces but 3 2", "playingDuces but 4 2"},
                                      "NoWin"};
    // The twos are taken out before suits and runs are looked at, so their own rank and suit have
    // no effect on the result.
    CheckWithWildCards(cards, Value::TWO, kTexts);
}

void PokerHand::CheckResultForJokerPoker(std::vector<Card*>& cards) {
    static constexpr WildTexts kTexts{
        {"playingJokerPoker but 1 joker", "playingJokerPoker but 2 joker",
         "playingJokerPoker but 3 joker", "playingJokerPoker but 4 joker"},
        "NoWin"};
    CheckWithWildCards(cards, Value::JOKER, kTexts);
}

void PokerHand::CheckWithWildCards(std::vector<Card*>& cards, Value wildRank,
                                   const WildTexts& texts) {
    highCard.clear();
    if (!IsFiveCards(cards)) return;
    std::vector<Card*>& naturals = naturals_;
    naturals.clear();
    // The wild cards go into highCard first, so they lead the raised cards and the naturals that
    // complete the category are appended after them.
    for (Card* c : cards) {
        if (c->cardNumber == wildRank)
            highCard.push_back(c);
        else
            naturals.push_back(c);
    }
    // Must be read before take or takeAll add naturals, while highCard still holds only wild
    // cards.
    const int k = static_cast<int>(highCard.size());
    SortByRank(naturals);
    if (writeDiagnostics) engine::LogDiagnostic("Two Count" + std::to_string(k));
    if (k == 0) {
        // Without a wild card the hand is judged like any other, with the caller's vector sorted
        // and a pair of kings as the lowest that pays.
        CheckWithoutWildCard(cards);
        return;
    }
    if (k <= 4) Diag(texts.perCount[k - 1]);
    // Has to return before the tests below: naturals is empty here and AceLowWithWilds reads its
    // last element. highCard already holds all five cards.
    if (k == 5) {
        // Only wild cards: no deck holds five, but they would make the best hand there is.
        RYL_FLUSH = true;
        return;
    }

    // At least one card is wild by now, so at most four naturals need a slot.
    int L[4] = {};
    for (size_t i = 0; i < naturals.size(); ++i)
        L[i] = Rank(naturals[i]);
    bool suited = true;
    for (const Card* c : naturals)
        suited = suited && c->cardSuite == naturals[0]->cardSuite;
    const auto ten = static_cast<int>(Value::TEN);
    const bool aceLow = AceLowWithWilds(naturals);
    auto take = [&](std::initializer_list<int> positions) {
        for (int p : positions)
            highCard.push_back(naturals[static_cast<size_t>(p)]);
    };
    auto takeAll = [&] { highCard.insert(highCard.end(), naturals.begin(), naturals.end()); };

    switch (k) {
        case 1:
            if (suited) {
                // Four suited naturals from ten up lack just one rank of 10-J-Q-K-A, and the wild
                // card fills it.
                if (L[0] >= ten)
                    RYL_FLUSH = true;
                else if (L[3] - L[0] == 3 || L[3] - L[0] == 4 || aceLow)
                    STRAIGHT_FLUSH = true;
                else
                    FLUSH = true;
                takeAll();
            } else if (L[0] == L[1] && L[1] == L[2] && L[2] == L[3]) {
                // The longest group of equal ranks is tested first, because 9 9 9 9 would also
                // pass the three-of-a-rank tests that follow.
                FIVE_A_KIND = true;
                takeAll();
            } else if (L[0] == L[1] && L[1] == L[2]) {
                FOUR_A_KIND = true;
                take({0, 1, 2});
            } else if (L[1] == L[2] && L[2] == L[3]) {
                FOUR_A_KIND = true;
                take({1, 2, 3});
            } else if (L[0] == L[1] && L[2] == L[3]) {
                FULL_HOUSE = true;
                takeAll();
            } else if (L[0] == L[1]) {
                // A natural pair plus the wild card is already three of a kind, so a hand judged
                // with a wild card never ends as two pair.
                THREE_A_KIND = true;
                take({0, 1});
            } else if (L[1] == L[2]) {
                THREE_A_KIND = true;
                take({1, 2});
            } else if (L[2] == L[3]) {
                THREE_A_KIND = true;
                take({2, 3});
            } else if (L[3] - L[0] == 3 || L[3] - L[0] == 4 || aceLow) {
                // Equal ranks are ruled out by now. A spread of 3 is four in a row, as in 5 6 7 8
                // with the wild card at an end; a spread of 4 has one gap, as in 5 6 8 9 with the
                // wild card as 7.
                STRIAGHT = true;
                takeAll();
            } else if (L[3] >= static_cast<int>(Value::KING)) {
                // The wild card pairs the highest natural.
                PAIR = true;
                // King or ace only, the same floor MinimumPair sets for a natural pair in both
                // wild variants.
                take({3});
            } else {
                // Nothing found: raise nothing, the wild card included.
                highCard.clear();
                Diag(texts.noWin);
            }
            break;
        case 2:
            if (suited) {
                if (L[0] >= ten)
                    RYL_FLUSH = true;
                else if (L[2] - L[0] <= 4 || aceLow)
                    STRAIGHT_FLUSH = true;
                else
                    FLUSH = true;
                takeAll();
            } else if (L[0] == L[1] && L[1] == L[2]) {
                FIVE_A_KIND = true;
                takeAll();
            } else if (L[0] == L[1]) {
                FOUR_A_KIND = true;
                take({0, 1});
            } else if (L[1] == L[2]) {
                FOUR_A_KIND = true;
                take({1, 2});
            } else if (L[2] - L[0] <= 4 || aceLow) {
                // Three different ranks within a spread of 4 fit one straight: for 5 7 9 the wild
                // cards become 6 and 8.
                STRIAGHT = true;
                takeAll();
            } else {
                // Both wild cards join the highest natural.
                THREE_A_KIND = true;
                // This is the weakest result with two wild cards, so such a hand always pays.
                take({2});
            }
            break;
        case 3:
            if (!suited) {
                // A straight is not considered here: it pays 4, while three wild cards and any
                // natural make four of a kind, which pays 20.
                if (L[0] == L[1]) {
                    FIVE_A_KIND = true;
                    takeAll();
                } else {
                    FOUR_A_KIND = true;
                    take({1});
                }
            } else if (L[0] >= ten && L[1] >= ten) {
                RYL_FLUSH = true;
                takeAll();
            } else if ((L[1] - L[0] >= 1 && L[1] - L[0] <= 4) ||
                       (L[1] == static_cast<int>(Value::ACE) &&
                        L[0] <= static_cast<int>(Value::FIVE))) {
                // 3 and 7 differ by 4, so the wild cards become 4, 5 and 6. An ace with a card of
                // five or lower completes A-2-3-4-5 instead.
                STRAIGHT_FLUSH = true;
                takeAll();
            } else {
                // Suited but too far apart for one straight, such as 4 and J, so the wild cards
                // join the higher card.
                FOUR_A_KIND = true;
                take({1});
            }
            break;
        case 4:
            // A natural of ten or higher can belong to a royal flush, which pays 200 against 100
            // for five of a kind. A lower one cannot.
            if (L[0] >= ten)
                RYL_FLUSH = true;
            else
                FIVE_A_KIND = true;
            takeAll();
            break;
    }
}

}  // namespace quorl::VideoPoker
