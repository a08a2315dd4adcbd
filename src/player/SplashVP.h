#pragma once

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/ui.h"
#include "platform/services/services.h"

// The start-up screen: music at once, the services' dependency check, the anonymous
// sign-in, the cloud record read for the books, and the main menu 2 s after the sign-in.
class SplashVP : public engine::Component {
  public:
    engine::Element* splashElements = nullptr;
    engine::Element* LoginElemets = nullptr;
    // The login panel's line for a sign-in that cannot be made here.
    engine::Text* loginMessage = nullptr;
    services::Auth* auth = nullptr;
    static constexpr const char* COIN = "coin";
    static constexpr const char* COINS_STRING = "coins";
    static constexpr const char* kAppleUnavailable = "Sign in with Apple is not available here";

    void Start() override;

    void OnCIckGuest();
    void OnClickApple();
    void ShowLoginElements();

    void InitializeCloud();
    void AnonymousLogin();
    void GoToMainMenu();
    // Reads users/{uid}/credits once and hands it to the player state, which keeps the
    // device's unconfirmed balance or keeps a differing record for the next start. Its
    // completion belongs to no screen object: it still lands after the menu replaced this
    // screen.
    void fetchUserDataFromCloud();
    void loadMainMenu();

  private:
    void ShowPanel(bool login);
};
