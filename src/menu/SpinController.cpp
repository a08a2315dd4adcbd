/*
 * Runs the wheel screen from the stored cooldown to the payout. Start restores the last resting
 * angle and the next free time, then spins at once if one is due; the button leads to the same
 * Spin routine. Spin works out the resting angle before the wheel moves, stores it with the next
 * free time and the held amount, then animates to that angle and pays. RestingAngle and the loop
 * in Spin must therefore step alike, or the amount shown would differ from the one held.
 * SpinCountdown reads the same stored time for a label elsewhere.
 */
#include "menu/SpinController.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <variant>

#include "common/scene_names.h"
#include "menu/BonusPayout.h"
#include "platform/engine/engine.h"
#include "platform/engine/stored_time.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "presentation/SoundManager.h"

namespace quorl::VideoPoker {

namespace {

// Angles as the engine reports them: from 0 up to 360.
float Wrap(float degrees) {
    // fmod keeps the sign of its input, so -12 stays -12 and needs the added turn to become 348.
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Rounds instead of truncating, so that an angle carried as 47.9999 still counts as 48 in the
// segment tests.
int Whole(float degrees) {
    return static_cast<int>(std::lround(degrees));
}

// The wheel's angle on the screen: its own turn and that of everything it sits on.
float WorldAngle(const engine::Element& e) {
    // Sums the z angles up the parent chain, which holds as long as nothing in it turns about
    // another axis.
    float a = 0;
    for (const engine::Element* p = &e; p; p = p->parent())
        a += p->localRotation.z;
    return Wrap(a);
}

std::optional<int>& NextSteps() {
    static std::optional<int> steps;
    return steps;
}

}  // namespace

void SpinController::SetNextSpinSteps(int steps) {
    NextSteps() = steps;
}

int SpinController::Threshold(int value) {
    const float t = 0.7f * static_cast<float>(value);
    return static_cast<int>(std::nearbyint(t));
}

// From 0 with 85 steps the wheel turns 1020 degrees and stands at 300, which is 12 past a segment,
// so one more step brings it to 312. With 80 steps it stands at 240, already a segment. The last
// modulo turns a value rounded up to 360 back into 0.
int SpinController::RestingAngle(float fromAngle, int steps) {
    float a = Wrap(fromAngle);
    for (int i = 0; i < steps; ++i)
        a = Wrap(a + kStep);
    if (Whole(a) % kSegment != 0) a = Wrap(a + kStep);
    return Whole(a) % 360;
}

// A time already past is returned as it is; SpinDue and TimeLeft compare it with the clock. Blank
// text counts as no time and is not logged, while a number or unreadable text is logged and
// removed.
std::optional<engine::DateTime> SpinController::NextFreeSpin() {
    auto& prefs = engine::Prefs();
    const auto stored = prefs.Get(kNextSpinKey);
    if (!stored) return std::nullopt;
    const std::string* text = std::get_if<std::string>(&*stored);
    if (text && text->find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    if (text)
        if (auto t = engine::ParseStoredTime(*text, engine::CurrentCulture())) return t;
    engine::LogWarning(std::string("Stored time \"") + kNextSpinKey + "\" holds " +
                       (text ? "\"" + *text + "\"" : std::string("a number")) +
                       ", not a date-time; a spin is due");
    prefs.DeleteKey(kNextSpinKey);
    prefs.Save();
    return std::nullopt;
}

std::optional<int> SpinController::StoredAngle() {
    auto& prefs = engine::Prefs();
    const auto stored = prefs.Get(kAngleKey);
    if (!stored) return std::nullopt;
    const auto* angle = std::get_if<std::int32_t>(&*stored);
    // Zero is a valid angle. Anything off the 24-degree grid is refused, because the wheel would
    // open between two segments.
    if (angle && *angle >= 0 && *angle < 360 && *angle % kSegment == 0) return *angle;
    engine::LogWarning(std::string("\"") + kAngleKey +
                       "\" holds no segment's angle; the wheel opens at its own");
    prefs.DeleteKey(kAngleKey);
    prefs.Save();
    return std::nullopt;
}

std::string SpinController::TimeLeftText() {
    return TimeLeft(NextFreeSpin());
}

std::string SpinController::TimeLeft(const std::optional<engine::DateTime>& next) {
    const engine::DateTime now = engine::StoredNow();
    if (!next || *next <= now) return {};
    // Rounding means a wait under half a second reads "00:00:00" rather than empty; 3725 seconds
    // read "01:02:05". Hours are not wrapped into days.
    const long long s = std::llround(next->SecondsSince(now));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
    return buf;
}

bool SpinController::SpinDue() const {
    return !nextSpin_ || *nextSpin_ <= engine::StoredNow();
}

// Angle 48 gives index 2, and a full turn holds 15 segments. A list with fewer amounts yields
// nullopt for the segments beyond its end.
std::optional<std::int32_t> SpinController::AmountAt(int angle) const {
    if (angle < 0 || angle > 360 || angle % kSegment != 0) return std::nullopt;
    // A full turn is segment 0 again, not one past the last.
    const size_t index = static_cast<size_t>(angle % 360 / kSegment);
    if (index >= winningAmounts.size()) return std::nullopt;
    return winningAmounts[index];
}

void SpinController::Start() {
    if (coinShower) coinShower->Stop();
    for (size_t i = 0; i < winningAmounts.size() && i < winningAmountText.size(); ++i)
        if (winningAmountText[i]) winningAmountText[i]->text = std::to_string(winningAmounts[i]);
    spinAllowed_ = true;
    nextSpin_ = NextFreeSpin();
    // The wheel opens where it last rested.
    if (wheel)
        if (auto angle = StoredAngle()) wheel->localRotation.z = static_cast<float>(*angle);
    if (winText) winText->text.clear();
    ShowBalance();
    // Comes after the angle is restored, since Spin computes its result from where the wheel
    // stands.
    if (SpinDue()) StartRoutine(Spin());
}

void SpinController::Update() {
    const bool due = SpinDue();
    if (spinButton) spinButton->interactable = spinAllowed_ && due;
    // While the wheel turns, the label stays "SPIN" although the cooldown has already begun; the
    // countdown appears once it rests.
    if (spinButtonText) spinButtonText->text = !spinAllowed_ || due ? "SPIN" : TimeLeft(nextSpin_);
}

void SpinController::OnDestroy() {
    // Leaving during a spin pays what the wheel would have rested on.
    if (BonusHold::Pay(BonusHold::kSpinWheel, ChipReason::kSpinWheel) != 0) ShowBalance();
}

void SpinController::OnClickSpinButton() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    // Checked again here because Update sets the button's state just once a frame.
    if (!spinAllowed_ || !SpinDue()) return;
    StartRoutine(Spin());
}

void SpinController::OnClickback() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    engine::Scenes().LoadScene(scenes::kMainMenuScene);
}

engine::Routine SpinController::Spin() {
    spinAllowed_ = false;
    randomValue = engine::Rng().Range(80, 100);
    // The exchange empties the forced count, so it applies to a single spin and later ones use the
    // draw.
    if (auto& forced = NextSteps()) randomValue = *std::exchange(forced, std::nullopt);
    timeInterval = 0.05f;
    const int threshold = Threshold(randomValue);

    // The outcome is known now: hold it with the next free spin in one save, so that leaving
    // the screen or a killed game pays this spin once and cannot spin again for free.
    // The angle it will rest at goes in the same save: the next spin starts from there.
    const int rest = RestingAngle(wheel ? WorldAngle(*wheel) : 0, randomValue);
    nextSpin_ = engine::StoredNow().AddSeconds(cooldownSeconds);
    engine::Prefs().SetString(kNextSpinKey, engine::StoredTimeText(*nextSpin_));
    // The local angle is stored because Start writes it back to localRotation, whereas the amount
    // goes by the world angle.
    if (wheel) engine::Prefs().SetInt(kAngleKey, RestingAngle(wheel->localRotation.z, randomValue));
    // If the resting angle has no amount, the previous winAmount is held, matching the fallback
    // after the wheel stops.
    BonusHold::Hold(BonusHold::kSpinWheel, AmountAt(rest).value_or(winAmount));
    if (winText) winText->text.clear();

    for (int i = 0; i < randomValue; ++i) {
        if (wheel) wheel->localRotation.z = Wrap(wheel->localRotation.z + kStep);
        if (SoundManager::Instance && tickSound.Valid())
            SoundManager::Instance->PlayOneShotWithClip(tickSound);
        // With 80 steps the threshold is 56, so steps 0 to 56 wait 0.05 s and steps 57 to 79 wait
        // 0.1 s.
        if (i > threshold) timeInterval = 0.1f;
        co_await engine::WaitSeconds{timeInterval};
    }
    // The same alignment step as in RestingAngle, taken without a tick or a wait.
    if (wheel && Whole(wheel->localRotation.z) % kSegment != 0)
        wheel->localRotation.z = Wrap(wheel->localRotation.z + kStep);

    finalAngle = wheel ? Whole(WorldAngle(*wheel)) : 0;
    if (auto a = AmountAt(finalAngle)) winAmount = *a;
    engine::LogLine("ypu win" + std::to_string(winAmount));
    if (coinShower) coinShower->Play();
    if (SoundManager::Instance) SoundManager::Instance->PlayCoinSound();
    BonusHold::Pay(BonusHold::kSpinWheel, ChipReason::kSpinWheel);
    if (winText) winText->text = "YOU WIN " + engine::CurrentCulture().FormatN0(winAmount);
    ShowBalance();
    spinAllowed_ = true;
}

void SpinController::ShowBalance() {
    if (balanceText && VideoPokerController::Instance)
        balanceText->text =
            engine::CurrentCulture().FormatN0(VideoPokerController::Instance->GetCoins());
}

// The label's own text must be kept before Update first replaces it with a countdown.
void SpinCountdown::Start() {
    if (label) readyText_ = label->text;
}

void SpinCountdown::Update() {
    if (!label) return;
    const std::string left = SpinController::TimeLeftText();
    label->text = left.empty() ? readyText_ : left;
}

}  // namespace quorl::VideoPoker
