#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "presentation/DailyRewardHost.h"

namespace engine {
class Element;
}

// The common behaviour of a pop-up panel: it closes with or without the shrinking animation,
// and StartEnableTouch switches its background's touches on a moment after it opens (the
// scenes build panels that block at once; a closing settings panel switches them off). Sits
// on the panel's root, whose own image is the background.
class PopUp : public engine::Component {
  public:
    bool isDailyBonus = false;
    bool isVideoPopUP = false;
    std::int32_t dailyLoginRewardAmount = 0;
    // The daily reward pop-up's claims go there; unset, they do nothing.
    DailyRewardHost* daily = nullptr;

    void StartEnableTouch();
    void EnableTouch();
    void ClosePopUp();
    void DisableObject();
    void QuitGame();

    // The daily reward pop-up. Each offer pays once: a claim, plain or doubled, locks the
    // claims and marks today's cell.
    void SetDailyRewardAmount(std::int32_t amount);
    void ClaimDailyBonus();
    void ClaimDailBonus2X();
    void ClaimDailyBonus(std::int32_t amount);
    // Shows the pop-up on streak day dayCount: the seven cells with their amounts, past days
    // marked and today's lit, today's claims pressable while its offer is unclaimed.
    void ShowDailyReward(std::int32_t dayCount, const std::vector<std::int32_t>& amounts);
    // A doubled claim is paid when its video ends: the pop-up then locks its claims. Its
    // double claim follows the video's readiness while it is up.
    void Update() override;

  private:
    void DrawDailyCells();
    bool DoubleClaimOpen() const;
    std::int32_t dailyDay_ = 0;  // 0 until shown
    std::vector<std::int32_t> dailyAmounts_;
    bool dailyClaimShown_ = false;
};

namespace presentation {

// The opening every screen gives a pop-up: its child "Image" starts at scale 0.1 and grows to
// maxScale on the screen's shared animation routines.
void OpenPopUp(engine::Element& panel, float maxScale);
// Turns touches on the panel's own background image on or off.
void SetTouchable(engine::Element& panel, bool on);
// Touches on the panel come on a moment after it opens (a pop-up's or the settings' delay).
void StartEnableTouch(engine::Element& panel);

}  // namespace presentation
