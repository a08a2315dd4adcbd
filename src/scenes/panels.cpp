/*
 * Builds the pop-ups around play: settings, the chest's reward, a chips notice and the store. The
 * first three are templates whose builder fills the root element it is handed, while the store is
 * built at once on a given canvas. Each builder adds components to the root, draws the pictures
 * and labels, and stores pointers to the parts a component needs to reach later. Button presses go
 * back to those components through raw pointers, so a component has to live as long as its
 * buttons.
 */
#include "scenes/panels.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "player/CurrencyConvertion.h"
#include "player/GetFreeChips.h"
#include "player/Store.h"
#include "presentation/PopUp.h"
#include "presentation/Settings.h"
#include "scenes/content.h"
#include "scenes/recall_panel.h"
#include "scenes/stats_panel.h"
#include "scenes/ui_build.h"
#include "table/GamePlayVideoPoker.h"

namespace scenes {

namespace {

using engine::Vector3;
using namespace scenes::ui;

// The "exit" clip: the side panel slides off to the right while it shrinks.
engine::AnimationClip ExitClip() {
    engine::AnimationClip clip;
    clip.length = 0.5f;
    // The keys start at zero because the side panel rests at its parent's centre. At the end its
    // left edge is at 1100 - 430 * 0.6 = 842 units right of that centre. The last key's time
    // matches the clip's length.
    clip.position = {{0, {0, 0, 0}}, {0.5f, {1100, 0, 0}}};
    clip.scale = {{0, Vector3::One()}, {0.5f, Vector3::Uniform(0.6f)}};
    return clip;
}

}  // namespace

engine::Template SettingsTemplate() {
    return engine::Template("Settings", [](engine::Element& root) {
        const Content& c = CurrentContent();
        auto& s = root.AddComponent<Settings>();
        root.AddComponent<PopUp>();
        s.soundSprite = {engine::Picture{"toggle_off"}, engine::Picture{"toggle_on"}};
        s.contactUsURL = c.contactUsURL;
        s.rateUsURL = c.rateUsURL;
        s.MoreAppsURL = c.moreAppsURL;
        s.historyPanel = HistoryTemplate();
        s.statisticsPanel = StatisticsTemplate();
        // The table is looked up on each change, not when the panel is built, so with no table
        // present the change does nothing here.
        s.hintChanged = [](bool on) {
            if (auto* table = engine::FindObjectOfType<quorl::VideoPoker::GamePlayVideoPoker>()) {
                if (on)
                    table->ShowHint();
                else
                    table->ClearHint();
            }
        };

        // The body stays empty: its side part slides away on closing.
        engine::Element& body = Panel(root, {860, 1600}, "");
        // All that is visible hangs from this node, so moving and shrinking it takes the rows and
        // buttons along.
        engine::Element& side = Node(body, "SidePopUp", {}, {860, 1600});
        side.AddComponent<engine::Animator>().clips["exit"] = ExitClip();
        Picture(side, "Panel", "panel", {}, {860, 1600});
        PanelTitle(side, "SETTINGS");

        // The press handlers run after this builder has returned, so they copy this pointer.
        Settings* settings = &s;
        // Makes one switch row and returns its element for Settings to keep. The picture starts as
        // "toggle_on" whatever the setting is. The lambda captures by reference, which is fine
        // only because it is called during the build.
        const auto row = [&](const char* name, const char* label, const char* icon, float y,
                             void (Settings::*toggle)()) -> engine::Element* {
            // The member pointer is captured by value: it is a parameter of the row lambda and is
            // gone once that returns.
            engine::Button& b = PressButton(side, name, "panel_dark", {0, y}, {720, 110}, "",
                                            [settings, toggle] { (settings->*toggle)(); });
            engine::Element& e = b.element();
            // A row with no icon keeps its label in the same place, so the labels stay in line.
            if (icon) Picture(e, "Icon", icon, {-290, 0}, {80, 80});
            Label(e, "Label", label, {-60, 0}, {360, 80}, 46, kWhite, engine::Text::Align::Left);
            Picture(e, "Image", "toggle_on", {250, 0}, {150, 70});
            return &e;
        };
        // Rows are 110 tall and 120 apart, from 600 down to -120, with the speed row at 0 in the
        // same sequence.
        s.soundObj = row("Sound", "Sound", "icon_sound", 600, &Settings::ToggleSound);
        s.musicObj = row("Music", "Music", "icon_music", 480, &Settings::ToggleMusic);
        s.vibrationObj =
            row("Vibration", "Vibration", "icon_vibration", 360, &Settings::ToggleVibraion);
        s.hintObj = row("Hint", "Hold hint", nullptr, 240, &Settings::ToggleHint);
        s.trainerObj = row("Trainer", "Trainer", nullptr, 120, &Settings::ToggleTrainer);
        // Three speeds, not a switch: the row names the one in play.
        engine::Element& speed =
            PressButton(side, "Speed", "panel_dark", {0, 0}, {720, 110}, "", [settings] {
                settings->ToggleSpeed();
            }).element();
        Label(speed, "Label", "Speed", {-60, 0}, {360, 80}, 46, kWhite, engine::Text::Align::Left);
        Label(speed, "Value", "Normal", {250, 0}, {200, 80}, 46, kWhite);
        s.speedObj = &speed;
        s.autoHoldObj = row("AutoHold", "Auto hold", nullptr, -120, &Settings::ToggleAutoHold);

        // These buttons are 96 tall and 100 apart. The first one's top edge is at -184, just under
        // the last row's bottom at -175, and CLOSE ends at -788 in a panel that ends at -800, so
        // another row means moving the rest.
        PressButton(side, "Statistics", "button_gold", {0, -232}, {600, 96}, "STATISTICS",
                    [settings] { settings->Statistics(); });
        PressButton(side, "History", "button_green", {0, -332}, {600, 96}, "HISTORY",
                    [settings] { settings->History(); });
        PressButton(side, "ContactUs", "button_blue", {0, -432}, {600, 96}, "CONTACT US",
                    [settings] { settings->ContactUs(); });
        PressButton(side, "RateUs", "button_green", {0, -532}, {600, 96}, "RATE US",
                    [settings] { settings->RateUs(); });
        PressButton(side, "MoreApps", "button_gold", {0, -632}, {600, 96}, "MORE APPS",
                    [settings] { settings->MoreApps(); });
        PressButton(side, "Close", "button_red", {0, -740}, {360, 96}, "CLOSE",
                    [settings] { settings->CloseSettings(); });
    });
}

engine::Template ChestRewardTemplate() {
    return engine::Template("ChestReward", [](engine::Element& root) {
        auto& chips = root.AddComponent<quorl::VideoPoker::GetFreeChips>();
        root.AddComponent<PopUp>();
        engine::Element& body = Panel(root, {860, 920}, "panel_gold");
        PanelTitle(body, "CHEST REWARD", kDark);
        Picture(body, "Chest", "chest_open", {0, 140}, {300, 260});
        chips.winAmt = &Label(body, "Amount", "", {0, -60}, {760, 100}, 72, kDark);
        auto* self = &chips;
        engine::Button& collect =
            PressButton(body, "Collect", "button_green", {-200, -300}, {340, 130}, "COLLECT",
                        [self] { self->CloseClick(); });
        // The caption is found by name and used without a null check, so the button must have a
        // "Text" child carrying a Text component.
        chips.collectText = collect.element().Find("Text")->GetComponent<engine::Text>();
        // The double button is "Image/Image": twice the chips for a rewarded video.
        PressButton(body, "Image", "button_gold", {200, -300}, {340, 130}, "2X VIDEO",
                    [self] { self->OnClickGetDoubleReawrd(); });
    });
}

// Unlike the other templates it has no PopUp component and no button, so nothing in it handles a
// press. The amount starts blank.
engine::Template CoinReceivedTemplate() {
    return engine::Template("CoinReceived", [](engine::Element& root) {
        root.size = {720, 320};
        engine::Element& body = Node(root, "Image", {0, 300}, {720, 320});
        body.AddComponent<engine::Image>().sprite = {"panel_gold"};
        Picture(body, "Coin", "coin", {-250, 0}, {150, 150});
        Label(body, "Title", "CHIPS RECEIVED", {60, 70}, {520, 70}, 46, kDark).bold = true;
        Label(body, "Amt", "", {60, -40}, {520, 100}, 70, kDark).bold = true;
    });
}

engine::Element& StorePanel(engine::Element& canvas) {
    auto [root, body, popup] = ScenePanel(canvas, "Store", {900, 1200}, "STORE");
    auto& store = root.AddComponent<Store>();
    Picture(body, "Coin", "coin", {0, 270}, {260, 260});
    // Each amount puts its separator in front of itself: amounts a, b, c read "a, b OR c", and two
    // read "a OR b". The test for the first comes before the one for the last, so a single amount
    // gets no "OR".
    std::string tiers;
    const auto& amounts = CurrentContent().storeAdRewardAmt;
    for (size_t i = 0; i < amounts.size(); ++i)
        tiers += (i == 0                    ? ""
                  : i + 1 == amounts.size() ? " OR "
                                            : ", ") +
                 quorl::VideoPoker::FormatShortAmount(amounts[i], engine::CurrentCulture());
    Label(body, "Rewards", "WIN " + tiers + " CHIPS", {0, 60}, {800, 80}, 50, kGold).bold = true;
    Label(body, "Rule", "Two videos every two hours", {0, -10}, {800, 60}, 36);
    engine::Button& video = PressButton(
        body, "videoBtn", "button_green", {0, -150}, {600, 150}, "WATCH VIDEO",
        [s = &store] { s->OnClickVideoAdBtn(); }, 50);
    // The button starts disabled and stays so until its interactable flag is set again; Store gets
    // its element and the blank status line below.
    video.interactable = false;
    store.videoBtn = &video.element();
    store.videoStatus = &Label(body, "Status", "", {0, -280}, {800, 60}, 36).element();
    // The popup's address is captured under a new name because popup is a structured binding,
    // which C++17 does not let a lambda capture directly.
    PressButton(body, "Close", "button_red", {0, -480}, {360, 110}, "CLOSE",
                [p = &popup] { p->ClosePopUp(); });
    return root;
}

}  // namespace scenes
