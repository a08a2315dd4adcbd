#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Content values of the bonus games: the spin wheel's amounts, its starting angle and
// cooldown, and the slot bonus table.
namespace scenes {

struct Content;

// One row of the slot bonus table as the content file gives it.
struct SlotRowContent {
    std::string name;
    std::string Row1, Row2, Row3;  // pictures the reels stop on
    bool isWinning = false;
    bool isJackpot = false;
    bool isFloat = false;
    std::int32_t idFloat = 0;
    std::int32_t GainValue = 0;
    float probabilityWeight = 0;
};

// The pictures a reel can stop on.
inline constexpr std::array<const char*, 9> kSlotSymbols = {
    "slot_symbol_seven", "slot_symbol_diamond", "slot_symbol_crown",
    "slot_symbol_bell",  "slot_symbol_bar",     "slot_symbol_cherry",
    "slot_symbol_coin",  "slot_symbol_star",    "slot_symbol_chest"};

// The default table: from the jackpot of three sevens down to two rows that pay nothing; the
// weights add up to 100, so each is its row's chance in percent.
std::vector<SlotRowContent> DefaultSlotTable();

// Whether key is a bonus field; if so, reads it into c and sets rule to what it breaks
// (empty when it is good).
bool ReadBonusField(const std::string& key, const nlohmann::json& v, Content& c, std::string& rule);
// The first rule the bonus values break, as "field: rule"; empty when they keep them all.
std::string ValidateBonusContent(const Content& c);

}  // namespace scenes
