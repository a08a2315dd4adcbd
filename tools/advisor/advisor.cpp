/*
 * Turns hand lines into hold advice and a game mode into its best-play figures. For hands,
 * judge::RunLines supplies the lines, HandReader makes cards of them, and the strategy tables of
 * the line's mode give the returns. The variant figures need only the tables, so that path reads
 * no cards and sets up no engine.
 */
#include "advisor/advisor.h"

#include <cstdio>
#include <ostream>

#include "cards/Card.h"
#include "table/HoldAdvice.h"

namespace advisor {

using quorl::VideoPoker::GameMode;

void AppendDecimal(std::string& out, double value) {
    char buf[40];
    // The # flag keeps trailing zeros, so 20 is written as 20.0000000000000.
    const int n = std::snprintf(buf, sizeof buf, "%#.15g", value);
    out.append(buf, static_cast<std::size_t>(n));
}

const strategy::Tables& HandAdvisor::TablesFor(GameMode mode) {
    auto& tables = tables_[static_cast<std::size_t>(mode)];
    // Built once per mode and then kept, so later hands of that mode reuse the tables.
    if (!tables) tables = strategy::BuildTables(mode, quorl::VideoPoker::GamePays());
    return *tables;
}

bool HandAdvisor::AdviseLine(std::string_view line, std::uint64_t lineNumber, std::string& out,
                             std::string& err) {
    const auto read = reader_.Read(line, lineNumber, err);
    if (!read) return false;
    strategy::Hand hand;
    // Input order must be kept: bit i of a hold mask means card i+1 as typed.
    for (std::size_t i = 0; i < 5; ++i)
        hand[i] = strategy::CardId(read->cards[i]->cardNumber, read->cards[i]->cardSuite);
    const auto advice = strategy::AnalyzeHand(TablesFor(read->mode), hand);
    for (const auto& hold : advice.holds) {
        AppendDecimal(out, hold.bets());
        out += ' ';
    }
    out += std::to_string(advice.best);
    out += '\n';
    return true;
}

int Run(std::istream& in, std::ostream& out, std::ostream& err) {
    // Must come before the advisor, whose reader creates its cards in the current engine; it is
    // also destroyed after it.
    const auto own = judge::EngineForTool();
    HandAdvisor advisor;
    return judge::RunLines(
        in, out, err, [&](std::string_view line, std::uint64_t n, std::string& o, std::string& e) {
            return advisor.AdviseLine(line, n, o, e);
        });
}

void WriteVariantReturn(GameMode mode, std::ostream& out) {
    const auto tables = strategy::BuildTables(mode, quorl::VideoPoker::GamePays());
    const auto analysis = strategy::AnalyzeVariant(*tables);
    std::string text;
    AppendDecimal(text, analysis.bestPlayReturn());
    text += '\n';
    for (int id = 0; id < strategy::kCategories; ++id) {
        text += std::to_string(id);
        text += ' ';
        AppendDecimal(text, analysis.probability(id));
        text += '\n';
    }
    out << text;
    out.flush();
}

}  // namespace advisor
