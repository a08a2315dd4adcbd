/*
 * Asks the player to allow or refuse the sign-in's read permissions and passes the answer to the
 * caller's callback. A holder registers itself as the services' prompt and is kept across scenes;
 * Ask builds a separate panel root, and Answer destroys it and reports the choice. Destroying the
 * holder while a question is open counts as a refusal.
 */
#include "scenes/consent_panel.h"

#include "common/process_objects.h"
#include "platform/engine/engine.h"
#include "presentation/SoundManager.h"
#include "scenes/ui_build.h"

namespace scenes {

ConsentPanel* ConsentPanel::Instance = nullptr;

namespace {
// A kill forgets it with the other process-wide objects, and the services forget it too.
[[maybe_unused]] const bool kRegistered = common::RegisterProcessObject([] {
    ConsentPanel::Instance = nullptr;
    services::SetConsentPrompt(nullptr);
});
}  // namespace

void ConsentPanel::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&element());
        return;
    }
    Instance = this;
    services::SetConsentPrompt(this);
    engine::Scenes().MarkSurvives(element());
}

void ConsentPanel::OnDestroy() {
    // A rejected copy stops here, so it does not unregister the holder in use.
    if (Instance != this) return;
    Instance = nullptr;
    services::SetConsentPrompt(nullptr);
    if (panel_) engine::Destroy(panel_);
    panel_ = nullptr;
    // Nobody can answer any more: the sign-in is cancelled.
    if (auto done = std::move(done_)) done(false);
}

void ConsentPanel::Ask(const std::vector<std::string>& permissions,
                       std::function<void(bool)> done) {
    if (done_) Answer(false);  // a new question replaces one left open
    done_ = std::move(done);
    auto& world = engine::Scenes();
    engine::Element& root = world.CreateRoot(kRoot);
    world.MarkOnTop(root);
    panel_ = &root;
    engine::Element& body = ui::Panel(root, {900, 900}, "panel");
    ui::PanelTitle(body, "SIGN IN");
    ui::Label(body, "Question", "Video Poker asks to read:", {0, 220}, {820, 70}, 46);
    // Rows go down 70 at a time: 120, 50, -20 and so on. The sixth is at -230; a seventh at -300
    // would run into the buttons at -320.
    float y = 120;
    for (const std::string& p : permissions) {
        ui::Label(body, "Permission_" + p, p, {0, y}, {820, 60}, 42, ui::kGold);
        y -= 70;
    }
    // The panel is a root of its own, yet its buttons point at this component, which is why
    // OnDestroy takes the panel down too.
    auto* self = this;
    ui::PressButton(body, "Allow", "button_green", {-200, -320}, {340, 120}, "ALLOW",
                    [self] { self->Answer(true); });
    ui::PressButton(body, "Cancel", "button_red", {200, -320}, {340, 120}, "CANCEL",
                    [self] { self->Answer(false); });
}

void ConsentPanel::Answer(bool allowed) {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    // The panel is dropped and the callback moved to a local before the call, so a callback that
    // asks a new question gets its own panel_ and done_ without disturbing the function still
    // running.
    if (panel_) engine::Destroy(panel_);
    panel_ = nullptr;
    if (auto done = std::move(done_)) done(allowed);
}

void AddConsentPanel(engine::World& world) {
    world.CreateRoot("ConsentPrompt").AddComponent<ConsentPanel>();
}

}  // namespace scenes
