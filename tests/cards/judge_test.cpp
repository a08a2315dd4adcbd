// The hand rules alone: no engine, the variant and its pays passed in.
#include "cards/judge.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace quorl::VideoPoker;

// Table-driven checks of judge() and ParseCardToken on literal hands. Text tokens become a
// FiveCards here, judge() gets them with a variant and a pay table, and Raised turns its answer
// back into text to compare with the expected row. Tokens are split at single spaces; one that
// does not parse fails the test and fills no place, so the count check fails too.
FiveCards Hand(std::string_view tokens) {
    FiveCards hand{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < tokens.size() && n < 5;) {
        const std::size_t end = std::min(tokens.find(' ', i), tokens.size());
        const auto card = ParseCardToken(tokens.substr(i, end - i));
        EXPECT_TRUE(card) << tokens.substr(i, end - i);
        if (card) hand[n++] = *card;
        i = end + 1;
    }
    EXPECT_EQ(n, 5u) << tokens;
    return hand;
}

// Zero-based places become digits from 1 in the order judge() lists them, so comparing the strings
// checks order as well as membership.
std::string Raised(const Judgement& j) {
    std::string out;
    for (std::size_t i = 0; i < j.raisedCount; ++i)
        out += static_cast<char>('1' + j.raised[i]);
    return out;
}

TEST(Judge, JudgesByTheVariantAndPaysByThePaysGiven) {
    // Every category paid differently, so a multiplier names its category.
    constexpr Pays kPays{0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    struct Case {
        GameMode variant;
        const char* hand;
        int category;
        const char* raised;  // places 1-5 in raise order
    };
    // Wild cards are raised first, then naturals by ascending rank: in "Kh 9h JK Jh 10h" the joker
    // fills in for the queen, giving place 3, then 9, 10, J, K as "32541". The ace sorts last even
    // in A-2-3-4-5, hence "23451".
    const Case cases[] = {
        {GameMode::JACKS_OR_BETTER, "Ah Kh Qh Jh 10h", 10, "54321"},
        {GameMode::JACKS_OR_BETTER, "Jh 3c Jd 4s 9h", 1, "13"},
        {GameMode::JACKS_OR_BETTER, "10h 10d 3c 4s 9h", 0, ""},
        {GameMode::TEN_OR_BETTER, "10h 10d 3c 4s 9h", 1, "21"},
        {GameMode::JACKS_OR_BETTER, "Ah 2d 3c 4s 5h", 4, "23451"},
        {GameMode::JACKS_OR_BETTER, "Qh Kd Ac 2s 3h", 0, ""},
        {GameMode::JACKS_OR_BETTER, "5h 9d 5c 9s Kh", 2, "1324"},
        {GameMode::DEUCES_WILD, "Ks 5h 2s 8d Jc", 1, "31"},
        {GameMode::DEUCES_WILD, "2s 2c 2d 2h 9h", 9, "12345"},
        {GameMode::DEUCES_WILD, "2s 2c 2d 3h 8h", 7, "1235"},
        {GameMode::DEUCES_WILD, "Kh Kd 3c 4s 9h", 1, "21"},
        {GameMode::JOKER_POKER, "Kh 9h JK Jh 10h", 8, "32541"},
        {GameMode::JOKER_POKER, "2h 2d JK 9c Qs", 3, "312"},
        {GameMode::JOKER_POKER, "JK As Ad Ac Ah", 9, "12345"},
    };
    for (const Case& c : cases) {
        const Judgement j = judge(c.variant, kPays, Hand(c.hand));
        EXPECT_EQ(j.category, c.category) << GameModeName(c.variant) << " " << c.hand;
        // Indexed by the expected category: a pair must pay 11, no win 0.
        EXPECT_EQ(j.multiplier, kPays[static_cast<std::size_t>(c.category)]) << c.hand;
        EXPECT_EQ(Raised(j), c.raised) << GameModeName(c.variant) << " " << c.hand;
    }
}

TEST(Judge, ReadsTheQaCardTokens) {
    EXPECT_EQ(ParseCardToken("10d")->rank, Value::TEN);
    EXPECT_EQ(ParseCardToken("10d")->suit, Suite::DIAMONDS);
    EXPECT_EQ(ParseCardToken("As")->rank, Value::ACE);
    EXPECT_EQ(ParseCardToken("2h")->suit, Suite::HEARTS);
    EXPECT_EQ(ParseCardToken("JK")->rank, Value::JOKER);
    // Ranks are case-sensitive, an ace is not written 1, and missing suits or trailing characters
    // are refused.
    for (const char* bad : {"", "A", "1h", "ah", "Ax", "10", "11h", "10hh", "JKs", "0s"})
        EXPECT_FALSE(ParseCardToken(bad)) << bad;
}

}  // namespace
