/*
 * Logs the player in to the game back end and opens the main menu after a success. Start makes the
 * device login. The social route runs from OnclickSocialLogin through InitCallback and
 * AuthCallBack to LogWithSocial, which passes the network's token to the back end. Both routes end
 * by requesting the statistics and calling LoadMainMenu. Service answers come back as callbacks
 * that hold a Ref to this object, so a late one does nothing once the object is gone. The social
 * route also stops game time, and AuthCallBack has to get it running again.
 */
#include "player/ProfileController.h"

#include "common/process_objects.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"

ProfileController* ProfileController::instance = nullptr;

namespace {
// A kill forgets it with the other process-wide objects.
[[maybe_unused]] const bool kRegistered =
    common::RegisterProcessInstance(ProfileController::instance);

constexpr const char* kMainMenu = "VideoPokerMainMenu";
constexpr const char* kNameRequest = "/me?fields=name";
constexpr const char* kPictureRequest = "me/picture?type=square&height=128&width=128";
const std::vector<std::string> kReadPermissions = {"public_profile", "email", "user_friends"};

}  // namespace

// Captures an engine::Ref rather than a bare this, and looks the object up at the moment of the
// call. The argument types are deduced from the method itself, so OnHideGame yields a
// std::function<void(bool)>.
template <class... A>
std::function<void(A...)> ProfileController::Bound(void (ProfileController::*fn)(A...)) {
    return [self = engine::Ref<ProfileController>(this), fn](A... args) {
        if (auto* p = self.get()) (p->*fn)(args...);
    };
}

void ProfileController::OnEnable() {
    // Only the first object becomes the instance and survives scene changes; a later one destroys
    // its own element.
    if (instance && instance != this) {
        engine::Destroy(&element());
        return;
    }
    instance = this;
    engine::Scenes().MarkSurvives(element());
}

void ProfileController::OnDestroy() {
    // A duplicate being destroyed must leave the pointer to the surviving controller in place.
    if (instance == this) instance = nullptr;
}

void ProfileController::Start() {
    if (instance != this) return;
    // Starting inside the menu counts as having opened it. Otherwise a login that completes after
    // the player has moved on would pull them back.
    menuOpened_ = engine::Scenes().activeSceneName() == kMainMenu;
    // A service assigned before Start is kept; the defaults only fill the gaps.
    if (!backend) backend = services::DefaultBackend();
    if (!social) social = services::DefaultSocialSignIn();
    if (!backend) {
        engine::LogWarning("ProfileController: no game back end; the account is not logged in");
        return;
    }
    // A title id that is already configured wins over the default, and it has to be in place
    // before the login request below.
    if (backend->TitleId().empty()) backend->SetTitleId(kDefaultTitleId);
    OnClickGuestLogin();
}

std::string ProfileController::ReturnMobileId() {
    return services::DeviceUniqueIdentifier();
}

void ProfileController::OnClickGuestLogin() {
    if (!backend) return;
    backend->LoginWithAndroidDeviceID(ReturnMobileId(), true,
                                      Bound(&ProfileController::OnLoginMobileSuccess),
                                      Bound(&ProfileController::OnLoginMobileFailure));
}

void ProfileController::OnLoginMobileSuccess(const services::LoginResult&) {
    engine::LogLine("Congratulations, you made your first successful API call!");
    GetStasdata();
    LoadMainMenu();
}

void ProfileController::OnLoginMobileFailure(const services::BackendError& error) {
    // A failed device login is only logged: this controller neither retries nor loads the menu,
    // and the player stays in the current scene.
    LogFailure(error);
}

void ProfileController::LogFailure(const services::BackendError& error) {
    engine::LogWarning("Something went wrong with your first API call.  :(");
    engine::LogError("Here's some debug information:");
    engine::LogError(error.GenerateErrorReport());
}

void ProfileController::LoadMainMenu() {
    auto& world = engine::Scenes();
    if (menuOpened_ || world.activeSceneName() == kMainMenu) {
        // Also records a menu that was reached without this controller, so that a later login does
        // not load it again.
        menuOpened_ = true;
        return;
    }
    menuOpened_ = true;
    world.LoadScene(kMainMenu);
}

void ProfileController::OnclickSocialLogin() {
    if (!social) {
        engine::LogWarning("ProfileController: no social network to sign in with");
        return;
    }
    social->Init(
        [self = engine::Ref<ProfileController>(this)] {
            if (auto* p = self.get()) p->InitCallback();
        },
        Bound(&ProfileController::OnHideGame));
}

