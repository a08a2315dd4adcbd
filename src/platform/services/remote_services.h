#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/local_services.h"
#include "platform/services/services.h"
#include "platform/services/worker.h"

namespace engine {
class MainThreadQueue;
}

namespace services {

// The services spoken over HTTP to a videopoker-server: natively on worker threads, in the
// page over the browser's fetch. A host build without threads offers none of this.
#ifdef __EMSCRIPTEN__
inline constexpr bool kRemoteServicesAvailable = true;
#else
inline constexpr bool kRemoteServicesAvailable = engine::kThreadsByDefault;
#endif

// A server address the game accepts: http://HOST[:PORT] or https://HOST[:PORT], with an
// optional trailing '/'. Over https the server's certificate is checked against the system's
// certificate authorities, or against caFile when it names one.
struct CloudUrl {
    std::string host;
    int port = 80;
    bool tls = false;
    std::string text;  // normalised, "http://host:port"
    std::string caFile;
    // Loopback: the tokens never leave the machine, so plain HTTP keeps them private.
    bool Loopback() const { return host == "localhost" || host.rfind("127.", 0) == 0; }
};
std::optional<CloudUrl> ParseCloudUrl(std::string_view url, std::string& error);

// Why this build cannot play on `url`, empty when it can. A page speaks only to its own
// origin: the player's token goes nowhere else.
std::string CloudRefused(const CloudUrl& url);

// Where the remote services keep the player's credentials: readable by the player alone.
std::filesystem::path CloudCredentialsFile(const std::filesystem::path& dataDir);

struct CloudReply {
    int status = 0;       // 0: the server could not be reached
    nlohmann::json body;  // the answer's JSON object (null when there was none)
    std::string error;    // why it failed, for the log
    bool ok() const { return status == 200 && body.is_object(); }
};
// The reply to an answer with `status` (0: none came, `error` says why) and body `text`.
CloudReply ReadReply(int status, std::string_view text, std::string error);

struct CloudRequest {
    std::string method;  // GET, PUT or POST
    std::string path;    // from /v1/
    std::string body;    // JSON text, empty for none
    std::string bearer;  // empty for none
};

// How requests reach the server. Natively a blocking client: `done` runs on the calling thread
// (the session's worker) before Send returns. In the page the browser's fetch: Send returns at
// once and `done` runs from the page's event loop, or never once the transport is gone.
class CloudTransport {
  public:
    virtual ~CloudTransport() = default;
    virtual void Send(CloudRequest request, std::function<void(CloudReply)> done) = 0;
    // Quitting, from another thread: cut the request in flight short (its `done` may still
    // run) and send nothing more. A transport that cannot lets the request run out.
    virtual void Cancel() {}
};
std::unique_ptr<CloudTransport> MakeCloudTransport(const CloudUrl& url);

// What the remote services share: the server, the player's credentials (kept per server in
// the data directory) and the transport their requests go by (the platform's unless one is
// given). Never logs a token.
class RemoteSession {
  public:
    RemoteSession(CloudUrl url, std::filesystem::path dataDir, engine::MainThreadQueue& mainThread,
                  std::unique_ptr<CloudTransport> transport = {});
    // Stops the requests: those not started are dropped, the one in flight is cut short, and
    // neither its answer nor what it would chain after it goes on. Joins the worker before
    // the transport goes.
    ~RemoteSession();

    using Reply = CloudReply;
    // One request, from a job of worker(); `done` runs as the transport's do, never once the
    // session is stopping. The worker runs jobs in order natively and inline in the page
    // (which has no threads).
    void Send(const std::string& method, const std::string& path, const nlohmann::json* body,
              const std::string& bearer, std::function<void(Reply)> done);

    struct Credentials {
        std::string uid, token;
        std::string socialToken, socialId;
        std::vector<std::string> socialPermissions;
    };
    Credentials credentials() const;
    // Keeps them on disk before they are used; false with `error` when that failed.
    bool Keep(const Credentials& c, std::string& error);

    const CloudUrl& url() const { return url_; }
    SerialWorker& worker() { return worker_; }
    engine::MainThreadQueue& mainThread() { return mainThread_; }
    void Log(engine::LogLevel level, std::string line);

  private:
    void Load();
    const CloudUrl url_;
    const std::filesystem::path file_;
    engine::MainThreadQueue& mainThread_;
    mutable std::mutex mutex_;
    Credentials creds_;
    nlohmann::json others_ = nlohmann::json::object();  // credentials for other servers, kept
    std::atomic<bool> stopping_ = false;                // set first by the destructor
    std::unique_ptr<CloudTransport> transport_;         // the page's drops its answers when it goes
    SerialWorker worker_;  // joined in the destructor, before the transport and the rest go
};

class RemoteAuth final : public Auth {
  public:
    explicit RemoteAuth(std::shared_ptr<RemoteSession> session) : session_(std::move(session)) {}
    void CheckDependencies(std::function<void(bool available)> done) override;
    void FixDependencies(std::function<void()> done) override;
    // A player the server knows signs in again as themselves, also while the server is
    // away (the record catches up later); a new device becomes a new anonymous player.
    void SignInAnonymously(
        std::function<void(TaskStatus status, const std::string& error)> done) override;
    std::optional<std::string> CurrentUserId() const override;

