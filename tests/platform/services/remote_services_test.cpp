// What only the remote services do: keep the player's credentials, and keep the cloud record
// written while the server comes and goes. The contract suite covers the rest.
#include "platform/engine/threads.h"
#if VP_THREADS
#include "platform/services/remote_services.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include <condition_variable>
#include <thread>

#include "platform/engine/engine.h"
#include "support/cloud_credentials.h"
#include "support/contract_backings.h"
#include "support/scratch_dir.h"

namespace {

using services::DbValue;
using services::TaskStatus;
using vptest::PumpUntil;

class RemoteServicesTest : public ::testing::Test {
  protected:
    // A fatal failure here makes the framework skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_EQ(backing.problem(), ""); }
    // Closes the services while the server and the engine still exist, since closing may try to
    // send pending writes and write to the log.
    void TearDown() override { runs.clear(); }

    // Starts the game once more on the same phone directory, so that credentials kept by an
    // earlier run are found. To imitate a restart, clear runs first, as the earlier run stays open
    // otherwise.
    services::ServiceSet& Run() {
        std::filesystem::create_directories(dir / "phone");
        runs.push_back(backing.Make(dir / "phone", eng.mainThread()));
        return runs.back();
    }
    // Pumps until the answer comes, since a reply from a server is not tied to a fixed number of
    // steps. If none comes in time, the result is Cancelled, which no test here expects.
    TaskStatus SignIn(services::Auth& auth) {
        std::optional<TaskStatus> s;
        auth.SignInAnonymously([&](TaskStatus status, const std::string&) { s = status; });
        EXPECT_TRUE(PumpUntil(eng, [&] { return s.has_value(); }));
        return s.value_or(TaskStatus::Cancelled);
    }
    // Looks through the log since the engine was made, so a line from an earlier run in the same
    // test counts too.
    bool Logged(const std::string& part) {
        for (const auto& l : eng.log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    vptest::ScratchDir dir;
    engine::Engine eng{{.seed = 1}};
    // Short pauses between tries, so that a test sees several.
    vptest::RemoteBacking backing{false,
                                  {.firstRetry = std::chrono::milliseconds(20),
                                   .maxRetry = std::chrono::milliseconds(100),
                                   .flushLimit = std::chrono::milliseconds(300)}};
    // A deque, because adding a run at the end leaves references to the earlier ones valid, and
    // Run hands out such references. Declared last, so it is destroyed before the engine and the
    // server.
    std::deque<services::ServiceSet> runs;
};

TEST(CloudUrl, OnlyAPlainServerAddressIsTaken) {
    struct Case {
        const char* url;
        const char* normalised;  // nullptr: refused
    };
    // An accepted address always ends up with a port, 80 for http and 443 for https if none is
    // given, and loses a lone trailing slash. Refused are other or absent schemes, ports outside 1
    // to 65535, a path, a user name and an empty host.
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://cloud.example/", "http://cloud.example:80"},
        {"https://cloud.example", "https://cloud.example:443"},
        {"ftp://cloud.example", nullptr},
        {"http://cloud.example:0", nullptr},
        {"http://cloud.example:99999", nullptr},
        {"http://cloud.example/v1", nullptr},
        {"http://user@cloud.example", nullptr},
        {"http://:8080", nullptr},
        {"cloud.example:8080", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string error;
        const auto u = services::ParseCloudUrl(c.url, error);
        if (c.normalised) {
            ASSERT_TRUE(u) << error;
            EXPECT_EQ(u->text, c.normalised);
        } else {
            EXPECT_FALSE(u);
            // A refusal has to come with a reason that can be shown.
            EXPECT_NE(error, "");
        }
    }
}

TEST_F(RemoteServicesTest, TheCredentialsAreThePlayersAloneAndNeverLogged) {
    auto& run = Run();
    ASSERT_EQ(SignIn(*run.auth), TaskStatus::Completed);
    std::optional<services::SocialLoginResult> social;
    run.social->Init([] {}, [](bool) {});
    run.social->LogInWithReadPermissions({"public_profile"},
                                         [&](const services::SocialLoginResult& r) { social = r; });
    ASSERT_TRUE(PumpUntil(eng, [&] { return social.has_value(); }));
    ASSERT_EQ(social->Error, "");

    const auto file = services::CloudCredentialsFile(dir / "phone");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string kept = vptest::ReadText(file);
    const std::string social_token = run.social->CurrentAccessToken()->TokenString;
    EXPECT_NE(kept.find(social_token), std::string::npos);
    const auto doc = nlohmann::json::parse(kept);
    // Tokens are kept per server, under the server's address.
    const std::string token = doc["servers"][backing.server().Url()]["token"];
    // Both tokens were in use by now, so lines written during sign-in and login are covered.
    for (const auto& line : eng.log().lines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(social_token), std::string::npos) << line;
    }

    // A damaged file is set aside and the next sign-in makes a new player.
    const std::string uid = *run.auth->CurrentUserId();
    // The run is closed before the file is overwritten, so that it cannot save its own credentials
    // over the damaged text.
    runs.clear();
    // Valid JSON with the wrong shape: servers is a number where an object belongs.
    vptest::WriteText(file, "{\"format\": \"videopoker-cloud\", \"servers\": 7}");
    auto& again = Run();
    EXPECT_EQ(again.auth->CurrentUserId(), std::nullopt);
    ASSERT_EQ(SignIn(*again.auth), TaskStatus::Completed);
    EXPECT_NE(again.auth->CurrentUserId(), uid);
    EXPECT_TRUE(std::filesystem::exists(dir / "phone" / "cloud.json.damaged"));
}

TEST_F(RemoteServicesTest, AKnownPlayerSignsInWhileTheServerIsAwayANewOneCannot) {
    auto& run = Run();
    ASSERT_EQ(SignIn(*run.auth), TaskStatus::Completed);
    const auto uid = run.auth->CurrentUserId();
    runs.clear();
    backing.server().Stop();
    auto& later = Run();
    EXPECT_EQ(SignIn(*later.auth), TaskStatus::Completed);
    EXPECT_EQ(later.auth->CurrentUserId(), uid);
    // Shows that the sign-in took the path without the server, and did not succeed in some other
    // way.
    EXPECT_TRUE(Logged("signed in as the known player without the server"));
    // Without its credentials the phone is new to the server. The file is removed while the second
    // run is still open, so closing that run must not write it back, or the next sign-in would
    // succeed.
    std::filesystem::remove(services::CloudCredentialsFile(dir / "phone"));
    runs.clear();
    EXPECT_EQ(SignIn(*Run().auth), TaskStatus::Faulted);
    backing.server().Restart();
}

TEST_F(RemoteServicesTest, RecordWritesWaitOutTheServerAndTheNewestLands) {
    auto& run = Run();
    ASSERT_EQ(SignIn(*run.auth), TaskStatus::Completed);
    const std::string path = "users/" + *run.auth->CurrentUserId() + "/credits";
    backing.server().Stop();
    std::vector<TaskStatus> done;
    for (std::int64_t v : {111, 222, 333})
        run.database->Write(path, DbValue{v}, [&](TaskStatus s) { done.push_back(s); });
    // Tried and tried again while it is away; one log line says so.
    ASSERT_TRUE(PumpUntil(eng, [&] { return Logged("record write failed"); }));
    // The count of tries is read through the concrete type, as the set holds the general
    // interface.
    auto* db = static_cast<services::RemoteDatabase*>(run.database.get());
    ASSERT_TRUE(PumpUntil(eng, [&] { return db->sends() >= 3; }));
    // A server that cannot be reached is not a failed write: the callbacks stay silent until there
    // is an outcome.
    EXPECT_TRUE(done.empty());
    backing.server().Restart();
    // All three writes complete, though only the newest value has to end up in the record.
    ASSERT_TRUE(PumpUntil(eng, [&] { return done.size() == 3; }));
    EXPECT_EQ(done, std::vector<TaskStatus>(3, TaskStatus::Completed));
    EXPECT_TRUE(Logged("record writes work again"));
    std::optional<DbValue> read;
    run.database->Read(path, [&](TaskStatus, const DbValue& v) { read = v; });
    ASSERT_TRUE(PumpUntil(eng, [&] { return read.has_value(); }));
    EXPECT_EQ(*read, DbValue{std::int64_t{333}});
}

TEST_F(RemoteServicesTest, QuittingWhileTheServerIsAwayWaitsOnlyItsLimit) {
    auto& run = Run();
    ASSERT_EQ(SignIn(*run.auth), TaskStatus::Completed);
    const std::string path = "users/" + *run.auth->CurrentUserId() + "/credits";
    backing.server().Stop();
    run.database->Write(path, DbValue{std::int64_t{5}});
    // Closing blocks for up to the 300 ms set in the fixture. A write that waited for the server
    // without a limit would hang the game on quitting.
    runs.clear();  // quits: gives up after the flush limit, saying so
    EXPECT_TRUE(Logged("record write(s) not sent before quitting"));
    backing.server().Restart();
}

TEST_F(RemoteServicesTest, WritesTheServerRefusesAreReportedNotRetried) {
    auto& run = Run();
    ASSERT_EQ(SignIn(*run.auth), TaskStatus::Completed);
    std::optional<TaskStatus> other, fraction;
    // Another player's record, and a value that is not a whole balance.
    run.database->Write("users/" + std::string(32, 'a') + "/credits", DbValue{std::int64_t{1}},
                        [&](TaskStatus s) { other = s; });
    run.database->Write("users/" + *run.auth->CurrentUserId() + "/credits", DbValue{1.5},
                        [&](TaskStatus s) { fraction = s; });
    // A refusal is an answer, and sending the same write again would only bring it back. That is
    // why these fail at once, while writes to an absent server are kept and tried again.
    ASSERT_TRUE(PumpUntil(eng, [&] { return other && fraction; }));
    EXPECT_EQ(*other, TaskStatus::Faulted);
    EXPECT_EQ(*fraction, TaskStatus::Faulted);
    EXPECT_TRUE(Logged("the server refused the record write"));
}

// A transport the test holds: each request waits until the test answers it, or until the
// session cancels it when the transport is one that can.
struct HeldRequests {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> sent;  // "METHOD PATH", in order
    std::optional<int> answer;      // the status the held request gets
    bool cancelled = false;
    bool obeysCancel = true;
};
class HeldTransport final : public services::CloudTransport {
  public:
    explicit HeldTransport(std::shared_ptr<HeldRequests> held) : held_(std::move(held)) {}
    void Send(services::CloudRequest q, std::function<void(services::CloudReply)> done) override {
        std::unique_lock lock(held_->mutex);
        held_->sent.push_back(q.method + " " + q.path);
        held_->changed.notify_all();
        held_->changed.wait(
            lock, [&] { return held_->answer || (held_->cancelled && held_->obeysCancel); });
        const int status = held_->answer.value_or(0);
        held_->answer.reset();
        lock.unlock();
        done(services::ReadReply(status, R"({"error": "unknown token"})", "cut short"));
    }
    void Cancel() override {
        std::lock_guard lock(held_->mutex);
        held_->cancelled = true;
        held_->changed.notify_all();
    }

