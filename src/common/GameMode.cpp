#include "common/GameMode.h"

#include <array>

namespace quorl::VideoPoker {

namespace {
constexpr std::array<std::string_view, kGameModeCount> kModeNames = {
    "JACKS_OR_BETTER", "DEUCES_WILD", "TEN_OR_BETTER", "JOKER_POKER"};
constexpr std::array<std::string_view, 14> kValueNames = {"TWO",   "THREE", "FOUR", "FIVE", "SIX",
                                                          "SEVEN", "EIGHT", "NINE", "TEN",  "JACK",
                                                          "QUEEN", "KING",  "ACE",  "JOKER"};
constexpr std::array<std::string_view, 4> kSuiteNames = {"HEARTS", "DIAMONDS", "CLUBS", "SPADES"};
}  // namespace

std::string_view GameModeName(GameMode mode) {
    const auto i = static_cast<std::size_t>(mode);
    return i < kModeNames.size() ? kModeNames[i] : "UNKNOWN";
}

std::optional<GameMode> ParseGameMode(std::string_view name) {
    for (std::size_t i = 0; i < kModeNames.size(); ++i)
        if (kModeNames[i] == name) return static_cast<GameMode>(i);
    return std::nullopt;
}

std::string_view ValueName(Value v) {
    const auto i = static_cast<std::size_t>(v) - 2;
    return i < kValueNames.size() ? kValueNames[i] : "UNKNOWN";
}

std::string_view SuiteName(Suite s) {
    const auto i = static_cast<std::size_t>(s);
    return i < kSuiteNames.size() ? kSuiteNames[i] : "UNKNOWN";
}

}  // namespace quorl::VideoPoker
