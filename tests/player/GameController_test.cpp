#include "player/GameController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "../support/ledger_check.h"
#include "../table/table_fixture.h"
#include "art/recipes.h"
#include "menu/DailyLoginReaward.h"
#include "platform/draw/offscreen.h"
#include "platform/draw/png.h"
#include "platform/engine/hit_test.h"
#include "platform/services/test_doubles.h"
#include "scenes/content.h"
#include "scenes/house_video.h"

namespace {

using quorl::VideoPoker::GameController;
using services::ShowResult;

// The table with a rewarded-video network double standing in for the phone's advertising
// network, which cannot run here.
class VideoRoutingTest : public tabletest::TableTest {
  protected:
    // The double has to be installed before the table opens, because the controller initializes
    // its network during the opening. Readiness is switched on afterwards, as the network would
    // report it later.
    void SetUp() override {
        services::InstallRewardedVideo(ads);
        Open();
        ads->SetReady(true);
    }
    // The installed service is shared beyond this fixture, so it is removed here; otherwise the
    // next test would start with this double.
    void TearDown() override { services::UninstallAll(); }

    GameController& Gc() { return *GameController::Instance; }
    // One video shown to its end (or as `result` says), its callbacks delivered.
    void Watch(ShowResult result = ShowResult::Finished, bool freeCoins = false) {
        ads->result = result;
        if (freeCoins)
            Gc().ShowFreeCoinsAds();
        else
            Gc().ShowRewardedAd();
        eng.Step(tabletest::kFrame);
    }
    std::string LastReason() {
        const auto& lines = Player().ledger().lines();
        return lines.empty() ? "" : lines.back().reason;
    }
    // The flags as their buttons set them, each naming the offer it is for: the daily offer
    // open now, and a chest pop-up on the table.
    void AskDaily() {
        Player().bDailyLogin = true;
        Player().dailyLoginOffer = DailyLoginReaward::CurrentOffer();
    }
    void AskChest() {
        if (!chestPopUp) chestPopUp = &table->canvas->CreateChild("ChestReward");
        Player().bChestClick = true;
        Player().chestClickPopUp = chestPopUp.get();
    }
    engine::Ref<engine::Element> chestPopUp;

