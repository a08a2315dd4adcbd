#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cards/judge.h"
#include "common/GameMode.h"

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

    HandJudge();

  private:
    HandReader reader_;
    std::array<quorl::VideoPoker::Pays, quorl::VideoPoker::kGameModeCount> pays_;
};

// Appends one line's result to out, or its "line N: reason\n" to err and returns false.
using LineHandler = std::function<bool(std::string_view line, std::uint64_t lineNumber,
                                       std::string& out, std::string& err)>;

// Hands every line of in to the handler, a last line without its newline too; writes the
// results to out and the bad lines to err as they come. Returns 0 when every line was good, 1
// otherwise.
int RunLines(std::istream& in, std::ostream& out, std::ostream& err, const LineHandler& handler);
// The same for any handler called as a LineHandler is.
template <class Handler>
int EachLine(std::istream& in, std::ostream& out, std::ostream& err, const Handler& handler) {
    constexpr size_t kChunk = 1 << 16;
    std::string results, errors;
    results.reserve(kChunk * 2);
    // Read straight behind the part line the last chunk left, which moves to the front.
    std::vector<char> buffer(kChunk);
    size_t kept = 0;
    std::uint64_t lineNumber = 0;
    bool allGood = true;
    auto flush = [&](bool force) {
        if (force || results.size() >= kChunk) {
            out.write(results.data(), static_cast<std::streamsize>(results.size()));
            results.clear();
        }
        if (!errors.empty()) {
            err << errors;
            errors.clear();
        }
    };
    for (;;) {
        if (buffer.size() < kept + kChunk) buffer.resize(kept + kChunk);  // a very long line
        in.read(buffer.data() + kept, static_cast<std::streamsize>(kChunk));
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        const char* base = buffer.data();
        const size_t end = kept + got;
        size_t start = 0;
        while (const void* found = std::memchr(base + start, '\n', end - start)) {
            const size_t nl = static_cast<size_t>(static_cast<const char*>(found) - base);
            allGood &=
                handler(std::string_view(base + start, nl - start), ++lineNumber, results, errors);
            start = nl + 1;
        }
        kept = end - start;
        std::memmove(buffer.data(), base + start, kept);
        flush(false);
    }
    if (kept > 0)  // a last line without its newline
        allGood &= handler(std::string_view(buffer.data(), kept), ++lineNumber, results, errors);
    flush(true);
    out.flush();
    return allGood ? 0 : 1;
}

// Judges every line of in; results to out, bad lines to err. Returns 0 when every line was
// good, 1 otherwise.
int Run(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace judge
