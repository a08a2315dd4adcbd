/*
 * Turns text lines into hands, and hands into result lines of category, strength and raised
 * places. Reading has two stages: a strict quick parse for the usual layout, then a tolerant
 * tokenizer that accepts looser spacing and words the error for a bad line. Run builds one judge
 * and passes its line method to the chunked line loop, which collects results and errors; RunLines
 * opens the same loop to other handlers.
 */
#include "judge/judge.h"

#include <array>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

namespace judge {

using quorl::VideoPoker::GameMode;
using quorl::VideoPoker::Value;

namespace {

// A carriage return is not a blank: the reader drops one at the end of a line, and anywhere else
// it stays part of its token.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

namespace {

// The usual line, "MODE C C C C C" with single blanks, read without a tokenizer; nothing for
// anything else (the full reading then finds what is wrong).
bool ReadPlain(std::string_view line, ReadHand& hand) {
    std::size_t blank = 0;
    while (blank < line.size() && line[blank] != ' ')
        ++blank;
    // No blank means no cards; the full reading reports it.
    if (blank == line.size()) return false;
    const auto mode = quorl::VideoPoker::ParseGameMode(line.substr(0, blank));
    if (!mode) return false;
    const auto& table = quorl::VideoPoker::detail::kTokens;
    hand.mode = *mode;
    const char* c = line.data() + blank + 1;
    const char* const end = line.data() + line.size();
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (end - c < 2) return false;
        int rank = table.rank[static_cast<unsigned char>(c[0])];
        if (c[0] == '1' && c[1] == '0') {
            rank = static_cast<int>(Value::TEN);
            ++c;
        } else if (c[0] == 'J' && c[1] == 'K') {
            // Refused without a message here, so that the full reading can name the joker as the
            // reason.
            if (*mode != GameMode::JOKER_POKER) return false;
            rank = static_cast<int>(Value::JOKER);
        }
        // JK has no suit letter, so the joker gets a fixed suit, which also gives it a valid place
        // in the bit set below.
        const int suit = rank == static_cast<int>(Value::JOKER)
                             ? static_cast<int>(quorl::VideoPoker::Suite::CLUBS)
                             : table.suit[static_cast<unsigned char>(c[1])];
        if (rank == 0 || suit < 0) return false;
        c += 2;
        if (i < 4 && (c == end || *c++ != ' ')) return false;
        // One bit per card, four to a rank: rank value 10 with suit value 1 is bit (10 - 2) * 4 +
        // 1 = 33. A bit already set means the card was given before.
        const std::uint64_t bit = std::uint64_t{1} << ((rank - 2) * 4 + suit);
        if (seen & bit) return false;
        seen |= bit;
        hand.cards[i] = {static_cast<Value>(rank), static_cast<quorl::VideoPoker::Suite>(suit)};
    }
    // Even a trailing carriage return ends the quick path, so lines with CRLF endings take the
    // full reading.
    if (c != end) return false;
    return true;
}

}  // namespace

// The quick parse may have filled part of `hand` before giving up; the full reading writes it
// again from the start. After false, `hand` may be partly filled and must not be used.
bool HandReader::Read(std::string_view line, std::uint64_t lineNumber, std::string& err,
                      ReadHand& hand) const {
    if (ReadPlain(line, hand)) return true;
    auto fail = [&](std::string_view reason) {
        err += "line ";
        err += std::to_string(lineNumber);
        err += ": ";
        err += reason;
        err += '\n';
        return false;
    };
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Room for the mode, five cards and one extra. The tokens are views into `line`, so they last
    // only as long as it does.
    std::array<std::string_view, 7> tokens;
    size_t count = 0;
    const char* c = line.data();
    const char* const end = c + line.size();
    for (;;) {
        while (c < end && IsBlank(*c))
            ++c;
        if (c == end) break;
        const char* start = c;
        while (c < end && !IsBlank(*c))
            ++c;
        if (count < tokens.size())
            tokens[count] = std::string_view(start, static_cast<size_t>(c - start));
        // Counts past the array's end too, so nine cards are reported as "got 9" though only six
        // of them are kept.
        ++count;
    }
    if (count == 0) return fail("empty line");
    const auto mode = quorl::VideoPoker::ParseGameMode(tokens[0]);
    if (!mode) return fail("unknown mode \"" + std::string(tokens[0]) + "\"");

    hand.mode = *mode;
    const size_t cardCount = count - 1;
    // Cards are parsed before their number is checked, so a bad card is reported ahead of a wrong
    // count. A sixth card is parsed but not stored.
    for (size_t i = 0; i < cardCount && i + 1 < tokens.size(); ++i) {
        const auto card = quorl::VideoPoker::ParseCardToken(tokens[i + 1]);
        if (!card) return fail("bad card \"" + std::string(tokens[i + 1]) + "\"");
        if (i < hand.cards.size()) hand.cards[i] = *card;
    }
    if (cardCount != 5) return fail("expected 5 cards, got " + std::to_string(cardCount));
    // The first fault in card order wins: JK JK outside JOKER_POKER is reported as a misplaced
    // joker, since the first JK returns before the second is compared.
    for (size_t i = 0; i < 5; ++i) {
        const auto& c = hand.cards[i];
        for (size_t j = 0; j < i; ++j)
            if (hand.cards[j].rank == c.rank && hand.cards[j].suit == c.suit)
                return fail("card \"" + std::string(tokens[i + 1]) + "\" given twice");
        if (c.rank == Value::JOKER && *mode != GameMode::JOKER_POKER)
            return fail("the joker is only in the JOKER_POKER deck");
    }
    return true;
}

// The pays are stored at each mode's enum value, the index JudgeLine uses, so the values must run
// from 0 without gaps.
HandJudge::HandJudge() {
    for (int m = 0; m < quorl::VideoPoker::kGameModeCount; ++m)
        pays_[static_cast<size_t>(m)] = quorl::VideoPoker::DefaultPays(static_cast<GameMode>(m));
}

bool HandJudge::JudgeLine(std::string_view line, std::uint64_t lineNumber, std::string& out,
                          std::string& err) const {
    ReadHand read;
    if (!reader_.Read(line, lineNumber, err, read)) return false;
    const auto j =
        quorl::VideoPoker::judge(read.mode, pays_[static_cast<size_t>(read.mode)], read.cards);
    // "ID STRENGTH P,P,...\n" in one piece.
    char text[48];
    // A 32-bit number needs at most 11 characters, and five places with commas take 9, so the
    // longest line is 12 + 1 + 12 + 1 + 9 + 1 = 36 characters.
    char* p = std::to_chars(text, text + 12, j.category).ptr;
    *p++ = ' ';
    p = std::to_chars(p, p + 12, j.multiplier).ptr;
    *p++ = ' ';
    if (j.raisedCount == 0) *p++ = '-';
    // The raised indexes count from 0 and the output from 1: 0 and 2 become "1,3".
    for (size_t i = 0; i < j.raisedCount; ++i) {
        if (i) *p++ = ',';
        *p++ = static_cast<char>('1' + j.raised[i]);
    }
    *p++ = '\n';
    for (const char* c = text; c < p; ++c)  // a dozen characters: cheaper than a copy call
        out.push_back(*c);
    return true;
}

int Run(std::istream& in, std::ostream& out, std::ostream& err) {
    const HandJudge judge;
    // Called directly, not through a std::function: twenty million lines a second.
    return EachLine(in, out, err,
                    [&](std::string_view line, std::uint64_t n, std::string& o, std::string& e) {
                        return judge.JudgeLine(line, n, o, e);
                    });
}

int RunLines(std::istream& in, std::ostream& out, std::ostream& err, const LineHandler& handler) {
    return EachLine(in, out, err, handler);
}

}  // namespace judge
