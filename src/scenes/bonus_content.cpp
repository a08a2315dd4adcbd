/*
 * Supplies the default slot table and reads and checks the bonus part of the content: the wheel's
 * amounts, angle and cooldown, and the slot rows. Work is split in two stages: ReadBonusField
 * checks types and the shape of one key at a time, and ValidateBonusContent then checks ranges and
 * the rules that span several values. Both report a problem as text, with an empty string meaning
 * none.
 */
#include "scenes/bonus_content.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "scenes/content.h"

namespace scenes {

namespace {

using Json = nlohmann::json;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr size_t kWheelSegments = 15;
// 15 segments of 24 degrees make the full 360, so this and kWheelSegments must change together.
constexpr std::int32_t kSegmentDegrees = 24;
// A failed draw yields the tenth row.
constexpr size_t kFallbackRow = 9;

// Accepts only JSON integers from lo to the 32-bit maximum; 24.0 is refused because it is stored
// as a float. On failure out keeps its former value.
bool ReadInt(const Json& v, std::int64_t lo, std::int32_t& out) {
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    if (n < lo || n > kInt32Max) return false;
    out = static_cast<std::int32_t>(n);
    return true;
}

bool IsSymbol(const std::string& name) {
    return std::find(kSlotSymbols.begin(), kSlotSymbols.end(), name) != kSlotSymbols.end();
}

// Built from kSlotSymbols, so the message stays in step with the accepted names.
std::string SymbolRule() {
    std::string list;
    for (const char* s : kSlotSymbols)
        list += (list.empty() ? "" : ", ") + std::string(s);
    return "must be one of " + list;
}

// One row object; rule names the row and the field.
std::string ReadRow(const Json& v, SlotRowContent& row) {
    if (!v.is_object()) return "must be an object";
    // The other fields may be left out and then keep the defaults of SlotRowContent.
    for (const char* needed : {"Row1", "Row2", "Row3", "probabilityWeight"})
        if (!v.contains(needed)) return std::string(needed) + ": is missing";
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& k = it.key();
        const Json& f = it.value();
        // A key matches at most one of text and flag; when both are null, the number fields are
        // tried, and anything left is refused, so a misspelt field is reported instead of ignored.
        std::string* text = k == "name"   ? &row.name
                            : k == "Row1" ? &row.Row1
                            : k == "Row2" ? &row.Row2
                            : k == "Row3" ? &row.Row3
                                          : nullptr;
        bool* flag = k == "isWinning"   ? &row.isWinning
                     : k == "isJackpot" ? &row.isJackpot
                     : k == "isFloat"   ? &row.isFloat
                                        : nullptr;
        if (text) {
            if (!f.is_string()) return k + ": must be text";
            *text = f.get<std::string>();
        } else if (flag) {
            if (!f.is_boolean()) return k + ": must be true or false";
            *flag = f.get<bool>();
        } else if (k == "idFloat") {
            if (!ReadInt(f, std::numeric_limits<std::int32_t>::min(), row.idFloat))
                return k + ": must be a whole number";
        } else if (k == "GainValue") {
            if (!ReadInt(f, 0, row.GainValue))
                return k + ": must be a whole number from 0 to 2147483647";
        } else if (k == "probabilityWeight") {
            // Whole numbers are accepted as well as fractions; the sign and range are left to
            // ValidateBonusContent.
            if (!f.is_number()) return k + ": must be a number";
            row.probabilityWeight = f.get<float>();
        } else {
            return k + ": is not a field of a slot row";
        }
    }
    return {};
}

}  // namespace

std::vector<SlotRowContent> DefaultSlotTable() {
    auto row = [](const char* name, const char* a, const char* b, const char* c, int gain,
                  float weight, bool jackpot = false) {
        SlotRowContent r;
        r.name = name;
        r.Row1 = std::string("slot_symbol_") + a;
        r.Row2 = std::string("slot_symbol_") + b;
        r.Row3 = std::string("slot_symbol_") + c;
        // Derived from the gain, so a default row cannot be winning and pay nothing.
        r.isWinning = gain > 0;
        r.isJackpot = jackpot;
        r.GainValue = gain;
        r.probabilityWeight = weight;
        return r;
    };
    // The weights add up to 100, so each is also its row's share in percent: 1 for the jackpot, 15
    // for "No Win". Order matters: the tenth row is the one a failed draw yields, and validation
    // requires it to pay nothing.
    return {
        row("Jackpot", "seven", "seven", "seven", 250000, 1, true),
        row("Diamonds", "diamond", "diamond", "diamond", 100000, 2),
        row("Crowns", "crown", "crown", "crown", 50000, 4),
        row("Bells", "bell", "bell", "bell", 25000, 8),
        row("Bars", "bar", "bar", "bar", 10000, 12),
        row("Cherries", "cherry", "cherry", "cherry", 5000, 15),
        row("Coins", "coin", "coin", "coin", 2500, 18),
        row("Two Sevens", "seven", "seven", "bar", 1000, 10),
        row("Near Miss", "cherry", "bell", "bar", 0, 15),
        row("No Win", "star", "chest", "bell", 0, 15),
    };
}

