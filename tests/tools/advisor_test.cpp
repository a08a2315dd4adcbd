/*
 * Checks the hold advisor at two levels: hand lines go through advisor::Run on string streams and,
 * where VP_ADVISOR_BIN is defined, through the built program in a shell. The text written is split
 * into fields and compared, together with the code returned: 0 for good input, 1 after a bad line,
 * 2 for an unknown mode given to --rtp. The expected best holds are bit masks in which bit i
 * stands for card i+1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "advisor/advisor.h"

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

Outcome Advise(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = advisor::Run(in, out, err);
    return {code, out.str(), err.str()};
}

// Splits at whitespace, newlines included, so a whole output can be passed. A result line has 33
// fields, so 33 in all mean that just one line was written.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; in >> f;)
        fields.push_back(f);
    return fields;
}

TEST(HoldAdvisor, WritesTheThirtyTwoReturnsInMaskOrderThenTheBestMask) {
    const Outcome o = Advise(
        "JACKS_OR_BETTER Ah Ad Ac As 9s\n"
        "JACKS_OR_BETTER 3c 7d Jh Ah 9s\n");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, "");
    std::istringstream lines(o.out);
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    EXPECT_FALSE(std::getline(lines, extra));
    // Single spaces, 15 significant digits, trailing zeros kept.
    EXPECT_EQ(first.find("  "), std::string::npos);
    const auto f = Fields(first);
    ASSERT_EQ(f.size(), 33u);
    // Mask 15 is 0b01111, cards 1 to 4. Four of a kind is already made, so the card drawn cannot
    // change the return.
    EXPECT_EQ(f[15], "20.0000000000000");  // the four aces held
    EXPECT_EQ(f[31], "20.0000000000000");  // all five: an exact tie, the lower mask is best
    EXPECT_EQ(f[32], "15");
    // Two high cards of different suits: holding the jack and the ace is best.
    const auto g = Fields(second);
    ASSERT_EQ(g.size(), 33u);
    // 0b01100 is 12: bits 2 and 3, the third and fourth cards, Jh and Ah.
    EXPECT_EQ(g[32], std::to_string(0b01100));
    for (int mask = 0; mask < 32; ++mask)
        EXPECT_LE(std::stod(g[static_cast<size_t>(mask)]), std::stod(g[12])) << mask;
}

TEST(HoldAdvisor, BadLinesAreReportedAsTheJudgeDoesAndTheRestAdvised) {
    const Outcome o = Advise(
        "JACKS_OR_BETER Ah Ad 3c 4s 9h\n"
        "JACKS_OR_BETTER Ah Ad 3c 4s\n"
        "JACKS_OR_BETTER Ah Ad 3c 4s JK\n"
        "JACKS_OR_BETTER Ah Ad 3c 4s 9h\r\n"
        "JACKS_OR_BETTER Ah Ah 3c 4s 9h\n"
        "\n"
        "JACKS_OR_BETTER Ah Ad 3c 4s Xh");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err,
              "line 1: unknown mode \"JACKS_OR_BETER\"\n"
              "line 2: expected 5 cards, got 4\n"
              "line 3: the joker is only in the JOKER_POKER deck\n"
              "line 5: card \"Ah\" given twice\n"
              "line 6: empty line\n"
              "line 7: bad card \"Xh\"\n");
    const auto f = Fields(o.out);
    ASSERT_EQ(f.size(), 33u);
    EXPECT_EQ(f[32], "3");  // the pair of aces
}

#ifdef VP_ADVISOR_BIN
std::string RunTool(const std::string& args, const std::string& input, int& code) {
    const std::string file = ::testing::TempDir() + "advisor_input.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it.
    std::ofstream(file) << input;
    const std::string command = std::string(VP_ADVISOR_BIN) + " " + args + " < " + file + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        output.append(buf, n);
    // pclose waits for the program and returns a wait status; WEXITSTATUS takes the exit code out
    // of it.
    code = WEXITSTATUS(pclose(pipe));
    return output;
}

TEST(HoldAdvisor, TheToolAdvisesStandardInputAndPrintsAVariantsReturn) {
    int code = 0;
    std::string out = RunTool("", "JOKER_POKER JK Kh Kd Kc 9s\nBOGUS Ah\n", code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("line 2: unknown mode \"BOGUS\"\n"), std::string::npos) << out;
    // The joker and three kings: four of a kind held, five of a kind drawn with the last king.
    EXPECT_NE(out.find(" 15\n"), std::string::npos) << out;

    out = RunTool("--rtp TEN_OR_BETTER", "", code);
    EXPECT_EQ(code, 0);
    std::istringstream lines(out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "0.926310937151078");
    double total = 0;
    for (int id = 0; id < 11; ++id) {
        ASSERT_TRUE(std::getline(lines, line));
        const auto f = Fields(line);
        ASSERT_EQ(f.size(), 2u) << line;
        EXPECT_EQ(f[0], std::to_string(id));
        total += std::stod(f[1]);
    }
    // Each probability was rounded to 15 digits when printed, so the sum needs a tolerance.
    EXPECT_NEAR(total, 1.0, 1e-12);
    EXPECT_FALSE(std::getline(lines, line));

    // A classic title: its published return, and a line for each category it has.
    out = RunTool("--rtp DOUBLE_DOUBLE_BONUS", "", code);
    EXPECT_EQ(code, 0);
    std::istringstream title(out);
    ASSERT_TRUE(std::getline(title, line));
    EXPECT_EQ(line.substr(0, 14), "0.989807834869");
    std::string ids;
    while (std::getline(title, line))
        ids += Fields(line).at(0) + " ";
    // Ids 9 and 13 are missing because a category outside the variant's set is skipped, not
    // printed as zero.
    EXPECT_EQ(ids, "0 1 2 3 4 5 6 7 8 10 11 12 14 15 ");

    out = RunTool("--rtp NOPE", "", code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("unknown mode \"NOPE\""), std::string::npos);
}
#endif

}  // namespace