  private:
    std::shared_ptr<RemoteSession> session_;
};

// The cloud record. Reads go out at once; writes never wait: each path keeps only its
// newest value, a writer (a thread natively, a chain of fetches in the page) sends them in
// order, and while the server is away it tries again with a growing pause. On destruction it
// sends what is left for at most flushLimit (a page cannot wait: what is left stays local).
class RemoteDatabase final : public RealtimeDatabase {
  public:
    struct Options {
        std::chrono::milliseconds firstRetry{250};
        std::chrono::milliseconds maxRetry{30000};
        std::chrono::milliseconds flushLimit{2000};
    };
    RemoteDatabase(std::shared_ptr<RemoteSession> session, Options options);
    explicit RemoteDatabase(std::shared_ptr<RemoteSession> session)
        : RemoteDatabase(std::move(session), Options{}) {}
    ~RemoteDatabase() override;

    void ReadEntry(const std::string& path,
                   std::function<void(TaskStatus status, const DbEntry& entry)> done) override;
    // Only whole numbers are sent (the record holds the balance). The newest write of a path,
    // numbered or not, replaces one not sent yet; its callers hear how the newest fared.
    void Write(const std::string& path, DbValue value,
               std::function<void(TaskStatus status)> done = {}) override;
    void WriteOrdered(
        const std::string& path, DbValue value, std::int64_t seq,
        std::function<void(TaskStatus status, const DbEntry& stored)> done = {}) override;

    // Waits until every write so far was answered, for at most `limit` (in the page: does not
    // wait). True when none is left.
    bool Flush(std::chrono::milliseconds limit);
    int sends() const;

  private:
    using Done = std::function<void(TaskStatus, const DbEntry&)>;
    struct Pending {
        std::int64_t value = 0;
        std::int64_t seq = 0;  // 0: sent without a number
        std::vector<Done> done;
    };
    // The request body of a write.
    static nlohmann::json Body(const Pending& p);
    void Queue(const std::string& path, std::int64_t value, std::int64_t seq, Done done);
    struct Sent {
        std::string path;
        Pending pending;
    };
    // Both writers, the lock held: the next value to send (one is waiting), and what its
    // answer means: the pause before it is sent again, or none when it is settled.
    Sent Take();
    std::optional<std::chrono::milliseconds> Settle(Sent sent, const RemoteSession::Reply& r,
                                                    bool signedIn);
    // The writer of the platform.
    void Start();
    void Stop();
    void Wake();
#if VP_THREADS
    void Loop();
#else
    void Pump();
    long timer_ = 0;  // the pause before trying again, 0 when none
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the answers in flight
#endif
    std::shared_ptr<RemoteSession> session_;
    Options options_;
    std::chrono::milliseconds pause_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> order_;  // paths with a value to send, oldest first
    std::map<std::string, Pending> pending_;
    bool sending_ = false;
    bool stop_ = false;
    bool failing_ = false;
    int sends_ = 0;
    std::function<void()> cancel_;  // stops the request in flight
    std::thread thread_;
};

class RemoteBackend final : public GameBackend {
  public:
    explicit RemoteBackend(std::shared_ptr<RemoteSession> session) : session_(std::move(session)) {}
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

  private:
    void Login(const std::string& titleId, const std::string& kind, nlohmann::json body,
               std::function<void(const LoginResult&)> success, Failure failure);
    std::shared_ptr<RemoteSession> session_;
    // Shared with the requests in flight, which may end after this object.
    struct State {
        std::mutex mutex;
        std::string titleId;
        // The session of the last login (in memory only: it lasts a day).
        std::string sessionTitle, sessionToken;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class RemoteSocialSignIn final : public SocialSignIn {
  public:
    explicit RemoteSocialSignIn(std::shared_ptr<RemoteSession> session)
        : session_(std::move(session)) {}
    ~RemoteSocialSignIn() override { *alive_ = 0; }
    void Init(std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onHideGame) override;
    bool IsInitialized() const override;
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> done) override;
    std::optional<AccessToken> CurrentAccessToken() const override;
    void API(const std::string& query, std::function<void(const GraphResult&)> done) override;

  private:
    std::shared_ptr<RemoteSession> session_;
    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(1);
};

// The four remote services of one device, speaking to `url`; `transport`, when given, carries
// the session's requests (natively all but the record's writes, which keep a connection of
// their own).
ServiceSet MakeRemoteServices(const CloudUrl& url, const std::filesystem::path& dataDir,
                              engine::MainThreadQueue& mainThread,
                              RemoteDatabase::Options writer = {},
                              std::unique_ptr<CloudTransport> transport = {});

}  // namespace services
