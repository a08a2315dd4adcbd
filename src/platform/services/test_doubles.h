#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/services.h"

namespace engine {
class MainThreadQueue;
}

namespace services {

// Doubles of the hosted services for tests. Each answers a kind of call as its Answer says;
// completions run on the main thread (through the engine's queue, so after an engine Step)
// unless held, in which case the test releases them one by one. Every call is recorded.

enum class Outcome { Succeed, Fail, Cancel };

struct Answer {
    Outcome outcome = Outcome::Succeed;
    std::string error = "fake failure";  // the error text of a failed sign-in
    float delay = 0;    // seconds of game time after the call before the completion runs
    bool hold = false;  // keep the completion until ReleaseNext or ReleaseAll
};

TaskStatus StatusOf(Outcome o);

// The held completions shared by both doubles. Thread-safe.
class FakeService {
  public:
    // Posts to the current engine's main-thread queue.
    FakeService();
    virtual ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    size_t HeldCount() const;
    // Runs the oldest held completion now, on the calling thread, with the outcome its Answer
    // gave or the one given here. False when nothing is held.
    bool ReleaseNext(std::optional<Outcome> as = std::nullopt);
    // Releases held completions until none is left, also ones held while releasing.
    size_t ReleaseAll(std::optional<Outcome> as = std::nullopt);
    // Drops held completions without running them (a service that never answers).
    void DropHeld();

  protected:
    // Runs fn(outcome) as the answer says.
    void Deliver(const Answer& answer, std::function<void(Outcome)> fn);

  private:
    struct Held {
        Outcome outcome;
        std::function<void(Outcome)> fn;
    };
    static void RunWhenDue(std::weak_ptr<bool> alive, engine::MainThreadQueue* queue, double due,
                           std::function<void()> fn);
    engine::MainThreadQueue* queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    mutable std::mutex mutex_;
    std::vector<Held> held_;
};

class FakeAuth final : public Auth, public FakeService {
  public:
    FakeAuth() = default;
    // Joins the threads of dependency checks.
    ~FakeAuth() override;

    // Set before the calls they steer.
    bool dependenciesAvailable = true;
    // The dependency check answers on a thread of its own, as the hosted service does (call
    // JoinChecks before stepping the engine for a fixed order); false answers through the
    // main-thread queue instead. A held check is released on the releasing thread.
    bool checkOnOwnThread = true;
    Answer check;
    Answer fix;
    Answer signIn;
    // The user a successful sign-in signs in.
    std::string userIdOnSignIn = "fake-user-1";

    void CheckDependencies(std::function<void(bool available)> done) override;
    void FixDependencies(std::function<void()> done) override;
    void SignInAnonymously(
        std::function<void(TaskStatus status, const std::string& error)> done) override;
    std::optional<std::string> CurrentUserId() const override;

    void SetSignedIn(std::optional<std::string> uid);
    // Names of the calls in order: "CheckDependencies", "FixDependencies", "SignInAnonymously".
    std::vector<std::string> calls() const;
    int CallCount(std::string_view name) const;
    // Waits for the threads of dependency checks started so far.
    void JoinChecks();

  private:
    void Record(std::string name);
    mutable std::mutex authMutex_;
    std::vector<std::string> calls_;
    std::optional<std::string> uid_;
    std::vector<std::thread> threads_;
};

class FakeDatabase final : public RealtimeDatabase, public FakeService {
  public:
    struct WriteCall {
        std::string path;
        DbValue value;
        std::int64_t seq = 0;  // 0: a write without a number
        bool operator==(const WriteCall&) const = default;
    };

    Answer read;
    Answer write;
    // The stored record: successful writes land here when they complete, reads come from here.
    std::map<std::string, DbValue, std::less<>> values;
    // The number of the newest ordered write of each path, as the record keeps it.
    std::map<std::string, std::int64_t, std::less<>> seqs;
    // Every call in order, whatever its outcome.
    std::vector<WriteCall> writes;
    std::vector<std::string> reads;