// The return value says whether the key belongs here, not whether its value was good: a known key
// with a bad value returns true with rule filled in. False means an unknown key, and rule is then
// left untouched.
bool ReadBonusField(const std::string& key, const Json& v, Content& c, std::string& rule) {
    if (key == "winningAmounts") {
        rule = v.is_array() ? "" : "must be a list of whole numbers";
        if (!rule.empty()) return true;
        // Clearing first makes the list replace the defaults instead of adding to them. If a later
        // entry fails, the earlier ones stay in c, so the caller has to look at rule before using
        // the content.
        c.winningAmounts.clear();
        for (const Json& item : v) {
            std::int32_t n = 0;
            if (!ReadInt(item, 0, n)) {
                rule = "each entry must be a whole number from 0 to 2147483647";
                return true;
            }
            c.winningAmounts.push_back(n);
        }
        return true;
    }
    if (key == "wheelStartAngle" || key == "spinWheelCooldownMinutes") {
        std::int32_t& out =
            key == "wheelStartAngle" ? c.wheelStartAngle : c.spinWheelCooldownMinutes;
        // Any 32-bit integer is taken at this stage: -24 reads without error and is refused later
        // by ValidateBonusContent.
        rule = ReadInt(v, std::numeric_limits<std::int32_t>::min(), out) ? ""
                                                                         : "must be a whole number";
        return true;
    }
    if (key == "ManiaPotAllGains") {
        rule = v.is_array() ? "" : "must be a list of rows";
        if (!rule.empty()) return true;
        c.ManiaPotAllGains.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            SlotRowContent row;
            // The row is added only after it has been read whole, so a half-filled one does not
            // enter the table. Row numbers in messages count from 0.
            if (std::string why = ReadRow(v[i], row); !why.empty()) {
                rule = "row " + std::to_string(i) + ": " + why;
                return true;
            }
            c.ManiaPotAllGains.push_back(row);
        }
        return true;
    }
    return false;
}

// Returns the first broken rule, led by the name of its key, or an empty string when all hold.
std::string ValidateBonusContent(const Content& c) {
    if (c.winningAmounts.size() != kWheelSegments)
        return "winningAmounts: must have exactly 15 amounts, one per 24-degree segment";
    for (auto a : c.winningAmounts)
        if (a < 0) return "winningAmounts: each amount must be 0 or more";
    // 336 is 14 times 24, the last segment's angle. 350 is in range but leaves 14 after division
    // by 24, so it is refused.
    if (c.wheelStartAngle < 0 || c.wheelStartAngle >= 360 ||
        c.wheelStartAngle % kSegmentDegrees != 0)
        return "wheelStartAngle: must be a multiple of 24 from 0 to 336, a segment's angle";
    if (c.spinWheelCooldownMinutes < 1)
        return "spinWheelCooldownMinutes: must be a whole number from 1 to 2147483647";
    const auto& rows = c.ManiaPotAllGains;
    // Also makes the access to the tenth row further down valid.
    if (rows.size() < kFallbackRow + 1)
        return "ManiaPotAllGains: must have at least 10 rows (a failed draw yields the tenth)";
    // Summed in double, so that large weights can be added before the total is tested against
    // float's range.
    double total = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SlotRowContent& r = rows[i];
        const std::string at = "ManiaPotAllGains: row " + std::to_string(i) + ": ";
        for (const std::string* s : {&r.Row1, &r.Row2, &r.Row3})
            if (!IsSymbol(*s)) return at + "Row1, Row2 and Row3 " + SymbolRule();
        // Zero is allowed for a single row, as long as the total stays above zero.
        if (!std::isfinite(r.probabilityWeight) || r.probabilityWeight < 0)
            return at + "probabilityWeight: must be 0 or more";
        if (r.GainValue < 0) return at + "GainValue: must be 0 or more";
        total += r.probabilityWeight;
    }
    // Weights can each be finite while their sum does not fit a float: two of 3e38 give 6e38,
    // above the limit of about 3.4e38.
    if (!(total > 0) || !std::isfinite(static_cast<float>(total)))
        return "ManiaPotAllGains: the weights must add up to more than 0";
    // Either condition is enough to pass: a row flagged as winning with a gain of 0 is accepted,
    // and so is a gain of 500 with isWinning false.
    const SlotRowContent& tenth = rows[kFallbackRow];
    if (tenth.isWinning && tenth.GainValue > 0)
        return "ManiaPotAllGains: row 9: must pay nothing (isWinning false or GainValue 0): a "
               "failed draw yields it";
    return {};
}

}  // namespace scenes
