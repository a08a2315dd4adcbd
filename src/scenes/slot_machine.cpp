/*
 * Builds the slot bonus panel from a template: reels, lever, win bar, coin effect and sounds.
 * Build adds StartSlotMiniGame and the outcome table to the root and hands the first pointers to
 * all it has to move or show. Every reel gets two sets of clips, one for resting and rolling and
 * one for landing, made by ReelControllers as timed events that change the symbol picture
 * directly. A pull of the lever goes to the component, which has the table of outcomes at hand.
 */
#include "scenes/slot_machine.h"

#include <array>
#include <memory>
#include <string>

#include "art/synth.h"
#include "menu/MiniGameSlots.h"
#include "menu/StartSlotMiniGame.h"
#include "platform/engine/audio.h"
#include "platform/engine/ui.h"
#include "scenes/content.h"
#include "scenes/ui_build.h"

namespace scenes {

namespace {

using engine::AnimationClip;
using engine::Element;
using namespace scenes::ui;

namespace layout {
constexpr engine::Vector2 kBody{900, 980};
constexpr float kReelsY = 40;
// The reels are 220 wide and 250 apart, so 30 units of the frame show between them.
constexpr std::array<float, 3> kReelX = {-250, 0, 250};
constexpr engine::Vector2 kReel{220, 360};
constexpr engine::Vector2 kSymbol{190, 190};
// How far a symbol moves as the next one comes in while the reel rolls.
constexpr float kRollStep = 90;
// The win bar and the "No win" text both use this height.
constexpr float kWinBarY = -330;
}  // namespace layout

engine::AudioClip Clip(const char* name) {
    return {name, art::SynthClipLength(name)};
}

// The rest and stop controllers of one reel. Rolling swaps the symbol three times a cycle,
// sliding it down behind a streak; stopping lands the reel with a little bounce.
std::pair<ReelAnimation, ReelAnimation> ReelControllers(engine::Image& symbol, Element& blur,
                                                        size_t index) {
    // The events run long after this function has returned, so they capture pointers to the symbol
    // and the streak, not the reference parameters.
    engine::Image* img = &symbol;
    Element* streak = &blur;
    // Undoes all that rolling changes: streak off, symbol centred, full opacity. Idle and Stop
    // both run it at time 0, so a reel cut off in mid roll does not stay shifted or faded.
    auto settle = [img, streak] {
        streak->SetActive(false);
        img->element().localPosition.y = 0;
        img->color.a = 1;
    };
    ReelAnimation rest;
    rest.entry = "Idle";
    AnimationClip idle;
    // Idle has nothing to play beyond its one event, so its length is merely close to zero.
    idle.length = 0.01f;
    idle.events = {{0, settle}};
    rest.clips["Idle"] = idle;
    AnimationClip roll;
    roll.length = 0.3f;
    roll.loop = true;
    roll.events.push_back({0, [img, streak] {
                               streak->SetActive(true);
                               img->color.a = 0.75f;
                           }});
    // The counter is shared, not copied, so the three events and later copies of the clip go on
    // from one position. Starting at index * 3 sets the reels apart: before the wrap, reel 0 first
    // shows entry 1, reel 1 entry 4 and reel 2 entry 7.
    auto next = std::make_shared<size_t>(index * 3);
    // The events fall at 0, 0.1 and 0.2 seconds and set y to 90, 0 and -90, so each swap appears
    // one step lower. The clip loops at 0.3, which keeps the swaps evenly spaced across the seam.
    for (int k = 0; k < 3; ++k)
        roll.events.push_back({0.1f * static_cast<float>(k), [img, next, k] {
                                   *next = (*next + 1) % kSlotSymbols.size();
                                   img->sprite = {kSlotSymbols[*next]};
                                   img->element().localPosition.y =
                                       layout::kRollStep * static_cast<float>(1 - k);
                               }});
    rest.clips["Rolling"] = roll;

    ReelAnimation stopped;
    stopped.entry = "Stop";
    AnimationClip stop;
    stop.length = 0.25f;
    // The bounce is in height alone: squashed to 0.93, stretched to 1.04 at 0.12 seconds, back to
    // exactly 1 at the end.
    stop.scale = {{0, {1, 0.93f, 1}}, {0.12f, {1, 1.04f, 1}}, {0.25f, {1, 1, 1}}};
    stop.events = {{0, settle}};
    stopped.clips["Stop"] = stop;
    return {rest, stopped};
}

MiniGameSlots& Table(Element& root) {
    auto& table = root.AddComponent<MiniGameSlots>();
    for (const SlotRowContent& r : CurrentContent().ManiaPotAllGains) {
        AllGainsManiaPot row;
        row.name = r.name;
        // Taken before the row is added, so the ids run 0, 1, 2 and equal the row's index in the
        // table.
        row.id = static_cast<std::int32_t>(table.ManiaPotAllGains.size());
        row.Row1 = {r.Row1};
        row.Row2 = {r.Row2};
        row.Row3 = {r.Row3};
        row.isWinning = r.isWinning;
        row.isJackpot = r.isJackpot;
        row.isFloat = r.isFloat;
        row.idFloat = r.idFloat;
        row.GainValue = r.GainValue;
        row.probabilityWeight = r.probabilityWeight;
        table.ManiaPotAllGains.push_back(row);
    }
    return table;
}

void Build(Element& root) {
    Element& body = Panel(root, layout::kBody, "slot_frame");
    PanelTitle(body, "BONUS SLOT");
    auto& slot = root.AddComponent<StartSlotMiniGame>();
    slot.lootManiaPotTable = &Table(root);

    // What the reels show before the first pull: three different symbols, so the panel does not
    // open on a winning line.
    constexpr std::array<const char*, 3> kShown = {"slot_symbol_bar", "slot_symbol_seven",
                                                   "slot_symbol_cherry"};
    Element& reels = Node(body, "Reels", {0, layout::kReelsY}, {760, 400});
    for (size_t i = 0; i < 3; ++i) {
        Element& reel = Picture(reels, "Reel" + std::to_string(i + 1), "slot_reel",
                                {layout::kReelX[i], 0}, layout::kReel)
                            .element();
        Element& blur = Picture(reel, "Blur", "slot_reel_blur", {}, layout::kReel).element();
        blur.SetActive(false);
        auto& symbol = Picture(reel, "Symbol", kShown[i], {}, layout::kSymbol);
        auto& anim = reel.AddComponent<engine::Animator>();
        auto [rest, stopped] = ReelControllers(symbol, blur, i);
        // This copy must come before rest is moved from below; afterwards its clips could no
        // longer be relied on.
        anim.clips = rest.clips;
        slot.AnimRoll[i] = &anim;
        slot.ImgRoll[i] = &symbol;
        slot.RowllingController[i] = std::move(rest);
        // Entries 0 to 2 hold the rolling sets and 3 to 5 the landing ones, so reel 1 uses entries
        // 1 and 4.
        slot.RowllingController[i + 3] = std::move(stopped);
    }
    Picture(body, "Payline", "slot_payline", {0, layout::kReelsY}, {800, 16});

    slot.handleUp = {"slot_lever_up"};
    slot.handleDown = {"slot_lever_down"};
    auto& lever = PressButton(body, "Handle", slot.handleUp.name, {470, 60}, {120, 460}, "",
                              [s = &slot] { s->OnClickHandle(); });
    slot.handle = &lever.element();

    Element& bar =
        Picture(body, "WinCoinBar", "panel_gold", {0, layout::kWinBarY}, {620, 130}).element();
    Picture(bar, "Coin", "coin", {-240, 0}, {80, 80});
    Label(bar, "Text", "0", {40, 0}, {460, 100}, 72, kDark).bold = true;
    slot.WinCoinBar = &bar;
    // Same place and size as the win bar, so the two are meant to show one at a time; the
    // component has a handle to each.
    auto& noWin = Label(body, "NoWin", "No win", {0, layout::kWinBarY}, {620, 130}, 72, kWhite);
    noWin.bold = true;
    slot.NoWinText = &noWin.element();

    auto& fx = Node(body, "WinParticle", {0, layout::kReelsY}, {10, 10})
                   .AddComponent<engine::ParticleEffect>();
    fx.sprite = {"coin"};
    fx.duration = 1.2f;
    fx.rate = 60;
    fx.speed = 800;
    fx.color = {1, 1, 1, 1};
    slot.WinParticle = &fx;

    slot.OneShotSFX = &root.CreateChild("OneShotSFX").AddComponent<engine::AudioSource>();
    // The looping roll has a source apart from the one-shot sounds, so ending the loop does not
    // cut them off.
    slot.soundSFX = &root.CreateChild("RollingSFX").AddComponent<engine::AudioSource>();
    slot.soundSFX->loop = true;
    slot.rollingSound = Clip("slotRollingSound");
    slot.stopRollingSound = Clip("slotStopRollingSound");
    slot.noWinSound = Clip("slotNoWinSound");
    slot.winSound = Clip("slotWinSound");
}

}  // namespace

engine::Template SlotMachineTemplate() {
    return engine::Template("SlotMachine", Build);
}

}  // namespace scenes
