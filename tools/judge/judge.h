#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/GameMode.h"
#include "platform/engine/engine.h"

namespace quorl::VideoPoker {
class Card;
class PokerHand;
}  // namespace quorl::VideoPoker

namespace judge {

// A QA hand line read: its variant and its five cards, in the order given.
struct ReadHand {
    quorl::VideoPoker::GameMode mode;
    std::array<quorl::VideoPoker::Card*, 5> cards;
};

// Reads "MODE C1 C2 C3 C4 C5" lines (the QA tools' tokens) into the game's own cards. Needs a
// current engine.
class HandReader {
  public:
    HandReader();

    // The hand, or nothing with "line N: reason\n" appended to err.
    std::optional<ReadHand> Read(std::string_view line, std::uint64_t lineNumber, std::string& err);

  private:
    std::vector<quorl::VideoPoker::Card*> cards_;  // one card per face, the joker last
    std::unordered_map<std::uint32_t, int> byToken_;
};

// Judges QA hands ("MODE C1 C2 C3 C4 C5") through the game's own cards and evaluator.
// Needs a current engine; brings the player state (for the variant) when there is none.
class HandJudge {
  public:
    HandJudge();

    // Appends "pokerHaneId strength POSITIONS\n" to out, or "line N: reason\n" to err and
    // returns false.
    bool JudgeLine(std::string_view line, std::uint64_t lineNumber, std::string& out,
                   std::string& err);

  private:
    HandReader reader_;
    quorl::VideoPoker::PokerHand* hand_ = nullptr;
    std::vector<quorl::VideoPoker::Card*> work_;
};

// Appends one line's result to out, or its "line N: reason\n" to err and returns false.
using LineHandler = std::function<bool(std::string_view line, std::uint64_t lineNumber,
                                       std::string& out, std::string& err)>;

// Hands every line of in to the handler, a last line without its newline too; writes the
// results to out and the bad lines to err as they come. Returns 0 when every line was good, 1
// otherwise.
int RunLines(std::istream& in, std::ostream& out, std::ostream& err, const LineHandler& handler);

// An engine of its own for a tool run outside the game; null when one is current already.
std::unique_ptr<engine::Engine> EngineForTool();

// Judges every line of in; results to out, bad lines to err. Returns 0 when every line was
// good, 1 otherwise. Runs on the current engine, or on one of its own when there is none.
int Run(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace judge
