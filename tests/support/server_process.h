#pragma once

// Starts the real videopoker-server for tests: on SQLite in a scratch folder, or on PostgreSQL
// in a throwaway cluster made with Debian's binaries (one cluster per test binary, each server
// on a fresh database of its own). Only POSIX calls, so any test binary can include it.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

#ifndef VP_BINARY_DIR
#error "server_process.h needs VP_BINARY_DIR, the build folder holding server/videopoker-server"
#endif

namespace vptest {

namespace serverproc {

// The user to run PostgreSQL as: it refuses to run as root.
struct RunAs {
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
};

inline RunAs PostgresUser() {
    RunAs r;
    if (::geteuid() == 0) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw) throw std::runtime_error("tests run as root but there is no postgres user");
        r.switchUser = true;
        r.uid = pw->pw_uid;
        r.gid = pw->pw_gid;
        r.name = "postgres";
    } else {
        const passwd* pw = ::getpwuid(::geteuid());
        r.name = pw ? pw->pw_name : "postgres";
    }
    return r;
}

// Runs argv (no shell) and returns its exit status; output goes to logPath.
inline int Run(const std::vector<std::string>& args, const RunAs& as, const std::string& logPath) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The log is opened as the user the command runs as, so the postmaster can append to it.
        if (as.switchUser &&
            (::setgroups(0, nullptr) != 0 || ::setgid(as.gid) != 0 || ::setuid(as.uid) != 0))
            ::_exit(126);
        int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

inline std::string BinDir() {
    const char* env = std::getenv("VP_PG_BINDIR");
    return env ? env : "/usr/lib/postgresql/15/bin";
}

}  // namespace serverproc

// A PostgreSQL cluster of its own: initdb in a scratch folder, sockets only (no TCP port), run as
// the postgres user when the tests run as root. A guard process stops it and removes the folder
// should the test binary die without tearing it down.
class PostgresCluster {
  public:
    PostgresCluster() {
        as_ = serverproc::PostgresUser();
        data_ = (dir_ / "data").string();
        sock_ = (dir_ / "sock").string();
        log_ = (dir_ / "postgres.log").string();
        std::filesystem::create_directories(sock_);
        if (as_.switchUser) {
            for (const auto& p : {dir_.path().string(), sock_})
                if (::chown(p.c_str(), as_.uid, as_.gid) != 0)
                    throw std::runtime_error("cannot hand " + p + " to postgres");
        }
        const std::string bin = serverproc::BinDir();
        if (serverproc::Run({bin + "/initdb", "-D", data_, "-A", "trust", "-U", as_.name, "-E",
                             "UTF8", "--no-instructions"},
                            as_, log_) != 0)
            throw std::runtime_error("initdb failed, see " + log_);
        // A port number only names the socket file; a per-process one keeps clusters apart.
        port_ = 20000 + (::getpid() % 20000);
        StartGuard();
        if (serverproc::Run({bin + "/pg_ctl", "-D", data_, "-l", log_, "-w", "-t", "60", "-o",
                             "-k " + sock_ + " -p " + std::to_string(port_) +
                                 " -c listen_addresses= -c max_connections=200",
                             "start"},
                            as_, log_) != 0)
            throw std::runtime_error("pg_ctl start failed, see " + log_);
    }
    ~PostgresCluster() {
        serverproc::Run({serverproc::BinDir() + "/pg_ctl", "-D", data_, "-m", "fast", "-w", "stop"},
                        as_, log_);
        if (guardWrite_ >= 0) ::close(guardWrite_);
        if (guardPid_ > 0) ::waitpid(guardPid_, nullptr, 0);
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // One cluster per test binary, made on first use and stopped at exit.
    static PostgresCluster& Shared() {
        static PostgresCluster cluster;
        return cluster;
    }

    // A fresh, empty database; returns the URL a server takes with --database.
    std::string CreateDatabase() {
        static std::atomic<int> next{0};
        std::string name = "vp" + std::to_string(::getpid()) + "_" + std::to_string(next++);
        if (serverproc::Run({serverproc::BinDir() + "/createdb", "-h", sock_, "-p",
                             std::to_string(port_), "-U", as_.name, name},
                            as_, log_) != 0)
            throw std::runtime_error("createdb failed, see " + log_);
        return Url(name);
    }

    std::string Url(const std::string& db) const {
        return "postgresql:///" + db + "?host=" + sock_ + "&port=" + std::to_string(port_) +
               "&user=" + as_.name;
    }

  private:
    void StartGuard() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        // Everything the guard needs is made before the fork: a child of a threaded process may
        // only make async-signal-safe calls.
        std::vector<std::string> stop{
            serverproc::BinDir() + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"};
        std::vector<std::string> rm{"/bin/rm", "-rf", dir_.path().string()};
        std::vector<char*> stopv, rmv;
        for (auto& a : stop)
            stopv.push_back(a.data());
        stopv.push_back(nullptr);
        for (auto& a : rm)
            rmv.push_back(a.data());
        rmv.push_back(nullptr);
        serverproc::RunAs as = as_;
        pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            ::close(fds[1]);
            ::setsid();  // out of the test's process group, so a ctest timeout kill spares it
            char c;
            while (::read(fds[0], &c, 1) > 0 || errno == EINTR) {
            }
            pid_t stopper = ::fork();
            if (stopper == 0) {
                if (as.switchUser && (::setgroups(0, nullptr) != 0 || ::setgid(as.gid) != 0 ||
                                      ::setuid(as.uid) != 0))
                    ::_exit(1);
                int devnull = ::open("/dev/null", O_WRONLY);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
                ::execv(stopv[0], stopv.data());
                ::_exit(127);
            }
            if (stopper > 0) ::waitpid(stopper, nullptr, 0);
            ::execv(rmv[0], rmv.data());
            ::_exit(127);
        }
        ::close(fds[0]);
        guardWrite_ = fds[1];
        ::fcntl(guardWrite_, F_SETFD, FD_CLOEXEC);
        guardPid_ = pid;
    }

