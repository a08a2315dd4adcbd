#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "common/GameMode.h"
#include "judge/judge.h"
#include "strategy/strategy.h"

namespace advisor {

// Advises QA hands ("MODE C1 C2 C3 C4 C5", the judge's tokens) with the game's own pays.
// Each variant's tables are built when its first hand comes.
class HandAdvisor {
  public:
    // Appends the 32 returns in hold-mask order and the best mask, or "line N: reason\n" to
    // err and returns false.
    bool AdviseLine(std::string_view line, std::uint64_t lineNumber, std::string& out,
                    std::string& err);
    const strategy::Tables& TablesFor(quorl::VideoPoker::GameMode mode);

  private:
    judge::HandReader reader_;
    std::array<std::unique_ptr<strategy::Tables>, quorl::VideoPoker::kGameModeCount> tables_;
};

// A return or a probability as the tool writes it: 15 significant digits, as printf's
// "%#.15g" writes the double.
void AppendDecimal(std::string& out, double value);
// The return paid / draws written as AppendDecimal writes the nearest double, from the exact
// integers (a double's decimal digits cost ten times as much).
void AppendReturn(std::string& out, std::int64_t paid, std::int64_t draws);

// Advises every line of in; 0 when every line was good, 1 otherwise.
int Run(std::istream& in, std::ostream& out, std::ostream& err);

// The variant's return under best play, then "ID PROBABILITY" per category.
void WriteVariantReturn(quorl::VideoPoker::GameMode mode, std::ostream& out);

}  // namespace advisor
