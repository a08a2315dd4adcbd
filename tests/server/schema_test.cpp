/*
 * Starts the server on databases prepared behind its back and checks what it does with their
 * schema. Exec writes to the store directly through SQLite or libpq, and the server is then
 * started on the same URL. One test begins from kBeforeVersions and reads the player back over
 * HTTP; the other raises the version in a database a server has laid out, and expects the next
 * start to fail. The script has to be in place before the server under test starts.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "server/servers.h"
#include "support/scratch_dir.h"

using nlohmann::json;
using vptest::CreditsPath;

namespace {

// A database as the servers before schema versions left it: their tables, word for word, and
// a player with a balance, a device account, a session and a statistic. The hashes are the
// SHA-256 of the secrets below.
const char* const kBeforeVersions = R"(
CREATE TABLE IF NOT EXISTS users ( uid TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS credits ( uid TEXT PRIMARY KEY REFERENCES users(uid), value BIGINT NOT NULL, updated_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts ( title_id TEXT NOT NULL, kind TEXT NOT NULL, login_key TEXT NOT NULL, player_id TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL, PRIMARY KEY (title_id, kind, login_key));
CREATE TABLE IF NOT EXISTS sessions ( token_hash TEXT PRIMARY KEY, title_id TEXT NOT NULL, player_id TEXT NOT NULL, expires_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS statistics ( player_id TEXT NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY (player_id, name));
CREATE TABLE IF NOT EXISTS social_accounts ( social_id TEXT PRIMARY KEY, uid TEXT NOT NULL UNIQUE REFERENCES users(uid), name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS social_tokens ( token_hash TEXT PRIMARY KEY, social_id TEXT NOT NULL REFERENCES social_accounts(social_id), permissions TEXT NOT NULL, created_at BIGINT NOT NULL);
INSERT INTO users VALUES ('0123456789abcdef0123456789abcdef', '3138bb9bc78df27c473ecfd1410f7bd45ebac1f59cf3ff9cfe4db77aab7aedd3', 1700000000);
INSERT INTO credits VALUES ('0123456789abcdef0123456789abcdef', 123456, 1700000000);
INSERT INTO accounts VALUES ('42', 'device', '0781b01e999150b76ab38874341d12cc8c529d7876cbd6d6171b9bc1bd96329f', 'fedcba9876543210fedcba9876543210', 1700000000);
INSERT INTO sessions VALUES ('4f2e8d65483c641648cdb374ae9d8abd368d269e4ddffe092a8237b8162cddd6', '42', 'fedcba9876543210fedcba9876543210', 4102444800);
INSERT INTO statistics VALUES ('fedcba9876543210fedcba9876543210', 'PlayerCoins', 123456);
)";
// The tables hold hashes, so the clear values are kept here for the requests: kToken opens kUid's
// credits, kSession kPlayer's statistics. A changed secret needs its new SHA-256 in the script
// above.
const std::string kUid = "0123456789abcdef0123456789abcdef";
const std::string kToken(64, '1');
const std::string kSession(64, '2');
const std::string kPlayer = "fedcba9876543210fedcba9876543210";

// Runs a script of statements on the database a server would open with `url`.
void Exec(const std::string& url, const std::string& script) {
    // rfind from position 0 can match only at the very start, so this is a prefix test. The prefix
    // has 7 characters, so substr(7) turns "sqlite:/tmp/old.db" into "/tmp/old.db".
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(url.substr(7).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
        // The text is copied and the handle closed before the check, because a failing ASSERT
        // returns from Exec at once. On success error stays null, which sqlite3_free accepts.
        std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    } else {
        PGconn* pg = PQconnectdb(url.c_str());
        ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
        // PQexec takes several statements in one string, stops at the first error and returns the
        // last result it reached, so one status covers the whole script.
        PGresult* res = PQexec(pg, script.c_str());
        auto status = PQresultStatus(res);
        std::string message = PQresultErrorMessage(res);
        PQclear(res);
        PQfinish(pg);
        ASSERT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << message;
    }
}

class SchemaVersions : public ::testing::TestWithParam<std::string> {
  protected:
    std::string NewDatabase() {
        return GetParam() == "sqlite" ? "sqlite:" + (dir / "old.db").string()
                                      : vptest::PostgresCluster::Shared().CreateDatabase();
    }
    vptest::ScratchDir dir;
};

// A database the servers before versions wrote is migrated at start, and its players play on:
// the same token, balance, session, statistics and device account.
TEST_P(SchemaVersions, AnOlderDatabaseIsMigratedAtStartAndKeepsEveryPlayer) {
    const std::string url = NewDatabase();
    Exec(url, kBeforeVersions);
    auto server = vptest::ServerProcess::OnDatabase(url);
    // The target version is left out of the expected text, so the check still holds when the
    // server's schema version rises.
    EXPECT_NE(server->Log().find("migrated the database from schema version 1 to"),
              std::string::npos)
        << server->Log();
    vptest::Api api(server->Url());
    // The old credits table has no column for a write's number, so the migrated record is expected
    // to read as seq 0; the write below goes on with 1.
    EXPECT_EQ(api.Call("GET", CreditsPath(kUid), "", kToken).body,
              (json{{"value", 123456}, {"seq", 0}}));
    auto write = api.Call("PUT", CreditsPath(kUid), json{{"value", 654321}, {"seq", 1}}, kToken);
    EXPECT_EQ(write.status, 200) << write.body.dump();
    EXPECT_EQ(api.Call("GET", "/v1/backend/42/statistics", "", kSession).body["statistics"],
              (json{{"PlayerCoins", 123456}}));
    // createAccount is not sent, so the login is expected to find the account row carried over
    // from the old table, under its old player id.
    auto login =
        api.Call("POST", "/v1/backend/42/login/device", json{{"deviceId", "migrated-device"}});
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.body["playerId"], kPlayer);

    // Started again, it finds the schema current and migrates nothing.
    server->Restart();
    EXPECT_EQ(server->Log().find("migrated the database", server->Log().rfind("listening on")),
              std::string::npos)
        << server->Log();
    EXPECT_EQ(vptest::Api(server->Url()).Call("GET", CreditsPath(kUid), "", kToken).body,
              (json{{"value", 654321}, {"seq", 1}}));
}

// A database a newer server has written is left alone: this one says why and does not start.
TEST_P(SchemaVersions, ANewerDatabaseIsRefusedWithAClearReason) {
    // The first server is there to create schema_version, which the UPDATE needs. The braces end
    // the object's lifetime before the version is changed.
    const std::string url = NewDatabase();
    { auto server = vptest::ServerProcess::OnDatabase(url); }
    Exec(url, "UPDATE schema_version SET version = 999");
    std::string log = (dir / "refused.log").string();
    // Run gives back the exit code, which is what a refused start is judged by. Port 0 lets the
    // system choose a free port.
    int rc = vptest::serverproc::Run(
        {VP_BINARY_DIR "/server/videopoker-server", "--listen", "127.0.0.1:0", "--database", url},
        vptest::serverproc::RunAs{}, log);
    std::string said = vptest::ReadText(log);
    EXPECT_EQ(rc, 1) << said;
    EXPECT_NE(said.find("schema version 999, newer than this server's"), std::string::npos) << said;
    EXPECT_EQ(said.find("listening on"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Stores, SchemaVersions, ::testing::Values("sqlite", "postgresql"),
                         vptest::StoreName);

}  // namespace
