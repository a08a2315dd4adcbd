#include "player/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../support/ledger_check.h"
#include "../table/table_fixture.h"
#include "art/recipes.h"
#include "platform/draw/offscreen.h"
#include "platform/draw/png.h"
#include "platform/engine/stored_time.h"
#include "platform/services/test_doubles.h"

namespace {

using engine::DateTime;
using services::ShowResult;

// The store at the table, with a double of the phone's advertising network (which cannot run
// here) standing in for the videos.
class StoreTest : public tabletest::TableTest {
  protected:
    void SetUp() override {
        eng.clock().SetWallClock(DateTime::FromCivil(2026, 6, 1, 10));
        services::InstallRewardedVideo(ads);
        Open();
        ads->SetReady(true);
    }
    void TearDown() override { services::UninstallAll(); }

    void OpenTheStore() {
        TapOrFail("TopUI/Store");
        Run(1.1);  // the panel takes touches a second after it opens
    }
    // A press of the video button, its video ending as `result` says.
    void PressVideo(ShowResult result = ShowResult::Finished) {
        ads->result = result;
        TapOrFail("Store/Image/videoBtn");
        eng.Step(tabletest::kFrame);
        eng.Step(tabletest::kFrame);
    }
    bool Usable() { return Interactable("Store/Image/videoBtn"); }
    void Wait(double seconds) {
        eng.clock().MoveWallClock(seconds);
        eng.Step(tabletest::kFrame);
    }

    std::shared_ptr<services::FakeRewardedVideo> ads =
        std::make_shared<services::FakeRewardedVideo>();
};

TEST_F(StoreTest, TwoVideosThenATwoHourRest) {
    OpenTheStore();
    ASSERT_TRUE(Usable());
    const std::int64_t start = Coins();
    PressVideo();
    EXPECT_EQ(eng.settings().GetInt("StoreAdViewCount"), 1);
    EXPECT_TRUE(Usable());
    const std::int64_t first = Coins() - start;
    EXPECT_EQ(first, Player().rewardThroughStoreAd);
    EXPECT_EQ(Player().ledger().lines().back().reason, "store-video");

    // The second press starts the rest at once; its video still plays and pays.
    PressVideo();
    EXPECT_FALSE(Usable());
    EXPECT_EQ(eng.settings().GetInt("StoreAdViewCount"), 0);
    EXPECT_EQ(eng.settings().GetString("StoreAdTimer"),
              engine::StoredTimeText(engine::StoredNow().AddSeconds(7200)));
    EXPECT_EQ(Coins() - start, first + Player().rewardThroughStoreAd);
    EXPECT_EQ(ads->shows.size(), 2u);
    EXPECT_EQ(TextOf("Store/Image/Status"), "NEXT VIDEO IN 02:00:00");

    Wait(7199);
    EXPECT_FALSE(Usable());
    EXPECT_EQ(TextOf("Store/Image/Status"), "NEXT VIDEO IN 00:00:01");
    Wait(1);
    EXPECT_TRUE(Usable());
    ads->SetReady(false);
    eng.Step(tabletest::kFrame);
    EXPECT_FALSE(Usable()) << "only while a video is ready";
    EXPECT_TRUE(vptest::LedgerHolds());
}

TEST_F(StoreTest, SkippedVideosCountTowardTheRestAndLeaveTheirFlag) {
    OpenTheStore();
    const std::int64_t start = Coins();
    PressVideo(ShowResult::Skipped);
    PressVideo(ShowResult::Failed);
    EXPECT_FALSE(Usable());
    EXPECT_EQ(Coins(), start);
    EXPECT_TRUE(Player().bStoreAd) << "the next finished video pays the store";
}

TEST_F(StoreTest, AClockTurnedBackKeepsTheRestUntilItsMoment) {
    eng.settings().SetString("StoreAdTimer",
                             engine::StoredTimeText(engine::StoredNow().AddSeconds(5 * 3600)));
    OpenTheStore();
    EXPECT_FALSE(Usable());
    Wait(5 * 3600 - 2);
    EXPECT_FALSE(Usable());
    Wait(1);
    EXPECT_TRUE(Usable());
}

TEST_F(StoreTest, ADamagedCountIsLoggedAndCountedFromNothing) {
    eng.settings().SetInt("StoreAdViewCount", -40);
    OpenTheStore();
    EXPECT_TRUE(Logged("\"StoreAdViewCount\" holds -40: counted from 0"));
    PressVideo();
    PressVideo();
    EXPECT_FALSE(Usable()) << "two videos, as always";
}

TEST_F(StoreTest, ThePanelIsClosedByItsCloseButton) {
    OpenTheStore();
    TapOrFail("Store/Image/Close");
    Run(0.35);
    EXPECT_FALSE(Must("Store").activeSelf());
    EXPECT_EQ(TextOf("Store/Image/Rewards"), "WIN 25K, 50K OR 100K CHIPS");
}

// The store as drawn over the table, left in BUILD/screenshots/store.png for a person to look
// at; its video button is drawn locked while it rests.
TEST_F(StoreTest, IsDrawnOverTheTableWithItsVideoButton) {
    OpenTheStore();
    std::string why;
    draw::Offscreen* off = draw::Offscreen::Shared(art::GameRecipes(), why);
    ASSERT_NE(off, nullptr) << why;
    const std::filesystem::path dir = std::filesystem::path(VP_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "store.png").string();
    ASSERT_TRUE(draw::SaveScreenshot(eng, art::GameRecipes(), png, why)) << why;
    draw::Bitmap ready;
    ASSERT_TRUE(draw::ReadPng(png, ready, why)) << why;
    ASSERT_EQ(ready.width, 1080);
    PressVideo();
    PressVideo();
    ASSERT_FALSE(Usable());
    const draw::Bitmap resting = off->Draw(eng.world());
    // The button's middle row (canvas y -150 in the panel at 0.8).
    const int y = static_cast<int>(960 + 150 * 0.8f);
    int differ = 0;
    for (int x = 300; x < 780; ++x)
        differ += ready.Row(y)[x] != resting.Row(y)[x];
    EXPECT_GT(differ, 100);
}

}  // namespace
