#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/recipes.h"
#include "common/GameMode.h"
#include "common/scene_names.h"
#include "menu/menu_fixture.h"
#include "platform/draw/fonts.h"
#include "platform/draw/input.h"
#include "platform/draw/renderer.h"
#include "player/GameController.h"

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

// The classic titles' tiles follow the four below the lobby's view, out of a finger's reach
// until the lobby scrolls to them; each shows its own minimum bet, its royal's jackpot (800
// times the top bet) and its return under best play, and enters as the four do.
TEST_F(MenuTest, AClassicTitleIsEnteredFromTheScrolledLobbyWithExactlyItsMinimumBet) {
    struct Case {
        const char* tile;
        GameMode mode;
        std::vector<std::int32_t> levels;
        const char* minBet;
        const char* jackpot;
        const char* bestPlay;
    };
    const Case cases[] = {
        {"mode5",
         GameMode::BONUS_POKER,
         {1000, 5000},
         "MIN BET 1K",
         "4,000,000",
         "BEST PLAY RETURNS 99.2%"},
        {"mode6",
         GameMode::BONUS_POKER_DELUXE,
         {2500},
         "MIN BET 2.5K",
         "2,000,000",
         "BEST PLAY RETURNS 99.6%"},
        {"mode7",
         GameMode::DOUBLE_BONUS,
         {1, 10},
         "MIN BET 1",
         "8,000",
         "BEST PLAY RETURNS 100.2%"},
        {"mode8",
         GameMode::DOUBLE_DOUBLE_BONUS,
         {5000, 1000000},
         "MIN BET 5K",
         "800,000,000",
         "BEST PLAY RETURNS 99.0%"},
        {"mode9",
         GameMode::TRIPLE_DOUBLE_BONUS,
         {40000},
         "MIN BET 40K",
         "32,000,000",
         "BEST PLAY RETURNS 99.6%"},
        {"mode10",
         GameMode::ACES_AND_FACES,
         {1000, 2000},
         "MIN BET 1K",
         "1,600,000",
         "BEST PLAY RETURNS 99.3%"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        const auto index = static_cast<std::size_t>(c.mode);
        Player().titleBets[index] = c.levels;
        const std::int64_t least = c.levels.front();
        // The lobby at rest shows the four's two rows; this tile's row scrolled into the view.
        const float row = static_cast<float>(index / 2);
        auto scrollTo = [&] { menu->lobby->ScrollTo(menu->lobby->lineStep * (row - 1)); };

        Reopen(least - 1);
        EXPECT_NE(TapWhy(c.tile), "");
        EXPECT_EQ(TextOf(std::string(c.tile) + "/Image/Text"), c.minBet);
        EXPECT_EQ(TextOf(std::string(c.tile) + "/jackpot"), c.jackpot);
        EXPECT_EQ(TextOf(std::string(c.tile) + "/BestPlay"), c.bestPlay);
        EXPECT_FALSE(Shown(std::string(c.tile) + "/Glow"));
        scrollTo();
        TapOrFail(c.tile);
        eng.Step(kFrame);
        EXPECT_EQ(eng.world().activeSceneName(), scenes::kMainMenuScene);
        EXPECT_TRUE(Shown("NoEnoughChipPanel"));
        EXPECT_EQ(Coins(), least - 1);
        TapOrFail("NoEnoughChipPanel/Image/Close");
        Run(0.4);

        Reopen(least);
        EXPECT_TRUE(Shown(std::string(c.tile) + "/Glow"));
        scrollTo();
        TapOrFail(c.tile);
        eng.Step(kFrame);
        EXPECT_EQ(eng.world().activeSceneName(), scenes::kTableScene);
        EXPECT_EQ(Player().mode, c.mode);
        EXPECT_EQ(Coins(), least);
    }
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

std::string LastReason() {
    const auto& lines = VideoPokerController::Instance->ledger().lines();
    return lines.empty() ? "" : lines.back().reason;
}

// The bottom slot reward: "OPEN" on a first start with its rays and sparks, 30:00 once it is
// collected, counting down, and "OPEN" again once 30 minutes of wall clock have passed.
TEST_F(MenuTest, TheBottomRewardOpensOnAFirstStartAndEveryThirtyMinutes) {
    Open();
    EXPECT_EQ(TextOf("BottomUI/BottomReward/bottomTimer"), "OPEN");
    EXPECT_TRUE(menu->bottomParticle->IsPlaying());
    EXPECT_TRUE(Shown("BottomUI/bottomSunRays"));

    const int clicks = Played("buttonClickSound");
    TapOrFail("BottomUI/BottomReward");
    EXPECT_EQ(TextOf("BottomUI/BottomReward/bottomTimer"), "30:00");
    EXPECT_FALSE(menu->bottomParticle->IsPlaying());
    EXPECT_FALSE(Shown("BottomUI/bottomSunRays"));
    // Its own click and the slot bonus opener's, which opens the slot bonus over the menu.
    EXPECT_EQ(Played("buttonClickSound"), clicks + 2);
    EXPECT_EQ(CountNamed("SlotMachine"), 1);
    EXPECT_EQ(eng.settings().GetString("RewardCollectTime"), "2026-12-24T09:30:00");
    Run(1.0);
    EXPECT_EQ(TextOf("BottomUI/BottomReward/bottomTimer"), "29:59");

    // The slot bonus plays and closes by itself; while the reward counts down a tap does
    // nothing, not even a click.
    Run(10);
    EXPECT_EQ(CountNamed("SlotMachine"), 0);
    if (Shown("dailyBonusPopUp")) TapOrFail("dailyBonusPopUp/Image/Close");
    Run(0.5);
    const int later = Played("buttonClickSound");
    TapOrFail("BottomUI/BottomReward");
    eng.Step(kFrame);
    EXPECT_EQ(Played("buttonClickSound"), later);
    EXPECT_EQ(CountNamed("SlotMachine"), 0);
    EXPECT_EQ(eng.settings().GetString("RewardCollectTime"), "2026-12-24T09:30:00");

    // A new menu resumes from the stored time.
    eng.clock().SetWallClock(engine::DateTime::FromCivil(2026, 12, 24, 9, 20, 0));
    Reopen(Coins());
    EXPECT_EQ(TextOf("BottomUI/BottomReward/bottomTimer"), "10:00");
    eng.clock().SetWallClock(engine::DateTime::FromCivil(2026, 12, 24, 9, 29, 50));
    Run(1.0);
    EXPECT_EQ(TextOf("BottomUI/BottomReward/bottomTimer").substr(0, 3), "00:");
    EXPECT_FALSE(menu->bottomParticle->IsPlaying());
    eng.clock().SetWallClock(engine::DateTime::FromCivil(2026, 12, 24, 9, 30, 0));
    Run(1.0);
    EXPECT_EQ(TextOf("BottomUI/BottomReward/bottomTimer"), "OPEN");
    EXPECT_TRUE(menu->bottomParticle->IsPlaying());
    EXPECT_TRUE(Shown("BottomUI/bottomSunRays"));
}

// The menu left alone with the bottom reward OPEN stops drawing: its rays and sparks rest a
// few seconds after the last touch (nothing else on it moves), and a touch that presses
// nothing sets them going again.
TEST_F(MenuTest, TheBottomRewardsRaysAndSparksRestWithoutATouch) {
    std::string why;
    draw::Fonts* fonts = draw::Fonts::Shared(why);
    ASSERT_NE(fonts, nullptr) << why;
    Open();
    SettleIn();
    draw::Renderer renderer(*fonts, art::GameRecipes());
    draw::Bitmap frame(270, 480);
    auto drawn = [&] {
        eng.Step(kFrame);
        renderer.RenderChanged(eng.world(), frame);
        return !renderer.changedRows().empty();
    };
    engine::Element* rays = Find("BottomUI/bottomSunRays");
    ASSERT_NE(rays, nullptr);
    renderer.RenderChanged(eng.world(), frame);
    EXPECT_TRUE(drawn());

    Run(engine::kEndlessAnimationSeconds);
    Run(1.0);  // the last sparks fade
    const float still = rays->localRotation.z;
    renderer.RenderChanged(eng.world(), frame);
    int drawnFrames = 0;
    for (int i = 0; i < 120; ++i)
        drawnFrames += drawn() ? 1 : 0;
    EXPECT_EQ(drawnFrames, 0);
    EXPECT_EQ(rays->localRotation.z, still);
    EXPECT_TRUE(menu->bottomParticle->particles().empty());
    EXPECT_TRUE(menu->bottomParticle->IsPlaying());  // still waiting to be collected

    // A finger on the backdrop, where it presses nothing.
    const engine::Vector3 backdrop{-500, 560, 0};
    ASSERT_EQ(engine::HitTest(eng.world(), backdrop), nullptr);
    draw::TapTracker finger;
    finger.Down(eng.world(), 1, backdrop);
    EXPECT_FALSE(finger.Up(eng.world(), 1, backdrop));
    Run(0.5);
    EXPECT_NE(rays->localRotation.z, still);
    EXPECT_FALSE(menu->bottomParticle->particles().empty());
    EXPECT_TRUE(drawn());
}

// The menu built aside while another screen shows, and its pictures painted ahead a slice at
// a time (as the page does during the start-up screen's wait): building it woke nothing, and
// its first frame finds its pictures but what its start turns on (the chosen tile's glow, an
// OPEN reward's rays).
TEST_F(MenuTest, ItsPicturesPaintedAheadLeaveItsFirstFrameLittleToPaint) {
    std::string why;
    draw::Fonts* fonts = draw::Fonts::Shared(why);
    ASSERT_NE(fonts, nullptr) << why;
    StartWith(500000);
    eng.Step(kFrame);
    draw::Renderer renderer(*fonts, art::GameRecipes(), 0);
    draw::Bitmap frame(540, 960);
    renderer.Render(eng.world(), frame);
    const size_t roots = eng.world().roots().size();
    {
        engine::World aside;
        ASSERT_TRUE(eng.world().BuildAside(scenes::kMainMenuScene, aside));
        EXPECT_EQ(engine::FindObjectOfType<MainMenuVP>(), nullptr);
        renderer.QueueWarm(aside, frame.width, frame.height);
        aside.DropAllNow();
    }
    EXPECT_EQ(eng.world().roots().size(), roots);
    int slices = 1;
    while (renderer.WarmSome(0))  // one picture a slice
        ++slices;
    EXPECT_GT(slices, 10);
    const size_t warmed = renderer.PictureBytes();

    eng.world().ExpectScene(scenes::kMainMenuScene);
    Reopen(500000);
    EXPECT_EQ(eng.world().expectedScene(), "");
    renderer.Render(eng.world(), frame);
    EXPECT_LT(renderer.PaintedBytes(), warmed / 10);
}

// A stored reward time that does not read as a time costs one full wait, never a reward due.
TEST_F(MenuTest, ADamagedRewardTimeStartsAFullWait) {
    eng.settings().SetString("RewardCollectTime", "tomorrow-ish");
    Open();
    EXPECT_EQ(TextOf("BottomUI/BottomReward/bottomTimer"), "30:00");
    EXPECT_FALSE(menu->breadyToCollecrRewrad);
    EXPECT_TRUE(Logged("tomorrow-ish"));
}

// Three free-chips videos, then a rest of 30 minutes: the third press still shows its video
// and pays it, the label counts down from 00:30:00, and "Free Chips" comes back after it.
TEST_F(MenuTest, FreeChipsGiveThreeVideosThenRestThirtyMinutes) {
    Open();
    ASSERT_EQ(menu->numberOfVideosCount, 3);
    ASSERT_EQ(menu->delayForNextVideo, 30);
    // The house videos are ready a second after the start.
    EXPECT_FALSE(Interactable("freeVideo"));
    SettleIn();
    EXPECT_TRUE(Interactable("freeVideo"));
    EXPECT_EQ(TextOf("freeVideo/videoDlayTimerText"), "Free Chips");

    for (int video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        eng.clock().SetWallClock(engine::DateTime::FromCivil(2026, 12, 24, 10, video, 0));
        const std::int64_t before = Coins();
        TapOrFail("freeVideo");
        eng.Step(kFrame);
        ASSERT_TRUE(Shown("/RewardedVideo"));
        EXPECT_NE(TapWhy("freeVideo"), "");  // the video covers it
        if (video < 3) {
            EXPECT_EQ(eng.settings().GetInt("AdCountForFreeChip"), video);
        } else {
            // The press that reaches the count starts the rest at once.
            EXPECT_EQ(eng.settings().GetInt("AdCountForFreeChip"), 0);
            EXPECT_EQ(eng.settings().GetString("adWatchedtimeForChip"), "2026-12-24T10:33:00");
            EXPECT_FALSE(Interactable("freeVideo"));
            EXPECT_EQ(TextOf("freeVideo/videoDlayTimerText"), "00:30:00");
        }
        WatchToTheEnd();
        EXPECT_EQ(Coins(), before + 50000);
        EXPECT_EQ(LastReason(), "free-chips");
        EXPECT_EQ(TextOf("TopUI/Chips/Text"), engine::CurrentCulture().FormatN0(Coins()));
        Run(2.1);  // the next video is ready 2 s after a show ends
        EXPECT_EQ(Interactable("freeVideo"), video < 3);
    }
    EXPECT_EQ(TextOf("freeVideo/videoDlayTimerText").substr(0, 5), "00:29");
    Later(29 * 60);
    eng.Step(kFrame);
    EXPECT_EQ(TextOf("freeVideo/videoDlayTimerText").substr(0, 5), "00:00");
    EXPECT_FALSE(Interactable("freeVideo"));
    Later(60);
    eng.Step(kFrame);
    EXPECT_EQ(TextOf("freeVideo/videoDlayTimerText"), "Free Chips");
    EXPECT_TRUE(Interactable("freeVideo"));
    EXPECT_EQ(Coins(), 500000 + 3 * 50000);
}

// The coin pop-up of a paid video shows the chips, with the one coin sound of the payout,
// and is gone 3 s after it came.
TEST_F(MenuTest, TheCoinPopUpGoesThreeSecondsAfterItCame) {
    Open();
    SettleIn();
    TapOrFail("freeVideo");
    const int coins = Played("coinSound");
    WatchToTheEnd();
    ASSERT_EQ(CountNamed("CoinReceived"), 1);
    EXPECT_EQ(Played("coinSound"), coins + 1);
    EXPECT_EQ(TextOf("CoinReceived/Image/Amt"), "50,000");
    Run(2.9);
    EXPECT_EQ(CountNamed("CoinReceived"), 1);
    Run(0.15);
    EXPECT_EQ(CountNamed("CoinReceived"), 0);
}

// "BottomUI/ViewAd" follows the free-chips button's state: locked while no video is ready,
// usable once one is, and counted against the same videos and rest.
TEST_F(MenuTest, TheBottomVideoButtonSharesTheFreeChipsCountAndRest) {
    Open();
    // No video is ready yet as the menu opens; one is a second later, in the same menu.
    EXPECT_FALSE(Interactable("BottomUI/ViewAd"));
    SettleIn();
    ASSERT_TRUE(Interactable("BottomUI/ViewAd"));
    eng.settings().SetInt("AdCountForFreeChip", 2);
    const std::int64_t before = Coins();
    TapOrFail("BottomUI/ViewAd");
    eng.Step(kFrame);
    EXPECT_EQ(eng.settings().GetInt("AdCountForFreeChip"), 0);
    EXPECT_FALSE(Interactable("BottomUI/ViewAd"));
    EXPECT_FALSE(Interactable("freeVideo"));
    WatchToTheEnd();
    Run(2.5);
    EXPECT_EQ(Coins(), before + 50000);
    // Resting: neither button can start another video.
    EXPECT_FALSE(Interactable("BottomUI/ViewAd"));
    EXPECT_FALSE(Interactable("freeVideo"));
    Later(30 * 60 + 1);
    eng.Step(kFrame);
    EXPECT_TRUE(Interactable("BottomUI/ViewAd"));
}

// A full chest opens one reward pop-up, whose collect pays the chest's tier once and redraws
// the menu's bar and balance.
TEST_F(MenuTest, AFullChestOpensOnePopUpThatPaysOnce) {
    eng.settings().SetInt("ChestCount", 360);
    Open();
    EXPECT_EQ(TextOf("ChestBar/Frame/chestFillText"), "45 %");
    const int clicks = Played("buttonClickSound");
    TapOrFail("ChestBar/topChest");  // below the threshold: nothing, not even a click
    EXPECT_EQ(Played("buttonClickSound"), clicks);
    EXPECT_EQ(CountNamed("ChestReward"), 0);

    eng.settings().SetInt("ChestCount", 800);
    Reopen(Coins());
    EXPECT_EQ(TextOf("ChestBar/Frame/chestFillText"), "OPEN");
    EXPECT_EQ(menu->topChest->GetComponent<engine::Animator>()->current(), "ChestAnim");
    TapOrFail("ChestBar/topChest");
    menu->OnClickTopChest();  // a second opening, as a key or a quick double tap would try
    eng.Step(kFrame);
    EXPECT_EQ(CountNamed("ChestReward"), 1);
    EXPECT_NE(TapWhy("ChestBar/topChest"), "");  // the pop-up covers it
    Run(0.5);
    TapOrFail("ChestReward/Image/Collect");
    EXPECT_EQ(Coins(), 550000);
    EXPECT_EQ(LastReason(), "chest");
    EXPECT_EQ(TextOf("TopUI/Chips/Text"), "550,000");
    EXPECT_EQ(TextOf("ChestBar/Frame/chestFillText"), "0 %");
    EXPECT_EQ(menu->topChest->GetComponent<engine::Animator>()->current(), "ChestIdle");
    Run(1.1);
    EXPECT_EQ(CountNamed("ChestReward"), 0);
    EXPECT_EQ(eng.settings().GetInt("ChestCollectCount"), 1);
}

// Videos paid while the menu is open show there: a store video's chips in the coin pop-up, a
// doubled chest on the chest bar.
TEST_F(MenuTest, VideosPaidOnTheMenuShowThere) {
    eng.settings().SetInt("ChestCount", 900);
    Open();
    SettleIn();
    auto& player = Player();
    player.bStoreAd = true;
    quorl::VideoPoker::GameController::Instance->ShowRewardedAd();
    WatchToTheEnd();
    EXPECT_EQ(LastReason(), "store-video");
    EXPECT_EQ(CountNamed("CoinReceived"), 1);
    EXPECT_EQ(TextOf("CoinReceived/Image/Amt"),
              engine::CurrentCulture().FormatN0(player.rewardThroughStoreAd));

    Run(2.1);
    TapOrFail("ChestBar/topChest");
    TapOrFail("ChestReward/Image/Image");
    WatchToTheEnd();
    EXPECT_EQ(LastReason(), "doubled-chest");
    EXPECT_EQ(TextOf("ChestBar/Frame/chestFillText"), "0 %");
    EXPECT_EQ(TextOf("TopUI/Chips/Text"), engine::CurrentCulture().FormatN0(Coins()));
    // The chest's pop-up shows what the video paid, and its collect only closes.
    EXPECT_EQ(TextOf("ChestReward/Image/Amount"), "100000 Chips");
    EXPECT_EQ(TextOf("ChestReward/Image/Collect/Text"), "CLOSE");
    EXPECT_FALSE(Interactable("ChestReward/Image/Image"));
    const std::int64_t paid = Coins();
    TapOrFail("ChestReward/Image/Collect");
    Run(1.1);
    EXPECT_EQ(CountNamed("ChestReward"), 0);
    EXPECT_EQ(Coins(), paid);
}

// The top bar's panels and the links: each opens what its button says.
TEST_F(MenuTest, TheMenusButtonsOpenTheirPanelsAndLinks) {
    Open();
    SettleIn();
    TapOrFail("TopUI/SettingsButton");
    ASSERT_EQ(CountNamed("Settings"), 1);
    Run(0.5);
    EXPECT_FLOAT_EQ(Find("Settings/Image")->localScale.x, 1.0f);
    Find("Settings")->SetActive(false);

    TapOrFail("TopUI/StoreButton");
    EXPECT_TRUE(Shown("Store"));
    Run(0.5);
    EXPECT_FLOAT_EQ(Find("Store/Image")->localScale.x, 0.8f);
    TapOrFail("Store/Image/Close");
    Run(0.4);
    EXPECT_FALSE(Shown("Store"));

    const auto& c = Player();
    for (const auto& [button, link] :
         {std::pair{"MoreGames/SiblingApp1", c.siblingAppLinkAndroid1},
          std::pair{"MoreGames/SiblingApp2", c.siblingAppLinkAndroid2},
          std::pair{"MoreGames/SiblingApp3", c.siblingAppLinkAndroid3}}) {
        TapOrFail(button);
        ASSERT_FALSE(eng.recorder().openedUrls.empty());
        EXPECT_EQ(eng.recorder().openedUrls.back(), link) << button;
    }
    EXPECT_EQ(eng.recorder().openedUrls.size(), 3u);

    TapOrFail("BottomUI/Spin");
    eng.Step(kFrame);
    EXPECT_EQ(eng.world().activeSceneName(), scenes::kSpinWheelScene);
}

}  // namespace
}  // namespace menutest
