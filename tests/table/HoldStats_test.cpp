#include "table/HoldStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"

namespace {

using quorl::VideoPoker::GameMode;
using quorl::VideoPoker::HoldStats;

TEST(HoldStats, ADamagedEntryIsLoggedAndTheStatisticsStartAgain) {
    const char* const damaged[] = {
        "JACKS_OR_BETTER 1 1 1 0 1 0 0 0 0 0 0 0 0",      // a count short
        "JACKS_OR_BETTER 1 1 1 0 1 0 0 0 0 0 0 0 0 0 7",  // one too many
        "JACKS_OR_BETER 1 1 1 0 1 0 0 0 0 0 0 0 0 0",     // no such variant
        "JACKS_OR_BETTER 1 2 1 0 1 0 0 0 0 0 0 0 0 0",    // more best holds than hands
        "JACKS_OR_BETTER 2 1 1 0 1 0 0 0 0 0 0 0 0 0",    // the categories do not add up
        "JACKS_OR_BETTER 1 1 -1 0 1 0 0 0 0 0 0 0 0 0",   // a negative return
        "JACKS_OR_BETTER 1 1 x 0 1 0 0 0 0 0 0 0 0 0",
        // categories whose sum would overflow
        "JACKS_OR_BETTER 1 1 1 9223372036854775807 9223372036854775807 0 0 0 0 0 0 0 0 0",
    };
    for (const char* text : damaged) {
        engine::Engine eng{{.seed = 1}};
        engine::Prefs().SetString(HoldStats::kKey, text);
        const auto all = HoldStats::Load();
        EXPECT_EQ(all[0].hands, 0) << text;
        const auto& lines = eng.log().lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const auto& l) {
                                    return l.find("HoldStats") != std::string::npos &&
                                           l.find("damaged") != std::string::npos;
                                }),
                  1)
            << text;
        // Play goes on: the next hand starts a good record.
        HoldStats::Record(GameMode::DEUCES_WILD, 7, 20, true);
        EXPECT_EQ(engine::Prefs().GetString(HoldStats::kKey),
                  "DEUCES_WILD 1 1 20 0 0 0 0 0 0 0 1 0 0 0");
    }
}

TEST(HoldStats, EachVariantKeepsItsOwnLine) {
    engine::Engine eng{{.seed = 1}};
    HoldStats::Record(GameMode::JOKER_POKER, 0, 0, false);
    HoldStats::Record(GameMode::JACKS_OR_BETTER, 1, 1, true);
    HoldStats::Record(GameMode::JOKER_POKER, 10, 200, true);
    EXPECT_EQ(engine::Prefs().GetString(HoldStats::kKey),
              "JACKS_OR_BETTER 1 1 1 0 1 0 0 0 0 0 0 0 0 0\n"
              "JOKER_POKER 2 1 200 1 0 0 0 0 0 0 0 0 0 1");
    const auto all = HoldStats::Load();
    EXPECT_EQ(all[3].hands, 2);
    EXPECT_EQ(all[3].made[10], 1);
    EXPECT_EQ(all[1].hands, 0);
}

}  // namespace