    ScratchDir dir_;
    serverproc::RunAs as_;
    std::string data_, sock_, log_;
    int port_ = 0;
    int guardWrite_ = -1;
    pid_t guardPid_ = -1;
};

// One videopoker-server process on loopback. The constructor starts it and returns once it
// listens; the destructor stops it. The database (and a SQLite file) outlive restarts.
class ServerProcess {
  public:
    // SQLite in a scratch folder of this fixture.
    static std::unique_ptr<ServerProcess> Sqlite(std::vector<std::string> extraArgs = {}) {
        auto dir = std::make_shared<ScratchDir>();
        auto s = std::unique_ptr<ServerProcess>(new ServerProcess(
            "sqlite:" + (dir->path() / "videopoker.db").string(), dir, std::move(extraArgs)));
        return s;
    }
    // A fresh database in the binary's shared PostgreSQL cluster.
    static std::unique_ptr<ServerProcess> Postgres(std::vector<std::string> extraArgs = {}) {
        auto url = PostgresCluster::Shared().CreateDatabase();
        return std::unique_ptr<ServerProcess>(
            new ServerProcess(url, std::make_shared<ScratchDir>(), std::move(extraArgs)));
    }

    // Another server on a database already in use: servers behind one load balancer.
    static std::unique_ptr<ServerProcess> OnDatabase(const std::string& url,
                                                     std::vector<std::string> extraArgs = {}) {
        return std::unique_ptr<ServerProcess>(
            new ServerProcess(url, std::make_shared<ScratchDir>(), std::move(extraArgs)));
    }

    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "http://127.0.0.1:PORT", no trailing slash.
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    const std::string& DatabaseUrl() const { return database_; }
    // The server's stderr (its log), for a failing test to print.
    std::string Log() const { return ReadText(dir_->path() / "server.log"); }
    bool Running() const { return pid_ > 0; }
    // The server's process id, for a benchmark that reads its memory.
    pid_t Pid() const { return pid_; }

    // SIGTERM and wait: the server finishes its requests and closes the store.
    void Stop() { Signal(SIGTERM); }
    // SIGKILL: a crash, for durability tests.
    void Kill() { Signal(SIGKILL); }
    // Starts again on the same database, on the same port when it is still free.
    void Restart() {
        Stop();
        Start(port_);
    }

  private:
    ServerProcess(std::string database, std::shared_ptr<ScratchDir> dir,
                  std::vector<std::string> extraArgs)
        : database_(std::move(database)), dir_(std::move(dir)), extra_(std::move(extraArgs)) {
        Start(0);
    }

    static std::string Binary() {
        const char* env = std::getenv("VP_SERVER_BIN");
        return env ? env : VP_BINARY_DIR "/server/videopoker-server";
    }

    void Start(int port) {
        // Tests sign in many players from one address: the per-address limits are lifted, and
        // a test of them passes its own, which come later and win.
        std::vector<std::string> args{
            Binary(),     "--listen",      "127.0.0.1:" + std::to_string(port),
            "--database", database_,       "--signup-burst",
            "1000000",    "--login-burst", "1000000"};
        args.insert(args.end(), extra_.begin(), extra_.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string logPath = (dir_->path() / "server.log").string();
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            // Dies with the test binary, so a crashed test leaves no server behind. (Strictly,
            // with the thread that started it: start servers from a thread that outlives them.)
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], 1);
            int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) ::dup2(log, 2);
            ::close(out[0]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        pid_ = pid;
        // The server prints "listening on HOST:PORT" on stdout once its socket is bound.
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (line.find('\n') == std::string::npos) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count());
            pollfd p{out[0], POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0) break;
            char buf[256];
            ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        ::close(out[0]);
        auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
            Kill();
            throw std::runtime_error("videopoker-server did not start: " + Log());
        }
        port_ = std::atoi(line.c_str() + colon + 1);
    }

    void Signal(int sig) {
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    std::string database_;
    std::shared_ptr<ScratchDir> dir_;
    std::vector<std::string> extra_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace vptest
