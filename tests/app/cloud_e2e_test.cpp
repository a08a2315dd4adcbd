// The game headless against a real videopoker-server: a round played, the game restarted, and
// the balance found in the server's record and brought back to a device that lost its own.
#include "platform/engine/threads.h"
#if VP_THREADS
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/services/remote_services.h"
#include "support/contract_backings.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

using services::DbValue;
using services::TaskStatus;

class CloudEndToEnd : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        backing =
            std::dynamic_pointer_cast<vptest::RemoteBacking>(vptest::ContractBacking(GetParam()));
        ASSERT_TRUE(backing);
        ASSERT_EQ(backing->problem(), "");
    }
    // Runs the game on a script against the server; the exit code, with stderr on failure.
    int Play(const std::string& name, const std::string& script, std::string& err) {
        std::ofstream(dir / name) << script;
        const std::string cmd = "timeout -k 5 120 env -u DISPLAY -u WAYLAND_DISPLAY '" VP_BINARY_DIR
                                "/src/app/videopoker' --headless --script '" +
                                (dir / name).string() + "' --seed 7 --data-dir '" +
                                data().string() + "' --cloud " + backing->server().Url() + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(cmd.c_str());
        err = vptest::ReadText(dir / "err") + vptest::ReadText(dir / "out");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path data() const { return dir / "data"; }
    // The record as the server keeps it, read with the player's own credentials.
    DbValue ServerRecord() {
        engine::Engine eng{{.seed = 1}};
        auto set = backing->Make(data(), eng.mainThread());
        const auto uid = set.auth->CurrentUserId();
        EXPECT_TRUE(uid);
        std::optional<DbValue> value;
        set.database->Read("users/" + uid.value_or("") + "/credits",
                           [&](TaskStatus s, const DbValue& v) {
                               EXPECT_EQ(s, TaskStatus::Completed);
                               value = v;
                           });
        EXPECT_TRUE(vptest::PumpUntil(eng, [&] { return value.has_value(); }));
        return value.value_or(DbValue{});
    }

    vptest::ScratchDir dir;
    std::shared_ptr<vptest::RemoteBacking> backing;
};

// Until the menu opens by itself the script opens the start-up screen.
constexpr const char* kSignIn =
    "scene Splash\n"
    "expect-log Cloud: playing on http://127.0.0.1:\n"
    "wait-log User signed in successfully\n"
    "wait-log fetchUserDataFromCloud\n"
    "wait 3\n";

TEST_P(CloudEndToEnd, ARoundPlayedIsInTheServersRecordAndComesBackToALostDevice) {
    const std::string round = std::string(kSignIn) +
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

    // The device loses its settings; the player's credentials stay. The start-up copies the
    // record to the device, and the next start plays on with it.
    for (const char* f : {"settings.json", "settings.json.bak"})
        fs::remove(data() / f);
    const std::string lost = std::string(kSignIn) +
                             "expect-pref coins 505000\n"
                             "restart\n"
                             "expect-balance 505000\n"
                             "expect-ledger\n";
    ASSERT_EQ(Play("lost.vps", lost, err), 0) << err;
    EXPECT_EQ(ServerRecord(), DbValue{std::int64_t{505000}});
}

std::string BackingName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Servers, CloudEndToEnd,
                         ::testing::Values("remote_sqlite", "remote_postgresql"), BackingName);

}  // namespace
#endif
