/*
 * Checks how the content file is parsed and validated: bet levels, payouts, gifts, links and pay
 * tables. ParseContent turns JSON text into a full Content, with defaults for absent fields, or
 * returns nothing and sets an error that names the field and the rule. ValidateContent judges a
 * Content already built and returns an empty text when it is valid. The tests hold the shipped
 * file against the defaults and the hand evaluator, then feed in faulty files and compare the
 * messages, so the wording of an error is part of what is fixed here.
 */
#include "scenes/content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cards/PokerHand.h"

namespace {

// Reads from the source tree, so the result does not depend on the working directory. A file that
// cannot be opened gives an empty text rather than an exception, and the parse that follows has to
// show it.
std::string ShippedContent() {
    std::ifstream in(std::string(VP_SOURCE_DIR) + "/assets/content.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ContentTest, TheShippedFileIsValidAndMatchesTheDefaults) {
    std::string error;
    auto c = scenes::ParseContent(ShippedContent(), error);
    // Must stop the test here, as the lines below dereference the result; the parser's message
    // says why it failed.
    ASSERT_TRUE(c) << error;
    const scenes::Content defaults;
    EXPECT_EQ(c->betAmtForJackorBetter, defaults.betAmtForJackorBetter);
    EXPECT_EQ(c->betAmtForJackorPoker, defaults.betAmtForJackorPoker);
    // Written out in numbers, so a change made to both the file and the defaults is still noticed.
    EXPECT_EQ(c->payOutMultiplier, (std::vector<std::int32_t>{1, 2, 2, 4, 6, 8, 20, 50, 100, 200}));
    EXPECT_EQ(c->newPlayerGift, 1000000);
    EXPECT_EQ(c->contactUsURL, defaults.contactUsURL);
    // The defaults fill in for absent fields, so they have to pass the same rules as a file.
    EXPECT_EQ(scenes::ValidateContent(defaults), "");
}

TEST(ContentTest, AbsentFieldsKeepTheirDefaults) {
    std::string error;
    auto c = scenes::ParseContent(R"({"betAmtForDucesWild": [500, 10737418], "newPlayerGift": 7})",
                                  error);
    ASSERT_TRUE(c) << error;
    // A given list replaces the default as a whole; nothing is merged. 10737418 is the highest
    // level allowed: 200 times it is 2147483600, just under the 32-bit limit of 2147483647.
    EXPECT_EQ(c->betAmtForDucesWild, (std::vector<std::int32_t>{500, 10737418}));
    EXPECT_EQ(c->newPlayerGift, 7);
    EXPECT_EQ(c->houseVideoSeconds, 5);
    EXPECT_TRUE(c->houseVideosAvailable);
    EXPECT_EQ(c->betAmtForTenOrBetter, scenes::Content{}.betAmtForTenOrBetter);
}

// The content file's payout list is a copy of what the evaluator pays: the shipped one
// matches it, and a copy that differs in any one row is refused.
TEST(ContentTest, ThePayoutCopyMustMatchTheEvaluatorRowByRow) {
    using quorl::VideoPoker::PokerHand;
    scenes::Content c;
    // Checked first, because the loop below indexes the list by category. Ids start at 1 and rows
    // at 0, so id 1 is row 0 and id 10 is row 9.
    ASSERT_EQ(c.payOutMultiplier.size(), static_cast<size_t>(PokerHand::kCategoryCount));
    for (std::int32_t id = 1; id <= PokerHand::kCategoryCount; ++id)
        EXPECT_EQ(c.payOutMultiplier[static_cast<size_t>(id - 1)], PokerHand::StrengthOf(id));
    EXPECT_EQ(scenes::ValidateContent(c), "");
    // Each round starts from fresh defaults and raises one row by 1, so a validator that skipped a
    // row would let that round through.
    for (size_t row = 0; row < c.payOutMultiplier.size(); ++row) {
        scenes::Content bad;
        bad.payOutMultiplier[row] += 1;
        EXPECT_TRUE(scenes::ValidateContent(bad).starts_with("payOutMultiplier: must be 1, 2, 2,"))
            << "row " << row;
    }
}

TEST(ContentTest, ABadValueIsRefusedNamingTheFieldAndTheRule) {
    // Each text breaks a rule in one field, and the full message is compared. Equal neighbours
    // such as 1000, 1000 are refused as not ascending. Whole numbers given as text, or with a
    // fraction, are refused rather than converted. An unknown field name is an error too:
    // otherwise a misspelt name would quietly leave the default in force. When adding a rule, add
    // its case here with the exact wording.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"betAmtForDucesWild": [1000, 500]})",
         "betAmtForDucesWild: must be in ascending order, each level above the last"},
        {R"({"betAmtForJackorBetter": [1000, 1000]})",
         "betAmtForJackorBetter: must be in ascending order, each level above the last"},
        {R"({"betAmtForJackorBetter": []})", "betAmtForJackorBetter: must have 1 to 9 bet levels"},
        {R"({"betAmtForJackorPoker": [1,2,3,4,5,6,7,8,9,10]})",
         "betAmtForJackorPoker: must have 1 to 9 bet levels"},
        {R"({"betAmtForTenOrBetter": [1000, 10737419]})",
         "betAmtForTenOrBetter: the highest level must be at most 10737418, so that 200 times it "
         "fits in 32 bits"},
        {R"({"betAmtForTenOrBetter": [1000, 2.5]})",
         "betAmtForTenOrBetter: each entry must be a whole number from 1 to 2147483647"},
        {R"({"betAmtForTenOrBetter": [0, 1000]})",
         "betAmtForTenOrBetter: each entry must be a whole number from 1 to 2147483647"},
        {R"({"betAmtForTenOrBetter": 1000})",
         "betAmtForTenOrBetter: must be a list of whole numbers"},
        {R"({"payOutMultiplier": [1, 2, 3, 4, 6, 8, 20, 50, 100, 200]})",
         "payOutMultiplier: must be 1, 2, 2, 4, 6, 8, 20, 50, 100, 200, the multipliers the hands "
         "pay from a pair to a royal flush"},
        {R"({"payOutMultiplier": [1, 2, 2, 4, 6, 8, 20, 50, 100]})",
         "payOutMultiplier: must be 1, 2, 2, 4, 6, 8, 20, 50, 100, 200, the multipliers the hands "
         "pay from a pair to a royal flush"},
        {R"({"newPlayerGift": 0})", "newPlayerGift: must be a whole number from 1 to 2147483647"},
        {R"({"newPlayerGift": "1000000"})",
         "newPlayerGift: must be a whole number from 1 to 2147483647"},
        {R"({"storeAdRewardAmt": [1, 2]})", "storeAdRewardAmt: must have exactly 3 amounts"},
        {R"({"storeAdRewardAmt": [1, 2, 3, 4]})", "storeAdRewardAmt: must have exactly 3 amounts"},
        {R"({"dailyAmount": [1, 2, 3, 4, 5, 6]})",
         "dailyAmount: must have exactly 7 amounts, one per day"},
        {R"({"dailyAmount": [1, 2, 3, 4, 5, 6, 0]})",
         "dailyAmount: each entry must be a whole number from 1 to 2147483647"},
        {R"({"houseVideoSeconds": 0})",
         "houseVideoSeconds: must be a whole number from 1 to 2147483647"},
        {R"({"houseVideosAvailable": "yes"})", "houseVideosAvailable: must be true or false"},
        {R"({"contactUsURL": "https://quorl.example"})", "contactUsURL: must be a mailto: link"},
        {R"({"rateUsURL": "javascript:void"})", "rateUsURL: must be a https:// link"},
        {R"({"moreAppsURL": "https://a b"})",
         "moreAppsURL: must not contain blanks or control characters"},
        {R"({"siblingAppLinkAndroid2": "file:///etc/passwd"})",
         "siblingAppLinkAndroid2: must be a https:// link"},
        {R"({"siblingAppLinkItune2": "file:///etc/passwd"})",
         "siblingAppLinkItune2: must be a https:// link or empty"},
        // The menu opens the three Android links: none may be missing.
        {R"({"siblingAppLinkAndroid3": ""})", "siblingAppLinkAndroid3: must be a https:// link"},
        {R"({"numberOfVideosCount": 0})",
         "numberOfVideosCount: must be a whole number from 1 to 2147483647"},
        {R"({"delayForNextVideo": -30})",
         "delayForNextVideo: must be a whole number from 1 to 2147483647"},
        {R"({"androidId": ""})", "androidId: must be 1 to 64 characters"},
        {R"({"iosId": "31 90"})", "iosId: may hold only letters, digits, '-', '_' and '.'"},
        {R"({"iosId": 3190001})", "iosId: must be text"},
        {R"({"rateUsURL": 5})", "rateUsURL: must be text"},
        {R"({"betAmtForJackorBeter": [1000]})", "betAmtForJackorBeter: is not a content field"},
        {R"([1, 2])", "must be a JSON object of content fields"},
        {R"({"newPlayerGift": )", "not valid JSON"},
    };
    for (auto [json, want] : cases) {
        // Fresh for each case, so a message left by an earlier one cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(scenes::ParseContent(json, error)) << json;
        EXPECT_EQ(error, want) << json;
    }
}

// The classic titles' pay tables: keyed by title, each listing exactly its categories.
TEST(ContentTest, PayTablesNameTheirTitlesAndEveryCategoryOfEach) {
    using quorl::VideoPoker::GameMode;
    std::string error;
    auto shipped = scenes::ParseContent(ShippedContent(), error);
    ASSERT_TRUE(shipped) << error;
    // Runs over all modes, also those without a table of their own in the file, so the parsed
    // content must hold the default pays for these as well.
    for (int m = 0; m < quorl::VideoPoker::kGameModeCount; ++m)
        EXPECT_EQ(shipped->payTables[static_cast<size_t>(m)],
                  quorl::VideoPoker::DefaultPays(static_cast<GameMode>(m)))
            << m;

    // A title given replaces its table; the others keep theirs.
    const std::string deluxe =
        R"({"payTables": {"BONUS_POKER_DELUXE": {"RYL_FLUSH": 4000, "STRAIGHT_FLUSH": 50, )"
        R"("FOUR_A_KIND": 80, "FULL_HOUSE": 8, "FLUSH": 5, "STRIAGHT": 4, "THREE_A_KIND": 3, )"
        R"("TWO_PAIR": 1, "PAIR": 0}}})";
    // The table lists all nine categories of the title. PAIR pays 0 but still has to be named: 0
    // is a valid pay, a missing category is not.
    auto c = scenes::ParseContent(deluxe, error);
    ASSERT_TRUE(c) << error;
    const auto& pays = c->payTables[static_cast<size_t>(GameMode::BONUS_POKER_DELUXE)];
    // Pays are indexed by category id, counted from 1: 10 is the royal flush, 6 the full house and
    // 1 the pair.
    EXPECT_EQ(pays[10], 4000);
    EXPECT_EQ(pays[6], 8);
    EXPECT_EQ(pays[1], 0);
    EXPECT_EQ(c->payTables[static_cast<size_t>(GameMode::DOUBLE_BONUS)],
              quorl::VideoPoker::DefaultPays(GameMode::DOUBLE_BONUS));

    // These are beginnings of messages, as some go on with a list of the names allowed. A category
    // can be real and still be refused, when the title does not pay it. With only RYL_FLUSH given,
    // the first one reported missing is PAIR.
    const std::pair<std::string, std::string> bad[] = {
        {R"({"payTables": [800]})", "payTables: must be an object of pay tables keyed by title"},
        {R"({"payTables": {"JACKS_OR_BETTER": {}}})",
         "payTables: \"JACKS_OR_BETTER\" is not a title with a pay table of its own (BONUS_POKER, "
         "BONUS_POKER_DELUXE, DOUBLE_BONUS, DOUBLE_DOUBLE_BONUS, TRIPLE_DOUBLE_BONUS, "
         "ACES_AND_FACES)"},
        {R"({"payTables": {"BONUS": {}}})", "payTables: \"BONUS\" is not a title"},
        {R"({"payTables": {"DOUBLE_BONUS": {"FOUR_J_TO_K": 40}}})",
         "payTables: DOUBLE_BONUS: \"FOUR_J_TO_K\" is not a category of DOUBLE_BONUS (PAIR, "
         "TWO_PAIR, THREE_A_KIND, STRIAGHT, FLUSH, FULL_HOUSE, FOUR_A_KIND, STRAIGHT_FLUSH, "
         "RYL_FLUSH, FOUR_ACES, FOUR_2_TO_4)"},
        {R"({"payTables": {"DOUBLE_BONUS": {"FIVE_A_KIND": 100}}})",
         "payTables: DOUBLE_BONUS: \"FIVE_A_KIND\" is not a category"},
        {R"({"payTables": {"DOUBLE_BONUS": {"RYL_FLUSH": -1}}})",
         "payTables: DOUBLE_BONUS: RYL_FLUSH must be a whole number from 0 to 2147483647"},
        {R"({"payTables": {"DOUBLE_BONUS": {"RYL_FLUSH": 2.5}}})",
         "payTables: DOUBLE_BONUS: RYL_FLUSH must be a whole number from 0 to 2147483647"},
        {R"({"payTables": {"DOUBLE_BONUS": {"RYL_FLUSH": 800}}})",
         "payTables: DOUBLE_BONUS: PAIR is missing"},
        {R"({"payTables": {"ACES_AND_FACES": 25}})",
         "payTables: ACES_AND_FACES must be an object of pays keyed by category"},
    };
    for (const auto& [json, rule] : bad) {
        EXPECT_FALSE(scenes::ParseContent(json, error)) << json;
        // error is shared by the rounds and the parses above; the check relies on a failed parse
        // replacing the old text.
        EXPECT_TRUE(error.starts_with(rule)) << error;
    }
}

// Title bets follow the same ascending rule as the main bet lists, with the title added to the
// message.
TEST(ContentTest, TitleBetsAreBetListsKeyedByTitle) {
    std::string error;
    auto c = scenes::ParseContent(R"({"titleBets": {"ACES_AND_FACES": [500, 5000]}})", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->titleBets[static_cast<size_t>(quorl::VideoPoker::GameMode::ACES_AND_FACES)],
              (std::vector<std::int32_t>{500, 5000}));
    // A title that is not given has an empty list, not a copy of some default levels; code that
    // reads it must expect that.
    EXPECT_TRUE(
        c->titleBets[static_cast<size_t>(quorl::VideoPoker::GameMode::BONUS_POKER)].empty());
    EXPECT_FALSE(scenes::ParseContent(R"({"titleBets": {"ACES_AND_FACES": [5000, 500]}})", error));
    EXPECT_EQ(error,
              "titleBets: ACES_AND_FACES: must be in ascending order, each level above the last");
    // Even a well-formed bet list is refused under a name that is not accepted as a title here.
    EXPECT_FALSE(scenes::ParseContent(R"({"titleBets": {"DEUCES_WILD": [500]}})", error));
    EXPECT_TRUE(error.starts_with("titleBets: \"DEUCES_WILD\" is not a title")) << error;
}

}  // namespace
