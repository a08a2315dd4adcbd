// The deployment as operators run it: PostgreSQL, two videopoker-server processes and HAProxy
// (deploy/haproxy.cfg, TLS at the proxy) on loopback ports. The game plays headless through
// the proxy while players write their credits through it too; one server is killed with
// SIGKILL mid-session, and every write the proxy acknowledged is found in the record.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/http_client.h"
#include "support/scratch_dir.h"
#include "support/server_process.h"

extern char** environ;

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A loopback port free at the moment of asking.
int FreePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// A child process with environment variables of its own, its output in `log`; killed with the
// test.
class Child {
  public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env,
          const std::string& log) {
        // The given variables replace any of the same name; no display, as on a server.
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            std::string name = v.substr(0, v.find('=') + 1);
            bool replaced = name == "DISPLAY=" || name == "WAYLAND_DISPLAY=";
            for (const auto& mine : env)
                replaced = replaced || mine.rfind(name, 0) == 0;
            if (!replaced) envs.push_back(v);
        }
        envs.insert(envs.end(), env.begin(), env.end());
        std::vector<char*> argv, envp;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : envs)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~Child() {
        if (Running()) ::kill(pid_, SIGKILL);
        Wait();
    }
    bool Running() {
        if (pid_ <= 0 || done_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            done_ = true;
            status_ = status;
        }
        return !done_;
    }
    // The exit code (-1 when killed by a signal).
    int Wait() {
        if (pid_ > 0 && !done_) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            done_ = true;
            status_ = status;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    void Signal(int sig) {
        if (Running()) ::kill(pid_, sig);
    }

  private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = 0;
};

// The game's script: the start-up sign-in, then `rounds` rounds that each win a flush of 5,000
// chips and collect it. A hundred rounds last a few seconds, long enough to kill a server in.
constexpr int kRounds = 100;
std::string Session() {
    const char* flush = "next-cards 4d 6s 7h 8d Qc 2h 5h 9h Jh Kh\n";
    std::string s = std::string(
                        "scene Splash\n"
                        "wait-log User signed in successfully\n"
                        "wait-log fetchUserDataFromCloud\n"
                        "wait 3\n"
                        "set-pref IsNewUser int 1\n") +
                    flush +
                    "scene GamePlayVideoPoker\n"
                    "expect-balance 500000\n";
    for (int r = 1; r <= kRounds; ++r)
        s += std::string(r > 1 ? flush : "") +
             "tap Canvas/Deal\n"
             "wait 2\n"
             "tap Canvas/Deal\n"
             "wait 3\n"
             "tap Canvas/WinPopUp1/Image/Collect\n"
             "wait 1\n"
             "expect-balance " +
             std::to_string(500000 + 5000 * r) + "\n";
    return s + "expect-ledger\n";
}

class HttpsClient {
  public:
    HttpsClient(int port, const std::string& ca) : cli_("127.0.0.1", port) {
        cli_.set_ca_cert_path(ca.c_str());
        cli_.enable_server_certificate_verification(true);
        cli_.set_connection_timeout(5, 0);
        cli_.set_read_timeout(10, 0);
        cli_.set_keep_alive(true);
    }
    // The status and JSON body; status 0 when no answer came.
    std::pair<int, json> Call(const std::string& method, const std::string& path,
                              const std::string& body, const std::string& token) {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        auto r = method == "GET"    ? cli_.Get(path.c_str(), h)
                 : method == "POST" ? cli_.Post(path.c_str(), h, body, "application/json")
                                    : cli_.Put(path.c_str(), h, body, "application/json");
        if (!r) return {0, json()};
        return {r->status, json::parse(r->body, nullptr, false)};
    }

  private:
    httplib::SSLClient cli_;
};

