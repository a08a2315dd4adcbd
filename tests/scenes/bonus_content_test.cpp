// The bonus games' content values: the shipped ones keep their rules, and a value that breaks
// one is refused with the field and the rule.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "scenes/content.h"

namespace {

using Json = nlohmann::json;

// Parses the file again on each call, so a caller may edit its copy freely. A file that cannot be
// opened gives empty text, on which the JSON parser throws, and the test fails there.
Json Shipped() {
    std::ifstream in(std::string(VP_SOURCE_DIR) + "/assets/content.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
}

// Turns the document back into text so that the edit passes through the same parser as a real
// file. Acceptance is reported as an empty string, whatever the error variable holds, so an
// accepted and a refused document cannot be confused.
std::string ErrorOf(const Json& doc) {
    std::string error;
    auto c = scenes::ParseContent(doc.dump(), error);
    return c ? "" : error;
}

TEST(BonusContent, TheShippedValuesAreTheDefaults) {
    std::string error;
    auto c = scenes::ParseContent(Shipped().dump(), error);
    ASSERT_TRUE(c) << error;
    const scenes::Content defaults;
    EXPECT_EQ(c->winningAmounts, defaults.winningAmounts);
    EXPECT_EQ(c->wheelStartAngle, 0);
    EXPECT_EQ(c->spinWheelCooldownMinutes, 240);
    // Stops the test if the lengths differ, because the loop below uses one index for both lists.
    ASSERT_EQ(c->ManiaPotAllGains.size(), defaults.ManiaPotAllGains.size());
    // Adds up the weights so that each one can be read as a percentage: the shipped rows have to
    // total exactly 100.
    float total = 0;
    for (size_t i = 0; i < c->ManiaPotAllGains.size(); ++i) {
        const auto& a = c->ManiaPotAllGains[i];
        const auto& b = defaults.ManiaPotAllGains[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.Row1 + a.Row2 + a.Row3, b.Row1 + b.Row2 + b.Row3) << a.name;
        EXPECT_EQ(a.isWinning, b.isWinning) << a.name;
        EXPECT_EQ(a.GainValue, b.GainValue) << a.name;
        EXPECT_EQ(a.probabilityWeight, b.probabilityWeight) << a.name;
        total += a.probabilityWeight;
    }
    EXPECT_EQ(total, 100.0f);
}

// Each case makes one edit to the valid shipped document, so the rule it names is the only one
// broken. Cases that expect no error mark the edge of a rule: an amount of 0 is allowed where -1
// is not.
TEST(BonusContent, AValueThatBreaksItsRuleIsRefusedWithFieldAndRule) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        // The start of the expected message, or empty when the edited document must be accepted.
        const char* error;
    };
    // The wheel has 15 amounts and 360 / 15 = 24, hence the angles: 336 is 14 x 24 and the last
    // one accepted, while 360 is also a multiple but repeats 0 and is refused. Row numbers in the
    // messages count from 0, like the index in the edit, so the row at index 2 is reported as "row
    // 2".
    const Case cases[] = {
        {"fourteen amounts", [](Json& d) { d["winningAmounts"].erase(0); },
         "winningAmounts: must have exactly 15 amounts"},
        {"a negative amount", [](Json& d) { d["winningAmounts"][3] = -1; },
         "winningAmounts: each entry must be a whole number from 0 to 2147483647"},
        {"an amount of zero is fine", [](Json& d) { d["winningAmounts"][3] = 0; }, ""},
        {"an angle between segments", [](Json& d) { d["wheelStartAngle"] = 30; },
         "wheelStartAngle: must be a multiple of 24"},
        {"a full turn", [](Json& d) { d["wheelStartAngle"] = 360; },
         "wheelStartAngle: must be a multiple of 24"},
        {"a segment's angle", [](Json& d) { d["wheelStartAngle"] = 336; }, ""},
        {"no cooldown", [](Json& d) { d["spinWheelCooldownMinutes"] = 0; },
         "spinWheelCooldownMinutes: must be a whole number from 1"},
        {"nine rows", [](Json& d) { d["ManiaPotAllGains"].erase(9); },
         "ManiaPotAllGains: must have at least 10 rows"},
        {"a missing symbol", [](Json& d) { d["ManiaPotAllGains"][2].erase("Row3"); },
         "ManiaPotAllGains: row 2: Row3: is missing"},
        {"an unknown picture",
         [](Json& d) { d["ManiaPotAllGains"][2]["Row1"] = "slot_symbol_banana"; },
         "ManiaPotAllGains: row 2: Row1, Row2 and Row3 must be one of slot_symbol_seven"},
        {"a negative weight", [](Json& d) { d["ManiaPotAllGains"][4]["probabilityWeight"] = -1; },
         "ManiaPotAllGains: row 4: probabilityWeight: must be 0 or more"},
        {"a negative gain", [](Json& d) { d["ManiaPotAllGains"][4]["GainValue"] = -5; },
         "ManiaPotAllGains: row 4: GainValue: must be a whole number from 0"},
        {"a flag that is not one", [](Json& d) { d["ManiaPotAllGains"][4]["isWinning"] = 1; },
         "ManiaPotAllGains: row 4: isWinning: must be true or false"},
        {"an unknown row field",
         [](Json& d) { d["ManiaPotAllGains"][4]["probabilityPercent"] = 4; },
         "ManiaPotAllGains: row 4: probabilityPercent: is not a field of a slot row"},
        {"all weights zero",
         [](Json& d) {
             // A weight of 0 is valid for a single row, so only the rule about the sum can refuse
             // this document.
             for (auto& row : d["ManiaPotAllGains"])
                 row["probabilityWeight"] = 0;
         },
         "ManiaPotAllGains: the weights must add up to more than 0"},
        {"a tenth row that pays",
         [](Json& d) {
             // Index 9 is the tenth row, which has to be a losing one. The flag and the gain are
             // changed together, making it a consistent winning row that is refused for its
             // position alone.
             d["ManiaPotAllGains"][9]["isWinning"] = true;
             d["ManiaPotAllGains"][9]["GainValue"] = 10;
         },
         "ManiaPotAllGains: row 9: must pay nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case keeps edits from piling up; otherwise a row erased by one
        // case would shift the indexes of the next.
        Json doc = Shipped();
        c.edit(doc);
        const std::string error = ErrorOf(doc);
        // Compared in full when empty, but by its beginning otherwise, since some messages go on
        // to list ranges or picture names that the table does not repeat.
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

}  // namespace