  private:
    std::shared_ptr<HeldRequests> held_;
};

// The game quits while a sign-in waits for the server: the request in flight ends, nothing
// it would chain (a new player after a token the server forgot) is sent, no answer is handed
// on, and the transport outlives the worker that uses it.
TEST(RemoteSessionQuit, QuittingDuringASignInInFlightEndsItThere) {
    struct Case {
        const char* name;
        bool obeysCancel;  // a transport that cannot cut a request short answers it late
    };
    for (const Case& c : {Case{"cut short", true}, Case{"answered after the quit", false}}) {
        SCOPED_TRACE(c.name);
        vptest::ScratchDir dir;
        engine::Engine eng{{.seed = 1}};
        std::string error;
        const auto url = services::ParseCloudUrl("http://127.0.0.1:9", error);
        ASSERT_TRUE(url) << error;
        // A player known to this device, so the sign-in asks the server who it is first.
        vptest::WriteKnownPlayer(dir.path(), url->text);
        auto held = std::make_shared<HeldRequests>();
        held->obeysCancel = c.obeysCancel;
        auto set = services::MakeRemoteServices(*url, dir.path(), eng.mainThread(), {},
                                                std::make_unique<HeldTransport>(held));
        bool answered = false;
        set.auth->SignInAnonymously([&](TaskStatus, const std::string&) { answered = true; });
        {
            std::unique_lock lock(held->mutex);
            ASSERT_TRUE(held->changed.wait_for(lock, std::chrono::seconds(10),
                                               [&] { return !held->sent.empty(); }));
        }
        std::thread quit([&] { set = {}; });
        {
            std::unique_lock lock(held->mutex);
            held->changed.wait(lock, [&] { return held->cancelled; });
            if (!c.obeysCancel) {
                held->answer = 401;  // would sign in anew
                held->changed.notify_all();
            }
        }
        quit.join();
        for (int i = 0; i < 3; ++i)
            eng.Step(1.0f / 60);
        EXPECT_EQ(held->sent, std::vector<std::string>{"GET /v1/auth/me"});
        EXPECT_FALSE(answered);
    }
}

// The same on the real transport and server, at every moment of a sign-in.
TEST_F(RemoteServicesTest, QuittingAtAnyMomentOfASignInLeavesAPlayerThatSignsIn) {
    for (int i = 0; i < 20; ++i) {
        auto& run = Run();
        run.auth->SignInAnonymously([](TaskStatus, const std::string&) {});
        std::this_thread::sleep_for(std::chrono::microseconds(250 * i));
        runs.clear();
    }
    EXPECT_EQ(SignIn(*Run().auth), TaskStatus::Completed);
}

// A self-signed certificate for 127.0.0.1 in dir/cert.pem with its key in dir/key.pem;
// openssl's output goes to dir/openssl.log.
bool MakeCertificate(const std::filesystem::path& dir) {
    vptest::serverproc::RunAs me;
    return vptest::serverproc::Run(
               {"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                (dir / "key.pem").string(), "-out", (dir / "cert.pem").string()},
               me, (dir / "openssl.log").string()) == 0;
}

// Over https the game checks the server's certificate: one it cannot trust gets nothing.
TEST(RemoteServicesTls, SignsInOnlyWithAServerItTrusts) {
    vptest::ScratchDir dir;
    ASSERT_TRUE(MakeCertificate(dir.path())) << vptest::ReadText(dir / "openssl.log");
    auto server = vptest::ServerProcess::Sqlite(
        {"--cert", (dir / "cert.pem").string(), "--key", (dir / "key.pem").string()});
    std::string error;
    auto url =
        services::ParseCloudUrl("https://127.0.0.1:" + std::to_string(server->Port()), error);
    ASSERT_TRUE(url) << error;
    engine::Engine eng{{.seed = 1}};
    auto signIn = [&](const std::string& caFile, const char* phone) {
        url->caFile = caFile;
        std::filesystem::create_directories(dir / phone);
        auto set = services::MakeRemoteServices(*url, dir / phone, eng.mainThread());
        std::optional<TaskStatus> s;
        set.auth->SignInAnonymously([&](TaskStatus status, const std::string&) { s = status; });
        EXPECT_TRUE(PumpUntil(eng, [&] { return s.has_value(); }));
        return s.value_or(TaskStatus::Cancelled);
    };
    EXPECT_EQ(signIn((dir / "cert.pem").string(), "trusting"), TaskStatus::Completed);
    EXPECT_EQ(signIn("", "untrusting"), TaskStatus::Faulted) << "a self-signed certificate";
}

// What HAProxy does with no server up: takes the TLS connection, answers 503 and closes it
// without a TLS goodbye, for each of `connections` requests, then stops.
class ClosingTlsServer {
  public:
    ClosingTlsServer(const std::string& cert, const std::string& key, int connections)
        : ctx_(SSL_CTX_new(TLS_server_method())) {
        SSL_CTX_use_certificate_file(ctx_, cert.c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(ctx_, key.c_str(), SSL_FILETYPE_PEM);
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this, connections] {
            for (int i = 0; i < connections; ++i) {
                pollfd wait{listener_, POLLIN, 0};
                if (::poll(&wait, 1, 10000) != 1) return;  // the client never came
                int c = ::accept(listener_, nullptr, nullptr);
                SSL* ssl = SSL_new(ctx_);
                SSL_set_fd(ssl, c);
                if (SSL_accept(ssl) == 1) {
                    char head[512];
                    SSL_read(ssl, head, sizeof head);
                    const std::string busy =
                        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                        "Connection: close\r\n\r\n";
                    SSL_write(ssl, busy.data(), static_cast<int>(busy.size()));
                }
                SSL_free(ssl);
                ::close(c);
            }
        });
    }
    ~ClosingTlsServer() {
        thread_.join();
        ::close(listener_);
        SSL_CTX_free(ctx_);
    }
    int port() const { return port_; }

  private:
    SSL_CTX* ctx_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// The proxy's answer and close reach the game while its request is still being written: the
// write on the closed connection must fail the request, not raise SIGPIPE, which would end the
// game (exit status 141).
TEST(RemoteServicesTls, AConnectionClosedMidRequestFailsTheRequestNotTheGame) {
    vptest::ScratchDir dir;
    ASSERT_TRUE(MakeCertificate(dir.path())) << vptest::ReadText(dir / "openssl.log");
    const services::CloudRequest requests[] = {
        {"PUT", "/v1/db/users/0123456789abcdef0123456789abcdef/credits", R"({"value":100,"seq":3})",
         std::string(64, 'a')},
        {"POST", "/v1/auth/anonymous", "{}", ""},
        {"GET", "/v1/auth/me", "", std::string(64, 'a')},
    };
    ClosingTlsServer proxy((dir / "cert.pem").string(), (dir / "key.pem").string(),
                           static_cast<int>(std::size(requests)));
    std::string error;
    auto url = services::ParseCloudUrl("https://127.0.0.1:" + std::to_string(proxy.port()), error);
    ASSERT_TRUE(url) << error;
    url->caFile = (dir / "cert.pem").string();
    // As a program starts; the transport must not rely on its main() for this.
    std::signal(SIGPIPE, SIG_DFL);
    auto transport = services::MakeCloudTransport(*url);
    for (const auto& request : requests) {
        std::optional<services::CloudReply> reply;
        transport->Send(request, [&](services::CloudReply r) { reply = std::move(r); });
        ASSERT_TRUE(reply) << request.method << " " << request.path;
        EXPECT_FALSE(reply->ok()) << request.method << " " << request.path;
        EXPECT_TRUE(reply->status == 0 || reply->status == 503) << reply->status;
    }
}

}  // namespace
#endif
