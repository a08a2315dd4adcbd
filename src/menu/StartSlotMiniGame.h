#pragma once

#include <array>
#include <map>
#include <string>

#include "menu/MiniGameSlots.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"

// What a reel's animation controller holds: its clips by trigger, and the state the reel
// enters when it gets the controller.
struct ReelAnimation {
    std::map<std::string, engine::AnimationClip> clips;
    std::string entry;
};

// Gives a reel's animator another controller, which starts from its entry state.
void AssignController(engine::Animator& reel, const ReelAnimation& controller);

// The slot bonus panel: one second after it opens its lever pulls itself, the three reels
// roll and stop one after another on the drawn row, a winning row pays, and the panel closes.
class StartSlotMiniGame : public engine::Component {
  public:
    engine::AudioSource* OneShotSFX = nullptr;
    engine::AudioSource* soundSFX = nullptr;
    std::array<engine::Animator*, 3> AnimRoll{};
    // 0..2: reels 1..3 at rest (they can roll); 3..5: reels 1..3 stopped.
    std::array<ReelAnimation, 6> RowllingController;
    std::array<engine::Image*, 3> ImgRoll{};
    MiniGameSlots* lootManiaPotTable = nullptr;
    AllGainsManiaPot selectedGain;
    engine::Element* handle = nullptr;
    engine::Picture handleDown;
    engine::Picture handleUp;
    engine::ParticleEffect* WinParticle = nullptr;
    engine::AudioClip rollingSound, stopRollingSound, noWinSound, winSound;
    engine::Element* WinCoinBar = nullptr;
    // Shown instead of the win bar when the row pays nothing ("No win").
    engine::Element* NoWinText = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The lever: the first pull (its own, a second after opening, or the player's) rolls the
    // reels; any later one does nothing.
    void OnClickHandle();
    void LaunchManiaPot();
    engine::Routine EndRolling1();
    engine::Routine EndRolling2();
    engine::Routine EndRolling3();
    engine::Routine EndRolling();
    void PlaySound(const engine::AudioClip& clip);
    void PlayOneShotWithClip(const engine::AudioClip& clip);

    bool pulled() const { return pulled_; }

  private:
    void StopReel(size_t reel, const engine::Picture& picture);
    void RefreshMenuBalance();
    bool pulled_ = false;
};
