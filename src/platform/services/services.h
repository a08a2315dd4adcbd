#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace services {

enum class TaskStatus { Completed, Faulted, Cancelled };

// A value at a path of the realtime database.
using DbValue = std::variant<std::monostate, std::int64_t, double, bool, std::string>;

// The hosted authentication service. Completions of SignInAnonymously run on the main thread;
// the dependency check may complete on another thread.
class Auth {
  public:
    virtual ~Auth() = default;
    virtual void CheckDependencies(std::function<void(bool available)> done) = 0;
    virtual void FixDependencies(std::function<void()> done) = 0;
    virtual void SignInAnonymously(
        std::function<void(TaskStatus status, const std::string& error)> done) = 0;
    // The signed-in user's id, nullopt when nobody is signed in.
    virtual std::optional<std::string> CurrentUserId() const = 0;
};

// A value with the number of the ordered write that stored it: 0 when none did (never
// written, or written without a number).
struct DbEntry {
    DbValue value;
    std::int64_t seq = 0;
    bool operator==(const DbEntry&) const = default;
};

// The hosted realtime database: a value at a path, read once and written.
class RealtimeDatabase {
  public:
    virtual ~RealtimeDatabase() = default;
    // done runs on the main thread; a path without a value completes with std::monostate.
    void Read(const std::string& path,
              std::function<void(TaskStatus status, const DbValue& value)> done);
    // The same with the number of the write that stored the value (0 when none did).
    virtual void ReadEntry(const std::string& path,
                           std::function<void(TaskStatus status, const DbEntry& entry)> done) = 0;
    // Starts a write that always lands and leaves the stored number as it is; done (optional)
    // runs on the main thread.
    virtual void Write(const std::string& path, DbValue value,
                       std::function<void(TaskStatus status)> done = {}) = 0;
    // Starts an ordered write numbered seq (1 to 2^63-1): it lands only when seq is above the
    // path's stored number; an older one changes nothing. done (optional, main thread) gets
    // Completed and the path's entry when the path holds this write or a newer one (an older
    // write is answered with the newer entry), Faulted when the write failed.
    virtual void WriteOrdered(
        const std::string& path, DbValue value, std::int64_t seq,
        std::function<void(TaskStatus status, const DbEntry& stored)> done = {}) = 0;
};

// What became of a rewarded video that was shown.
enum class ShowResult { Failed, Skipped, Finished };

// Told what the rewarded-video service does. Every callback runs on the main thread.
class RewardedVideoListener {
  public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnAdsReady(const std::string& placement) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placement) = 0;
    virtual void OnAdsDidFinish(const std::string& placement, ShowResult result) = 0;
};

// A rewarded-video advertising service: a phone advertising network, or the game's own house
// videos. Calls come from the main thread; the listener is told through the main-thread queue.
class RewardedVideo {
  public:
    virtual ~RewardedVideo() = default;
    // nullptr stops the callbacks; a listener must unset itself before it goes.
    virtual void SetListener(RewardedVideoListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // Showing a placement that is not ready reports an error and shows nothing.
    virtual void Show(const std::string& placement) = 0;
};

// ---- the game back end ----

// The back end's report of a failed call: a short kind ("AccountNotFound", "NotLoggedIn",
// "ServiceUnavailable", ...) and the text for the log.
struct BackendError {
    std::string error;
    std::string errorMessage;
    // The whole report for the log, as one line.
    std::string GenerateErrorReport() const;
};

struct LoginResult {
    std::string playerId;
    bool newlyCreated = false;
};

struct StatisticValue {
    std::string StatisticName;
    std::int32_t Value = 0;
};

// The game back end: accounts by device or social-network login, and named integer
// statistics of the logged-in player. Calls come from the main thread; every completion runs
// on the main thread, exactly one of success or failure.
class GameBackend {
  public:
    using Failure = std::function<void(const BackendError&)>;
    virtual ~GameBackend() = default;
    // The title the calls belong to; the game sets it before its first login.
    virtual std::string TitleId() const = 0;
    virtual void SetTitleId(std::string titleId) = 0;
    virtual void LoginWithAndroidDeviceID(const std::string& androidDeviceId, bool createAccount,
                                          std::function<void(const LoginResult&)> success,
                                          Failure failure) = 0;
    virtual void LoginWithSocial(const std::string& accessToken, const std::string& titleId,
                                 bool createAccount,
                                 std::function<void(const LoginResult&)> success,
                                 Failure failure) = 0;
    // The statistics of the logged-in player that were ever written.
    virtual void GetPlayerStatistics(
        std::function<void(const std::vector<StatisticValue>&)> success, Failure failure) = 0;
    // Writes all of them in one request, or none.
    virtual void UpdatePlayerStatistics(const std::vector<StatisticValue>& statistics,
                                        std::function<void()> success, Failure failure) = 0;
};

// ---- the social-network sign-in ----

// A picture as the social network hands it over: RGBA rows from the top.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct AccessToken {
    std::string TokenString;
    std::string UserId;
    std::vector<std::string> Permissions;
};

struct SocialLoginResult {
    bool Cancelled = false;
    std::string Error;  // empty unless the sign-in failed
};

struct GraphResult {
    std::string Error;               // empty on success
    std::string RawResult;           // the answer's JSON text
    std::optional<Texture> texture;  // a picture request's picture
};

// Asks the player whether the game may have these read permissions: the sign-in's consent
// panel. The game's scenes provide it; done(true) for Allow, done(false) for Cancel, on the
// main thread.
class ConsentPrompt {
  public:
    virtual ~ConsentPrompt() = default;
    virtual void Ask(const std::vector<std::string>& permissions,
                     std::function<void(bool allowed)> done) = 0;
};

// The social-network sign-in. Calls come from the main thread; completions run on the main
// thread.
class SocialSignIn {
  public:
    virtual ~SocialSignIn() = default;
    // onInitComplete when initialised (IsInitialized says whether it worked); onHideGame(false)
    // when the network's own screens hide the game, (true) when it shows again.
    virtual void Init(std::function<void()> onInitComplete,
                      std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    // Reports an app-launch event.
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialLoginResult&)> done) = 0;
    // The token of the signed-in account, nullopt before a sign-in.
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    // A GET of the graph interface, e.g. "/me?fields=name".
    virtual void API(const std::string& query, std::function<void(const GraphResult&)> done) = 0;
};

// The default instances the game uses. The app installs the embedded local services; tests
// install doubles. Without an installed instance these return nullptr.
Auth* DefaultAuth();
RealtimeDatabase* DefaultDatabase();
RewardedVideo* DefaultRewardedVideo();
GameBackend* DefaultBackend();
SocialSignIn* DefaultSocialSignIn();
ConsentPrompt* DefaultConsentPrompt();
void InstallAuth(std::shared_ptr<Auth> auth);
void InstallDatabase(std::shared_ptr<RealtimeDatabase> db);
void InstallRewardedVideo(std::shared_ptr<RewardedVideo> video);
void InstallBackend(std::shared_ptr<GameBackend> backend);
void InstallSocialSignIn(std::shared_ptr<SocialSignIn> social);
// Not owned: the scene that shows the panel sets and clears it.
void SetConsentPrompt(ConsentPrompt* prompt);
// The device's unique identifier, as the platform gives it ("" until installed).
const std::string& DeviceUniqueIdentifier();
void InstallDeviceId(std::string id);
void UninstallAll();

// Text form of a value ("" for none), as a caller reads it back.
std::string ToText(const DbValue& value);

}  // namespace services
