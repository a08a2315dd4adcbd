/*
 * Drives the settings panel: the toggles change a setting in the sound manager, the table aids or
 * the play speed, then redraw by asking its owner again rather than from a copy kept here. Start
 * draws the rows once. Closing runs in steps: closing_ blocks repeats and new panels, pending
 * touch timers are cancelled, the exit animation is triggered and the panel is destroyed a second
 * later.
 */
#include "presentation/Settings.h"

#include "platform/engine/engine.h"
#include "presentation/PlayAids.h"
#include "presentation/PlaySpeed.h"
#include "presentation/PopUp.h"
#include "presentation/SoundManager.h"

namespace {

SoundManager* Sound() {
    return SoundManager::Instance;
}

void Click() {
    if (auto* sm = Sound()) sm->PlayClickSound();
}

// Searches depth first at any level below e, not e itself, and returns the first match.
engine::Element* FindByName(engine::Element& e, const std::string& name) {
    for (auto& ch : e.children()) {
        if (ch->name == name) return ch.get();
        if (auto* found = FindByName(*ch, name)) return found;
    }
    return nullptr;
}

}  // namespace

void Settings::Start() {
    CheckSoundState();
    CheckMusicState();
    CheckVibrationState();
    CheckPlayAids();
}

void Settings::Draw(engine::Element* row, bool on) {
    if (!row) return;
    engine::Element* image = row->Find("Image");
    auto* img = image ? image->GetComponent<engine::Image>() : nullptr;
    // Index 1 is the on sprite, 0 the off one.
    if (img) img->sprite = soundSprite[on ? 1 : 0];
}

void Settings::CheckSoundState() {
    // Without a sound manager the row draws as off.
    Draw(soundObj, Sound() && Sound()->IsSoundOn());
}

void Settings::CheckMusicState() {
    Draw(musicObj, Sound() && Sound()->IsMusicEnable());
}

void Settings::CheckVibrationState() {
    const bool on = Sound() && Sound()->IsVibrationOn();
    engine::LogDiagnostic(on ? "Vibraiton On" : "Vibraiton Off");
    Draw(vibrationObj, on);
}

void Settings::ToggleSound() {
    // Comes before the switch, so the click is requested under the old setting.
    Click();
    if (auto* sm = Sound()) sm->IsSoundOn(!sm->IsSoundOn());
    CheckSoundState();
}

void Settings::ToggleMusic() {
    if (auto* sm = Sound()) {
        // Setting and playback change in pairs, so the music stops or starts now rather than at
        // some later play request.
        if (sm->IsMusicEnable()) {
            sm->DisableMusic();
            sm->StopMusic();
        } else {
            sm->EnambleMuisc();
            sm->PlayBGMusic();
        }
    }
    CheckMusicState();
}

void Settings::ToggleVibraion() {
    Click();
    if (auto* sm = Sound()) sm->IsVibrationOn(!sm->IsVibrationOn());
    CheckVibrationState();
}

void Settings::CheckPlayAids() {
    using quorl::VideoPoker::PlayAids;
    Draw(hintObj, PlayAids::Hint());
    Draw(trainerObj, PlayAids::Trainer());
    DrawSpeed();
    Draw(autoHoldObj, PlayAids::AutoHold());
}

void Settings::DrawSpeed() {
    if (!speedObj) return;
    if (engine::Element* value = speedObj->Find("Value"))
        if (auto* text = value->GetComponent<engine::Text>())
            text->text = presentation::CurrentTimings().label;
}

void Settings::ToggleHint() {
    using quorl::VideoPoker::PlayAids;
    Click();
    PlayAids::SetHint(!PlayAids::Hint());
    CheckPlayAids();
    // Runs after the save, so a listener that reads the setting itself sees the new value too.
    if (hintChanged) hintChanged(PlayAids::Hint());
}

void Settings::ToggleTrainer() {
    using quorl::VideoPoker::PlayAids;
    Click();
    PlayAids::SetTrainer(!PlayAids::Trainer());
    CheckPlayAids();
}

void Settings::ToggleSpeed() {
    Click();
    // A stored Normal becomes Fast, saved before DrawSpeed reads it back for the label.
    presentation::SetPlaySpeed(presentation::NextPlaySpeed(presentation::CurrentPlaySpeed()));
    DrawSpeed();
}

void Settings::ToggleAutoHold() {
    using quorl::VideoPoker::PlayAids;
    Click();
    PlayAids::SetAutoHold(!PlayAids::AutoHold());
    CheckPlayAids();
}

void Settings::ContactUs() {
    Click();
    engine::App().OpenUrl(contactUsURL);
}

void Settings::RateUs() {
    Click();
    engine::App().OpenUrl(rateUsURL);
}

void Settings::MoreApps() {
    Click();
    engine::App().OpenUrl(MoreAppsURL);
}

void Settings::Share() {
    Click();
}

void Settings::History() {
    Click();
    // The panel lives on for a second after closing starts, and no new panel may open beside it in
    // that time.
    if (closing_ || !historyPanel.Valid()) return;
    // Beside this panel, after it, so it is drawn and touched first.
    engine::Element& panel = engine::Instantiate(historyPanel, element().parent(), false);
    presentation::OpenPopUp(panel, 1.0f);
}

void Settings::Statistics() {
    Click();
    if (closing_ || !statisticsPanel.Valid()) return;
    engine::Element& panel = engine::Instantiate(statisticsPanel, element().parent(), false);
    presentation::OpenPopUp(panel, 1.0f);
}

void Settings::Menu() {
    Click();
    CloseSettings();
}

// With the settings' own 2 s delay, closing after 1.5 s would let the timer fire at 2 s, half a
// second before the panel goes at 2.5 s, hence the cancelling.
void Settings::CloseSettings() {
    Click();
    if (closing_) return;
    closing_ = true;
    // A touch-enable still pending from the opening (the panel's own or its pop-up's) would
    // cover the screen until the panel goes.
    CancelInvoke("EnableTouch");
    if (auto* popUp = element().GetComponent<PopUp>()) popUp->CancelInvoke("EnableTouch");
    presentation::SetTouchable(element(), false);
    if (engine::Element* side = FindByName(element(), "SidePopUp"))
        if (auto* anim = side->GetComponent<engine::Animator>()) anim->SetTrigger("exit");
    engine::Destroy(&element(), 1.0f);
}

void Settings::StartEnableTouch() {
    Invoke("EnableTouch", 2.0f, [this] { EnableTouch(); });
}

void Settings::EnableTouch() {
    presentation::SetTouchable(element(), true);
}

void Settings::DisableObject() {
    element().SetActive(false);
}
