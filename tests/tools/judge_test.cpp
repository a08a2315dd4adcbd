/*
 * Checks the hand judge's text protocol: hand lines go in, and result lines, error lines and the
 * return code come out. Most tests call judge::Run on string streams; where VP_JUDGE_BIN is
 * defined, one more runs the built program with its input redirected from a file. Whole outputs
 * are compared in the stream tests, so a missing, extra or misplaced line fails them as surely as
 * a wrong result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "judge/judge.h"

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

Outcome Judge(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = judge::Run(in, out, err);
    return {code, out.str(), err.str()};
}

TEST(HandJudge, WritesCategoryStrengthAndTheInputPlacesOfTheRaisedCards) {
    struct Case {
        const char* line;
        const char* result;
    };
    // A result is the category id, the strength and the places of the raised cards, counted from
    // 1. "1 1 1,3" for Jh 3c Jd 4s 9h is category 1, strength 1, with the jacks in places 1 and 3;
    // "-" stands for no raised card.
    const Case cases[] = {
        {"JACKS_OR_BETTER Ah Kh Qh Jh 10h", "10 200 5,4,3,2,1"},
        // Raised in the sorted order of the evaluator, reported by input place.
        {"JACKS_OR_BETTER Jh 3c Jd 4s 9h", "1 1 1,3"},
        {"JACKS_OR_BETTER 10h 10d 3c 4s 9h", "0 0 -"},
        {"TEN_OR_BETTER 10h 10d 3c 4s 9h", "1 1 2,1"},
        {"JACKS_OR_BETTER 5h 5d 5c 9s Kh", "3 2 1,2,3"},
        {"JACKS_OR_BETTER 5h 9d 5c 9s Kh", "2 2 1,3,2,4"},
        {"DEUCES_WILD Ks 5h 2s 8d Jc", "1 1 3,1"},
        {"DEUCES_WILD Qs 5h 2s 8d Jc", "0 0 -"},
        {"DEUCES_WILD 2s 2c 2d 2h 9h", "9 100 1,2,3,4,5"},
        {"DEUCES_WILD 9h 2s 2c 2d 2h", "9 100 2,3,4,5,1"},
        {"JOKER_POKER Kh 9h JK Jh 10h", "8 50 3,2,5,4,1"},
        {"JOKER_POKER 2h 2d JK 9c Qs", "3 2 3,1,2"},
        {"JOKER_POKER Kh Kd 3c 4s 9h", "1 1 2,1"},
        // The classic titles, paid by their own tables; a kicker that pays rises too.
        {"DOUBLE_DOUBLE_BONUS Ah Ad Ac As 3s", "14 400 5,2,3,4,1"},
        {"DOUBLE_DOUBLE_BONUS 9s Ah Ad Ac As", "11 160 2,3,4,5"},
        {"TRIPLE_DOUBLE_BONUS 2h 2d 2c 2s As", "15 400 1,2,3,4,5"},
        {"ACES_AND_FACES Kh Kd Kc Ks 3s", "13 40 2,3,4,1"},
        {"BONUS_POKER_DELUXE 2h 2d 2c 2s As", "7 80 1,2,3,4"},
        {"BONUS_POKER 5h 5d 9c 9s Kh", "2 2 1,2,3,4"},
        {"DOUBLE_BONUS 5h 5d 9c 9s Kh", "2 1 1,2,3,4"},
    };
    // The cases are joined into a single input, so one run also shows that results keep the order
    // of the lines.
    std::string input, expected;
    for (const Case& c : cases) {
        input += c.line + std::string("\n");
        expected += c.result + std::string("\n");
    }
    const Outcome o = Judge(input);
    EXPECT_EQ(o.out, expected);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.code, 0);
}

TEST(HandJudge, BadLinesAreReportedAndTheRestJudged) {
    const Outcome o = Judge(
        "JACKS_OR_BETTER Ah Ad 3c 4s 9h\n"
        "JACKS_OR_BETER Ah Ad 3c 4s 9h\n"
        "JACKS_OR_BETTER Ah Ad 3c 4s 1h\n"
        "JACKS_OR_BETTER Ah Ad 3c 4s\n"
        "JACKS_OR_BETTER Ah Ad 3c 4s 9h 9d\n"
        "JACKS_OR_BETTER Ah Ad 3c Ah 9h\n"
        "DEUCES_WILD JK Ad 3c 4s 9h\n"
        "\n"
        "jacks_or_better Ah Ad 3c 4s 9h\n"
        "JACKS_OR_BETTER ah Ad 3c 4s 9h\n"
        "JOKER_POKER JK Ad 3c 4s 9h\n");
    EXPECT_EQ(o.out, "1 1 2,1\n1 1 1,2\n");
    EXPECT_EQ(o.err,
              "line 2: unknown mode \"JACKS_OR_BETER\"\n"
              "line 3: bad card \"1h\"\n"
              "line 4: expected 5 cards, got 4\n"
              "line 5: expected 5 cards, got 6\n"
              "line 6: card \"Ah\" given twice\n"
              "line 7: the joker is only in the JOKER_POKER deck\n"
              "line 8: empty line\n"
              "line 9: unknown mode \"jacks_or_better\"\n"
              "line 10: bad card \"ah\"\n");
    EXPECT_EQ(o.code, 1);
}

TEST(HandJudge, TakesTabsCarriageReturnsAndALastLineWithoutNewline) {
    // The tab, the double blank and the carriage return send the first line to the reader's full
    // tokenizer, while the second fits its quick path. Both must give the same kind of result.
    const Outcome o = Judge("JACKS_OR_BETTER\tAh  Ad 3c 4s 9h\r\nTEN_OR_BETTER 10h 10d 3c 4s 9h");
    EXPECT_EQ(o.out, "1 1 2,1\n1 1 2,1\n");
    EXPECT_EQ(o.code, 0);
    // With no line at all, nothing was bad, so the code is 0.
    EXPECT_EQ(Judge("").code, 0);
}

#ifdef VP_JUDGE_BIN
TEST(HandJudge, TheToolReadsStandardInputAndExitsOneAfterABadLine) {
    const std::string input = ::testing::TempDir() + "judge_input.txt";
    std::ofstream(input) << "DEUCES_WILD 2s 7h 7d 9c Qs\nBOGUS Ah Ad 3c 4s 9h\n";
    const std::string command = std::string(VP_JUDGE_BIN) + " < " + input + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // Stops here if the shell could not be started, as fread needs a valid stream.
    ASSERT_TRUE(pipe);
    std::string output;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        output.append(buf, n);
    const int status = pclose(pipe);
    // The deuce is wild and joins the two sevens: three of a kind from places 1 to 3. Searching
    // the text leaves open how the two merged streams interleave.
    EXPECT_NE(output.find("3 2 1,2,3\n"), std::string::npos) << output;
    EXPECT_NE(output.find("line 2: unknown mode \"BOGUS\"\n"), std::string::npos) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
#endif

}  // namespace
