/*
 * Puts the account controls into the menu: a profile controller on its own root, a login panel and
 * the top-bar button that opens it. Each choice in the panel closes the popup and, except for
 * CLOSE, then hands over to the Login component on the panel's root.
 */
#include "scenes/account_panel.h"

#include "player/Login.h"
#include "player/ProfileController.h"
#include "presentation/PopUp.h"
#include "presentation/SoundManager.h"
#include "scenes/ui_build.h"

namespace scenes {

void AddAccount(engine::World& world, engine::Element& canvas, engine::Element& topBar) {
    using namespace ui;
    // A later opening's copy finds the first one registered and destroys itself.
    world.CreateRoot("ProfileController").AddComponent<ProfileController>();

    auto [root, body, popup] = ScenePanel(canvas, "AccountPanel", {860, 700}, "ACCOUNT");
    auto& login = root.AddComponent<Login>();
    // What an account does here: the chips are this device's, whoever signs in.
    Label(body, "Message",
          "An account keeps your name, picture and statistics. Your chips stay on this device.",
          {0, 150}, {780, 120}, 38);
    // The handlers run long after this function returns, so they keep pointers to the components
    // rather than references to these local names.
    auto* p = &popup;
    auto* l = &login;
    PressButton(body, "GuestLogin", "button_green", {0, 10}, {600, 120}, "PLAY AS GUEST", [p, l] {
        p->ClosePopUp();
        l->OnClickGuestLogin();
    });
    PressButton(body, "SocialLogin", "button_blue", {0, -130}, {600, 120}, "SOCIAL SIGN-IN",
                [p, l] {
                    p->ClosePopUp();
                    l->OnclickSocialLogon();
                });
    PressButton(body, "Close", "button_red", {0, -270}, {330, 110}, "CLOSE",
                [p] { p->ClosePopUp(); });

    engine::Element* panel = &root;
    PressButton(
        topBar, "AccountButton", "button_blue", {190, 0}, {90, 90}, "ID",
        [panel] {
            if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
            // The panel is activated first, so OpenPopUp works on an active element.
            panel->SetActive(true);
            presentation::OpenPopUp(*panel, 1.0f);
        },
        36);
}

}  // namespace scenes