TEST(Deployment, TwoServersBehindHAProxyLoseNoAcknowledgedWriteWhenOneIsKilled) {
    vptest::ScratchDir dir;
    vptest::serverproc::RunAs me;
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    ASSERT_EQ(vptest::serverproc::Run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048",
                                       "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                       "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert},
                                      me, (dir / "openssl.log").string()),
              0)
        << vptest::ReadText(dir / "openssl.log");
    vptest::WriteText(dir / "proxy.pem", vptest::ReadText(cert) + vptest::ReadText(key));

    const std::string db = vptest::PostgresCluster::Shared().CreateDatabase();
    auto first = vptest::ServerProcess::OnDatabase(db, {"--trusted-proxy", "127.0.0.1"});
    auto second = vptest::ServerProcess::OnDatabase(db, {"--trusted-proxy", "127.0.0.1"});

    const int port = FreePort();
    std::vector<std::string> env = {"VP_HTTPS_BIND=127.0.0.1:" + std::to_string(port),
                                    "VP_TLS_PEM=" + (dir / "proxy.pem").string(),
                                    "VP_SERVER_1=127.0.0.1:" + std::to_string(first->Port()),
                                    "VP_SERVER_2=127.0.0.1:" + std::to_string(second->Port())};
    if (::geteuid() != 0)
        env.push_back("VP_HAPROXY_UNPRIVILEGED=1");  // dropping to haproxy needs root
    const std::string config = VP_SOURCE_DIR "/deploy/haproxy.cfg";
    const std::string proxyLog = (dir / "haproxy.log").string();
    ASSERT_EQ((Child({"/usr/sbin/haproxy", "-c", "-f", config}, env, proxyLog).Wait()), 0)
        << vptest::ReadText(proxyLog);
    Child proxy({"/usr/sbin/haproxy", "-db", "-f", config}, env, proxyLog);

    // Up once the proxy answers through TLS and finds a server healthy.
    HttpsClient probe(port, cert);
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (proxy.Running() && probe.Call("GET", "/healthz", "", "").first != 200 &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(probe.Call("GET", "/healthz", "", "").first, 200) << vptest::ReadText(proxyLog);

    // Players writing rising balances, each write numbered, as the game's are.
    constexpr int kPlayers = 8;
    struct Player {
        std::string uid, token;
        int64_t acked = 0, sent = 0;
    };
    std::vector<Player> players(kPlayers);
    std::atomic<bool> stop{false};
    std::atomic<int> acknowledged{0}, failed{0};
    struct Writers : std::vector<std::thread> {
        std::atomic<bool>& stop;
        ~Writers() {  // also when an assertion ends the test early
            stop = true;
            for (auto& t : *this)
                t.join();
        }
    } writers{{}, stop};
    for (auto& p : players) {
        writers.emplace_back([&] {
            HttpsClient api(port, cert);
            auto [status, body] = api.Call("POST", "/v1/auth/anonymous", "{}", "");
            if (status != 200) return;
            p.uid = body["uid"];
            p.token = body["token"];
            while (!stop) {
                ++p.sent;
                auto [s, b] = api.Call("PUT", "/v1/db/users/" + p.uid + "/credits",
                                       json{{"value", p.sent}, {"seq", p.sent}}.dump(), p.token);
                if (s == 200) {
                    p.acked = p.sent;
                    ++acknowledged;
                } else {
                    ++failed;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        });
    }

    // The game plays through the proxy, trusting its certificate as a phone trusts a real one.
    const auto data = dir / "phone";
    std::filesystem::create_directories(data);
    std::ofstream(dir / "session.vps") << Session();
    const std::string gameLog = (dir / "game.log").string();
    Child game({VP_BINARY_DIR "/src/app/videopoker", "--headless", "--script",
                (dir / "session.vps").string(), "--seed", "7", "--data-dir", data.string(),
                "--cloud", "https://127.0.0.1:" + std::to_string(port)},
               {"SSL_CERT_FILE=" + cert}, gameLog);

    // Kill the first server once the game's first win is in its record and the players are
    // well under way, while the game still plays.
    const std::string cloudUrl = "https://127.0.0.1:" + std::to_string(port);
    std::string gameUid, gameToken;
    vptest::Api direct(second->Url());
    deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
        ASSERT_LT(Clock::now(), deadline) << vptest::ReadText(gameLog);
        ASSERT_TRUE(game.Running()) << "the session ended before the kill\n"
                                    << vptest::ReadText(gameLog);
        if (gameToken.empty()) {
            auto doc = json::parse(vptest::ReadText(data / "cloud.json"), nullptr, false);
            if (doc.is_object() && doc["servers"].contains(cloudUrl)) {
                gameUid = doc["servers"][cloudUrl].value("uid", "");
                gameToken = doc["servers"][cloudUrl].value("token", "");
            }
        }
        if (!gameToken.empty() && acknowledged > 200) {
            auto r = direct.Call("GET", "/v1/db/users/" + gameUid + "/credits", "", gameToken);
            if (r.status == 200 && r.body["value"].is_number_integer() &&
                r.body["value"].get<int64_t>() > 500000)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    first->Kill();
    const int before = acknowledged;

    EXPECT_EQ(game.Wait(), 0) << vptest::ReadText(gameLog);
    // The players go on through the one server left.
    deadline = Clock::now() + std::chrono::seconds(20);
    while (acknowledged < before + 200 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    for (auto& t : writers)
        t.join();
    writers.clear();
    EXPECT_GE(acknowledged.load(), before + 200) << "writes stopped after the kill";
    std::printf("writes acknowledged: %d before the kill, %d in all; %d failed\n", before,
                acknowledged.load(), failed.load());

    // Every record holds its newest acknowledged write, or one sent after it whose answer was
    // lost with the server.
    for (const auto& p : players) {
        ASSERT_FALSE(p.token.empty()) << "a player could not sign up through the proxy";
        auto r = direct.Call("GET", "/v1/db/users/" + p.uid + "/credits", "", p.token);
        ASSERT_EQ(r.status, 200);
        auto value = r.body["value"].get<int64_t>();
        EXPECT_TRUE(value >= p.acked && value <= p.sent)
            << "acknowledged " << p.acked << ", sent " << p.sent << ", found " << value;
    }
    // The game's record holds its last balance.
    auto record = direct.Call("GET", "/v1/db/users/" + gameUid + "/credits", "", gameToken);
    EXPECT_EQ(record.body["value"], 500000 + 5000 * kRounds) << vptest::ReadText(gameLog);

    // The proxy saw the killed server go.
    proxy.Signal(SIGUSR1);  // a soft stop: finish what runs, then exit
    EXPECT_EQ(proxy.Wait(), 0) << vptest::ReadText(proxyLog);
    EXPECT_NE(vptest::ReadText(proxyLog).find("vp1 is DOWN"), std::string::npos)
        << vptest::ReadText(proxyLog);
}

// The unit as systemd reads it: valid, and rated "OK" (an exposure of at most 2.0 of 10) by
// systemd's own review of its hardening. Checked on a copy that runs this build's server.
TEST(Deployment, TheServiceUnitIsValidAndHardened) {
    vptest::ScratchDir dir;
    std::string unit = vptest::ReadText(VP_SOURCE_DIR "/deploy/videopoker-server@.service");
    const std::string installed = "/usr/local/bin/videopoker-server";
    ASSERT_NE(unit.find("ExecStart=" + installed), std::string::npos);
    unit.replace(unit.find(installed), installed.size(), VP_BINARY_DIR "/server/videopoker-server");
    vptest::WriteText(dir / "videopoker-server@.service", unit);
    const std::string instance = (dir / "videopoker-server@8081.service").string();
    const std::string log = (dir / "analyze.log").string();
    vptest::serverproc::RunAs me;
    EXPECT_EQ(vptest::serverproc::Run({"/usr/bin/systemd-analyze", "verify", instance}, me, log), 0)
        << vptest::ReadText(log);
    // The threshold counts tenths.
    EXPECT_EQ(vptest::serverproc::Run({"/usr/bin/systemd-analyze", "security", "--offline=yes",
                                       "--threshold=20", instance},
                                      me, log),
              0)
        << vptest::ReadText(log);
}

}  // namespace