void ProfileController::InitCallback() {
    if (!social->IsInitialized()) {
        engine::LogError("Failed to Initialize the social network SDK");
        return;
    }
    social->ActivateApp();
    // Game time stands still while the player signs in. From here every path through AuthCallBack
    // must set the scale back to 1, either directly or through LogWithSocial.
    engine::Time().SetTimeScale(0);
    social->LogInWithReadPermissions(kReadPermissions, Bound(&ProfileController::AuthCallBack));
}

void ProfileController::OnHideGame(bool isGameShown) {
    engine::Time().SetTimeScale(isGameShown ? 1 : 0);
}

void ProfileController::AuthCallBack(const services::SocialLoginResult& result) {
    // The token comes from the service, not from the result, so its presence alone proves nothing:
    // a cancelled or failed attempt is turned away below even if a token exists.
    const auto token = social->CurrentAccessToken();
    // Without a token nothing would bring the game's time back: a cancelled or failed
    // sign-in lets it run again.
    if (result.Cancelled || !result.Error.empty() || !token) {
        if (result.Cancelled)
            engine::LogLine("Social sign-in cancelled");
        else
            engine::LogError("Social sign-in failed: " + (result.Error.empty()
                                                              ? std::string("no access token")
                                                              : result.Error));
        engine::Time().SetTimeScale(1);
        return;
    }
    for (const std::string& perm : token->Permissions)
        engine::LogLine(perm);
    // Passes true explicitly, since LogWithSocial does not create accounts by default.
    LogWithSocial(token->TokenString, true);
}

void ProfileController::LogWithSocial(const std::string& token, bool createAccount,
                                      std::function<void(const std::string&)> /*errCallback*/) {
    if (backend)
        backend->LoginWithSocial(token, backend->TitleId(), createAccount,
                                 Bound(&ProfileController::OnSocialLoginSucess),
                                 Bound(&ProfileController::OnSocialLoginFail));
    // Time resumes as soon as the request is handed over, without waiting for the answer, and also
    // when there is no back end. Otherwise the stop made in InitCallback would last.
    engine::Time().SetTimeScale(1);
}

void ProfileController::OnSocialLoginSucess(const services::LoginResult&) {
    engine::LogLine("Congratulations, you made your first successful API call!");
    // The name and picture answers arrive separately, and the menu does not wait for them; if
    // either request fails, the login still stands.
    social->API(kNameRequest, Bound(&ProfileController::DispName));
    social->API(kPictureRequest, Bound(&ProfileController::GetPicture));
    GetStasdata();
    LoadMainMenu();
}

void ProfileController::OnSocialLoginFail(const services::BackendError& error) {
    LogFailure(error);
}

void ProfileController::DispName(const services::GraphResult& result) {
    if (!result.Error.empty()) engine::LogError("Profile name request failed: " + result.Error);
}

void ProfileController::GetPicture(const services::GraphResult& result) {
    // On a failure or a missing texture the previous icon stays untouched.
    if (!result.Error.empty() || !result.texture) return;
    // The icon gets its own shared copy of the texture, so it does not depend on how long the
    // result lives.
    socialIcon.texture = std::make_shared<services::Texture>(*result.texture);
    socialIcon.rect[0] = 0;
    socialIcon.rect[1] = 0;
    // The rectangle matches the 128 by 128 picture asked for in kPictureRequest; change the two
    // together.
    socialIcon.rect[2] = 128;
    socialIcon.rect[3] = 128;
    socialIcon.pivot[0] = 0;
    socialIcon.pivot[1] = 0;
}

void ProfileController::GetStasdata() {
    if (!backend) return;
    // The error handler captures nothing, so unlike the success handler it needs no Bound.
    backend->GetPlayerStatistics(
        Bound(&ProfileController::OnGetStatistics),
        [](const services::BackendError& error) { engine::LogError(error.GenerateErrorReport()); });
}

void ProfileController::OnGetStatistics(const std::vector<services::StatisticValue>& result) {
    engine::LogLine("Received the following Statistics:");
    // Statistics are matched by name, in whatever order they come. One that is absent leaves its
    // field at the old value, and an unknown one is only logged.
    for (const auto& stat : result) {
        engine::LogLine("Statistic (" + stat.StatisticName + "): " + std::to_string(stat.Value));
        if (stat.StatisticName == "PlayerCoins")
            playerCoins = stat.Value;
        else if (stat.StatisticName == "PlayerLevel")
            playerLevel = stat.Value;
    }
}

// Sends the current values of both fields to the back end, under the same names that
// OnGetStatistics looks for, so what is written here can be read back there.
void ProfileController::ShowStatsData() {
    if (!backend) return;
    backend->UpdatePlayerStatistics(
        {{"PlayerCoins", playerCoins}, {"PlayerLevel", playerLevel}},
        [] { engine::LogLine("User statistics updated"); },
        [](const services::BackendError& error) { engine::LogError(error.GenerateErrorReport()); });
}
