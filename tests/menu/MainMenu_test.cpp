#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/GameMode.h"
#include "menu/menu_fixture.h"
#include "scenes/scene_names.h"

namespace menutest {
namespace {

using quorl::VideoPoker::GameMode;

// Each variant tile enters its table with exactly its lowest bet; one chip less shows the
// notice and leaves the variant chosen before. The tiles show the lowest bet and 200 times
// the highest as the jackpot.
TEST_F(MenuTest, AVariantIsEnteredWithExactlyItsMinimumBet) {
    struct Case {
        const char* tile;
        GameMode mode;
        std::vector<std::int32_t> VideoPokerController::*bets;
        std::vector<std::int32_t> levels;
        const char* minBet;
        const char* jackpot;
    };
    const Case cases[] = {
        {"mode1",
         GameMode::JACKS_OR_BETTER,
         &VideoPokerController::betAmtForJackorBetter,
         {1000, 5000},
         "MIN BET 1K",
         "1,000,000"},
        {"mode2",
         GameMode::DEUCES_WILD,
         &VideoPokerController::betAmtForDucesWild,
         {2500, 1000000},
         "MIN BET 2.5K",
         "200,000,000"},
        {"mode3",
         GameMode::TEN_OR_BETTER,
         &VideoPokerController::betAmtForTenOrBetter,
         {1, 1000},
         "MIN BET 1",
         "200,000"},
        {"mode4",
         GameMode::JOKER_POKER,
         &VideoPokerController::betAmtForJackorPoker,
         {40000},
         "MIN BET 40K",
         "8,000,000"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        Player().*c.bets = c.levels;
        Player().mode =
            GameMode::JACKS_OR_BETTER == c.mode ? GameMode::JOKER_POKER : GameMode::JACKS_OR_BETTER;
        const GameMode before = Player().mode;
        const std::int64_t least = c.levels.front();

        Reopen(least - 1);
        EXPECT_EQ(TextOf(std::string(c.tile) + "/Image/Text"), c.minBet);
        EXPECT_EQ(TextOf(std::string(c.tile) + "/jackpot"), c.jackpot);
        EXPECT_FALSE(Shown(std::string(c.tile) + "/Glow"));
        TapOrFail(c.tile);
        eng.Step(kFrame);
        EXPECT_EQ(eng.world().activeSceneName(), scenes::kMainMenuScene);
        EXPECT_TRUE(Shown("NoEnoughChipPanel"));
        EXPECT_EQ(Player().mode, before);
        EXPECT_EQ(Coins(), least - 1);
        // The notice covers the tiles at once, until its own OK closes it.
        EXPECT_NE(TapWhy(c.tile), "");
        TapOrFail("NoEnoughChipPanel/Image/Close");
        Run(0.4);
        EXPECT_FALSE(Shown("NoEnoughChipPanel"));

        Reopen(least);
        EXPECT_TRUE(Shown(std::string(c.tile) + "/Glow"));
        TapOrFail(c.tile);
        eng.Step(kFrame);
        EXPECT_EQ(eng.world().activeSceneName(), scenes::kTableScene);
        EXPECT_EQ(Player().mode, c.mode);
        EXPECT_EQ(Coins(), least);  // entering costs nothing
    }
}

}  // namespace
}  // namespace menutest
