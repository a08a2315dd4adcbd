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
    // Lines follow the order of the variants, not of play, and unplayed variants get none. Joker
    // Poker's two hands sum to a return of 200, with one best hold.
    EXPECT_EQ(engine::Prefs().GetString(HoldStats::kKey),
              "JACKS_OR_BETTER 1 1 1 0 1 0 0 0 0 0 0 0 0 0\n"
              "JOKER_POKER 2 1 200 1 0 0 0 0 0 0 0 0 0 1");
    const auto all = HoldStats::Load();
    EXPECT_EQ(all[3].hands, 2);
    EXPECT_EQ(all[3].made[10], 1);
    EXPECT_EQ(all[1].hands, 0);
}

// The bars of all rows on one scale: lengths compare across rows, the longest share fills the
// width, and a rare hand is a sliver, not as long as a common one.
TEST(HoldStats, TheBarsShareOneScale) {
    engine::Engine eng{{.seed = 1}};
    // Four hands: nothing twice, two pair, a royal flush.
    for (int category : {0, 0, 2, 10})
        HoldStats::Record(GameMode::JACKS_OR_BETTER, category, 0, true);
    auto& root = eng.world().CreateRoot("Statistics");
    auto& panel = root.AddComponent<quorl::VideoPoker::HoldStatsPanel>();
    panel.barWidth = 300;
    for (std::size_t id = 0; id < panel.rows.size(); ++id) {
        panel.rows[id].made = &root.CreateChild("Made" + std::to_string(id));
        panel.rows[id].expected = &root.CreateChild("Expected" + std::to_string(id));
    }
    panel.Show(0);
    const auto made = [&](std::size_t id) { return panel.rows[id].made->size.x; };
    const auto expected = [&](std::size_t id) { return panel.rows[id].expected->size.x; };
    // Best play's nothing (55.2 %) is the longest share; the player's nothing (50 %) against it.
    EXPECT_FLOAT_EQ(expected(0), 300);
    EXPECT_NEAR(made(0), 300 * 0.5 / 0.552102248434635, 0.01);
    // Two pair (12.7 %) and a royal flush (0.0018 %) of best play, on the same scale.
    EXPECT_NEAR(expected(2), 300 * 0.127256332840539 / 0.552102248434635, 0.01);
    EXPECT_FLOAT_EQ(expected(10), 3);
    // The player's one royal in four hands is as long as the one two pair.
    EXPECT_FLOAT_EQ(made(10), made(2));
    // Nothing made, nothing drawn (a category the variant lacks neither); best play's straight
    // flush still shows, far shorter than two pair.
    EXPECT_FLOAT_EQ(made(1), 0);
    EXPECT_FLOAT_EQ(expected(9), 0);
    EXPECT_GT(expected(8), 0);
    EXPECT_LT(expected(8), expected(2) / 10);
}

}  // namespace
