#pragma once

namespace quorl::VideoPoker {

// Why the balance changed: an open set of short words, one per kind of event.
namespace ChipReason {
inline constexpr const char* kBet = "bet";
inline constexpr const char* kWin = "win";
inline constexpr const char* kDoubleOrNothing = "double-or-nothing";
inline constexpr const char* kGift = "gift";
inline constexpr const char* kChest = "chest";
inline constexpr const char* kDaily = "daily";
// Rewarded videos, one word per reward they pay.
inline constexpr const char* kFreeChips = "free-chips";
inline constexpr const char* kDoubledDaily = "doubled-daily";
inline constexpr const char* kStoreVideo = "store-video";
inline constexpr const char* kDoubledChest = "doubled-chest";
// The balance found at start differs from the one the ledger last wrote (a cloud copy taken,
// a file edited): the difference gets a line of its own.
inline constexpr const char* kBalanceLoaded = "balance-loaded";
// A ledger found damaged or not adding up starts again at the balance with this line.
inline constexpr const char* kLedgerRestarted = "ledger-restarted";
// A caller that named no reason.
inline constexpr const char* kUnnamed = "unnamed";
}  // namespace ChipReason

}  // namespace quorl::VideoPoker
