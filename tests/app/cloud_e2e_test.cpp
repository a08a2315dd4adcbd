// The game headless against a real videopoker-server: a round played, the game restarted, and
// the balance found in the server's record and brought back to a device that lost its own; an
// offline session that the record follows once the server is back.
#include "platform/engine/threads.h"
#if VP_THREADS
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/services/remote_services.h"
#include "support/contract_backings.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

using services::DbValue;
using services::TaskStatus;

// The game and the player's credentials on one data directory, against a server.
class GameOnServer : public ::testing::TestWithParam<std::string> {
  protected:
    virtual std::string ServerUrl() = 0;
    // Runs the game on a script against the server; the exit code, with stderr on failure.
    int Play(const std::string& name, const std::string& script, std::string& err) {
        std::ofstream(dir / name) << script;
        const std::string cmd = "timeout -k 5 120 env -u DISPLAY -u WAYLAND_DISPLAY '" VP_BINARY_DIR
                                "/src/app/videopoker' --headless --script '" +
                                (dir / name).string() + "' --seed 7 --data-dir '" +
                                data().string() + "' --cloud " + ServerUrl() + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(cmd.c_str());
        err = vptest::ReadText(dir / "err") + vptest::ReadText(dir / "out");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path data() const { return dir / "data"; }
    // The record as the server keeps it, read (or written, as another device or an operator
    // would) with the player's own credentials.
    services::DbEntry Record(std::optional<services::DbEntry> write = std::nullopt) {
        engine::Engine eng{{.seed = 1}};
        std::string error;
        const auto url = services::ParseCloudUrl(ServerUrl(), error);
        if (!url) ADD_FAILURE() << error;
        if (!url) return {};
        auto set = services::MakeRemoteServices(*url, data(), eng.mainThread());
        const auto uid = set.auth->CurrentUserId();
        EXPECT_TRUE(uid);
        const std::string path = "users/" + uid.value_or("") + "/credits";
        std::optional<services::DbEntry> entry;
        const auto done = [&](TaskStatus s, const services::DbEntry& e) {
            EXPECT_EQ(s, TaskStatus::Completed);
            entry = e;
        };
        if (write)
            set.database->WriteOrdered(path, write->value, write->seq, done);
        else
            set.database->ReadEntry(path, done);
        EXPECT_TRUE(vptest::PumpUntil(eng, [&] { return entry.has_value(); }));
        return entry.value_or(services::DbEntry{});
    }
    DbValue ServerRecord() { return Record().value; }

    vptest::ScratchDir dir;
};

class CloudEndToEnd : public GameOnServer {
  protected:
    void SetUp() override {
        backing =
            std::dynamic_pointer_cast<vptest::RemoteBacking>(vptest::ContractBacking(GetParam()));
        ASSERT_TRUE(backing);
        ASSERT_EQ(backing->problem(), "");
    }
    std::string ServerUrl() override { return backing->server().Url(); }
    std::shared_ptr<vptest::RemoteBacking> backing;
};

// Until the menu opens by itself the script opens the start-up screen; it waits for the
// fetch's line that holds `fetched`.
std::string SignIn(const std::string& fetched = "fetchUserDataFromCloud") {
    return "scene Splash\n"
           "expect-log Cloud: playing on http://127.0.0.1:\n"
           "wait-log User signed in successfully\n"
           "wait-log " +
           fetched +
           "\n"
           "wait 3\n";
}
const std::string kSignIn = SignIn();

TEST_P(CloudEndToEnd, ARoundPlayedIsInTheServersRecordAndComesBackToALostDevice) {
    const std::string round = kSignIn +
                              // No new-player gift in the way: one round, a flush.
                              "set-pref IsNewUser int 1\n"
                              "next-cards 4d 6s 7h 8d Qc 2h 5h 9h Jh Kh\n"
                              "scene GamePlayVideoPoker\n"
                              "expect-balance 500000\n"
                              "tap Canvas/Deal\n"
                              "wait 2\n"
                              "tap Canvas/Deal\n"
                              "wait 3\n"
                              "tap Canvas/WinPopUp1/Image/Collect\n"
                              "wait 1\n"
                              "expect-balance 505000\n"
                              "restart\n" +
                              kSignIn +
                              "expect-balance 505000\n"
                              "expect-ledger\n";
    std::string err;
    ASSERT_EQ(Play("round.vps", round, err), 0) << err;
    EXPECT_EQ(ServerRecord(), DbValue{std::int64_t{505000}});

    // The device loses its settings; the player's credentials stay. The start-up keeps the
    // record for the next start, which plays on with it.
    for (const char* f : {"settings.json", "settings.json.bak"})
        fs::remove(data() / f);
    const std::string lost = SignIn("the cloud balance 505000 is the next start's balance") +
                             "expect-pref coins 500000\n"
                             "restart\n"
                             "expect-balance 505000\n"
                             "expect-ledger\n";
    ASSERT_EQ(Play("lost.vps", lost, err), 0) << err;
    EXPECT_EQ(ServerRecord(), DbValue{std::int64_t{505000}});
}

// The record follows the device. On a server of its own, which goes away and comes back.
class RecordFollowsTheDevice : public GameOnServer {
  protected:
    void SetUp() override {
        server = GetParam() == "remote_postgresql" ? vptest::ServerProcess::Postgres()
                                                   : vptest::ServerProcess::Sqlite();
    }
    std::string ServerUrl() override { return server->Url(); }
    std::unique_ptr<vptest::ServerProcess> server;
};

// One winning round at the default bet: 5,000 on 1,000.
constexpr const char* kWin =
    "next-cards 4d 6s 7h 8d Qc 2h 5h 9h Jh Kh\n"
    "scene GamePlayVideoPoker\n"
    "tap Canvas/Deal\n"
    "wait 2\n"
    "tap Canvas/Deal\n"
    "wait 3\n"
    "tap Canvas/WinPopUp1/Image/Collect\n"
    "wait 1\n";
constexpr const char* kLoss =
    "next-cards 2h 4d 6c 8s Kh 3c 5s 7d 9h Jc\n"
    "scene GamePlayVideoPoker\n"
    "tap Canvas/Deal\n"
    "wait 2\n"
    "tap Canvas/Deal\n"
    "wait 3\n";

TEST_P(RecordFollowsTheDevice, AnOfflineSessionStandsAndAChangedRecordIsTheNextStart) {
    std::string err;
    // Online: a win the record confirms.
    ASSERT_EQ(Play("online.vps",
                   kSignIn + "set-pref IsNewUser int 1\n" + kWin +
                       "expect-balance 505000\n"
                       "wait-log The cloud record confirms the balance 505000\n",
                   err),
              0)
        << err;
    EXPECT_EQ(Record().value, DbValue{std::int64_t{505000}});

    // The server goes away: a win and a loss offline, which the record never hears of.
    server->Stop();
    ASSERT_EQ(Play("offline.vps",
                   std::string("scene Splash\n"
                               "wait-log User signed in successfully\n"
                               "wait-log fetchUserDataFromCloud faulted\n") +
                       kWin + "expect-balance 510000\n" + kLoss +
                       "expect-balance 509000\n"
                       "expect-pref CreditsUnconfirmed 1\n"
                       "expect-ledger\n",
                   err),
              0)
        << err;

    // The server comes back. The first start finds the record's older 505,000, keeps the
    // device's 509,000 and sends it; the second finds them equal.
    server->Restart();
    ASSERT_EQ(Play("back.vps",
                   SignIn("the device holds the balance 509000 the record has not confirmed") +
                       "wait-log The cloud record confirms the balance 509000\n"
                       "expect-balance 509000\n"
                       "expect-pref CreditsUnconfirmed (absent)\n"
                       "expect-ledger\n"
                       "restart\n" +
                       kSignIn +
                       "expect-balance 509000\n"
                       "expect-pref CreditsFromCloud (absent)\n"
                       "expect-ledger\n",
                   err),
              0)
        << err;
    const auto record = Record();
    EXPECT_EQ(record.value, DbValue{std::int64_t{509000}});
    EXPECT_GT(record.seq, 0);

    // The reverse: another device writes the record while this one has nothing unconfirmed.
    // It is the balance of the next start, with its ledger line.
    EXPECT_EQ(Record(services::DbEntry{DbValue{std::int64_t{777777}}, record.seq + 100}).value,
              DbValue{std::int64_t{777777}});
    ASSERT_EQ(Play("changed.vps",
                   SignIn("the cloud balance 777777 is the next start's balance") +
                       "expect-balance 509000\n"
                       "expect-pref coins 509000\n"
                       "expect-ledger\n"
                       "restart\n"
                       "expect-balance 777777\n"
                       "expect-pref coin 777777\n"
                       "expect-pref coins 777777\n"
                       "expect-ledger\n" +
                       kSignIn + kLoss +
                       "expect-balance 776777\n"
                       "wait-log The cloud record confirms the balance 776777\n",
                   err),
              0)
        << err;
    EXPECT_EQ(Record().value, DbValue{std::int64_t{776777}})
        << "the next change goes above the other device's number";
}

INSTANTIATE_TEST_SUITE_P(Servers, RecordFollowsTheDevice,
                         ::testing::Values("remote_sqlite", "remote_postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

std::string BackingName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Servers, CloudEndToEnd,
                         ::testing::Values("remote_sqlite", "remote_postgresql"), BackingName);

}  // namespace
#endif
