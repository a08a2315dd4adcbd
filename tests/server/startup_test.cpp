/*
 * Runs the server binary once for each row of a table of bad command lines and checks how it gives
 * up. A row's arguments are added to a common prefix, then the exit code and the captured output
 * are compared with what the row expects. The rows share one scratch folder, which holds their
 * logs and the database path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/server_process.h"

namespace {

// A server that cannot start says why on standard error and exits non-zero.
TEST(ServerStartup, RefusesBadOptionsAndUnusableDatabasesWithAClearReason) {
    vptest::ScratchDir dir;
    const std::string bin = VP_BINARY_DIR "/server/videopoker-server";
    // The folder exists, so in the rows that use this path the option under test is the only thing
    // wrong.
    const std::string db = "sqlite:" + (dir / "ok.db").string();
    // In the rows below, 2 goes with options that are unknown, incomplete or malformed, and 1 with
    // a folder, file or database address that cannot be used.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    } cases[] = {
        {{"--listen", "127.0.0.1", "--database", db}, 2, "ADDR:PORT"},
        {{"--listen", "127.0.0.1:99999", "--database", db}, 2, "0 to 65535"},
        {{"--database"}, 2, "missing value"},
        {{"--port", "80"}, 2, "unknown option"},
        {{"--threads", "0", "--database", db}, 2, "--threads"},
        {{"--cert", "c.pem", "--database", db}, 2, "--cert and --key"},
        {{"--sqlite-sync", "off", "--database", db}, 2, "full or normal"},
        {{"--db-threads", "-1", "--database", db}, 2, "--db-threads needs a number"},
        {{"--max-connections", "many", "--database", db}, 2, "--max-connections needs a number"},
        {{"--head-timeout", "0", "--database", db}, 2, "--head-timeout needs seconds"},
        {{"--idle-timeout", "1e9", "--database", db}, 2, "--idle-timeout needs seconds"},
        {{"--threads"}, 2, "missing value: --threads"},
        {{"--web", (dir / "none").string(), "--database", db}, 1, "is not a folder"},
        {{"--access-log", (dir / "no/such/folder/access.log").string(), "--database", db},
         1,
         "cannot open the access log"},
        {{"--signup-rate", "0", "--database", db}, 2, "--signup-rate needs a whole number"},
        {{"--sessions-per-account", "x", "--database", db}, 2, "--sessions-per-account needs"},
        {{"--trusted-proxy", "10.0.0.1,proxy.example", "--database", db}, 2, "IP addresses"},
        {{"--database", "mysql://db"}, 1, "sqlite: or postgresql://"},
        {{"--database", "sqlite:"}, 1, "file path"},
        {{"--database", "sqlite:" + (dir / "no/such/folder/x.db").string()},
         1,
         "cannot open the SQLite database"},
        {{"--database", "postgresql:///nodb?host=" + dir.path().string() + "&port=1"},
         1,
         "cannot connect to PostgreSQL"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::vector<std::string> args{bin, "--listen", "127.0.0.1:0"};
        // The row's arguments go last, so a lone "--database" really ends the command line without
        // its value, and a row's own --listen follows the default one.
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The counter gives case0.log, case1.log and so on, so no row reads another's output.
        std::string log = (dir / ("case" + std::to_string(n++) + ".log")).string();
        int rc = vptest::serverproc::Run(args, vptest::serverproc::RunAs{}, log);
        std::string said = vptest::ReadText(log);
        // The message reads args[0], so a row needs at least one argument.
        EXPECT_EQ(rc, c.exitCode) << c.args[0] << " " << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find("listening on"), std::string::npos) << said;
    }
}

}  // namespace