    std::shared_ptr<services::FakeRewardedVideo> ads =
        std::make_shared<services::FakeRewardedVideo>();
};

TEST_F(VideoRoutingTest, StartsTheNetworkWithTheAndroidIdAndListens) {
    EXPECT_EQ(ads->initializeCount, 1);
    EXPECT_EQ(ads->gameId, Gc().androidId);
    EXPECT_EQ(Gc().gameId, Gc().androidId);
    EXPECT_FALSE(ads->testMode);
    EXPECT_TRUE(Gc().IsRewardedAdReady());
    ads->SetReady(false);
    EXPECT_FALSE(Gc().IsRewardedAdReady());
}

TEST_F(VideoRoutingTest, EachFlagPaysItsRewardOnceInTheRoutingOrder) {
    auto& p = Player();
    p.rewardThroughDailyLogin = 10000;
    // What the flags pay for: an unclaimed daily offer and a full chest.
    eng.settings().SetInt("DailyRewardClaimed", 0);
    eng.settings().SetInt("ChestCount", 5000);
    AskDaily();
    p.bStoreAd = true;
    AskChest();
    const std::int64_t start = Coins();

    Watch(ShowResult::Finished, /*freeCoins=*/true);
    EXPECT_EQ(Coins(), start + 50000);
    EXPECT_EQ(LastReason(), "free-chips");
    EXPECT_FALSE(Gc().fromFreeCoins);
    EXPECT_TRUE(p.bDailyLogin && p.bStoreAd && p.bChestClick);

    Watch();
    EXPECT_EQ(Coins(), start + 50000 + 20000);
    EXPECT_EQ(LastReason(), "doubled-daily");
    EXPECT_FALSE(p.bDailyLogin);
    EXPECT_TRUE(p.bStoreAd && p.bChestClick);

    Watch();
    EXPECT_EQ(LastReason(), "store-video");
    EXPECT_FALSE(p.bStoreAd);
    EXPECT_TRUE(p.bChestClick);

    Watch();
    EXPECT_EQ(LastReason(), "doubled-chest");
    EXPECT_FALSE(p.bChestClick);

    const std::int64_t before = Coins();
    Watch();
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(Logged("Not Recieving any coins"));
    EXPECT_TRUE(vptest::LedgerHolds());
}

TEST_F(VideoRoutingTest, SkippedDailyVideoLeavesItsFlagForTheNextStoreVideo) {
    auto& p = Player();
    p.rewardThroughDailyLogin = 7000;
    eng.settings().SetInt("DailyRewardClaimed", 0);
    AskDaily();
    const std::int64_t start = Coins();
    Watch(ShowResult::Skipped);
    Watch(ShowResult::Failed);
    EXPECT_EQ(Coins(), start);
    EXPECT_TRUE(p.bDailyLogin);
    EXPECT_EQ(Played("coinSound"), 0);

    p.bStoreAd = true;  // the store's video button
    Watch();
    EXPECT_EQ(Coins(), start + 14000);
    EXPECT_FALSE(p.bDailyLogin);
    EXPECT_TRUE(p.bStoreAd) << "left for the video after it";
    // Paid where the player is, with its coin pop-up, as every payout is.
    ASSERT_EQ(CountNamed("CoinReceived"), 1);
    EXPECT_EQ(TextOf("CoinReceived/Image/Amt"), "14,000");
    EXPECT_EQ(Played("coinSound"), 2);  // the payout's and the table pop-up's
}

// A flag names the offer it was set for: a doubled daily reward asked for yesterday's offer,
// or a doubled chest asked from a pop-up that is gone, pays nothing on today's offer or on a
// chest filled again; the video goes to the next flag.
TEST_F(VideoRoutingTest, AFlagPaysOnlyTheOfferItWasSetFor) {
    auto& p = Player();
    p.rewardThroughDailyLogin = 10000;
    eng.settings().SetString("Initial_Timer", "-8586000000000000000");
    eng.settings().SetInt("DailyRewardClaimed", 0);
    AskDaily();
    // A new day's offer replaces it (its moment is another).
    eng.settings().SetString("Initial_Timer", "-8585000000000000000");
    p.bStoreAd = true;
    Watch();
    EXPECT_EQ(LastReason(), "store-video");
    EXPECT_FALSE(p.bDailyLogin);
    EXPECT_EQ(eng.settings().GetInt("DailyRewardClaimed", -1), 0) << "today's offer still waits";

    eng.settings().SetInt("ChestCount", 5000);
    AskChest();
    engine::Destroy(chestPopUp.get());
    eng.Step(tabletest::kFrame);
    p.bStoreAd = true;
    Watch();
    EXPECT_EQ(LastReason(), "store-video");
    EXPECT_FALSE(p.bChestClick);
    EXPECT_EQ(Player().GetChestCount(), 5000);
    EXPECT_TRUE(vptest::LedgerHolds());
}

// A flag whose reward was paid another way (the daily offer claimed plainly, the chest
// collected) is cleared, and the video goes to the next flag set.
TEST_F(VideoRoutingTest, AStaleFlagIsClearedAndTheVideoGoesToTheNextFlag) {
    struct Case {
        const char* name;
        bool daily, chest, store;
        const char* paid;  // the reason of the line the video writes, "" for none
    };
    const Case cases[] = {
        {"claimed daily offer, then the store", true, false, true, "store-video"},
        {"emptied chest, then the store", false, true, true, "store-video"},
        {"claimed daily offer, then an emptied chest", true, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = Player();
        // A claimed offer and a chest holding only 10 make the daily and chest flags stale. The
        // chest comes after the store in the order, yet its stale flag has to be gone as well once
        // the store has paid.
        eng.settings().SetInt("DailyRewardClaimed", 1);
        eng.settings().SetInt("ChestCount", 10);
        p.rewardThroughDailyLogin = 10000;
        p.bDailyLogin = c.daily;
        p.bChestClick = c.chest;
        p.bStoreAd = c.store;
        // All cases share one table and one ledger, so lines are counted from where the case
        // before left off.
        const size_t lines = p.ledger().lines().size();
        Watch();
        EXPECT_FALSE(p.bDailyLogin || p.bChestClick || p.bStoreAd);
        EXPECT_EQ(p.ledger().lines().size(), lines + (*c.paid ? 1 : 0));
        if (*c.paid) {
            EXPECT_EQ(LastReason(), c.paid);
        }
        EXPECT_EQ(eng.settings().GetInt("ChestCollectCount", 0), 0) << "no chest was paid";
    }
    EXPECT_TRUE(Logged("Not Recieving any coins"));
}

TEST_F(VideoRoutingTest, NothingIsPaidForAnotherPlacementOrWhenNoVideoIsReady) {
    Player().bStoreAd = true;
    const std::int64_t start = Coins();
    // The callback is called directly because ShowRewardedAd has no way to name another placement.
    Gc().OnAdsDidFinish("interstitial", ShowResult::Finished);
    EXPECT_EQ(Coins(), start);

    ads->SetReady(false);
    // The request is refused before any flag is used up, so fromFreeCoins set here must still be
    // set afterwards.
    Gc().fromFreeCoins = true;
    Gc().ShowRewardedAd();
    eng.Step(tabletest::kFrame);
    EXPECT_TRUE(ads->shows.empty());
    EXPECT_TRUE(Gc().fromFreeCoins) << "a request while nothing is ready changes nothing";
    EXPECT_EQ(Coins(), start);
    EXPECT_TRUE(Player().bStoreAd);
}

// The store reward is one of several amounts, chosen anew for each video and left in
// rewardThroughStoreAd. The loop runs often enough for each amount to turn up and checks that the
// chips paid match the amount stored.
TEST_F(VideoRoutingTest, StoreVideoAtTheTableShowsItsPopUpThereAndPaysEachTier) {
    auto& p = Player();
    std::map<std::int32_t, int> tiers;
    for (int i = 0; i < 60; ++i) {
        p.bStoreAd = true;
        const std::int64_t before = Coins();
        Watch();
        ASSERT_EQ(Coins() - before, p.rewardThroughStoreAd);
        ++tiers[p.rewardThroughStoreAd];
    }
    // The size is checked before the loop below, because reading tiers[amount] would add a missing
    // amount to the map.
    EXPECT_EQ(tiers.size(), 3u);
    for (auto amount : p.storeAdRewardAmt)
        EXPECT_GT(tiers[amount], 0) << amount;
    // Each video leaves a pop-up on the table, and the loop keeps the last one not destroyed. Its
    // text has to match the last reward, not an earlier one.
    engine::Element* pop = nullptr;  // the newest
    for (auto& ch : table->element().children())
        if (ch->name == "CoinReceived" && !ch->IsDestroyed()) pop = ch.get();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Find("Image/Amt")->GetComponent<engine::Text>()->text,
              engine::CurrentCulture().FormatN0(p.rewardThroughStoreAd));
    EXPECT_TRUE(vptest::LedgerHolds());
}

TEST_F(VideoRoutingTest, DoubledChestPaysTwiceItsTierAndEmptiesTheTablesChest) {
    struct Case {
        int collected;
        std::int64_t paid;
        int collectedAfter;
    };
    for (const Case& c :
         {Case{0, 100000, 1}, Case{1, 1000000, 2}, Case{2, 1500000, 3}, Case{3, 2000000, 3}}) {
        SCOPED_TRACE(c.collected);
        eng.settings().SetInt("ChestCollectCount", c.collected);
        eng.settings().SetInt("ChestCount", 5000);
        table->FillChestBar(0);
        ASSERT_EQ(table->chestFillText->text, "OPEN");
        AskChest();
        const std::int64_t before = Coins();
        Watch();
        EXPECT_EQ(Coins() - before, c.paid);
        EXPECT_EQ(eng.settings().GetInt("ChestCollectCount", -1), c.collectedAfter);
        EXPECT_EQ(Player().GetChestCount(), 0);
        EXPECT_EQ(table->chestFillText->text, "0 %");
    }
}

// A doubled chest whose video ends in another scene (its pop-up alive there) pays the chips
// and resets the chest, with nothing to redraw.
TEST_F(VideoRoutingTest, DoubledChestInAnotherScenePaysAndResetsTheChest) {
    eng.settings().SetInt("ChestCollectCount", 0);
    eng.settings().SetInt("ChestCount", 900);
    eng.world().LoadSceneNow(scenes::kCardsTestScene);
    eng.Step(tabletest::kFrame);
    ASSERT_NE(GameController::Instance, nullptr) << "survives the scene change";
    Player().bChestClick = true;
    Player().chestClickPopUp = &eng.world().CreateRoot("ChestReward");
    const std::int64_t before = Coins();
    Watch();
    EXPECT_EQ(Coins() - before, 100000);
    EXPECT_EQ(Player().GetChestCount(), 0);
    EXPECT_EQ(eng.settings().GetInt("ChestCollectCount", -1), 1);
}

// The game's own videos, as the player sees them at the table.
class HouseVideoTest : public tabletest::TableTest {
  protected:
    GameController& Gc() { return *GameController::Instance; }
    scenes::HouseVideos& House() { return *engine::FindObjectOfType<scenes::HouseVideos>(); }
    engine::Element* Overlay() { return eng.world().FindRoot(scenes::HouseVideos::kRoot); }
    // Returns an empty string when the tap landed, else the reason it did not, so callers compare
    // with "" to require success.
    std::string TapInVideo(const std::string& path) {
        engine::Element* root = Overlay();
        engine::Element* e = root ? root->Find(path) : nullptr;
        if (!e) return "is missing";
        std::string why;
        engine::TapElement(eng.world(), *e, why);
        return why;
    }
    // A missing element gives a marker instead of an empty string, which keeps it apart from a
    // text that is really empty.
    std::string VideoText(const std::string& path) {
        engine::Element* e = Overlay() ? Overlay()->Find(path) : nullptr;
        auto* t = e ? e->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

// The two-second wait runs from the close, not from the show: 0.5 s on screen plus 1.9 s after
// closing is already 2.4 s since the show, and the next video is still not ready. Another 0.2 s
// makes it ready.
TEST_F(HouseVideoTest, ReadyOneSecondAfterStartAndTwoSecondsAfterEachShow) {
    Open();
    EXPECT_FALSE(Gc().IsRewardedAdReady());
    Run(0.9);
    EXPECT_FALSE(Gc().IsRewardedAdReady());
    Run(0.2);
    ASSERT_TRUE(Gc().IsRewardedAdReady());

    Gc().ShowRewardedAd();
    EXPECT_FALSE(Gc().IsRewardedAdReady()) << "not while one is on screen";
    Run(0.5);
    EXPECT_EQ(TapInVideo("Image/Close"), "");
    Run(1.9);
    EXPECT_FALSE(Gc().IsRewardedAdReady());
    Run(0.2);
    EXPECT_TRUE(Gc().IsRewardedAdReady());
}

// The video needs five seconds to earn its reward. Closing it after about two counts as skipped,
// so the balance stays and the store flag is kept for a later video.
TEST_F(HouseVideoTest, TheVideoCoversTheTableAndClosingEarlyPaysNothing) {
    Open();
    Run(1.1);
    Player().bStoreAd = true;
    const std::int64_t start = Coins();
    Gc().ShowRewardedAd();
    eng.Step(tabletest::kFrame);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(VideoText("Image/Title"), "Jacks or Better");
    EXPECT_EQ(VideoText("Image/Hand"), "Royal Flush");
    EXPECT_EQ(VideoText("Image/Countdown"), "Reward in 5 s");

    EXPECT_NE(TapWhy("Deal"), "") << "the video takes every touch";
    EXPECT_EQ(Coins(), start);

    Run(2.0);
    EXPECT_EQ(VideoText("Image/Countdown"), "Reward in 3 s");
    EXPECT_EQ(TapInVideo("Image/Close"), "");
    Run(0.1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Coins(), start);
    EXPECT_TRUE(Player().bStoreAd) << "a skipped video leaves its flag";
    EXPECT_EQ(TapWhy("Deal"), "") << "the table takes touches again";
}

TEST_F(HouseVideoTest, ClosingAfterTheEndPaysTheStoreVideoOnTheTable) {
    Open();
    Run(1.1);
    Player().bStoreAd = true;
    const std::int64_t start = Coins();
    Gc().ShowRewardedAd();
    // This runs just past the five seconds. Reaching the end earns the reward, but the chips
    // arrive only after the close, so the balance is still unchanged below.
    Run(5.1);
    EXPECT_EQ(VideoText("Image/Countdown"), "Reward earned!");
    // Every card has slid into its place.
    engine::Element* cards = Overlay()->Find("Image/Cards");
    ASSERT_EQ(cards->children().size(), 5u);
    // Cards slide in one after another, so the first and last being level means the whole row has
    // landed.
    EXPECT_FLOAT_EQ(cards->children()[0]->localPosition.y, cards->children()[4]->localPosition.y);
    EXPECT_EQ(Coins(), start);
    EXPECT_EQ(TapInVideo("Image/Close"), "");
    Run(0.1);
    EXPECT_EQ(Coins() - start, Player().rewardThroughStoreAd);
    EXPECT_GT(Player().rewardThroughStoreAd, 0);
    EXPECT_FALSE(Player().bStoreAd);
    EXPECT_NE(PopUpNamed("CoinReceived"), nullptr);
    EXPECT_EQ(Played("coinSound") >= 1, true);
    EXPECT_TRUE(vptest::LedgerHolds());

    // The next show promotes the next variant.
    Run(2.1);
    Gc().ShowRewardedAd();
    eng.Step(tabletest::kFrame);
    EXPECT_EQ(VideoText("Image/Title"), "Deuces Wild");
}

// Escape, through the same key binding and hit test as every key: it leaves a running video
// alone (nor reaches the table beneath) and closes one that has ended, which pays.
TEST_F(HouseVideoTest, EscapeClosesTheVideoOnceItHasEnded) {
    Open();
    Run(1.1);
    Player().bStoreAd = true;
    const std::int64_t start = Coins();
    Gc().ShowRewardedAd();
    Run(4.5);
    EXPECT_FALSE(engine::PressKey(eng.world(), engine::Key::Escape));
    eng.Step(tabletest::kFrame);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(eng.world().activeSceneName(), scenes::kTableScene);
    Run(0.6);
    EXPECT_TRUE(engine::PressKey(eng.world(), engine::Key::Escape));
    Run(0.1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Coins() - start, Player().rewardThroughStoreAd);
    EXPECT_EQ(eng.world().activeSceneName(), scenes::kTableScene);
    EXPECT_TRUE(vptest::LedgerHolds());
}

TEST_F(HouseVideoTest, NoFillMeansNeverReady) {
    const scenes::Content saved = scenes::CurrentContent();
    scenes::Content c = saved;
    c.houseVideosAvailable = false;
    scenes::SetContent(c);
    Open();
    // The content is shared between tests and is put back as soon as the table is open. The house
    // videos have taken their availability by then, so the restored value does not make them
    // ready.
    scenes::SetContent(saved);
    Run(3);
    EXPECT_FALSE(Gc().IsRewardedAdReady());
    Gc().ShowFreeCoinsAds();
    Run(0.1);
    EXPECT_EQ(Overlay(), nullptr);
    // The forced flag overrides the missing fill, which proves the refusal above came from
    // availability and not from the timer.
    House().forcedReady = true;
    EXPECT_TRUE(Gc().IsRewardedAdReady());
}

// Share of the pixels of rows y0..y1 (canvas units, y up) that differ between two frames.
double ChangedRows(const draw::Bitmap& a, const draw::Bitmap& b, float top, float bottom) {
    // Canvas y is 0 in the middle of a frame 1920 high and grows upwards, while bitmap rows count
    // down from the top. So 170 becomes row 790 and -90 becomes row 1050, the end row not
    // included. Both bitmaps must have the same size, since only the width of the first is read.
    const int y0 = static_cast<int>(960 - top), y1 = static_cast<int>(960 - bottom);
    int changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.width; ++x, ++all)
            if (a.Row(y)[x] != b.Row(y)[x]) ++changed;
    return all ? static_cast<double>(changed) / all : 0;
}

// The video as drawn, left in BUILD/screenshots/house_video.png for a person to look at.
TEST_F(HouseVideoTest, IsDrawnOverTheTableWithItsCardsSlidingIn) {
    Open();
    Run(1.1);
    std::string why;
    draw::Offscreen* off = draw::Offscreen::Shared(art::GameRecipes(), why);
    ASSERT_NE(off, nullptr) << why;
    // Taken before the show, as the picture of the bare table that the finished frame is compared
    // with.
    const draw::Bitmap table = off->Draw(eng.world());
    Gc().ShowRewardedAd();
    Run(0.5);
    const draw::Bitmap dealing = off->Draw(eng.world());
    Run(2.0);
    const std::filesystem::path dir = std::filesystem::path(VP_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "house_video.png").string();
    // The frame is saved and read back, so the size and pixels checked below are those of the file
    // itself.
    ASSERT_TRUE(draw::SaveScreenshot(eng, art::GameRecipes(), png, why)) << why;
    draw::Bitmap shot;
    ASSERT_TRUE(draw::ReadPng(png, shot, why)) << why;
    ASSERT_EQ(shot.width, 1080);
    ASSERT_EQ(shot.height, 1920);
    // The card row: the table is covered, and the cards still coming in half a second in are
    // all in place now.
    EXPECT_GT(ChangedRows(table, shot, 170, -90), 0.5);
    // Only the cards still moving at half a second differ between these two frames, so a much
    // smaller share is enough.
    EXPECT_GT(ChangedRows(dealing, shot, 170, -90), 0.05);
}

}  // namespace
