#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ChipReason.h"

namespace quorl::VideoPoker {

// One balance change: when, why, by how much, and the balance once it has landed in full.
struct LedgerLine {
    std::string time;  // local wall clock, YYYY-MM-DDTHH:MM:SS
    std::string reason;
    std::int64_t amount = 0;
    std::int64_t balance = 0;
    bool operator==(const LedgerLine&) const = default;
};

// The last kMaxLines balance changes. Dropping the oldest line folds its amount into the
// opening balance, so opening + the sum of the lines is always the balance the lines lead to.
//
// Stored as text, one line per change after a header:
//   opening 500000
//   2026-12-24T07:00:00 bet -1000 499000
class ChipLedger {
  public:
    static constexpr size_t kMaxLines = 1000;

    explicit ChipLedger(std::int64_t opening = 0) : opening_(opening) {}

    // Reasons are one word: blanks become '-', an empty one is kUnnamed.
    void Add(std::string time, std::string_view reason, std::int64_t amount, std::int64_t balance);

    // The balance before the oldest line kept.
    std::int64_t opening() const { return opening_; }
    const std::deque<LedgerLine>& lines() const { return lines_; }
    // The balance after the newest line, or the opening one.
    std::int64_t LastBalance() const { return lines_.empty() ? opening_ : lines_.back().balance; }

    std::string Text() const;
    // nullopt, with why, for text that is not a ledger.
    static std::optional<ChipLedger> Parse(std::string_view text, std::string* why = nullptr);
    // Whether every balance is in the balance's range and each line's balance is the one
    // before plus its amount; why names the first line that is not.
    bool AddsUp(std::string* why = nullptr) const;

  private:
    std::int64_t opening_ = 0;
    std::deque<LedgerLine> lines_;
    std::string body_;  // the lines as text, kept as they change: a save copies, never rebuilds
};

// The ledger's promise: the balance plus what counts in progress still bring equals the
// opening balance plus every line.
struct LedgerFigures {
    std::int64_t balance = 0;
    std::int64_t counting = 0;
    std::int64_t opening = 0;
    std::int64_t lines = 0;  // the sum of the lines' amounts
    size_t lineCount = 0;

    bool Holds() const;
    // "balance B + counting C = opening O + lines L (N lines)", with != when it does not hold.
    std::string Text() const;
};

LedgerFigures FiguresOf(std::int64_t balance, std::int64_t counting, const ChipLedger& ledger);

}  // namespace quorl::VideoPoker
