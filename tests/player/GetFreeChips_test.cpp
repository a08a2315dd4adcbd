/*
 * Tests the chest pop-up, where the player either collects the plain reward or watches a video to
 * double it. The fixture opens the table with a full chest, makes the network double ready and
 * taps the chest, so each test begins with the pop-up showing. The tests then check that one chest
 * is paid once, whichever buttons are used and in whatever order the video and the close come.
 */
#include "player/GetFreeChips.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/ledger_check.h"
#include "../table/table_fixture.h"
#include "platform/services/test_doubles.h"
#include "player/GameController.h"

namespace {

using quorl::VideoPoker::GameController;
using services::ShowResult;

// The chest reward pop-up at the table, with a double of the phone's advertising network
// (which cannot run here).
class ChestDoubleTest : public tabletest::TableTest {
  protected:
    // The chest settings go in before the table opens, and the network is ready before the tap,
    // because the pop-up locks its double button when no video can be shown.
    void SetUp() override {
        services::InstallRewardedVideo(ads);
        eng.settings().SetInt("ChestCount", 800);
        eng.settings().SetInt("ChestCollectCount", 0);
        Open();
        ads->SetReady(true);
        TapOrFail("ChestBar/TopChest");
    }
    void TearDown() override { services::UninstallAll(); }

    // Hands the video's callbacks over.
    void Deliver() {
        eng.Step(tabletest::kFrame);
        eng.Step(tabletest::kFrame);
    }
    std::shared_ptr<services::FakeRewardedVideo> ads =
        std::make_shared<services::FakeRewardedVideo>();
};

// The video pays twice the first tier, 100000, and empties the chest at once while the pop-up
// stays open. Collect is still there to close it and must not pay the plain 50000 on top.
TEST_F(ChestDoubleTest, TheDoubledVideoPaysOnceAndTheCloseThenOnlyCloses) {
    const std::int64_t start = Coins();
    ASSERT_TRUE(Interactable("ChestReward/Image/Image"));
    TapOrFail("ChestReward/Image/Image");
    Deliver();
    EXPECT_EQ(Coins() - start, 100000);
    EXPECT_EQ(Player().ledger().lines().back().reason, "doubled-chest");
    EXPECT_EQ(eng.settings().GetInt("ChestCount"), 0);
    EXPECT_EQ(eng.settings().GetInt("ChestCollectCount"), 1);
    EXPECT_EQ(table->chestFillText->text, "0 %");
    EXPECT_FALSE(Interactable("ChestReward/Image/Image")) << "paid: no second video";

    TapOrFail("ChestReward/Image/Collect");
    EXPECT_EQ(Coins() - start, 100000) << "the close pays nothing more";
    EXPECT_EQ(eng.settings().GetInt("ChestCollectCount"), 1);
    // The pop-up takes about a second to go away after the tap.
    Run(1.1);
    EXPECT_EQ(PopUpNamed("ChestReward"), nullptr);
    EXPECT_TRUE(vptest::LedgerHolds());
}

// Skipping leaves the chest flag set, and the plain collect then pays 50000 and empties the chest.
// The flag now stands for a chest already paid, so the next video has to clear it and pay the
// store instead.
TEST_F(ChestDoubleTest, ASkippedVideoLeavesThePlainCollectAndItsStaleFlagPaysNothing) {
    const std::int64_t start = Coins();
    ads->result = ShowResult::Skipped;
    TapOrFail("ChestReward/Image/Image");
    Deliver();
    EXPECT_EQ(Coins(), start);
    EXPECT_TRUE(Player().bChestClick);
    TapOrFail("ChestReward/Image/Collect");
    EXPECT_EQ(Coins() - start, 50000);

    // A store video later: the chest flag is stale, the store pays.
    Player().bStoreAd = true;
    ads->result = ShowResult::Finished;
    GameController::Instance->ShowRewardedAd();
    Deliver();
    EXPECT_FALSE(Player().bChestClick);
    EXPECT_EQ(Player().ledger().lines().back().reason, "store-video");
    EXPECT_EQ(eng.settings().GetInt("ChestCollectCount"), 1) << "one chest, paid once";
}

TEST_F(ChestDoubleTest, WithoutAReadyVideoTheDoubleButtonIsLocked) {
    // The pop-up opened by the fixture had a ready video, so it is closed first and a new one
    // opened from a refilled chest after the network has gone.
    TapOrFail("ChestReward/Image/Collect");
    Run(1.1);
    ads->SetReady(false);
    eng.settings().SetInt("ChestCount", 1200);
    table->FillChestBar(0);
    TapOrFail("ChestBar/TopChest");
    EXPECT_EQ(TapWhy("ChestReward/Image/Image"), "is not interactable");
}

}  // namespace
