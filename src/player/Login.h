#pragma once

#include "platform/engine/component.h"

// The button handlers of the back-end login panel; they forward to the ProfileController.
class Login : public engine::Component {
  public:
    void OnClickGuestLogin();
    void OnclickSocialLogon();
};
