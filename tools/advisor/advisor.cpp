#include "advisor/advisor.h"

#include <charconv>
#include <ostream>

namespace advisor {

using quorl::VideoPoker::GameMode;

// printf's "%#.15g": 15 significant digits, trailing zeros and the point kept; fixed for
// exponents from -4 to 14, else scientific. The exponent is the scientific form's, after
// rounding.
void AppendDecimal(std::string& out, double value) {
    constexpr int kDigits = 15;
    char buf[48];
    const auto sci =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kDigits - 1);
    if (sci.ec != std::errc{}) return;
    const char* e = buf;
    while (e < sci.ptr && *e != 'e')
        ++e;
    int exponent = 0;
    if (e < sci.ptr) std::from_chars(e + (e[1] == '+' ? 2 : 1), sci.ptr, exponent);
    if (e == sci.ptr || exponent < -4 || exponent >= kDigits) {
        out.append(buf, sci.ptr);
        return;
    }
    const auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                                     kDigits - 1 - exponent);
    out.append(buf, fixed.ptr);
    if (exponent == kDigits - 1) out += '.';
}

void AppendReturn(std::string& out, std::int64_t paid, std::int64_t draws) {
    using Wide = strategy::Int128;
    constexpr int kDigits = 15;
    if (paid <= 0 || draws <= 0) {
        AppendDecimal(out, draws > 0 ? static_cast<double>(paid) / static_cast<double>(draws) : 0);
        return;
    }
    // The decimal exponent e of paid / draws: 10^e <= paid / draws < 10^(e + 1).
    int e = 0;
    Wide p = paid, q = draws;
    while (p >= q * 10) {
        q *= 10;
        ++e;
    }
    while (p < q) {
        p *= 10;
        --e;
    }
    // The 15 digits, 10^14 <= digits < 10^15, and what the division leaves.
    Wide scaled = paid, over = draws;
    for (int k = 0; k < kDigits - 1 - e; ++k)
        scaled *= 10;
    for (int k = 0; k < e - (kDigits - 1); ++k)
        over *= 10;
    // The digits are below 10^15: 64 bits hold them.
    std::uint64_t digits = static_cast<std::uint64_t>(scaled / over);
    const Wide left = scaled - static_cast<Wide>(digits) * over;
    // The double the return was printed from before is within a relative 2^-53 of the
    // fraction: within that of a half of the last digit the two may round apart. Then print
    // the double, so the output stays what it always was; that is about one value in ten.
    const double fromHalf = static_cast<double>(2 * left - over) / (2 * static_cast<double>(over));
    const double slack = (static_cast<double>(digits) + 1) * 0x1p-52;
    if (fromHalf <= slack && fromHalf >= -slack) {
        AppendDecimal(out, static_cast<double>(paid) / static_cast<double>(draws));
        return;
    }
    if (2 * left > over) ++digits;
    if (digits == 1'000'000'000'000'000) {  // 9.99... rounded up to 10.0...
        digits /= 10;
        ++e;
    }
    char text[kDigits];
    for (int k = kDigits - 1; k >= 0; --k) {
        text[k] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (e < -4 || e >= kDigits) {
        out += text[0];
        out += '.';
        out.append(text + 1, kDigits - 1);
        char exp[8];
        const int magnitude = e < 0 ? -e : e;
        exp[0] = 'e';
        exp[1] = e < 0 ? '-' : '+';
        exp[2] = static_cast<char>('0' + magnitude / 10);
        exp[3] = static_cast<char>('0' + magnitude % 10);
        out.append(exp, 4);
    } else if (e < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out.append(text, kDigits);
    } else {
        out.append(text, static_cast<std::size_t>(e + 1));
        out += '.';
        out.append(text + e + 1, static_cast<std::size_t>(kDigits - 1 - e));
    }
}

const strategy::Tables& HandAdvisor::TablesFor(GameMode mode) {
    auto& tables = tables_[static_cast<std::size_t>(mode)];
    if (!tables) tables = strategy::BuildTables(mode, quorl::VideoPoker::DefaultPays(mode));
    return *tables;
}

bool HandAdvisor::AdviseLine(std::string_view line, std::uint64_t lineNumber, std::string& out,
                             std::string& err) {
    judge::ReadHand read;
    if (!reader_.Read(line, lineNumber, err, read)) return false;
    strategy::Hand hand;
    for (std::size_t i = 0; i < 5; ++i)
        hand[i] = strategy::CardId(read.cards[i].rank, read.cards[i].suit);
    const auto advice = strategy::AnalyzeHand(TablesFor(read.mode), hand);
    for (const auto& hold : advice.holds) {
        AppendReturn(out, hold.paid, hold.draws);
        out += ' ';
    }
    char best[4];
    out.append(best, std::to_chars(best, best + sizeof best, advice.best).ptr);
    out += '\n';
    return true;
}

int Run(std::istream& in, std::ostream& out, std::ostream& err) {
    HandAdvisor advisor;
    return judge::RunLines(
        in, out, err, [&](std::string_view line, std::uint64_t n, std::string& o, std::string& e) {
            return advisor.AdviseLine(line, n, o, e);
        });
}

void WriteVariantReturn(GameMode mode, std::ostream& out) {
    const auto tables = strategy::BuildTables(mode, quorl::VideoPoker::DefaultPays(mode));
    const auto analysis = strategy::AnalyzeVariant(*tables);
    std::string text;
    AppendDecimal(text, analysis.bestPlayReturn());
    text += '\n';
    for (int id = 0; id < strategy::kCategories; ++id) {
        if (!(quorl::VideoPoker::CategoriesOf(mode) >> id & 1)) continue;
        text += std::to_string(id);
        text += ' ';
        AppendDecimal(text, analysis.probability(id));
        text += '\n';
    }
    out << text;
    out.flush();
}

}  // namespace advisor
