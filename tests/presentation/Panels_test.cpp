/*
 * Checks when the pop-up and settings panels take touches, how they close, and how the sound,
 * music and vibration switches are stored and drawn. The fixture loads a bare screen with the
 * process-wide objects and a canvas, and the tests advance it in fixed frames so that delays can
 * be pinned down closely. Panel builds a minimal pop-up by hand, while OpenSettings copies the
 * real settings template. Results are read from the elements and from the engine's recorder,
 * settings and log.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/PopUp.h"
#include "presentation/Settings.h"
#include "presentation/SoundManager.h"
#include "scenes/content.h"
#include "scenes/panels.h"
#include "scenes/scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A screen with its shared animation routines and the process-wide sound manager.
class PanelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng.world().RegisterScene("Screen", [](engine::World& w) {
            scenes::AddProcessWideObjects(w);
            w.CreateRoot("Canvas").AddComponent<quorl::Utils::CoroutineUtility>();
        });
        eng.world().LoadSceneNow("Screen");
        eng.Step(kFrame);
        canvas = eng.world().FindRoot("Canvas");
    }
    // The root's image carries the touch switch that Touchable reads, and the child named "Image"
    // is the part the animation scales, so a pop-up needs both.
    engine::Element& Panel(PopUp*& popup) {
        engine::Element& root = canvas->CreateChild("Panel");
        root.AddComponent<engine::Image>();
        popup = &root.AddComponent<PopUp>();
        root.CreateChild("Image");
        return root;
    }
    // The frame after the copy lets the panel set itself up before a test looks at its switches.
    Settings& OpenSettings() {
        engine::Element& panel = engine::Instantiate(scenes::SettingsTemplate(), canvas);
        eng.Step(kFrame);
        return *panel.GetComponent<Settings>();
    }
    std::string Picture(engine::Element* row) {
        return row->Find("Image")->GetComponent<engine::Image>()->sprite.name;
    }
    int Played(const std::string& clip) { return eng.recorder().CountPlayed(clip); }
    bool Touchable(engine::Element& e) { return e.GetComponent<engine::Image>()->raycastTarget; }

    engine::Engine eng{{.seed = 1}};
    engine::Element* canvas = nullptr;
};

TEST_F(PanelsTest, PopUpTakesTouchesAfterASecondAndClosesWithItsAnimation) {
    PopUp* popup = nullptr;
    engine::Element& panel = Panel(popup);
    presentation::OpenPopUp(panel, 1.0f);
    popup->StartEnableTouch();
    // Stops one frame short of the full second; the next single frame must turn touches on.
    eng.Run(1.0 - kFrame, kFrame);
    EXPECT_FALSE(Touchable(panel));
    eng.Run(kFrame, kFrame);
    EXPECT_TRUE(Touchable(panel));
    EXPECT_FLOAT_EQ(panel.Find("Image")->localScale.x, 1.0f);

    popup->ClosePopUp();
    EXPECT_EQ(Played("buttonClickSound"), 1);
    // At 0.25 s the image has shrunk to 0.1 but the panel is still active; it is off within a
    // frame after 0.3 s.
    eng.Run(0.25, kFrame);
    EXPECT_FLOAT_EQ(panel.Find("Image")->localScale.x, 0.1f);
    EXPECT_TRUE(panel.activeSelf());
    eng.Run(0.05 + kFrame, kFrame);
    EXPECT_FALSE(panel.activeSelf());
}

// With either flag set, ClosePopUp skips the animation: no frame runs between the call and the
// check.
TEST_F(PanelsTest, DailyAndVideoPopUpsHideAtOnce) {
    for (bool daily : {true, false}) {
        PopUp* popup = nullptr;
        engine::Element& panel = Panel(popup);
        (daily ? popup->isDailyBonus : popup->isVideoPopUP) = true;
        popup->ClosePopUp();
        EXPECT_FALSE(panel.activeSelf());
    }
    PopUp* popup = nullptr;
    Panel(popup).AddComponent<PopUp>();
    popup->QuitGame();
    EXPECT_EQ(eng.recorder().quitRequests, 1);
}

TEST_F(PanelsTest, SettingsDrawsTheSwitchesAsStored) {
    // Stored before the panel opens, so the "off" picture can only come from the stored setting.
    SoundManager::Instance->IsSoundOn(false);
    auto& s = OpenSettings();
    EXPECT_EQ(Picture(s.soundObj), "toggle_off");
    EXPECT_EQ(Picture(s.musicObj), "toggle_on");
    EXPECT_EQ(Picture(s.vibrationObj), "toggle_on");
    EXPECT_EQ(eng.log().lines().back(), "Vibraiton On");
    s.ToggleSound();
    EXPECT_EQ(Picture(s.soundObj), "toggle_on");
    EXPECT_TRUE(SoundManager::Instance->IsSoundOn());
    s.ToggleVibraion();
    EXPECT_EQ(Picture(s.vibrationObj), "toggle_off");
    EXPECT_EQ(eng.log().lines().back(), "Vibraiton Off");
    // The fallback 9 is neither on nor off, so a key that was never written fails the check.
    EXPECT_EQ(eng.settings().GetInt("_vibration_", 9), 0);
}

TEST_F(PanelsTest, MusicSwitchStopsAndRestartsTheMusicWithoutAClick) {
    auto& s = OpenSettings();
    auto* music = SoundManager::Instance->BgMusicSrc;
    SoundManager::Instance->PlayBGMusic();
    // Both presses of the music switch are measured against this count.
    const int clicks = Played("buttonClickSound");
    s.ToggleMusic();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(eng.settings().GetInt("Music", 9), 0);
    EXPECT_EQ(Picture(s.musicObj), "toggle_off");
    s.ToggleMusic();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Picture(s.musicObj), "toggle_on");
    EXPECT_EQ(Played("buttonClickSound"), clicks);
}

TEST_F(PanelsTest, SettingsLinksOpenTheContentLinks) {
    auto& s = OpenSettings();
    s.ContactUs();
    s.RateUs();
    s.MoreApps();
    s.Share();
    const auto& c = scenes::CurrentContent();
    // Four calls but three links: Share opens none, though it clicks like the others.
    EXPECT_EQ(eng.recorder().openedUrls.kept(),
              (std::vector<std::string>{c.contactUsURL, c.rateUsURL, c.moreAppsURL}));
    EXPECT_EQ(Played("buttonClickSound"), 4);
}

TEST_F(PanelsTest, MenuClicksTwiceAndClosingPlaysExitThenDestroys) {
    auto& s = OpenSettings();
    engine::Element& panel = s.element();
    s.EnableTouch();
    s.Menu();
    // One press of Menu gives two clicks and already starts the close, as the lost touch and the
    // exit trigger show.
    EXPECT_EQ(Played("buttonClickSound"), 2);
    EXPECT_FALSE(Touchable(panel));
    auto* side = panel.Find("Image/SidePopUp")->GetComponent<engine::Animator>();
    EXPECT_EQ(side->fired(), (std::vector<std::string>{"exit"}));
    s.CloseSettings();  // a second close adds nothing but its click
    // The panel is destroyed about 1 s after the first close: still there at 0.95 s, gone by 1.05
    // s.
    eng.Run(0.95, kFrame);
    EXPECT_NE(canvas->Find("Settings"), nullptr);
    eng.Run(0.1, kFrame);
    EXPECT_EQ(canvas->Find("Settings"), nullptr);
    EXPECT_EQ(canvas->ChildCount(), 0u);
}

// The settings panel covers what lies under it from the moment it shows; the delayed switch
// of its opener leaves it so.
TEST_F(PanelsTest, SettingsTakesTouchesFromTheMomentItShows) {
    auto& s = OpenSettings();
    EXPECT_TRUE(Touchable(s.element()));
    s.StartEnableTouch();
    // Runs as long as the settings' own 2 s delay.
    eng.Run(2.0, kFrame);
    EXPECT_TRUE(Touchable(s.element()));
    s.DisableObject();
    EXPECT_FALSE(s.element().activeSelf());
}

// Closed before its touch came on, the panel must not start taking touches on its way out:
// it would cover the screen below until it is destroyed.
// The table asks the panel's pop-up (1 s); the settings' own delay is 2 s.
TEST_F(PanelsTest, SettingsClosedBeforeItsTouchComesOnNeverTakesTouches) {
    for (bool viaPopUp : {true, false}) {
        SCOPED_TRACE(viaPopUp ? "pop-up" : "settings");
        auto& s = OpenSettings();
        engine::Element& panel = s.element();
        if (viaPopUp)
            panel.GetComponent<PopUp>()->StartEnableTouch();
        else
            s.StartEnableTouch();
        // Both rounds close half a second before touches are due.
        eng.Run(viaPopUp ? 0.5 : 1.5, kFrame);
        s.CloseSettings();
        // This passes the moment touches were due, 0.5 s after the close, while the panel still
        // exists; checking later would find it destroyed.
        eng.Run(0.9, kFrame);
        ASSERT_NE(canvas->Find("Settings"), nullptr);
        EXPECT_FALSE(Touchable(panel));
        // Runs past the destruction, so the next round finds only its own "Settings".
        eng.Run(0.2, kFrame);
    }
}

}  // namespace
