#include "player/SplashVP.h"

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "player/VideoPokerController.h"
#include "presentation/SoundManager.h"

namespace {

constexpr const char* kMainMenu = "VideoPokerMainMenu";
constexpr float kMenuDelay = 2;

// Runs on whichever thread completed the check: it only hands the step to the main thread,
// where the screen's fields live.
std::function<void()> OnMainThread(engine::MainThreadQueue& queue, engine::Ref<SplashVP> self) {
    // The Ref is tested when the main thread runs the step, not when it is posted, so a screen
    // destroyed in between is left alone.
    return [&queue, self] {
        queue.Post([self] {
            if (auto* s = self.get()) s->InitializeCloud();
        });
    };
}

}  // namespace

void SplashVP::Start() {
    // The manager may have started it with the first scene: again would restart the tune.
    if (auto* sm = SoundManager::Instance; sm && !(sm->BgMusicSrc && sm->BgMusicSrc->isPlaying()))
        sm->PlayBGMusic();
    auto* hosted = services::DefaultAuth();
    if (!hosted) {
        engine::LogError("SplashVP: no authentication service; nobody signs in");
        return;
    }
    auto next = OnMainThread(engine::Current().mainThread(), engine::Ref<SplashVP>(this));
    hosted->CheckDependencies([hosted, next](bool available) {
        if (available)
            next();
        else
            hosted->FixDependencies(next);  // whatever its outcome, the sign-in is tried
    });
}

void SplashVP::InitializeCloud() {
    engine::LogLine("InitializeCloud");
    auth = services::DefaultAuth();
    AnonymousLogin();
}

void SplashVP::AnonymousLogin() {
    // The guest button can lead here before InitializeCloud has run, so the service is looked up
    // if it is still unset.
    if (!auth) auth = services::DefaultAuth();
    if (!auth) return;
    auth->SignInAnonymously([self = engine::Ref<SplashVP>(this)](services::TaskStatus status,
                                                                 const std::string& error) {
        if (status == services::TaskStatus::Cancelled)
            engine::LogError("SignInAnonymouslyAsync was canceled.");
        else if (status == services::TaskStatus::Faulted)
            engine::LogError("SignInAnonymouslyAsync encountered an error: " + error);
        // A failure has been logged by now even if the screen is gone; everything below needs the
        // screen.
        auto* s = self.get();
        if (!s) return;
        // After a failed sign-in the login panel lets the player try again.
        if (status != services::TaskStatus::Completed) {
            // This does not always show the panel: if the service still has a current user,
            // ShowLoginElements goes on to the menu.
            s->ShowLoginElements();
            return;
        }
        engine::LogLine("User signed in successfully");
        s->GoToMainMenu();
    });
}

void SplashVP::GoToMainMenu() {
    if (IsInvoking("loadMainMenu")) return;  // on its way already
    fetchUserDataFromCloud();
    Invoke("loadMainMenu", kMenuDelay, [this] { loadMainMenu(); });
    // The menu's pictures can be painted during the wait, so that its first frame is quick.
    engine::Scenes().ExpectScene(kMainMenu);
}

void SplashVP::loadMainMenu() {
    engine::Scenes().LoadScene(kMainMenu);
}

void SplashVP::fetchUserDataFromCloud() {
    auto* db = services::DefaultDatabase();
    const auto uid = auth ? auth->CurrentUserId() : std::nullopt;
    if (!db || !uid) {
        engine::LogWarning("fetchUserDataFromCloud: no signed-in user or no database");
        return;
    }
    db->ReadEntry("users/" + *uid + "/credits", [](services::TaskStatus status,
                                                   const services::DbEntry& record) {
        auto* vpc = quorl::VideoPoker::VideoPokerController::Instance;
        if (status != services::TaskStatus::Completed) {
            engine::LogError("fetchUserDataFromCloud faulted");
            if (vpc) vpc->CloudRecordUnreadable();
            return;
        }
        // The books decide: the device keeps what the record has not confirmed, and a record
        // that differs is the next start's balance.
        if (vpc)
            vpc->TakeCloudRecord(record);
        else
            engine::LogWarning("fetchUserDataFromCloud: no player state to take the record");
    });
}

// Shows one of the two groups and hides the other; a group that is not set is skipped.
void SplashVP::ShowPanel(bool login) {
    if (LoginElemets) LoginElemets->SetActive(login);
    if (splashElements) splashElements->SetActive(!login);
}

void SplashVP::ShowLoginElements() {
    engine::LogLine("ShowLoginElements");
    // With the service or either group missing, the panel is shown without looking for a signed-in
    // user.
    if (!auth || !LoginElemets || !splashElements) {
        engine::LogLine("ShowLoginElements :: CATCH :: True");
        ShowPanel(true);
        return;
    }
    if (auth->CurrentUserId()) {
        GoToMainMenu();
        return;
    }
    engine::LogLine("ShowLoginElements :: True");
    ShowPanel(true);
}

void SplashVP::OnCIckGuest() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    if (loginMessage) loginMessage->text.clear();
    ShowPanel(false);
    AnonymousLogin();
}

void SplashVP::OnClickApple() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    // No such provider on this platform: say so and leave the panel up, rather than a
    // "Signing in..." that nothing follows.
    engine::LogLine(kAppleUnavailable);
    if (loginMessage) loginMessage->text = kAppleUnavailable;
    ShowPanel(true);
}
