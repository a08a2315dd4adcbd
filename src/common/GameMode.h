#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorl::VideoPoker {

// The variants; lists the scene sets per variant are indexed by these values. The first
// four share one pay table; the classic titles after them (all without wild cards, jacks or
// better paying) each have their own, and some pay four of a kind by rank and kicker.
enum class GameMode : std::int32_t {
    JACKS_OR_BETTER = 0,
    DEUCES_WILD = 1,
    TEN_OR_BETTER = 2,
    JOKER_POKER = 3,
    BONUS_POKER = 4,
    BONUS_POKER_DELUXE = 5,
    DOUBLE_BONUS = 6,
    DOUBLE_DOUBLE_BONUS = 7,
    TRIPLE_DOUBLE_BONUS = 8,
    ACES_AND_FACES = 9,
};

// Card ranks; the number is the rank's order and the evaluators do arithmetic with it.
enum class Value : std::int32_t {
    TWO = 2,
    THREE = 3,
    FOUR = 4,
    FIVE = 5,
    SIX = 6,
    SEVEN = 7,
    EIGHT = 8,
    NINE = 9,
    TEN = 10,
    JACK = 11,
    QUEEN = 12,
    KING = 13,
    ACE = 14,
    JOKER = 15,
};

enum class Suite : std::int32_t {
    HEARTS = 0,
    DIAMONDS = 1,
    CLUBS = 2,
    SPADES = 3,
};

constexpr int kGameModeCount = 10;
// The four variants of the shared pay table, the menu's first four tiles.
constexpr int kSharedPayModeCount = 4;
// A classic title: a pay table of its own.
constexpr bool HasOwnPays(GameMode mode) {
    return static_cast<int>(mode) >= kSharedPayModeCount && static_cast<int>(mode) < kGameModeCount;
}

std::string_view GameModeName(GameMode mode);
std::optional<GameMode> ParseGameMode(std::string_view name);
std::string_view ValueName(Value v);
std::string_view SuiteName(Suite s);

}  // namespace quorl::VideoPoker
