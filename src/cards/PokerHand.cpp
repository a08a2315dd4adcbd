/*
 * Turns scene cards into plain ranks and suits, has the rules in judge.h judge them and keeps the
 * outcome in the component's fields. setPokerHand picks the evaluator from the current mode; each
 * evaluator checks the list, judges it and passes the judgement to Take, which sets the flag and
 * highCard and may reorder the caller's list. printResult then runs as a separate step, since
 * strength and pokerHaneId stay unset until it reads the flag.
 */
#include "cards/PokerHand.h"

#include <string>

#include "cards/CurrentMode.h"
#include "cards/judge.h"
#include "platform/engine/log.h"

namespace quorl::VideoPoker {

namespace {

// The hand as the rules see it.
FiveCards ValuesOf(const std::vector<Card*>& cards) {
    // Dereferences five pointers unchecked, so IsFiveCards must have passed first.
    FiveCards out;
    for (std::size_t i = 0; i < 5; ++i)
        out[i] = {cards[i]->cardNumber, cards[i]->cardSuite};
    return out;
}

}  // namespace

void PokerHand::Diag(std::string_view line) const {
    if (writeDiagnostics) engine::LogDiagnostic(line);
}

bool PokerHand::IsFiveCards(const std::vector<Card*>& cards) {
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
        default:
            CheckWithoutWildCard(cardArray);
            break;
    }
}

// Ids 11 to 15 give 0 here, as negative ones do: 7 gives 20, 11 gives 0.
std::int32_t PokerHand::StrengthOf(std::int32_t pokerHaneId) {
    return pokerHaneId >= 0 && pokerHaneId <= kCategoryCount
               ? kStandardPays[static_cast<std::size_t>(pokerHaneId)]
               : 0;
}

namespace {

// The categories in the order printResult tests them.
struct CategoryRow {
    bool PokerHand::*flag;
    std::int32_t id;
    const char* label;
};
// Also the map from id to flag in Take and from id to label in CategoryLabel, so each id has one
// row; 0 has none.
constexpr CategoryRow kCategories[] = {
    {&PokerHand::RYL_FLUSH, 10, "Royal Flush"},
    {&PokerHand::FIVE_A_KIND, 9, "Five of a kind"},
    {&PokerHand::STRAIGHT_FLUSH, 8, "Straight Flush"},
    {&PokerHand::FOUR_ACES_WITH_2_TO_4, kFourAcesKicker, "Four Aces with 2-4"},
    {&PokerHand::FOUR_2_TO_4_WITH_A_TO_4, kFourLowKicker, "Four 2-4 with A-4"},
    {&PokerHand::FOUR_ACES, kFourAces, "Four Aces"},
    {&PokerHand::FOUR_2_TO_4, kFourLow, "Four 2-4"},
    {&PokerHand::FOUR_J_TO_K, kFourFaces, "Four J-K"},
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
    // The first set flag wins: with a FLUSH left from an earlier hand, a new PAIR would still be
    // reported as a flush.
    for (const CategoryRow& row : kCategories) {
        if (this->*row.flag) {
            strength = CurrentPays()[static_cast<std::size_t>(row.id)];
            pokerHaneId = row.id;
            return row.label;
        }
    }
    // Reached when no flag is set, as after a hand that wins nothing; strength and pokerHaneId
    // keep their values, 0 after a reset.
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
    FOUR_ACES = FOUR_2_TO_4 = FOUR_J_TO_K = FOUR_ACES_WITH_2_TO_4 = FOUR_2_TO_4_WITH_A_TO_4 = false;
    highCard.clear();
    strength = 0;
    pokerHaneId = 0;
}

void PokerHand::CheckWithoutWildCard(std::vector<Card*>& cards) {
    highCard.clear();
    if (!IsFiveCards(cards)) return;
    Take(JudgeNatural(RulesOf(CurrentGameMode()), ValuesOf(cards)), cards, nullptr);
}

void PokerHand::CheckResultForDucesWild(std::vector<Card*>& cards) {
    static constexpr WildTexts kTexts{{"playingDuces but 1 2", "playingDuces but 2 2",
                                       "playingDuces but 3 2", "playingDuces but 4 2"},
                                      "NoWin"};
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
    // A rejected list leaves highCard empty and the flags, strength and id untouched.
    if (!IsFiveCards(cards)) return;
    HandRules rules = RulesOf(CurrentGameMode());
    // The wild rank follows the evaluator called, while the lowest paying pair still comes from
    // the current mode.
    rules.wildRank = static_cast<int>(wildRank);
    Take(JudgeWild(rules, ValuesOf(cards)), cards, &texts);
}

void PokerHand::Take(const Judgement& j, std::vector<Card*>& cards, const WildTexts* texts) {
    // The judgement's places count in the order given, so that order is copied before cards is
    // rewritten below.
    const std::array<Card*, 5> given{cards[0], cards[1], cards[2], cards[3], cards[4]};
    // Tested here and not left to Diag, so that no string is built when diagnostics are off.
    if (texts && writeDiagnostics) engine::LogDiagnostic("Two Count" + std::to_string(j.wilds));
    // A wild variant's hand without a wild card is reordered too; with one, the caller's order
    // stays.
    if (!texts || j.wilds == 0) {
        // The evaluation without wild cards sorts the list it is given.
        const auto sorted = SortedPlaces(ValuesOf(cards));
        for (std::size_t i = 0; i < 5; ++i)
            cards[i] = given[sorted[i]];
        if (writeDiagnostics)
            for (const Card* c : cards)
                engine::LogDiagnostic("CardNumber" + std::string(ValueName(c->cardNumber)));
        if (j.noWinLine) Diag("No Win");
    } else {
        // Five wild cards have no text, and the check keeps the index within 0 to 3.
        if (j.wilds <= 4) Diag(texts->perCount[j.wilds - 1]);
        if (j.noWinLine) Diag(texts->noWin);
    }
    // J 4 K J 9 sorts by places 1 4 3 0 2; a paying pair of jacks is raised as 3, 0, which given
    // still resolves to the right cards.
    for (std::size_t i = 0; i < j.raisedCount; ++i)
        highCard.push_back(given[j.raised[i]]);
    // Category 0 matches no row, so a losing hand sets no flag.
    for (const CategoryRow& row : kCategories)
        if (row.id == j.category) this->*row.flag = true;
}

}  // namespace quorl::VideoPoker
