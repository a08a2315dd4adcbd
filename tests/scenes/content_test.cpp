/*
 * Checks how the content file is turned into game values: what the shipped file holds, what a
 * missing field falls back to, and which values are refused with which message. Text goes through
 * ParseContent, which gives a result or fills in an error, while a Content built in code goes
 * straight to ValidateContent, where an empty string means valid. The payout list gets a test of
 * its own because it has to agree with the hand evaluator, which is asked for its multipliers
 * here.
 */
#include "scenes/content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cards/PokerHand.h"

namespace {

// Returns the raw text, so the parser under test is the first to interpret it. If the file cannot
// be opened the text is empty, and the first assertion on the parse result fails.
std::string ShippedContent() {
    std::ifstream in(std::string(VP_SOURCE_DIR) + "/assets/content.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ContentTest, TheShippedFileIsValidAndMatchesTheDefaults) {
    std::string error;
    auto c = scenes::ParseContent(ShippedContent(), error);
    ASSERT_TRUE(c) << error;
    const scenes::Content defaults;
    EXPECT_EQ(c->betAmtForJackorBetter, defaults.betAmtForJackorBetter);
    EXPECT_EQ(c->betAmtForJackorPoker, defaults.betAmtForJackorPoker);
    // Written out in full rather than compared with the defaults, so that changing the file and
    // the defaults together still fails here.
    EXPECT_EQ(c->payOutMultiplier, (std::vector<std::int32_t>{1, 2, 2, 4, 6, 8, 20, 50, 100, 200}));
    EXPECT_EQ(c->newPlayerGift, 1000000);
    EXPECT_EQ(c->contactUsURL, defaults.contactUsURL);
    // The defaults fill in for absent fields, so they have to satisfy the same rules as a file.
    EXPECT_EQ(scenes::ValidateContent(defaults), "");
}

TEST(ContentTest, AbsentFieldsKeepTheirDefaults) {
    std::string error;
    // 10737418 is the highest bet level allowed: 200 times it is 2147483600, just under the 32-bit
    // limit of 2147483647. One more would give 2147483800 and overflow, which is why the table of
    // bad values has 10737419.
    auto c = scenes::ParseContent(R"({"betAmtForDucesWild": [500, 10737418], "newPlayerGift": 7})",
                                  error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->betAmtForDucesWild, (std::vector<std::int32_t>{500, 10737418}));
    EXPECT_EQ(c->newPlayerGift, 7);
    EXPECT_EQ(c->houseVideoSeconds, 5);
    EXPECT_TRUE(c->houseVideosAvailable);
    // A list that is given replaces its own default only; the other variants' bet levels stay as
    // they were.
    EXPECT_EQ(c->betAmtForTenOrBetter, scenes::Content{}.betAmtForTenOrBetter);
}

// The content file's payout list is a copy of what the evaluator pays: the shipped one
// matches it, and a copy that differs in any one row is refused.
TEST(ContentTest, ThePayoutCopyMustMatchTheEvaluatorRowByRow) {
    using quorl::VideoPoker::PokerHand;
    scenes::Content c;
    // Guards the indexing below: a shorter list would be read past its end.
    ASSERT_EQ(c.payOutMultiplier.size(), static_cast<size_t>(PokerHand::kCategoryCount));
    // Category ids start at 1 and list positions at 0, hence the id - 1: id 1 is the first entry
    // and pays 1, and the last id is the top hand and pays 200.
    for (std::int32_t id = 1; id <= PokerHand::kCategoryCount; ++id)
        EXPECT_EQ(c.payOutMultiplier[static_cast<size_t>(id - 1)], PokerHand::StrengthOf(id));
    EXPECT_EQ(scenes::ValidateContent(c), "");
    for (size_t row = 0; row < c.payOutMultiplier.size(); ++row) {
        // Rebuilt for each row so that exactly one entry is wrong; row 0, for instance, becomes 2
        // instead of 1. A check that looked only at the length, the sum or the ends would let some
        // rows through.
        scenes::Content bad;
        bad.payOutMultiplier[row] += 1;
        EXPECT_TRUE(scenes::ValidateContent(bad).starts_with("payOutMultiplier: must be 1, 2, 2,"))
            << "row " << row;
    }
}

TEST(ContentTest, ABadValueIsRefusedNamingTheFieldAndTheRule) {
    // Each text holds a single field, and absent fields keep valid defaults, so the message can
    // only be about that field. Pairs of cases mark the limits: equal bet levels are refused like
    // falling ones, lists fail both when too short and when too long, and numbers written as text
    // are not converted. A misspelt field name is an error too, since ignoring it would silently
    // leave the default in force. The last two cases fail before any field is looked at.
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
        std::string error;
        EXPECT_FALSE(scenes::ParseContent(json, error)) << json;
        // The whole message is compared, so rewording one in the parser or validator means
        // changing this table as well.
        EXPECT_EQ(error, want) << json;
    }
}

}  // namespace
