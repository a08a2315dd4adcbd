/*
 * Builds the main menu as one tree of elements under the root "Canvas" and registers that builder
 * with the world. BuildMenu creates the MainMenuVP component first; each helper then adds its part
 * of the screen, binds the buttons to the menu's methods and stores pointers to the parts the menu
 * has to change. Texts, fills and glows get only starting values here. The order in BuildMenu
 * matters where a later step looks up or uses something an earlier one made, as with the top bar
 * and the daily reward component.
 */
#include <array>
#include <cstdio>
#include <string>

#include "menu/DailyLoginReaward.h"
#include "menu/MainMenuVP.h"
#include "menu/SpinController.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/scroll.h"
#include "platform/engine/ui.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/PopUp.h"
#include "scenes/account_panel.h"
#include "scenes/chest_look.h"
#include "scenes/content.h"
#include "scenes/daily_popup.h"
#include "scenes/panels.h"
#include "scenes/scenes.h"
#include "scenes/slot_machine.h"
#include "scenes/ui_build.h"
#include "scenes/variant_pictures.h"
#include "table/HoldStats.h"

namespace scenes {

namespace {

using engine::Element;
using engine::Vector3;
using quorl::VideoPoker::MainMenuVP;
using namespace scenes::ui;

// The lobby, top to bottom on the 1080 x 1920 canvas. On a taller screen the bars, the chest
// bar and the logo keep to the top, the offers, more games and the bottom bar to the bottom,
// and the lobby's list grows between them, showing more rows.
namespace layout {
constexpr float kTopBarY = 870;
constexpr float kChestY = 712;
constexpr float kLogoY = 560;
// The titles' tiles, two to a row from the top; the four variants' two rows show at rest and
// the classic titles' rows scroll up into the lobby's view below the logo.
constexpr std::array<float, 2> kTileX = {-262, 262};
// The view spans y from 460 to -400. Row 0 covers 445 to 45 and row 1 covers 20 to -380, so both
// fit at rest, while row 2 would begin at -405, just out of sight. Changing the tile height, the
// row step or the lobby's place or height upsets this fit.
constexpr float kFirstRowY = 245;
// The tile height of 400 plus a gap of 25.
constexpr float kRowStep = 425;
constexpr int kRowsShown = 2;
constexpr engine::Vector2 kTile{500, 400};
constexpr float kLobbyY = 30;
constexpr float kLobbyHeight = 860;
// The glide after a flick, as phones scroll: the speed falls to 1/e in a quarter second.
constexpr float kFriction = 4;
constexpr float kStopSpeed = 20;
constexpr float kMaxSpeed = 6000;
constexpr float kWheelStep = 140;
// A page is the two rows that show at rest, 850.
constexpr float kPageStep = kRowStep * kRowsShown;
constexpr float kOffersY = -470;
constexpr float kMoreGamesY = -622;  // clear of the bottom reward's sign
constexpr float kBottomY = -830;
}  // namespace layout

// A clip that moves nothing: its single keys hold zero rotation and full scale, so only its length
// has an effect.
engine::AnimationClip StillClip(float length) {
    engine::AnimationClip clip;
    clip.length = length;
    clip.rotation = {{0, {0, 0, 0}}};
    clip.scale = {{0, Vector3::One()}};
    return clip;
}

// The button actions here and in the helpers below keep a plain pointer to the menu. That holds
// because the menu is a component of the canvas the buttons hang under; a button placed elsewhere
// must not outlive it.
void TopBar(Element& canvas, MainMenuVP& menu) {
    Element& top =
        Picture(canvas, "TopUI", "menu_top_bar", {0, layout::kTopBarY}, {1080, 180}).element();
    top.SetAnchor(engine::Anchor::Top, true);
    Element& chips = Picture(top, "Chips", "menu_balance", {-120, 0}, {520, 96}).element();
    Picture(chips, "Coin", "coin", {-215, 0}, {76, 76});
    Label(chips, "Text", "0", {30, 0}, {380, 72}, 48, kWhite, engine::Text::Align::Right).bold =
        true;
    PressButton(top, "StoreButton", "icon_store", {290, 0}, {100, 100}, "",
                [m = &menu] { m->OpenStore(); });
    PressButton(top, "SettingsButton", "icon_settings", {440, 0}, {100, 100}, "",
                [m = &menu] { m->OpenSettings(); });
}

// Gives the menu the chest, the fill picture and the percentage text. The bar starts at zero in
// both picture and text, and the two are separate fields that have to be updated together.
void ChestBar(Element& canvas, MainMenuVP& menu) {
    Element& bar = Node(canvas, "ChestBar", {0, layout::kChestY}, {1040, 130});
    bar.SetAnchor(engine::Anchor::Top);
    engine::Button& chest = PressButton(bar, "topChest", "chest_closed", {-430, 0}, {130, 116}, "",
                                        [m = &menu] { m->OnClickTopChest(); });
    AddChestAnimations(chest.element().AddComponent<engine::Animator>());
    menu.topChest = &chest.element();
    Element& frame = Picture(bar, "Frame", "chest_bar_frame", {80, 0}, {760, 56}).element();
    auto& fill = Picture(frame, "chestFillbar", "chest_bar_fill", {}, {744, 42});
    fill.fillAmount = 0;
    menu.chestFillbar = &fill;
    menu.chestFillText = &Label(frame, "chestFillText", "0 %", {}, {300, 50}, 36, kWhite);
}

// One title: its tile with logo, jackpot and minimum bet ("Image/Text"), and the glow it
// wears while the balance covers that bet.
Element& VariantTile(Element& canvas, MainMenuVP& menu, int index) {
    // The index serves three purposes that must stay in step: the place in kVariantPictures, the
    // GameMode value given to BestPlayOf and the argument of GamePlayScene. The element's name
    // counts from one, so index 5 is "mode6".
    const std::string v = kVariantPictures[static_cast<size_t>(index)];
    const float x = layout::kTileX[static_cast<size_t>(index % 2)];
    // Two tiles share a row, so the column is index % 2 and the row index / 2. Index 5 lands in
    // the right column, x = 262, of row 2, at y = 245 - 2 * 425 = -605, below the view until the
    // list scrolls.
    const float y = layout::kFirstRowY - layout::kRowStep * static_cast<float>(index / 2);
    engine::Button& tile =
        PressButton(canvas, "mode" + std::to_string(index + 1), "menu_tile_" + v, {x, y},
                    layout::kTile, "", [m = &menu, index] { m->GamePlayScene(index); });
    Element& e = tile.element();
    Picture(e, "Logo", "logo_" + v, {0, 120}, {440, 96});
    Label(e, "JackpotTitle", "JACKPOT", {0, 38}, {400, 44}, 34, kGold).bold = true;
    // Left blank, as is the minimum bet in the ribbon.
    Label(e, "jackpot", "", {0, -18}, {440, 70}, 58, kWhite).bold = true;
    Element& ribbon = Picture(e, "Image", "menu_tile_ribbon", {0, -100}, {400, 84}).element();
    Label(ribbon, "Text", "", {}, {380, 60}, 40, kDark).bold = true;
    // What the title returns under best play, below the ribbon.
    char best[48];
    // bestReturn is a fraction, so 0.995 prints as 99.5%; the doubled percent sign prints a single
    // one. A text too long for the buffer would be cut short, not overrun it.
    std::snprintf(
        best, sizeof best, "BEST PLAY RETURNS %.1f%%",
        100 * quorl::VideoPoker::BestPlayOf(static_cast<quorl::VideoPoker::GameMode>(index))
                  .bestReturn);
    Label(e, "BestPlay", best, {0, -160}, {440, 30}, 24, kWhite);
    // Reaches 12 units past the tile on every side and starts hidden.
    Picture(e, "Glow", "menu_tile_glow", {}, {layout::kTile.x + 24, layout::kTile.y + 24})
        .element()
        .SetActive(false);
    return e;
}

// The view the titles' tiles scroll in; the tiles stay children of the canvas ("Canvas/mode1"
// ... "Canvas/mode10") and the list moves them. A drag between tiles scrolls too.
void Lobby(Element& canvas, MainMenuVP& menu) {
    Element& view = Node(canvas, "Lobby", {0, layout::kLobbyY}, {1080, layout::kLobbyHeight});
    view.SetAnchor(engine::Anchor::Middle, true);
    // A fully transparent picture that still takes touches, so the gaps between tiles belong to
    // the list as well.
    auto& catcher = view.AddComponent<engine::Image>();
    catcher.color.a = 0;
    catcher.raycastTarget = true;
    auto& list = view.AddComponent<engine::ScrollView>();
    // Rounds up, so an odd last title still gets a row of its own.
    constexpr int kRows = (quorl::VideoPoker::kGameModeCount + 1) / 2;
    // The list stops when the last rows fill the places of the first two. Ten titles make five
    // rows, so the furthest offset is 3 * 425 = 1275. With fewer than two rows the result would be
    // negative.
    list.maxOffset = layout::kRowStep * static_cast<float>(kRows - layout::kRowsShown);
    list.friction = layout::kFriction;
    list.stopSpeed = layout::kStopSpeed;
    list.maxSpeed = layout::kMaxSpeed;
    list.wheelStep = layout::kWheelStep;
    list.lineStep = layout::kRowStep;
    list.pageStep = layout::kPageStep;
    menu.lobby = &list;
    // The menu keeps the first four tiles in separate fields and the rest in moreModes in index
    // order, so moreModes[0] is "mode5". Code that handles all the tiles has to cover both.
    std::array<Element**, 4> four = {&menu.mode1, &menu.mode2, &menu.mode3, &menu.mode4};
    for (int i = 0; i < quorl::VideoPoker::kGameModeCount; ++i) {
        Element& tile = VariantTile(canvas, menu, i);
        // Being a child of the canvas does not make a tile scroll; it has to be added to the list.
        list.Add(tile);
        if (i < 4)
            *four[static_cast<size_t>(i)] = &tile;
        else
            menu.moreModes.push_back(&tile);
    }
}

// Both offers reuse the tiles' column centres, so they line up under the lobby. The free video
// button starts disabled and is handed to the menu together with its caption, which doubles as the
// timer text.
void Offers(Element& canvas, MainMenuVP& menu) {
    engine::Button& free =
        PressButton(canvas, "freeVideo", "button_green", {layout::kTileX[0], layout::kOffersY},
                    {460, 140}, "", [m = &menu] { m->ShowFreeCoinsAds(); });
    free.interactable = false;
    free.element().SetAnchor(engine::Anchor::Bottom);
    Picture(free.element(), "Icon", "menu_video", {-170, 0}, {96, 96});
    menu.videoDlayTimerText =
        &Label(free.element(), "videoDlayTimerText", "Free Chips", {50, 0}, {320, 80}, 50, kWhite);
    menu.videoDlayTimerText->bold = true;
    menu.freeVideo = &free;

    engine::Button& daily =
        PressButton(canvas, "DailyBonus", "button_blue", {layout::kTileX[1], layout::kOffersY},
                    {460, 140}, "", [m = &menu] { m->OnClickDailyBonus(); });
    daily.element().SetAnchor(engine::Anchor::Bottom);
    Picture(daily.element(), "Icon", "menu_daily", {-170, 0}, {96, 96});
    Label(daily.element(), "Text", "DAILY BONUS", {50, 0}, {320, 80}, 46, kWhite).bold = true;
}

void MoreGames(Element& canvas, MainMenuVP& menu) {
    Element& row = Node(canvas, "MoreGames", {0, layout::kMoreGamesY}, {1040, 140});
    row.SetAnchor(engine::Anchor::Bottom);
    Label(row, "Title", "MORE GAMES", {-370, 0}, {260, 60}, 38, kGold).bold = true;
    // The table's order has to match the pictures, since entry i is drawn with "menu_sibling_" and
    // i + 1.
    const std::array<void (MainMenuVP::*)(), 3> open = {&MainMenuVP::OnClickSiblingApp1Btn,
                                                        &MainMenuVP::OnClickSiblingApp2Btn,
                                                        &MainMenuVP::OnClickSiblingApp3Btn};
    for (size_t i = 0; i < open.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        PressButton(row, "SiblingApp" + n, "menu_sibling_" + n,
                    {-80.0f + 190.0f * static_cast<float>(i), 0}, {120, 120}, "",
                    [m = &menu, f = open[i]] { (m->*f)(); });
    }
}

void BottomBar(Element& canvas, MainMenuVP& menu) {
    Element& bottom = Node(canvas, "BottomUI", {0, layout::kBottomY}, {1080, 260});
    bottom.SetAnchor(engine::Anchor::Bottom, true);
    Picture(bottom, "Bar", "menu_bottom_bar", {}, {1080, 260})
        .element()
        .SetAnchor(engine::Anchor::None, true);
    engine::Button& ad = PressButton(bottom, "ViewAd", "menu_video", {-380, 20}, {150, 150}, "",
                                     [m = &menu] { m->OnClickViewAd(); });
    ad.interactable = false;
    Label(bottom, "ViewAdCaption", "WATCH & WIN", {-380, -90}, {260, 44}, 32, kWhite).bold = true;

    // The rays turn behind the slot machine while its reward is ready.
    Element& rays =
        Picture(bottom, "bottomSunRays", "menu_sun_rays", {0, 40}, {460, 460}).element();
    // The rotation is set up once here; the menu gets the element itself, so it can show or hide
    // the rays as a whole.
    rays.AddComponent<RotateObject>().speed = 24;
    rays.SetActive(false);
    menu.bottomSunRays = &rays;
    engine::Button& reward =
        PressButton(bottom, "BottomReward", "menu_slot_reward", {0, 30}, {280, 230}, "",
                    [m = &menu] { m->OnClickCollectBottomReward(); });
    // The timer is a child of the reward button and so moves with it.
    auto& timer = Label(reward.element(), "bottomTimer", "", {0, -88}, {220, 54}, 44, kGold);
    timer.bold = true;
    menu.bottomTimer = &timer;
    auto& sparks =
        Node(bottom, "bottomParticle", {0, 60}, {10, 10}).AddComponent<engine::ParticleEffect>();
    sparks.sprite = {"spark"};
    sparks.duration = 1e9f;  // for as long as the reward waits
    sparks.restsWithoutInput = true;
    sparks.rate = 14;
    sparks.speed = 260;
    menu.bottomParticle = &sparks;

    PressButton(bottom, "Spin", "menu_spin", {380, 20}, {150, 150}, "",
                [m = &menu] { m->OnClickSpin(); });
    auto& spinCaption =
        Label(bottom, "SpinCaption", "LUCKY WHEEL", {380, -90}, {260, 44}, 32, kWhite);
    spinCaption.bold = true;
    // Until the next free spin the caption counts down to it.
    spinCaption.element().AddComponent<quorl::VideoPoker::SpinCountdown>().label = &spinCaption;
}

void NotEnoughChipsPanel(Element& canvas, MainMenuVP& menu) {
    auto [root, body, popup] =
        ScenePanel(canvas, "NoEnoughChipPanel", {860, 640}, "NOT ENOUGH CHIPS");
    Label(body, "Message", "This table needs more chips. Get free chips in the store!", {0, 80},
          {780, 120}, 38);
    PressButton(body, "Store", "button_gold", {-190, -170}, {330, 120}, "STORE",
                [p = &popup, m = &menu] {
                    p->ClosePopUp();
                    m->OpenStore();
                });
    PressButton(body, "Close", "button_red", {190, -170}, {330, 120}, "OK",
                [p = &popup] { p->ClosePopUp(); });
    menu.NoEnoughChipPanel = &root;
}

void BuildMenu(engine::World& world) {
    AddProcessWideObjects(world);
    // The settings are read while the scene is built and the numbers are copied into the
    // components, so content replaced later takes effect only when the menu is built again.
    const Content& c = CurrentContent();
    Element& canvas = world.CreateRoot("Canvas");
    canvas.size = engine::kCanvasSize;
    canvas.SetAnchor(engine::Anchor::Cover);
    canvas.AddComponent<quorl::Utils::CoroutineUtility>();
    auto& menu = canvas.AddComponent<MainMenuVP>();
    menu.canvas = &canvas;
    menu.numberOfVideosCount = c.numberOfVideosCount;
    menu.delayForNextVideo = c.delayForNextVideo;

    Picture(canvas, "Background", "menu_bg", {}, engine::kCanvasSize)
        .element()
        .SetAnchor(engine::Anchor::Cover);
    TopBar(canvas, menu);
    ChestBar(canvas, menu);
    Picture(canvas, "Logo", "menu_logo", {0, layout::kLogoY}, {820, 170})
        .element()
        .SetAnchor(engine::Anchor::Top);
    Lobby(canvas, menu);
    Offers(canvas, menu);
    MoreGames(canvas, menu);
    BottomBar(canvas, menu);

    // The scene loads at the end of the frame of the press: the fade only marks the moment.
    Element& fade = Node(canvas, "transition", {}, engine::kCanvasSize);
    fade.SetAnchor(engine::Anchor::Cover);
    fade.AddComponent<engine::Animator>().clips["fadeOut"] = StillClip(0.3f);
    menu.transition = &fade;

    NotEnoughChipsPanel(canvas, menu);
    menu.Store = &StorePanel(canvas);
    // Added before the daily pop-up, which takes the address of DailyLoginReaward's host while it
    // is being built.
    canvas.AddComponent<DailyLoginReaward>().dailyAmount = c.dailyAmount;
    menu.dailyBonusPopUp = &DailyBonusPopUp(canvas);
    // These four are given no canvas: the menu receives templates, unlike the store and daily
    // panels, which are built into the scene above.
    menu.settings = SettingsTemplate();
    menu.coinReceivedPop = CoinReceivedTemplate();
    menu.getReardThroughChest = ChestRewardTemplate();
    menu.SlotMachine = SlotMachineTemplate();

    // The top bar is found by name and dereferenced without a test, so TopBar must have run and
    // its element must keep the name "TopUI".
    AddAccount(world, canvas, *canvas.Find("TopUI"));

    // Escape closes the panel on top.
    canvas.AddComponent<engine::KeyBindings>().Bind(engine::Key::Escape, {{"**/Close"}});
}

}  // namespace

// Only hands the builder over; no element is created until the world loads the scene.
void RegisterMenuScene(engine::World& world) {
    world.RegisterScene(kMainMenuScene, BuildMenu);
}

}  // namespace scenes
