#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cards/GameMode.h"
#include "cards/judge.h"

namespace judge {

// A QA hand line read: its variant and its five cards, in the order given.
struct ReadHand {
    quorl::VideoPoker::GameMode mode = quorl::VideoPoker::GameMode::JACKS_OR_BETTER;
    quorl::VideoPoker::FiveCards cards;
};

// Reads "MODE C1 C2 C3 C4 C5" lines (the QA tools' tokens).
class HandReader {
  public:
    // The hand into `hand`, or false with "line N: reason\n" appended to err.
    bool Read(std::string_view line, std::uint64_t lineNumber, std::string& err,
              ReadHand& hand) const;
};

// Judges QA hands ("MODE C1 C2 C3 C4 C5") by the game's hand rules and pays.
class HandJudge {
  public:
    // Appends "pokerHaneId strength POSITIONS\n" to out, or "line N: reason\n" to err and
    // returns false.
    bool JudgeLine(std::string_view line, std::uint64_t lineNumber, std::string& out,
                   std::string& err) const;

  private:
    HandReader reader_;
};

// Appends one line's result to out, or its "line N: reason\n" to err and returns false.
using LineHandler = std::function<bool(std::string_view line, std::uint64_t lineNumber,
                                       std::string& out, std::string& err)>;

// Hands every line of in to the handler, a last line without its newline too; writes the
// results to out and the bad lines to err as they come. Returns 0 when every line was good, 1
// otherwise.
int RunLines(std::istream& in, std::ostream& out, std::ostream& err, const LineHandler& handler);

// Judges every line of in; results to out, bad lines to err. Returns 0 when every line was
// good, 1 otherwise.
int Run(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace judge
