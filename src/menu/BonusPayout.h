#pragma once

#include <cstdint>
#include <string>

namespace quorl::VideoPoker {

namespace ChipReason {
inline constexpr const char* kSpinWheel = "spin-wheel";
inline constexpr const char* kSlotBonus = "slot-bonus";
}  // namespace ChipReason

// A bonus is held in the settings from the moment it is drawn until it is credited, so that
// leaving its screen or a killed game still pays it exactly once: paying removes the hold in
// the same save that raises the balance.
namespace BonusHold {
// Settings keys of the held amounts (decimal text).
inline constexpr const char* kSpinWheel = "SpinWheelWinInPlay";
inline constexpr const char* kSlotBonus = "SlotWinInPlay";

// The log line of a new hold: this text, the amount, " in " and the key in quotes.
inline constexpr const char* kHoldingLog = "Bonus drawn, held until paid: ";
// Adds amount to what key holds and writes the settings through to the disk at once, before
// the bonus shows: a kill from then on still finds it.
void Hold(const std::string& key, std::int64_t amount);
// What key holds; 0 when nothing (or a damaged entry, which is logged).
std::int64_t Held(const std::string& key);
// Credits what key holds through the ledger with reason and removes the hold; the amount paid.
std::int64_t Pay(const std::string& key, const char* reason);
// Pays every hold a closed game left.
void PayAll();
}  // namespace BonusHold

}  // namespace quorl::VideoPoker
