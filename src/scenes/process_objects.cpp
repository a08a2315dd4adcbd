/*
 * Builds the objects that live beside a scene's canvas and ties scene names to their builders.
 * AddProcessWideObjects reads the content values, copies them into the controller components,
 * picks a source of rewarded video, fills in the sound manager and ends with the save notice and
 * the consent panel. The start, spin wheel and table builders call it before they make their own
 * canvas, so the controllers are there when the screen's components are added. RegisterScenes
 * passes builders as functions and does not run them itself.
 */
#include "art/synth.h"
#include "menu/DailyLoginReaward.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "player/GameController.h"
#include "player/VideoPokerController.h"
#include "presentation/SoundManager.h"
#include "scenes/card_content.h"
#include "scenes/consent_panel.h"
#include "scenes/content.h"
#include "scenes/house_video.h"
#include "scenes/save_notice.h"
#include "scenes/scenes.h"

namespace scenes {

namespace {

using engine::AudioClip;

// Clip names are the sound manager's field names; each clip is the synthesised sound of
// that name, and its length is that sound's own.
AudioClip Clip(const char* name) {
    // The one name is both the clip's name and the key to its length, so the two cannot drift
    // apart.
    return {name, art::SynthClipLength(name)};
}

// The manager keeps plain pointers to its sources. They are made as children of its own root so
// that they belong to the same tree as the component that points at them.
void SetUpSounds(SoundManager& sm, engine::Element& root) {
    auto source = [&](const char* name) -> engine::AudioSource& {
        return root.CreateChild(name).AddComponent<engine::AudioSource>();
    };
    sm.musicAudioSrc = &source("CityMusic");
    sm.musicAudioSrc->clip = Clip("gameTypeSound");
    sm.musicAudioSrc->volume = 0.6f;
    sm.soundAudioSrc = &source("Effects");
    sm.soundAudioSrc->volume = 1.0f;
    // Unlike the music source, this one gets no clip or volume here; the bgMusic clip below goes
    // to the manager itself.
    sm.BgMusicSrc = &source("BgMusic");

    sm.buttonClickSound = Clip("buttonClickSound");
    sm.popUpOpenSound = Clip("popUpOpenSound");
    sm.cardClickSound = Clip("cardClickSound");
    sm.cardMoveSound = Clip("cardMoveSound");
    sm.cardFlipSound = Clip("cardFlipSound");
    sm.winTextSound = {Clip("winTextSound0"), Clip("winTextSound1"), Clip("winTextSound2")};
    sm.coinSound = Clip("coinSound");
    sm.gameTypeSound = Clip("gameTypeSound");
    sm.noWinSound = Clip("noWinSound");
    sm.bgMusic = Clip("bgMusic");
    sm.youWinWinSound = Clip("youWinWinSound");
    sm.bigWinWinSound = Clip("bigWinWinSound");
    sm.megaWinSound = Clip("megaWinSound");
    sm.jackpotWinSound = Clip("jackpotWinSound");
    sm.miniWinSound = Clip("miniWinSound");
    sm.miniLooseSound = Clip("miniLooseSound");
}

}  // namespace

void AddProcessWideObjects(engine::World& world) {
    using quorl::VideoPoker::VideoPokerController;
    const Content& c = CurrentContent();

    auto& vpcRoot = world.CreateRoot("VideoPokerController");
    auto& vpc = vpcRoot.AddComponent<VideoPokerController>();
    vpc.betAmtForJackorBetter = c.betAmtForJackorBetter;
    vpc.betAmtForDucesWild = c.betAmtForDucesWild;
    vpc.betAmtForTenOrBetter = c.betAmtForTenOrBetter;
    vpc.betAmtForJackorPoker = c.betAmtForJackorPoker;
    vpc.payOutMultiplier = c.payOutMultiplier;
    // Both arrays are indexed by the mode's number, so the modes must count up from 0 without gaps
    // to kGameModeCount - 1. A mode without pays of its own is skipped, and its entry stays as the
    // controller constructed it.
    for (int m = 0; m < quorl::VideoPoker::kGameModeCount; ++m)
        if (quorl::VideoPoker::HasOwnPays(static_cast<quorl::VideoPoker::GameMode>(m)))
            vpc.payTables[static_cast<std::size_t>(m)] = c.payTables[static_cast<std::size_t>(m)];
    vpc.titleBets = c.titleBets;
    vpc.storeAdRewardAmt = c.storeAdRewardAmt;
    vpc.rewardThroughFreeAds = c.rewardThroughFreeAds;
    vpc.siblingAppLinkItune1 = c.siblingAppLinkItune1;
    vpc.siblingAppLinkAndroid1 = c.siblingAppLinkAndroid1;
    vpc.siblingAppLinkItune2 = c.siblingAppLinkItune2;
    vpc.siblingAppLinkAndroid2 = c.siblingAppLinkAndroid2;
    vpc.siblingAppLinkItune3 = c.siblingAppLinkItune3;
    vpc.siblingAppLinkAndroid3 = c.siblingAppLinkAndroid3;

    // Rewarded videos come from an installed network when there is one, otherwise from the
    // game's own house videos, which live beside the controller.
    auto& gcRoot = world.CreateRoot("GameController");
    auto& gc = gcRoot.AddComponent<quorl::VideoPoker::GameController>();
    // The game's identifiers at the advertising network; the house videos ignore them.
    gc.iosId = c.iosId;
    gc.androidId = c.androidId;
    gc.daily = &DailyLoginReaward::Host();
    if (auto* installed = services::DefaultRewardedVideo()) {
        gc.video = installed;
    } else {
        auto& house = gcRoot.AddComponent<HouseVideos>();
        house.videoLength = static_cast<float>(c.houseVideoSeconds);
        house.available = c.houseVideosAvailable;
        gc.video = &house;
    }

    auto& smRoot = world.CreateRoot("SoundManager");
    SetUpSounds(smRoot.AddComponent<SoundManager>(), smRoot);

    AddSaveProblemNotice(world);
    AddConsentPanel(world);
}

void RegisterScenes(engine::World& world) {
    // The start builder is visible through the header and is registered directly. The table and
    // wheel builders are local to their files, so those files offer a function that registers
    // them.
    world.RegisterScene(kStartScene, BuildStartScene);
    RegisterTableScene(world);
    RegisterMenuScene(world);
    RegisterSpinWheelScene(world);
    world.RegisterScene(kCardsTestScene, BuildCardsTestScene);
}

}  // namespace scenes
