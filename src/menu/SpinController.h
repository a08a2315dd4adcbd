#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/datetime.h"
#include "platform/engine/routine.h"

namespace engine {
class Button;
class Element;
class ParticleEffect;
class Text;
}  // namespace engine

namespace quorl::VideoPoker {

// The spin wheel screen: a wheel of 24-degree segments that turns in 12-degree steps, slows
// down, settles on a segment and pays its amount. One spin per cooldown.
class SpinController : public engine::Component {
  public:
    // The settings key of the next free spin, a stored date-time.
    static constexpr const char* kNextSpinKey = "SpinWheelNextSpin";
    // The settings key of the angle the wheel last rested on, whole degrees: the next spin
    // starts from it, so every segment can be reached.
    static constexpr const char* kAngleKey = "SpinWheelAngle";
    static constexpr int kStep = 12;
    static constexpr int kSegment = 24;

    engine::Element* wheel = nullptr;
    std::vector<std::int32_t> winningAmounts;
    std::vector<engine::Text*> winningAmountText;
    engine::Button* spinButton = nullptr;
    engine::ParticleEffect* coinShower = nullptr;
    int randomValue = 0;
    float timeInterval = 0.05f;
    int finalAngle = 0;
    int winAmount = 0;
    // Seconds from one spin to the next free one.
    double cooldownSeconds = 4 * 3600;
    // The screen's balance, refreshed when a spin pays; and the spin button's label.
    engine::Text* balanceText = nullptr;
    engine::Text* spinButtonText = nullptr;
    // Names the amount a spin won once the wheel rests ("YOU WIN 20,000").
    engine::Text* winText = nullptr;
    // Played at every step, like the pointer clicking over the pegs.
    engine::AudioClip tickSound;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnClickSpinButton();
    void OnClickback();
    engine::Routine Spin();

    bool spinning() const { return !spinAllowed_; }

    // QA only: the next spin takes this many steps (80..99) instead of drawing them.
    static void SetNextSpinSteps(int steps);

    // Steps after which the waits become 0.1 s: 0.7 x randomValue in single precision,
    // rounded half to even.
    static int Threshold(int randomValue);
    // Whole degrees 0..359 the wheel rests on after `steps` steps from `fromAngle` degrees,
    // the alignment step included.
    static int RestingAngle(float fromAngle, int steps);
    // When the next spin is free; nullopt when one is due now or none was ever taken. A
    // damaged stored time counts as none and is logged (once: it is removed).
    static std::optional<engine::DateTime> NextFreeSpin();
    // The wait until the next free spin as "HH:MM:SS"; empty when a spin is due.
    static std::string TimeLeftText();
    // The angle the wheel last rested on, if one is stored; a damaged one is logged and
    // removed.
    static std::optional<int> StoredAngle();

  private:
    static std::string TimeLeft(const std::optional<engine::DateTime>& next);
    bool SpinDue() const;
    // The amount of the segment at a resting angle, if the angle is a segment's.
    std::optional<std::int32_t> AmountAt(int angle) const;
    void ShowBalance();

    bool spinAllowed_ = false;
    std::optional<engine::DateTime> nextSpin_;
};

// Shows the wait until the next free spin on a label elsewhere (the menu's spin button), or
// the label's own text once a spin is due.
class SpinCountdown : public engine::Component {
  public:
    engine::Text* label = nullptr;

    void Start() override;
    void Update() override;

  private:
    std::string readyText_;
};

}  // namespace quorl::VideoPoker
