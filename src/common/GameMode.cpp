/*
 * Turns variants, card ranks and suits into fixed upper-case names and reads a variant back from
 * its name. The names sit in arrays indexed by the enum values, so both orders must match. Parsing
 * picks one candidate by first letter and length from a table built at compile time, then compares
 * the whole text with it.
 */
#include "common/GameMode.h"

#include <array>
#include <cstring>

namespace quorl::VideoPoker {

namespace {
// Position is the enum value: JOKER_POKER is 3 and stands fourth.
constexpr std::array<std::string_view, kGameModeCount> kModeNames = {
    "JACKS_OR_BETTER",     "DEUCES_WILD",        "TEN_OR_BETTER", "JOKER_POKER",
    "BONUS_POKER",         "BONUS_POKER_DELUXE", "DOUBLE_BONUS",  "DOUBLE_DOUBLE_BONUS",
    "TRIPLE_DOUBLE_BONUS", "ACES_AND_FACES"};
constexpr std::array<std::string_view, 14> kValueNames = {"TWO",   "THREE", "FOUR", "FIVE", "SIX",
                                                          "SEVEN", "EIGHT", "NINE", "TEN",  "JACK",
                                                          "QUEEN", "KING",  "ACE",  "JOKER"};
constexpr std::array<std::string_view, 4> kSuiteNames = {"HEARTS", "DIAMONDS", "CLUBS", "SPADES"};
}  // namespace

std::string_view GameModeName(GameMode mode) {
    // A negative value becomes a huge index here, so it also ends as UNKNOWN.
    const auto i = static_cast<std::size_t>(mode);
    return i < kModeNames.size() ? kModeNames[i] : "UNKNOWN";
}

namespace {

// No two names share their first letter and their length: one look-up finds the only name a
// text can be (the hand judge reads millions a second).
struct NameIndex {
    static constexpr std::size_t kLongest = 24;  // and every name has at least 8 letters
    // Holds the variant's number plus one, so that 0 is left to mean that no name fits.
    std::int8_t at[26][kLongest + 1] = {};
    constexpr NameIndex() {
        for (std::size_t i = 0; i < kModeNames.size(); ++i)
            at[kModeNames[i][0] - 'A'][kModeNames[i].size()] = static_cast<std::int8_t>(i + 1);
    }
};
constexpr NameIndex kNameIndex;

// Stops the build when a new name is too short, too long, or shares its first letter and length
// with another.
constexpr bool NamesFitTheIndex() {
    for (std::size_t i = 0; i < kModeNames.size(); ++i) {
        const auto& a = kModeNames[i];
        if (a.size() < 8 || a.size() > NameIndex::kLongest || a[0] < 'A' || a[0] > 'Z')
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kModeNames[j][0] == a[0] && kModeNames[j].size() == a.size()) return false;
    }
    return true;
}
static_assert(NamesFitTheIndex());

}  // namespace

namespace {

// Copies eight bytes because the text may be unaligned; the caller must have eight to read.
std::uint64_t Word(const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

}  // namespace

std::optional<GameMode> ParseGameMode(std::string_view name) {
    const std::size_t n = name.size();
    // The lower bound also keeps the eight-byte reads below inside the text.
    if (n < 8 || n > NameIndex::kLongest || name[0] < 'A' || name[0] > 'Z') return std::nullopt;
    const int i = kNameIndex.at[name[0] - 'A'][n] - 1;
    if (i < 0) return std::nullopt;
    // Three overlapping words cover every name (8 to 24 letters): no library call, no loop.
    const char* known = kModeNames[static_cast<std::size_t>(i)].data();
    // For 11 letters the words start at 0, 3 and 3; for 19 at 0, 8 and 11.
    const std::size_t middle = n < 16 ? n - 8 : 8;
    if (Word(known) != Word(name.data()) || Word(known + middle) != Word(name.data() + middle) ||
        Word(known + n - 8) != Word(name.data() + n - 8))
        return std::nullopt;
    return static_cast<GameMode>(i);
}

std::string_view ValueName(Value v) {
    // TWO is 2 and takes index 0; anything below wraps round to a huge index and fails the check.
    const auto i = static_cast<std::size_t>(v) - 2;
    return i < kValueNames.size() ? kValueNames[i] : "UNKNOWN";
}

std::string_view SuiteName(Suite s) {
    const auto i = static_cast<std::size_t>(s);
    return i < kSuiteNames.size() ? kSuiteNames[i] : "UNKNOWN";
}

}  // namespace quorl::VideoPoker
