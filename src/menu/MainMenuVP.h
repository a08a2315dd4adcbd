#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/scene_names.h"
#include "menu/DailyLoginReaward.h"
#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/scroll.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "player/BalanceScreen.h"

namespace quorl::VideoPoker {

// The hub screen: the balance, every title's tile with its minimum bet, jackpot and return
// under best play (the four variants first, the classic titles after them in a lobby that
// scrolls), the chest, the bottom slot reward every 30 minutes, the free-chips videos, the daily
// bonus, the store, the settings and the sibling apps. It does no chip arithmetic: every reward is
// credited by the part that owns it.
class MainMenuVP : public engine::Component, public BalanceScreen {
  public:
    engine::Element* canvas = nullptr;
    engine::Template settings;
    engine::Element* mode1 = nullptr;
    engine::Element* mode2 = nullptr;
    engine::Element* mode3 = nullptr;
    engine::Element* mode4 = nullptr;
    // The classic titles' tiles after the four, in GameMode order, and the list they scroll in.
    std::vector<engine::Element*> moreModes;
    engine::ScrollView* lobby = nullptr;
    engine::Element* transition = nullptr;
    engine::Element* topChest = nullptr;
    engine::Image* chestFillbar = nullptr;
    engine::Text* chestFillText = nullptr;
    engine::Template getReardThroughChest;
    engine::ParticleEffect* bottomParticle = nullptr;
    engine::Element* bottomSunRays = nullptr;
    engine::Text* bottomTimer = nullptr;
    bool breadyToCollecrRewrad = false;
    engine::Template SlotMachine;
    engine::Element* Store = nullptr;
    engine::Element* NoEnoughChipPanel = nullptr;
    engine::Template coinReceivedPop;
    engine::Element* dailyBonusPopUp = nullptr;
    int numberOfVideosCount = 3;
    int delayForNextVideo = 30;  // minutes
    engine::Button* freeVideo = nullptr;
    engine::Text* videoDlayTimerText = nullptr;

    void Start() override;
    // The daily reward event reaches the menu while it is enabled.
    void OnEnable() override;
    void OnDisable() override;
    // The free-chips button follows its count and cooldown every frame.
    void Update() override;

    // Handlers of the screen's controls.
    void GamePlayScene(int index);
    void OpenSettings();
    void OpenStore();
    void OnClickSpin();
    void OnClickDailyBonus();
    void OnClickCollectBottomReward();
    void OnClickTopChest();
    void ShowFreeCoinsAds();
    // "BottomUI/ViewAd": a free-chips video under the same count and cooldown.
    void OnClickViewAd();
    void OnClickSiblingApp1Btn();
    void OnClickSiblingApp2Btn();
    void OnClickSiblingApp3Btn();

    // Called by the parts that pay rewards while the menu is open.
    std::string_view BalanceScene() const override { return scenes::kMainMenuScene; }
    void UpdateCash() override;
    void FillChestBar(int amt) override;
    void ShowCoinReceivedPop(std::int64_t coin) override;
    // The daily reward pop-up on streak day dayCount; the amounts come from the screen's
    // daily reward list, whatever the event carried.
    void ShowDailyRewardPopUp(int dayCount, int amount);

    void LoadGameScene(int index);
    void ShowNotEnoughChips();
    void OnClickBottomSlotButton();
    void ShowTime();
    void ShowTimer();
    void CheckForBottomReawrd();
    void checkForBOttomAdBtn();
    void CheckIsAdReadyToShowForFreeChips();
    void IncrementAdCountForFreeChip();
    std::int32_t GetAdCountForFreeChip() const;
    void ResetAdCountForFreeChip();
    void SetTimeToNextAdForFreeChip();
    std::string LasttimeAdWatchedForFreeChip() const;

    static constexpr const char* kAdCountKey = "AdCountForFreeChip";
    static constexpr const char* kNextAdTimeKey = "adWatchedtimeForChip";

  private:
    engine::Element* Variant(int index) const;
    void OpenSiblingApp(const std::string& link);
    engine::Button* viewAd_ = nullptr;
    // The slot bonus or the chest reward is on screen.
    bool RewardPanelUp() const;
    engine::Ref<engine::Element> chestPopUp_;
    engine::Ref<engine::Element> slotPanel_;
    // The streak day whose pop-up waits for another reward panel to close; 0 for none.
    int pendingDailyDay_ = 0;
    DailyRewardEvent::Token dailySubscription_ = 0;
};

}  // namespace quorl::VideoPoker
