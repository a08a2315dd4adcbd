#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "presentation/SoundManager.h"
#include "scenes/card_content.h"
#include "scenes/content.h"
#include "scenes/scenes.h"

namespace scenes {

namespace {

using engine::AudioClip;

// Clip names are the sound manager's field names; the desktop synthesises each by name.
void SetUpSounds(SoundManager& sm, engine::Element& root) {
    auto source = [&](const char* name) -> engine::AudioSource& {
        return root.CreateChild(name).AddComponent<engine::AudioSource>();
    };
    sm.musicAudioSrc = &source("CityMusic");
    sm.musicAudioSrc->clip = {"gameTypeSound", 0.8f};
    sm.musicAudioSrc->volume = 0.6f;
    sm.soundAudioSrc = &source("Effects");
    sm.soundAudioSrc->volume = 1.0f;
    sm.BgMusicSrc = &source("BgMusic");

    sm.buttonClickSound = {"buttonClickSound", 0.12f};
    sm.popUpOpenSound = {"popUpOpenSound", 0.3f};
    sm.cardClickSound = {"cardClickSound", 0.1f};
    sm.cardMoveSound = {"cardMoveSound", 0.35f};
    sm.cardFlipSound = {"cardFlipSound", 0.15f};
    sm.winTextSound = {{"winTextSound0", 0.8f}, {"winTextSound1", 0.8f}, {"winTextSound2", 0.8f}};
    sm.coinSound = {"coinSound", 0.6f};
    sm.gameTypeSound = {"gameTypeSound", 0.8f};
    sm.noWinSound = {"noWinSound", 0.7f};
    sm.bgMusic = {"bgMusic", 16.0f};
    sm.youWinWinSound = {"youWinWinSound", 1.2f};
    sm.bigWinWinSound = {"bigWinWinSound", 1.8f};
    sm.megaWinSound = {"megaWinSound", 2.5f};
    sm.jackpotWinSound = {"jackpotWinSound", 3.5f};
    sm.miniWinSound = {"miniWinSound", 0.8f};
    sm.miniLooseSound = {"miniLooseSound", 0.8f};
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
    vpc.storeAdRewardAmt = c.storeAdRewardAmt;
    vpc.rewardThroughFreeAds = c.rewardThroughFreeAds;
    vpc.siblingAppLinkItune1 = c.siblingAppLinkItune1;
    vpc.siblingAppLinkAndroid1 = c.siblingAppLinkAndroid1;
    vpc.siblingAppLinkItune2 = c.siblingAppLinkItune2;
    vpc.siblingAppLinkAndroid2 = c.siblingAppLinkAndroid2;
    vpc.siblingAppLinkItune3 = c.siblingAppLinkItune3;
    vpc.siblingAppLinkAndroid3 = c.siblingAppLinkAndroid3;

    auto& smRoot = world.CreateRoot("SoundManager");
    SetUpSounds(smRoot.AddComponent<SoundManager>(), smRoot);
}

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kStartScene, [](engine::World& w) { AddProcessWideObjects(w); });
    RegisterTableScene(world);
    world.RegisterScene(kCardsTestScene, BuildCardsTestScene);
}

}  // namespace scenes