    void ReadEntry(const std::string& path,
                   std::function<void(TaskStatus status, const DbEntry& entry)> done) override;
    void Write(const std::string& path, DbValue value,
               std::function<void(TaskStatus status)> done = {}) override;
    // Applied when it completes, only when seq is above the stored number.
    void WriteOrdered(
        const std::string& path, DbValue value, std::int64_t seq,
        std::function<void(TaskStatus status, const DbEntry& stored)> done = {}) override;

    // The stored value at path, std::monostate when none.
    DbValue ValueAt(std::string_view path) const;
    DbEntry EntryAt(std::string_view path) const;
};

// A rewarded-video network that is ready, or not, as the test says, and ends every show with
// `result`. The callbacks go through the main-thread queue (after an engine Step).
class FakeRewardedVideo final : public RewardedVideo, public FakeService {
  public:
    struct Shown {
        std::string placement;
        ShowResult result;
    };
    // Placements ready to show; every one of them unless `placements` names some.
    bool ready = false;
    std::vector<std::string> placements;
    ShowResult result = ShowResult::Finished;

    void SetListener(RewardedVideoListener* l) override { listener_ = l; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;

    // Sets `ready` and, when it becomes ready, tells the listener.
    void SetReady(bool on);

    std::string gameId;
    bool testMode = false;
    int initializeCount = 0;
    std::vector<Shown> shows;  // shows started, with the result they were given
    int errorCount = 0;        // shows asked for while not ready

  private:
    void Tell(std::function<void(RewardedVideoListener&)> fn);
    RewardedVideoListener* listener_ = nullptr;
};

// A game back end that answers as the test says; every call is recorded by name and
// argument ("LoginWithAndroidDeviceID dev true title 42", "GetPlayerStatistics", ...).
class FakeBackend final : public GameBackend, public FakeService {
  public:
    Answer login;
    Answer read;
    Answer update;
    LoginResult loginResult{"fake-player", false};
    std::vector<StatisticValue> statistics;  // what a read returns
    BackendError failure{"ServiceUnavailable", "fake failure"};
    std::vector<std::string> calls;
    std::vector<std::vector<StatisticValue>> updates;  // every update asked for

    std::string TitleId() const override { return titleId_; }
    void SetTitleId(std::string id) override { titleId_ = std::move(id); }
    void LoginWithAndroidDeviceID(const std::string& androidDeviceId, bool createAccount,
                                  std::function<void(const LoginResult&)> success,
                                  Failure failure) override;
    void LoginWithSocial(const std::string& accessToken, const std::string& titleId,
                         bool createAccount, std::function<void(const LoginResult&)> success,
                         Failure failure) override;
    void GetPlayerStatistics(std::function<void(const std::vector<StatisticValue>&)> success,
                             Failure failure) override;
    void UpdatePlayerStatistics(const std::vector<StatisticValue>& stats,
                                std::function<void()> success, Failure failure) override;

  private:
    std::string titleId_;
};

// A social network that initialises, signs in and answers graph requests as the test says:
// Succeed grants the permissions asked, Cancel reports a cancelled sign-in, Fail an error.
class FakeSocialSignIn final : public SocialSignIn, public FakeService {
  public:
    bool initWorks = true;
    Answer init;
    Answer signIn;
    Answer graph;
    std::string tokenOnSignIn = "fake-social-token";
    std::vector<std::string> calls;        // "Init", "ActivateApp", "LogIn p1,p2", "API query"
    std::function<void(bool)> onHideGame;  // as Init was given it

    void Init(std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onHideGame) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override { calls.push_back("ActivateApp"); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> done) override;
    std::optional<AccessToken> CurrentAccessToken() const override { return token_; }
    void API(const std::string& query, std::function<void(const GraphResult&)> done) override;

  private:
    bool initialized_ = false;
    std::optional<AccessToken> token_;
};

}  // namespace services
