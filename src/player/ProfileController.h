#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/services/services.h"

// A picture cut from a texture: the part `rect` (x, y, width, height) with its pivot.
struct Sprite {
    std::shared_ptr<const services::Texture> texture;
    float rect[4] = {0, 0, 0, 0};
    float pivot[2] = {0, 0};
    bool Valid() const { return texture != nullptr; }
};

// The process-wide controller of the player's account at the game back end: a device login
// at every start, a social-network login from the login panel, and the player's statistics.
class ProfileController : public engine::Component {
  public:
    static ProfileController* instance;
    static constexpr const char* kDefaultTitleId = "42";

    Sprite socialIcon;
    std::int32_t playerCoins = 0;
    std::int32_t playerLevel = 0;
    // The services it speaks to; unset, the installed defaults are taken when it starts.
    services::GameBackend* backend = nullptr;
    services::SocialSignIn* social = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void OnClickGuestLogin();
    void OnclickSocialLogin();
    void LogWithSocial(const std::string& token, bool createAccount = false,
                       std::function<void(const std::string&)> errCallback = {});
    void ShowStatsData();
    static std::string ReturnMobileId();

    void OnLoginMobileSuccess(const services::LoginResult& result);
    void OnLoginMobileFailure(const services::BackendError& error);
    void InitCallback();
    void OnHideGame(bool isGameShown);
    void AuthCallBack(const services::SocialLoginResult& result);
    void OnSocialLoginSucess(const services::LoginResult& result);
    void OnSocialLoginFail(const services::BackendError& error);
    void DispName(const services::GraphResult& result);
    void GetPicture(const services::GraphResult& result);
    void GetStasdata();
    void OnGetStatistics(const std::vector<services::StatisticValue>& result);

  private:
    // Runs fn on this object if it still exists when a service answers.
    template <class... A>
    std::function<void(A...)> Bound(void (ProfileController::*fn)(A...));
    void LogFailure(const services::BackendError& error);
    // The menu loads once: a login that completes once it has opened (the player may be
    // anywhere by then) leaves the player where they are.
    void LoadMainMenu();
    bool menuOpened_ = false;
};
