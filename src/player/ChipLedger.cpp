/*
 * Keeps recent chip balance changes as structs and, side by side, as ready-made text, then reads
 * that text back and checks its sums. Add extends both forms and trims the oldest entry from both,
 * and Parse feeds every accepted line through Add, so a loaded ledger keeps the same line limit.
 * Parse judges only the shape of the text, so a caller who needs the arithmetic checked has to
 * call AddsUp as well. FiguresOf condenses a ledger into totals that Holds compares.
 */
#include "player/ChipLedger.h"

#include <algorithm>
#include <vector>

#include "platform/engine/text_lines.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker {

namespace {

// Parse wants exactly four fields per line, so a blank inside a reason would make the saved line
// unreadable: "free chips" is stored as "free-chips".
std::string OneWord(std::string_view reason) {
    if (reason.empty()) return ChipReason::kUnnamed;
    std::string out(reason);
    for (char& c : out)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '-';
    return out;
}

std::string LineText(const LedgerLine& l) {
    return l.time + ' ' + l.reason + ' ' + std::to_string(l.amount) + ' ' +
           std::to_string(l.balance) + '\n';
}

}  // namespace

void ChipLedger::Add(std::string time, std::string_view reason, std::int64_t amount,
                     std::int64_t balance) {
    LedgerLine line{std::move(time), OneWord(reason), amount, balance};
    body_ += LineText(line);
    lines_.push_back(std::move(line));
    while (lines_.size() > kMaxLines) {
        // The balance before the new oldest line is the balance after the dropped one.
        opening_ = lines_.front().balance;
        lines_.pop_front();
        // body_ holds the entries in the order of lines_, each ended by a newline, so erasing
        // through the first newline drops the same entry as pop_front.
        body_.erase(0, body_.find('\n') + 1);
    }
}

std::string ChipLedger::Text() const {
    return "opening " + std::to_string(opening_) + '\n' + body_;
}

std::optional<ChipLedger> ChipLedger::Parse(std::string_view text, std::string* why) {
    const auto fail = [why](std::string what) -> std::optional<ChipLedger> {
        if (why) *why = std::move(what);
        return std::nullopt;
    };
    ChipLedger ledger;
    bool header = false;
    for (engine::TextLines in(text); in.Next();) {
        if (!header) {
            const auto opening = in.Whole<std::int64_t>(1);
            if (in.size() != 2 || in[0] != "opening" || !opening)
                return fail(in.Error("no opening balance"));
            ledger.opening_ = *opening;
            header = true;
            continue;
        }
        const auto amount = in.Whole<std::int64_t>(2), balance = in.Whole<std::int64_t>(3);
        if (in.size() != 4 || !amount || !balance)
            return fail(in.Error("not TIME REASON AMOUNT BALANCE"));
        ledger.Add(std::string(in[0]), in[1], *amount, *balance);
    }
    // Empty text never enters the loop and is refused here instead of passing as a ledger that
    // opens at 0.
    if (!header) return fail("no opening balance");
    return ledger;
}

bool ChipLedger::AddsUp(std::string* why) const {
    const auto fail = [why](std::string what) {
        if (why) *why = std::move(what);
        return false;
    };
    if (opening_ < 0) return fail("a negative opening balance " + std::to_string(opening_));
    std::int64_t balance = opening_;
    size_t number = 0;
    for (const LedgerLine& l : lines_) {
        ++number;
        std::int64_t next = 0;
        // The overflow test comes first, so next is compared only when the sum fits. With a
        // balance of 500000 and an amount of -1000, the line must say 499000.
        if (__builtin_add_overflow(balance, l.amount, &next) || next != l.balance || next < 0)
            return fail("line " + std::to_string(number) + ": " + std::to_string(balance) + " + " +
                        std::to_string(l.amount) + " is not " + std::to_string(l.balance));
        balance = next;
    }
    return true;
}

LedgerFigures FiguresOf(std::int64_t balance, std::int64_t counting, const ChipLedger& ledger) {
    LedgerFigures f{balance, counting, ledger.opening(), 0, ledger.lines().size()};
    for (const LedgerLine& l : ledger.lines())
        f.lines = SaturatingAdd(f.lines, l.amount);
    return f;
}

bool LedgerFigures::Holds() const {
    // For example, balance 499000 + counting 0 matches opening 500000 + lines -1000.
    return SaturatingAdd(balance, counting) == SaturatingAdd(opening, lines);
}

std::string LedgerFigures::Text() const {
    return "balance " + std::to_string(balance) + " + counting " + std::to_string(counting) +
           (Holds() ? " = " : " != ") + "opening " + std::to_string(opening) + " + lines " +
           std::to_string(lines) + " (" + std::to_string(lineCount) + " lines)";
}

}  // namespace quorl::VideoPoker
