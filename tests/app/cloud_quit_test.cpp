// The game quits while its cloud sign-in waits for the server. A real server answers too soon
// to be caught in the act, so a listener of the test's own plays one that forgot the player
// and then holds the new sign-in unanswered.
#include "platform/engine/threads.h"
#if VP_THREADS
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/remote_services.h"
#include "support/cloud_credentials.h"
#include "support/scratch_dir.h"

namespace {

// Answers "who am I" with 401 (a player it forgot) and keeps every new sign-in but the first
// waiting until it goes; the rest it refuses (503).
class HoldingServer {
  public:
    HoldingServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }
    ~HoldingServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        ::close(listen_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    void Loop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd r{fd, POLLIN, 0};
                if (::poll(&r, 1, 2000) <= 0) break;
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            const bool me = request.rfind("GET /v1/auth/me ", 0) == 0;
            const bool anew = request.rfind("POST /v1/auth/anonymous ", 0) == 0;
            if (!anew || !refused_) {
                refused_ = refused_ || anew;
                const std::string body = R"({"error": "no"})";
                const std::string reply = std::string("HTTP/1.1 ") +
                                          (me ? "401 Unauthorized" : "503 Service Unavailable") +
                                          "\r\nContent-Type: application/json\r\n"
                                          "Connection: close\r\nContent-Length: " +
                                          std::to_string(body.size()) + "\r\n\r\n" + body;
                (void)!::write(fd, reply.data(), reply.size());
                ::close(fd);
            } else {
                held_.push_back(fd);
            }
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    bool refused_ = false;   // the first new sign-in was refused
    std::vector<int> held_;  // only the thread touches it until it is joined
    std::thread thread_;     // joined in the destructor before the sockets close
};

TEST(CloudQuit, QuittingWhileTheSignInWaitsForTheServerEndsTheGameCleanly) {
    vptest::ScratchDir dir;
    HoldingServer server;
    std::string error;
    const auto url = services::ParseCloudUrl(server.Url(), error);
    ASSERT_TRUE(url) << error;
    std::filesystem::create_directories(dir / "data");
    // A player this device knows, whom the server has forgotten: the game signs in anew.
    vptest::WriteKnownPlayer(dir / "data", url->text);
    // The start-up's sign-in fails; the script's own ends, and the game quits, once its new
    // sign-in is on its way.
    vptest::WriteText(dir / "quit.vps",
                      "expect-log SignInAnonymouslyAsync encountered an error\n"
                      "scene Splash\n"
                      "wait-log the server does not know this player; signing in anew\n");
    const std::string cmd = "timeout -k 5 120 env -u DISPLAY -u WAYLAND_DISPLAY '" VP_BINARY_DIR
                            "/src/app/videopoker' --headless --script '" +
                            (dir / "quit.vps").string() + "' --seed 7 --data-dir '" +
                            (dir / "data").string() + "' --cloud " + server.Url() + " >'" +
                            (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    const std::string err = vptest::ReadText(dir / "err");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
}

}  // namespace
#endif
