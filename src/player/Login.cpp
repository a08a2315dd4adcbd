/*
 * Passes the login panel's button presses to the one ProfileController; while none exists, a press
 * only logs a warning.
 */
#include "player/Login.h"

#include "platform/engine/engine.h"
#include "player/ProfileController.h"

void Login::OnClickGuestLogin() {
    if (!ProfileController::instance) {
        engine::LogWarning("Login: no ProfileController to log in with");
        return;
    }
    ProfileController::instance->OnClickGuestLogin();
}

void Login::OnclickSocialLogon() {
    if (!ProfileController::instance) {
        engine::LogWarning("Login: no ProfileController to sign in with");
        return;
    }
    ProfileController::instance->OnclickSocialLogin();
}
