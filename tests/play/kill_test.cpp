// The kill test: the real game runs a session of rounds, wins, Double or Nothing and the gift
// and is killed with SIGKILL at a random moment, as a phone's system or a flat battery stops
// it; then it starts again on the same data directory. Every start must find the ledger whole
// and a balance the game had reached, never a fresh install's.
//
// VP_PLAY_SEED seeds the moments of the kills and VP_KILL_COUNT sets how many, for longer
// runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "play/env_number.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kFreshBalance = 500000;
const fs::path kBinary = VP_BINARY_DIR "/src/app/videopoker";
const fs::path kScripts = VP_SOURCE_DIR "/tests/play";

struct GameRun {
    bool killed = false;
    int code = -1;  // the exit code when it was not killed
    std::string out, err;
    double seconds = 0;
};

// Runs the game headless on a script; killed with SIGKILL after killAfter seconds when given.
// A run that does not end is killed after a minute and counts as a failure (code -1).
GameRun RunGame(const fs::path& script, const fs::path& dataDir, const fs::path& scratch,
                double killAfter = -1, bool fresh = false) {
    const std::string out = (scratch / "out").string(), err = (scratch / "err").string();
    std::vector<std::string> args = {kBinary.string(), "--headless",    "--script",
                                     script.string(),  "--seed",        "7",
                                     "--data-dir",     dataDir.string()};
    if (fresh) args.push_back("--fresh");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    GameRun r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        r.err = "cannot start " + kBinary.string();
        return r;
    }
    const double limit = killAfter >= 0 ? killAfter : 60;
    int status = 0;
    // Polls for the end so a run that ends before its moment is not killed.
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (now >= limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        const timespec nap{0, 500'000};  // half a millisecond
        nanosleep(&nap, nullptr);
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = vptest::ReadText(out);
    r.err = vptest::ReadText(err);
    return r;
}

std::int64_t Amount(std::string text) {
    std::erase(text, ',');
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The balances a run printed ("balance: N"), and each of them with what waited to be credited
// on it (a printed stake or win after it), in the order printed.
std::vector<std::int64_t> Balances(const std::string& out) {
    std::vector<std::int64_t> seen;
    std::int64_t last = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.rfind(": ");
        if (colon == std::string::npos) continue;
        const std::string value = line.substr(colon + 2);
        if (line.rfind("balance: ", 0) == 0)
            seen.push_back(last = Amount(value));
        else if (line.find("/Stake: ") != std::string::npos ||
                 line.find("/Amt: ") != std::string::npos)
            seen.push_back(last + Amount(value));
    }
    return seen;
}

TEST(KillTest, AKilledGameStartsAgainOnWhatItHadSaved) {
    const std::uint64_t seed = vptest::EnvNumber("VP_PLAY_SEED", 20261224);
    const std::uint64_t count = vptest::EnvNumber("VP_KILL_COUNT", 30);
    vptest::ScratchDir scratch;
    const fs::path start = scratch / "start", data = scratch / "data";

    // The player every session starts from, and the whole session once without a kill.
    const GameRun prep = RunGame(kScripts / "kill_prep.vps", start, scratch.path(), -1, true);
    ASSERT_EQ(prep.code, 0) << prep.err;
    fs::copy(start, data, fs::copy_options::recursive);
    const GameRun whole = RunGame(kScripts / "kill_session.vps", data, scratch.path());
    ASSERT_EQ(whole.code, 0) << whole.err;
    const size_t prepared = Balances(prep.out).size();
    const std::vector<std::int64_t> reached = Balances(prep.out + whole.out);
    ASSERT_GE(reached.size(), 10u) << whole.out;
    ASSERT_EQ(std::count(reached.begin(), reached.end(), kFreshBalance), 0)
        << "the session must never hold a fresh install's balance";

    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> moment(0, whole.seconds * 1.1);
    long kills = 0, ended = 0;
    const auto began = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < count; ++i) {
        fs::remove_all(data);
        fs::copy(start, data, fs::copy_options::recursive);
        const double at = moment(rng);
        const GameRun session = RunGame(kScripts / "kill_session.vps", data, scratch.path(), at);
        if (session.killed)
            ++kills;
        else
            ++ended;
        const GameRun check = RunGame(kScripts / "kill_check.vps", data, scratch.path());
        const std::vector<std::int64_t> after = Balances(check.out);
        // The session prints each balance well after it was reached, so by then it is on
        // disk: the start after the kill is at the last one printed or further on, never
        // back before it.
        const size_t printed = prepared + Balances(session.out).size();
        const bool ok = check.code == 0 && after.size() == 1 &&
                        std::find(reached.begin() + static_cast<long>(printed - 1), reached.end(),
                                  after[0]) != reached.end();
        EXPECT_TRUE(ok) << "kill " << i << " (VP_PLAY_SEED=" << seed << ") after " << at
                        << " s: " << (session.killed ? "killed" : "not killed, it had ended")
                        << "\nthe session printed:\n"
                        << session.out << "the start after it (exit " << check.code
                        << ") printed:\n"
                        << check.out << check.err << "its log:\n"
                        << vptest::ReadText(data / "videopoker.log") << "the whole session:\n"
                        << whole.out;
        if (!ok) break;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "kill test from seed %llu: %ld kills, %ld sessions ended before their moment, a whole "
        "session %.2f s, %.1f s in all\n",
        static_cast<unsigned long long>(seed), kills, ended, whole.seconds, secs);
}

}  // namespace
