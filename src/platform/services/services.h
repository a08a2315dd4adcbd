#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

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

// The hosted realtime database: a value at a path, read once and written.
class RealtimeDatabase {
  public:
    virtual ~RealtimeDatabase() = default;
    // done runs on the main thread; a path without a value completes with std::monostate.
    virtual void Read(const std::string& path,
                      std::function<void(TaskStatus status, const DbValue& value)> done) = 0;
    // Starts the write; done (optional) runs on the main thread.
    virtual void Write(const std::string& path, DbValue value,
                       std::function<void(TaskStatus status)> done = {}) = 0;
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

// The default instances the game uses. The app installs the embedded local services; tests
// install doubles. Without an installed instance these return nullptr.
Auth* DefaultAuth();
RealtimeDatabase* DefaultDatabase();
RewardedVideo* DefaultRewardedVideo();
void InstallAuth(std::shared_ptr<Auth> auth);
void InstallDatabase(std::shared_ptr<RealtimeDatabase> db);
void InstallRewardedVideo(std::shared_ptr<RewardedVideo> video);
void UninstallAll();

// Text form of a value ("" for none), as a caller reads it back.
std::string ToText(const DbValue& value);

}  // namespace services
