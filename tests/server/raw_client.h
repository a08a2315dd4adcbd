#pragma once

// A client that writes whatever bytes a test gives it, for hostile clients: slow, silent,
// pipelining, oversized. Blocking POSIX sockets on loopback with deadlines, so no test hangs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

namespace vptest {

// One answer as read off the wire.
struct RawAnswer {
    int status = 0;                              // 0: none came
    std::map<std::string, std::string> headers;  // names in lowercase
    std::string body;
};

// A TCP connection to `port` on loopback without Nagle's delay; -1 if none could be made.
inline int ConnectLoopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

class RawConnection {
  public:
    explicit RawConnection(int port) : fd_(ConnectLoopback(port)) {}
    ~RawConnection() { Close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    RawConnection(RawConnection&& o) noexcept : fd_(o.fd_), in_(std::move(o.in_)) { o.fd_ = -1; }
    RawConnection& operator=(RawConnection&& o) noexcept {
        if (this != &o) {
            Close();
            fd_ = o.fd_;
            in_ = std::move(o.in_);
            o.fd_ = -1;
        }
        return *this;
    }

    bool Connected() const { return fd_ >= 0; }

    // False once the server has closed (or reset) the connection.
    bool Send(const std::string& bytes) {
        size_t done = 0;
        while (fd_ >= 0 && done < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return fd_ >= 0;
    }

    // The next answer, read within `timeout`; an answer to HEAD has no body.
    RawAnswer Read(std::chrono::milliseconds timeout = std::chrono::seconds(10),
                   bool toHead = false) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        RawAnswer a;
        size_t end;
        while ((end = in_.find("\r\n\r\n")) == std::string::npos)
            if (!Fill(deadline)) return a;
        std::string head = in_.substr(0, end);
        in_.erase(0, end + 4);
        if (head.rfind("HTTP/1.", 0) != 0 || head.size() < 12) return a;
        a.status = std::atoi(head.c_str() + 9);
        size_t at = head.find("\r\n");
        while (at != std::string::npos) {
            size_t next = head.find("\r\n", at + 2);
            std::string line =
                head.substr(at + 2, next == std::string::npos ? next : next - at - 2);
            auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (auto& c : name)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                a.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
            }
            at = next;
        }
        size_t length = toHead ? 0 : std::strtoul(a.headers["content-length"].c_str(), nullptr, 10);
        while (in_.size() < length)
            if (!Fill(deadline)) return RawAnswer{};
        a.body = in_.substr(0, length);
        in_.erase(0, length);
        return a;
    }

    // True when the server closes the connection within `timeout` (what it sends first is
    // read and dropped).
    bool ClosedWithin(std::chrono::milliseconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Fill(deadline)) {
        }
        return fd_ < 0;
    }

  private:
    // Reads what is there; false on close (the connection is closed then) or at the deadline.
    bool Fill(std::chrono::steady_clock::time_point deadline) {
        if (fd_ < 0) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left < 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buf[65536];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) {
            Close();
            return false;
        }
        in_.append(buf, static_cast<size_t>(n));
        return true;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    std::string in_;
};

// A request as a game client sends it, with the body's length.
inline std::string RawRequest(const std::string& method, const std::string& target,
                              const std::string& body = "", const std::string& token = "",
                              const std::string& extraHeaders = "") {
    std::string r = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) r += "Authorization: Bearer " + token + "\r\n";
    if (!body.empty() || method == "POST" || method == "PUT")
        r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n";
    return r + extraHeaders + "\r\n" + body;
}

// The open-file limit raised to what the system allows, for tests that hold many sockets.
inline void RaiseFileLimit() {
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &lim);
    }
}

}  // namespace vptest
