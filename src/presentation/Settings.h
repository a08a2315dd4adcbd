#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

// The settings panel: the sound, music and vibration switches drawn as on/off pictures, and the
// contact, rate and more-apps links. Sits on the panel's root, whose own image is the
// background.
class Settings : public engine::Component {
  public:
    std::array<engine::Picture, 2> soundSprite;  // 0: off, 1: on
    engine::Element* soundObj = nullptr;
    engine::Element* musicObj = nullptr;
    engine::Element* vibrationObj = nullptr;
    // The table aids: the hold hint and the trainer; the play speed, which names its speed in
    // its child "Value" and cycles Normal, Fast, Turbo on each press.
    engine::Element* hintObj = nullptr;
    engine::Element* trainerObj = nullptr;
    engine::Element* speedObj = nullptr;
    engine::Element* autoHoldObj = nullptr;
    std::string contactUsURL;
    std::string rateUsURL;
    std::string MoreAppsURL;
    // The history panel of the last hands, opened over this one.
    engine::Template historyPanel;
    // The player's statistics against best play, opened over this one.
    engine::Template statisticsPanel;
    // After the hint switch changed, with its new state: the table, which lives above this
    // panel, shows the change at once on a hand waiting for its draw.
    std::function<void(bool on)> hintChanged;

    void Start() override;

    void CheckSoundState();
    void CheckMusicState();
    void CheckVibrationState();
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibraion();
    void CheckPlayAids();
    void ToggleHint();
    void ToggleTrainer();
    void ToggleSpeed();
    void ToggleAutoHold();
    void ContactUs();
    void RateUs();
    void MoreApps();
    void Share();
    void Menu();
    // Closes with the "exit" animation; the panel is made anew on each opening, so it is
    // destroyed rather than left hidden.
    void CloseSettings();
    void StartEnableTouch();
    void EnableTouch();
    void DisableObject();
    void OpenSettingPanel() {}
    void History();
    void Statistics();

  private:
    void Draw(engine::Element* row, bool on);
    void DrawSpeed();
    bool closing_ = false;
};
