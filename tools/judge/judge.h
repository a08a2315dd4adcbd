#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorl::VideoPoker {
class Card;
class PokerHand;
}  // namespace quorl::VideoPoker

namespace judge {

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
    std::vector<quorl::VideoPoker::Card*> cards_;  // one card per face, the joker last
    std::unordered_map<std::uint32_t, int> byToken_;
    quorl::VideoPoker::PokerHand* hand_ = nullptr;
    std::vector<quorl::VideoPoker::Card*> work_;
};

// Judges every line of in; results to out, bad lines to err. Returns 0 when every line was
// good, 1 otherwise. Runs on the current engine, or on one of its own when there is none.
int Run(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace judge
