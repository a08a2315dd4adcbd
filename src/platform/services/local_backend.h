#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/services.h"
#include "platform/services/worker.h"

namespace engine {
class MainThreadQueue;
}

namespace services {

// The rules every back end holds its callers to.
namespace backend_rules {
inline constexpr size_t kMaxTitleId = 32;
inline constexpr size_t kMaxDeviceId = 128;
inline constexpr size_t kMaxStatisticName = 64;
inline constexpr size_t kMaxStatisticsPerUpdate = 25;
inline constexpr size_t kMaxStatisticsPerPlayer = 100;
bool ValidStatisticName(std::string_view name);
// 1 to 128 printable ASCII characters.
bool ValidDeviceId(std::string_view id);
}  // namespace backend_rules

// The embedded back end: accounts and statistics kept in one JSON file on this device. Its
// work runs on a thread of its own (inline without threads); completions go through the
// main-thread queue.
class LocalBackend final : public GameBackend {
  public:
    // socialAccount: the social network's account id for an access token, nullopt for a
    // token it does not know.
    using SocialAccount = std::function<std::optional<std::string>(const std::string& token)>;
    LocalBackend(std::filesystem::path file, engine::MainThreadQueue& mainThread,
                 SocialAccount socialAccount, std::optional<std::uint64_t> seed = {},
                 bool threads = engine::kThreadsByDefault);
    ~LocalBackend() override;

    std::string TitleId() const override;
    void SetTitleId(std::string titleId) override;
    void LoginWithAndroidDeviceID(const std::string& androidDeviceId, bool createAccount,
                                  std::function<void(const LoginResult&)> success,
                                  Failure failure) override;
    void LoginWithSocial(const std::string& accessToken, const std::string& titleId,
                         bool createAccount, std::function<void(const LoginResult&)> success,
                         Failure failure) override;
    void GetPlayerStatistics(std::function<void(const std::vector<StatisticValue>&)> success,
                             Failure failure) override;
    void UpdatePlayerStatistics(const std::vector<StatisticValue>& statistics,
                                std::function<void()> success, Failure failure) override;

    // Blocks until the calls so far have run (their completions are posted).
    void Wait() { worker_.Wait(); }

  private:
    struct Title {
        std::map<std::string, std::string> accounts;  // "device:ID" / "social:ID" -> player
        std::map<std::string, std::map<std::string, std::int32_t>> statistics;
    };
    using Titles = std::map<std::string, Title>;
    void Load();
    bool Store(const Titles& titles, std::string& error);
    void Login(const std::string& titleId, std::string account, bool createAccount,
               std::function<void(const LoginResult&)> success, Failure failure);
    void Fail(Failure failure, BackendError error);

    const std::filesystem::path file_;
    engine::MainThreadQueue& mainThread_;
    SocialAccount socialAccount_;
    std::uint64_t seed_;
    mutable std::mutex titleMutex_;
    std::string titleId_;
    // Only the worker touches these after construction.
    Titles titles_;
    std::string loggedTitle_, loggedPlayer_;
    std::uint64_t made_ = 0;  // players made, for their ids
    SerialWorker worker_;     // stopped first in the destructor: its jobs use the rest
};

// The embedded social network: one account for this device, its profile made up, its access
// token kept in a file readable by the player alone. The consent panel asks the player first.
class LocalSocialSignIn final : public SocialSignIn {
  public:
    LocalSocialSignIn(std::filesystem::path file, engine::MainThreadQueue& mainThread,
                      std::optional<std::uint64_t> seed = {},
                      bool threads = engine::kThreadsByDefault);
    ~LocalSocialSignIn() override;

    void Init(std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onHideGame) override;
    bool IsInitialized() const override;
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> done) override;
    std::optional<AccessToken> CurrentAccessToken() const override;
    void API(const std::string& query, std::function<void(const GraphResult&)> done) override;

    // The account of a token this network handed out; thread-safe.
    std::optional<std::string> AccountOf(const std::string& token) const;
    void Wait() { worker_.Wait(); }

  private:
    void Load();
    const std::filesystem::path file_;
    engine::MainThreadQueue& mainThread_;
    std::uint64_t seed_;
    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::string accountId_, name_;
    std::optional<AccessToken> token_;
    std::shared_ptr<int> alive_ = std::make_shared<int>();  // for the consent panel's answer
    SerialWorker worker_;  // stopped first in the destructor: its jobs use the rest
};

// The read permissions a social sign-in may ask for.
bool KnownSocialPermissions(const std::vector<std::string>& permissions, std::string& error);
// The first steps of every social sign-in: the network initialised, the permissions known,
// then the player's consent (granted at once when no consent panel is installed). `finish`
// reports a refusal or a cancel; `allowed` runs on Allow unless `alive` has expired by then.
void AskForConsent(bool initialized, const std::vector<std::string>& permissions,
                   std::weak_ptr<int> alive, const std::function<void(SocialLoginResult)>& finish,
                   std::function<void()> allowed);
// The profile picture of an account, made up from its id: size × size RGBA.
Texture MadeUpPicture(std::string_view accountId, int size);
// A graph request split into its path (no leading '/') and its parameters.
struct GraphQuery {
    std::string path;
    std::map<std::string, std::string> params;
};
GraphQuery ParseGraphQuery(std::string_view query);

}  // namespace services
