/*
 * Builds the spin wheel screen: a top bar with the balance, the wheel with its amounts, the spin
 * button and the key bindings. BuildSpinWheel first adds the process-wide objects, then a canvas
 * carrying SpinController, and the helper functions each create a part and store the pointers in
 * that controller. Amounts, cooldown and start angle come from the content values. Button presses
 * and keys end in the controller's methods; the turning itself is not done here.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "art/synth.h"
#include "menu/SpinController.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "presentation/CoroutineUtility.h"
#include "scenes/content.h"
#include "scenes/scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

namespace {

using engine::Element;
using quorl::VideoPoker::SpinController;
using namespace scenes::ui;

namespace layout {
constexpr float kTopBarY = 870;
constexpr float kWheelY = 120;
// The labels' radius and the pointer's height go with this size: half of it is 450, so amounts at
// 300 lie well inside the rim and the pointer sits at 460, across it.
constexpr float kWheelSize = 900;
// Where the amounts sit on their segments, from the hub.
constexpr float kLabelRadius = 300;
constexpr float kSpinButtonY = -620;
constexpr float kWinTextY = -450;
}  // namespace layout

void TopBar(Element& canvas, SpinController& spin) {
    Element& top = Node(canvas, "TopUI", {0, layout::kTopBarY}, {1080, 180});
    top.SetAnchor(engine::Anchor::Top, true);
    Picture(top, "bg", "spin_top_bar", {}, {1080, 180})
        .element()
        .SetAnchor(engine::Anchor::None, true);
    PressButton(top, "Back", "icon_back", {-480, 0}, {96, 96}, "",
                [s = &spin] { s->OnClickback(); });
    Label(top, "Title", "SPIN & WIN", {-150, 0}, {420, 90}, 60, kGold).bold = true;
    Element& chips = Picture(top, "Chips", "panel_dark", {280, 0}, {420, 84}).element();
    Picture(chips, "Coin", "coin", {-170, 0}, {64, 64});
    auto& amount =
        Label(chips, "Amount", "0", {30, 0}, {320, 70}, 44, kWhite, engine::Text::Align::Right);
    amount.bold = true;
    spin.balanceText = &amount;
}

// The wheel: segment k sits k x 24 degrees clockwise of the pointer, so turning the wheel
// k x 24 degrees anticlockwise brings it under the pointer.
void Wheel(Element& canvas, SpinController& spin, const Content& c) {
    // The glow, hub, pointer and coin shower hang off this stand and not off the wheel, so they
    // stay still when the wheel's rotation changes.
    Element& stand = Node(canvas, "WheelStand", {0, layout::kWheelY}, {1000, 1000});
    Picture(stand, "Glow", "wheel_glow", {}, {1060, 1060});
    auto& wheelImg = Picture(stand, "Wheel", "wheel", {}, {layout::kWheelSize, layout::kWheelSize});
    Element& wheel = wheelImg.element();
    // In degrees, like the labels' own angles. The labels are the wheel's children, so this turn
    // carries them along and their angles below need not allow for it.
    wheel.localRotation.z = static_cast<float>(c.wheelStartAngle);
    spin.wheel = &wheel;
    spin.winningAmounts = c.winningAmounts;
    constexpr float kPi = std::numbers::pi_v<float>;
    // The fixed 24 degrees means 15 segments to a full turn. A list of another length would leave
    // a gap or put amounts on top of each other.
    for (size_t k = 0; k < c.winningAmounts.size(); ++k) {
        // Angles count anticlockwise from the right, so 90 is the top and subtracting goes
        // clockwise. Segment 0 is at 90 degrees, at (0, 300); segment 1 is at 66 degrees, at about
        // (122, 274).
        const float deg = 90.0f - 24.0f * static_cast<float>(k);
        const float rad = deg * kPi / 180;
        auto& label =
            Label(wheel, "Amount" + std::to_string(k), "",
                  {layout::kLabelRadius * std::cos(rad), layout::kLabelRadius * std::sin(rad), 0},
                  {250, 72}, 46, kWhite);
        label.bold = true;
        // Read from the hub outwards along the segment.
        label.element().localRotation.z = deg;
        // Pushed in segment order, so label k belongs to winningAmounts[k].
        spin.winningAmountText.push_back(&label);
    }
    Picture(stand, "Hub", "wheel_hub", {}, {170, 170});
    Picture(stand, "Pointer", "wheel_pointer", {0, layout::kWheelSize / 2 + 10, 0}, {110, 150});
    auto& shower =
        Node(stand, "CoinShower", {0, 0}, {10, 10}).AddComponent<engine::ParticleEffect>();
    shower.sprite = {"coin"};
    shower.duration = 1.5f;
    shower.rate = 70;
    shower.speed = 950;
    shower.lifetime = 1.6f;
    shower.color = {1, 1, 1, 1};
    spin.coinShower = &shower;
}

// "ONE FREE SPIN EVERY 4 HOURS", in hours when the cooldown is whole hours.
std::string CooldownHint(std::int32_t minutes) {
    // The unit gets its S for anything but 1. Thus 240 minutes gives "4 HOURS", 60 gives "1 HOUR"
    // and 90, not a whole number of hours, gives "90 MINUTES".
    auto count = [](std::int32_t n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "S");
    };
    return "ONE FREE SPIN EVERY " +
           (minutes % 60 == 0 ? count(minutes / 60, "HOUR") : count(minutes, "MINUTE"));
}

void SpinButton(Element& canvas, SpinController& spin, const Content& c) {
    auto& button = PressButton(
        canvas, "SpinButton", "button_gold", {0, layout::kSpinButtonY}, {460, 150}, "SPIN",
        [s = &spin] { s->OnClickSpinButton(); }, 64);
    spin.spinButton = &button;
    // The button's caption is reached by its child name "Text". The result of Find is used
    // unchecked, so PressButton has to keep making a child of that name.
    spin.spinButtonText = button.element().Find("Text")->GetComponent<engine::Text>();
    auto& won = Label(canvas, "WinText", "", {0, layout::kWinTextY}, {900, 90}, 64, kGold);
    won.bold = true;
    spin.winText = &won;
    // At -750 the hint lies under the button, whose lower edge is at -695; the win text is above
    // it at -450.
    Label(canvas, "Hint", CooldownHint(c.spinWheelCooldownMinutes), {0, layout::kSpinButtonY - 130},
          {900, 60}, 34, kGold);
}

void BindKeys(Element& canvas) {
    using engine::Key;
    auto& keys = canvas.AddComponent<engine::KeyBindings>();
    keys.Bind(Key::Space, {{"SpinButton"}});
    keys.Bind(Key::Enter, {{"SpinButton"}});
    // The order matters: a Close button anywhere on the canvas is named ahead of the top bar's
    // Back, so Escape is for an open panel first and for leaving second.
    keys.Bind(Key::Escape, {{"**/Close"}, {"TopUI/Back"}});
}

void BuildSpinWheel(engine::World& world) {
    AddProcessWideObjects(world);
    const Content& c = CurrentContent();
    Element& canvas = world.CreateRoot("Canvas");
    canvas.size = engine::kCanvasSize;
    canvas.SetAnchor(engine::Anchor::Cover);
    canvas.AddComponent<quorl::Utils::CoroutineUtility>();
    auto& spin = canvas.AddComponent<SpinController>();
    // Content gives minutes and the controller counts seconds: 240 becomes 14400.
    spin.cooldownSeconds = 60.0 * c.spinWheelCooldownMinutes;
    spin.tickSound = {"wheelTickSound", art::SynthClipLength("wheelTickSound")};

    // The background is created before the other parts so that it lies behind them.
    Picture(canvas, "Background", "spin_wheel_bg", {}, engine::kCanvasSize)
        .element()
        .SetAnchor(engine::Anchor::Cover);
    TopBar(canvas, spin);
    Wheel(canvas, spin, c);
    SpinButton(canvas, spin, c);
    BindKeys(canvas);
}

}  // namespace

void RegisterSpinWheelScene(engine::World& world) {
    world.RegisterScene(kSpinWheelScene, BuildSpinWheel);
}

}  // namespace scenes
