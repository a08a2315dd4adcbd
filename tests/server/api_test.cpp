/*
 * Drives a running server over HTTP and checks its answers as a player's client would see them:
 * anonymous accounts and credits, device and social logins, statistics, and the social provider's
 * token and picture. Most tests run once for each store, SQLite and PostgreSQL, and pass the ids
 * and tokens from one answer into the next call. Others restart the server, put a second process
 * on the same database, or read the SQLite files directly to see what was written there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "server/servers.h"

using nlohmann::json;
using vptest::CreditsPath;

namespace {

class ServerApi : public vptest::OnEachStore {};

// Accepts lower-case digits only. The length counts digits, so 32 stands for 16 bytes and 64 for
// 32. The type is tested first because get would throw on a value that is not a string.
bool IsHex(const json& v, size_t length) {
    if (!v.is_string()) return false;
    auto s = v.get<std::string>();
    return s.size() == length && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Gathers six bits per character and emits a byte whenever eight are waiting. For "TWFu", T (19)
// and W (22) make 1238 with 12 bits; shifting right by 4 gives 77, 'M', and the 4 bits left over
// begin the next byte, so the whole text gives "Man". Old bits are never cleared from the
// accumulator, but the 0xff mask keeps them out of the output.
std::string FromBase64(const std::string& text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        // Padding ends the data, and the fewer than eight bits still waiting are dropped.
        if (c == '=') break;
        auto at = alphabet.find(c);
        // A foreign character empties the whole result, which the caller's size check then reports
        // as a failure.
        if (at == std::string::npos) return "";
        bits = (bits << 6) | static_cast<unsigned>(at);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xff));
        }
    }
    return out;
}

TEST_P(ServerApi, AnonymousSignInGivesEachPlayerAnIdAndASecretTokenThatIdentifiesThem) {
    auto api = this->api();
    auto first = api.Call("POST", "/v1/auth/anonymous", "{}");
    // An empty body must work as well as an empty JSON object.
    auto second = api.Call("POST", "/v1/auth/anonymous", "");
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(second.status, 200);
    EXPECT_TRUE(IsHex(first.body["uid"], 32));
    EXPECT_TRUE(IsHex(first.body["token"], 64));
    EXPECT_NE(first.body["uid"], second.body["uid"]);
    EXPECT_NE(first.body["token"], second.body["token"]);

    // Asks with both tokens after both sign-ins, so the second account must not have displaced the
    // first.
    for (const auto& who : {first, second}) {
        auto me = api.Call("GET", "/v1/auth/me", "", who.body["token"].get<std::string>());
        EXPECT_EQ(me.status, 200);
        EXPECT_EQ(me.body["uid"], who.body["uid"]);
    }
}

TEST_P(ServerApi, CreditsStartEmptyAndHoldEverySigned64BitBalance) {
    auto api = this->api();
    auto [uid, token] = api.SignIn();
    auto read = api.Call("GET", CreditsPath(uid), "", token);
    ASSERT_EQ(read.status, 200);
    // Before the first write the key is present but null, which a client can tell from a stored
    // balance of 0.
    EXPECT_TRUE(read.body.contains("value"));
    EXPECT_TRUE(read.body["value"].is_null());

    // The extremes catch a balance that passes through a double anywhere: 9223372036854775807
    // would be rounded to 9223372036854775808. The list also goes down as well as up, so a lower
    // balance must replace a higher one.
    for (int64_t value :
         {int64_t{12345678}, int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::max(),
          std::numeric_limits<int64_t>::min(), int64_t{500000}}) {
        auto write = api.Call("PUT", CreditsPath(uid), json{{"value", value}}, token);
        ASSERT_EQ(write.status, 200) << value;
        EXPECT_EQ(write.body["value"].get<int64_t>(), value);
        read = api.Call("GET", CreditsPath(uid), "", token);
        EXPECT_EQ(read.body["value"].get<int64_t>(), value);
    }
}

TEST_P(ServerApi, AnAcknowledgedBalanceAndTheTokenOutliveARestartOfTheServer) {
    auto api = this->api();
    auto [uid, token] = api.SignIn();
    ASSERT_EQ(api.Call("PUT", CreditsPath(uid), json{{"value", 800000}}, token).status, 200);
    server().Restart();
    // A new client with the URL read after the restart, so that nothing depends on the connection
    // kept alive from before it.
    vptest::Api again(server().Url());
    auto read = again.Call("GET", CreditsPath(uid), "", token);
    ASSERT_EQ(read.status, 200) << server().Log();
    EXPECT_EQ(read.body["value"], 800000);
}

TEST_P(ServerApi, DeviceLoginCreatesTheAccountOnlyWhenAskedAndFindsItAgain) {
    auto api = this->api();
    // The store name and process id keep this device apart from those of other runs; the 404 and
    // newlyCreated checks below need an id that the store has not seen.
    const std::string device = "device-" + GetParam() + "-" + std::to_string(::getpid());
    // Leaving createAccount out must mean the same as false.
    auto noCreate = api.Call("POST", "/v1/backend/42/login/device", json{{"deviceId", device}});
    EXPECT_EQ(noCreate.status, 404);

    auto created = api.Call("POST", "/v1/backend/42/login/device",
                            json{{"deviceId", device}, {"createAccount", true}});
    ASSERT_EQ(created.status, 200);
    EXPECT_TRUE(IsHex(created.body["playerId"], 32));
    EXPECT_TRUE(IsHex(created.body["sessionToken"], 64));
    EXPECT_EQ(created.body["newlyCreated"], true);

    // Once the account exists the flag makes no difference: both logins find the same player, and
    // each gets a session token unlike the first.
    for (bool create : {false, true}) {
        auto again = api.Call("POST", "/v1/backend/42/login/device",
                              json{{"deviceId", device}, {"createAccount", create}});
        ASSERT_EQ(again.status, 200);
        EXPECT_EQ(again.body["playerId"], created.body["playerId"]);
        EXPECT_EQ(again.body["newlyCreated"], false);
        EXPECT_NE(again.body["sessionToken"], created.body["sessionToken"]);
    }

    // Accounts belong to one title.
    auto otherTitle = api.Call("POST", "/v1/backend/other-title/login/device",
                               json{{"deviceId", device}, {"createAccount", true}});
    ASSERT_EQ(otherTitle.status, 200);
    EXPECT_NE(otherTitle.body["playerId"], created.body["playerId"]);
}

TEST_P(ServerApi, StatisticsAreWrittenTogetherAndReadBackByName) {
    auto api = this->api();
    // The empty object expected below relies on this device being new to the store.
    auto login = api.Call("POST", "/v1/backend/42/login/device",
                          json{{"deviceId", "stats-" + GetParam()}, {"createAccount", true}});
    std::string session = login.body["sessionToken"];

    auto empty = api.Call("GET", "/v1/backend/42/statistics", "", session);
    ASSERT_EQ(empty.status, 200);
    // A player without statistics gets an empty object, not null as for unwritten credits.
    EXPECT_EQ(empty.body["statistics"], json::object());

    auto both =
        api.Call("POST", "/v1/backend/42/statistics",
                 json{{"statistics", {{"PlayerCoins", 500000}, {"PlayerLevel", 3}}}}, session);
    ASSERT_EQ(both.status, 200);
    EXPECT_EQ(both.body["statistics"], (json{{"PlayerCoins", 500000}, {"PlayerLevel", 3}}));

    // Only "PlayerLevel": "PlayerCoins" keeps its value.
    auto level = api.Call("POST", "/v1/backend/42/statistics",
                          json{{"statistics", {{"PlayerLevel", 4}}}}, session);
    ASSERT_EQ(level.status, 200);
    auto read = api.Call("GET", "/v1/backend/42/statistics", "", session);
    EXPECT_EQ(read.body["statistics"], (json{{"PlayerCoins", 500000}, {"PlayerLevel", 4}}));

    // A later login of the same device sees them.
    auto relogin =
        api.Call("POST", "/v1/backend/42/login/device", json{{"deviceId", "stats-" + GetParam()}});
    read = api.Call("GET", "/v1/backend/42/statistics", "",
                    relogin.body["sessionToken"].get<std::string>());
    EXPECT_EQ(read.body["statistics"]["PlayerLevel"], 4);

    // Statistics are tried at the limits of 32 bits, where credits are tried at those of 64.
    auto limits = api.Call("POST", "/v1/backend/42/statistics",
                           json{{"statistics",
                                 {{"PlayerCoins", std::numeric_limits<int32_t>::max()},
                                  {"PlayerLevel", std::numeric_limits<int32_t>::min()}}}},
                           session);
    EXPECT_EQ(limits.status, 200);
    EXPECT_EQ(limits.body["statistics"]["PlayerLevel"], std::numeric_limits<int32_t>::min());
}

TEST_P(ServerApi, TheSocialProviderGivesATokenWithTheGrantedPermissionsANameAndAPicture) {
    auto api = this->api();
    auto [uid, token] = api.SignIn();
    auto granted =
        api.Call("POST", "/v1/social/token",
                 json{{"permissions", {"public_profile", "email", "user_friends"}}}, token);
    ASSERT_EQ(granted.status, 200);
    EXPECT_EQ(granted.body["permissions"], (json{"public_profile", "email", "user_friends"}));
    // The graph calls below carry this access token, not the player's sign-in token that was used
    // to ask for it.
    std::string access = granted.body["accessToken"];
    EXPECT_TRUE(IsHex(granted.body["accessToken"], 64));

    auto name = api.Call("GET", "/v1/social/graph/me?fields=name", "", access);
    ASSERT_EQ(name.status, 200);
    EXPECT_EQ(name.body["id"], granted.body["socialId"]);
    EXPECT_FALSE(name.body["name"].get<std::string>().empty());

    auto picture =
        api.Call("GET", "/v1/social/graph/me/picture?type=square&height=128&width=128", "", access);
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body["width"], 128);
    EXPECT_EQ(picture.body["height"], 128);
    EXPECT_EQ(picture.body["format"], "rgba8");
    std::string pixels = FromBase64(picture.body["data"]);
    // 128 x 128 pixels of four bytes make 65536. Stopping on any other size also keeps the loop
    // below inside the string.
    ASSERT_EQ(pixels.size(), 128u * 128u * 4u);
    std::set<std::string> colours;
    // Each step covers one pixel: three colour bytes go into the set and the fourth, alpha, must
    // be opaque. The cast matters where char is signed, since the byte 255 would otherwise read as
    // -1.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(static_cast<unsigned char>(pixels[i + 3]), 255) << "pixel " << i / 4;
        colours.insert(pixels.substr(i, 3));
    }
    EXPECT_GE(colours.size(), 2u) << "a picture of one flat colour shows no face";

    // The same player asking again keeps the same social account, and the back end finds it.
    auto again =
        api.Call("POST", "/v1/social/token", json{{"permissions", {"public_profile"}}}, token);
    EXPECT_EQ(again.body["socialId"], granted.body["socialId"]);
    auto first = api.Call("POST", "/v1/backend/42/login/social",
                          json{{"accessToken", access}, {"createAccount", true}});
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["newlyCreated"], true);
    // Logs in with the newer access token and without createAccount, so the player must be found
    // by the social account behind the token, not by the token itself.
    auto second = api.Call("POST", "/v1/backend/42/login/social",
                           json{{"accessToken", again.body["accessToken"]}});
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(second.body["playerId"], first.body["playerId"]);
}

// Servers keep nothing of their own: a second process on the same database serves the same
// players, their tokens, sessions and records.
TEST_P(ServerApi, TwoServersOnOneDatabaseServeTheSamePlayers) {
    // Each write below goes through one server and is read through the other, so a value held only
    // in one process's memory would fail the test.
    auto second = vptest::ServerProcess::OnDatabase(server().DatabaseUrl());
    auto a = api();
    vptest::Api b(second->Url());
    auto [uid, token] = a.SignIn();
    ASSERT_EQ(b.Call("PUT", CreditsPath(uid), json{{"value", 4242}}, token).status, 200);
    EXPECT_EQ(a.Call("GET", CreditsPath(uid), "", token).body["value"], 4242);

    // The uid was just issued, which makes the device id new in a database that other tests may
    // share.
    auto login = a.Call("POST", "/v1/backend/42/login/device",
                        json{{"deviceId", "shared-" + uid}, {"createAccount", true}});
    std::string session = login.body["sessionToken"];
    ASSERT_EQ(b.Call("POST", "/v1/backend/42/statistics",
                     json{{"statistics", {{"PlayerLevel", 9}}}}, session)
                  .status,
              200);
    EXPECT_EQ(a.Call("GET", "/v1/backend/42/statistics", "", session).body["statistics"],
              (json{{"PlayerLevel", 9}}));
    // Logging in at the other server without createAccount succeeds only if it sees the account
    // made through the first.
    auto again = b.Call("POST", "/v1/backend/42/login/device", json{{"deviceId", "shared-" + uid}});
    EXPECT_EQ(again.body["playerId"], login.body["playerId"]);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerApi, ::testing::Values("sqlite", "postgresql"),
                         vptest::StoreName);

// The SQLite file (with its write-ahead log) holds no token and no device id in the clear.
TEST(ServerStorage, KeepsOnlyHashesOfTokensAndDeviceIds) {
    auto& server = vptest::SharedServer("sqlite");
    vptest::Api api(server.Url());
    auto [uid, token] = api.SignIn();
    const std::string device = "a-device-id-that-must-not-be-stored-in-the-clear";
    auto login = api.Call("POST", "/v1/backend/42/login/device",
                          json{{"deviceId", device}, {"createAccount", true}});
    auto social =
        api.Call("POST", "/v1/social/token", json{{"permissions", {"public_profile"}}}, token);
    ASSERT_EQ(login.status, 200);
    ASSERT_EQ(social.status, 200);

    // Cuts the "sqlite:" prefix off to leave the file path: "sqlite:/tmp/a.db" becomes
    // "/tmp/a.db".
    std::string path = server.DatabaseUrl().substr(std::string("sqlite:").size());
    // Recent commits may still be only in the "-wal" file, where SQLite keeps them until a
    // checkpoint, so both files are searched.
    std::string bytes = vptest::ReadText(path) + vptest::ReadText(path + "-wal");
    // The uid is stored as it is and serves as the control: without it, searching an empty or
    // wrong file would find no secrets and pass.
    ASSERT_NE(bytes.find(uid), std::string::npos) << "the store was not where the test looked";
    for (const std::string& secret : {token, device, login.body["sessionToken"].get<std::string>(),
                                      social.body["accessToken"].get<std::string>()})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
}

}  // namespace
