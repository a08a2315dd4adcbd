#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/GameMode.h"

// The hand rules: what five cards make in a variant, which of them make it and what that
// pays. Pure: no engine, no scene, no player state; the evaluator component, the hold
// analysis and the QA tools all judge through it.
namespace quorl::VideoPoker {

// A card as the rules see it. The joker's suit plays no part.
struct PlayingCard {
    Value rank = Value::TWO;
    Suite suit = Suite::CLUBS;
};
using FiveCards = std::array<PlayingCard, 5>;

// Category ids (pokerHaneId): 0 no win, 1 pair ... 10 royal flush, then the fours of a kind
// the classic titles pay apart, by rank and by the kicker (the fifth card).
constexpr int kFourAces = 11;        // four aces
constexpr int kFourLow = 12;         // four 2s, 3s or 4s
constexpr int kFourFaces = 13;       // four jacks, queens or kings
constexpr int kFourAcesKicker = 14;  // four aces with a 2, 3 or 4
constexpr int kFourLowKicker = 15;   // four 2s, 3s or 4s with an ace, 2, 3 or 4
constexpr int kCategoryIds = 16;
// What each category pays, times the bet, by id.
using Pays = std::array<std::int32_t, kCategoryIds>;
// The pays the four variants of the shared table share.
constexpr Pays kStandardPays{0, 1, 2, 2, 4, 6, 8, 20, 50, 100, 200};

// The categories a variant's hands can be judged into, bit id set (0, no win, included).
std::uint32_t CategoriesOf(GameMode variant);
// The variant's pays as the game ships them: the shared table, or the title's full-pay
// table (per coin, as at the maximum bet of a casino machine).
Pays DefaultPays(GameMode variant);
// The content file's name of a category: the evaluator's flag name ("FOUR_A_KIND",
// "FOUR_ACES"); empty for 0 and ids beyond.
std::string_view CategoryName(int id);
std::optional<int> ParseCategoryName(std::string_view name);

// How a variant tells fours of a kind apart.
enum class Fours : std::uint8_t {
    ONE,            // one category whatever the rank
    BONUS,          // aces, 2-4, the rest
    KICKER,         // as BONUS, and aces or 2-4 again by their kicker
    ACES_AND_FACES  // aces, jacks to kings, the rest
};

// How a variant judges: its wild rank (none in the variants without one), its lowest paying
// pair (0: a lone pair never pays, for a variant value outside the known ones) and how it
// tells fours of a kind apart.
struct HandRules {
    int wildRank = 0;
    int minPair = 0;
    Fours fours = Fours::ONE;
};
constexpr HandRules RulesOf(GameMode variant) {
    constexpr int kJacks = static_cast<int>(Value::JACK);
    switch (variant) {
        case GameMode::JACKS_OR_BETTER:
        case GameMode::BONUS_POKER_DELUXE:
            return {0, kJacks};
        case GameMode::TEN_OR_BETTER:
            return {0, static_cast<int>(Value::TEN)};
        case GameMode::DEUCES_WILD:
            return {static_cast<int>(Value::TWO), static_cast<int>(Value::KING)};
        case GameMode::JOKER_POKER:
            return {static_cast<int>(Value::JOKER), static_cast<int>(Value::KING)};
        case GameMode::BONUS_POKER:
        case GameMode::DOUBLE_BONUS:
            return {0, kJacks, Fours::BONUS};
        case GameMode::DOUBLE_DOUBLE_BONUS:
        case GameMode::TRIPLE_DOUBLE_BONUS:
            return {0, kJacks, Fours::KICKER};
        case GameMode::ACES_AND_FACES:
            return {0, kJacks, Fours::ACES_AND_FACES};
    }
    return {};
}

struct Judgement {
    std::int32_t category = 0;    // pokerHaneId
    std::int32_t multiplier = 0;  // the pay of the category, times the bet
    // The cards that make the category, as places (0-4) in the hand given, in the order
    // they are raised: the wild cards first in the order of the hand, then the naturals of
    // the category by ascending rank (a four with its kicker: all five).
    std::array<std::uint8_t, 5> raised{};
    std::uint8_t raisedCount = 0;
    // What the evaluator logs beside the result: the wild cards counted (a variant with a
    // wild rank) and whether the rules ended in their "nothing found" branch.
    std::uint8_t wilds = 0;
    bool noWinLine = false;
};

// The places of the five cards by ascending rank, in the order the evaluation without wild
// cards sorts them (equal ranks in its exchange sort's order, which the raised cards follow).
std::array<std::uint8_t, 5> SortedPlaces(const FiveCards& cards);

// Five cards without wild cards: pairs pay from rules.minPair up; the wild rank is not read.
Judgement JudgeNatural(const HandRules& rules, const FiveCards& cards);
// Five cards with rules.wildRank wild: each stands for whatever helps most. No wild card in
// the hand judges it as JudgeNatural does.
Judgement JudgeWild(const HandRules& rules, const FiveCards& cards);
// The variant's rules, paid by pays.
inline Judgement judge(GameMode variant, const Pays& pays, const FiveCards& cards) {
    const HandRules rules = RulesOf(variant);
    Judgement j = rules.wildRank ? JudgeWild(rules, cards) : JudgeNatural(rules, cards);
    j.multiplier = pays[static_cast<std::size_t>(j.category)];
    return j;
}

namespace detail {
// Token characters to ranks and suits; 0 and -1 mark a character that names none.
struct TokenTable {
    std::uint8_t rank[256] = {};
    std::int8_t suit[256] = {};
    constexpr TokenTable() {
        for (auto& s : suit)
            s = -1;
        for (int d = 2; d <= 9; ++d)
            rank['0' + d] = static_cast<std::uint8_t>(d);
        rank[static_cast<unsigned char>('J')] = 11;
        rank[static_cast<unsigned char>('Q')] = 12;
        rank[static_cast<unsigned char>('K')] = 13;
        rank[static_cast<unsigned char>('A')] = 14;
        suit[static_cast<unsigned char>('h')] = static_cast<std::int8_t>(Suite::HEARTS);
        suit[static_cast<unsigned char>('d')] = static_cast<std::int8_t>(Suite::DIAMONDS);
        suit[static_cast<unsigned char>('c')] = static_cast<std::int8_t>(Suite::CLUBS);
        suit[static_cast<unsigned char>('s')] = static_cast<std::int8_t>(Suite::SPADES);
    }
};
inline constexpr TokenTable kTokens;
}  // namespace detail

// A QA card token ("Ah", "10d", "Ks", "JK" the joker), or nothing. Inline: the hand judge
// reads millions a second.
inline std::optional<PlayingCard> ParseCardToken(std::string_view token) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(token[i]); };
    int rank = 0, suit = -1;
    if (token.size() == 2) {
        if (token[0] == 'J' && token[1] == 'K') return PlayingCard{Value::JOKER, Suite::CLUBS};
        rank = detail::kTokens.rank[at(0)];
        suit = detail::kTokens.suit[at(1)];
    } else if (token.size() == 3 && token[0] == '1' && token[1] == '0') {
        rank = static_cast<int>(Value::TEN);
        suit = detail::kTokens.suit[at(2)];
    }
    if (rank == 0 || suit < 0) return std::nullopt;
    return PlayingCard{static_cast<Value>(rank), static_cast<Suite>(suit)};
}

}  // namespace quorl::VideoPoker
