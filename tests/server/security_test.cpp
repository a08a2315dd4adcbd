/*
 * Sends the server requests it must refuse and then checks that the stored data is still what it
 * was. SetUp signs in two players and gives them credits, sessions and social tokens, which the
 * tests combine into requests that are wrong in who asks, in the path or in the body. The first
 * test walks a table of such requests and reads everything back once at the end through
 * ExpectUnchanged. The second fills one player's statistics close to the limit and checks that an
 * update passing it is dropped as a whole. Both run on each store.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "server/servers.h"

using nlohmann::json;
using vptest::CreditsPath;

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a plain char can hold.
std::string Upper(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Two players on the same server: the victim holds a balance and statistics, the other one
// tries to reach them, and bad requests of every kind must change none of it.
class ServerSecurity : public vptest::OnEachStore {
  protected:
    void SetUp() override {
        // The local variable hides the method of the same name, even in its own initializer, so
        // the call has to be written with this->.
        auto api = this->api();
        std::tie(uid, token) = api.SignIn();
        std::tie(otherUid, otherToken) = api.SignIn();
        // The two balances differ from each other and from the 1 that the refused writes carry, so
        // a write that got through, or landed on the wrong record, shows in the value.
        ASSERT_EQ(api.Call("PUT", CreditsPath(uid), json{{"value", 777777}}, token).status, 200);
        ASSERT_EQ(api.Call("PUT", CreditsPath(otherUid), json{{"value", 5}}, otherToken).status,
                  200);
        // The new uid is part of the device id, so each player logs in from a device of its own
        // and gets a separate back-end account.
        session = Login("victim-device-" + uid);
        otherSession = Login("other-device-" + otherUid);
        ASSERT_EQ(
            api.Call("POST", "/v1/backend/42/statistics",
                     json{{"statistics", {{"PlayerCoins", 777777}, {"PlayerLevel", 7}}}}, session)
                .status,
            200);
        auto social =
            api.Call("POST", "/v1/social/token", json{{"permissions", {"public_profile"}}}, token);
        access = social.body["accessToken"];
        // This token is a real one but lacks public_profile. It lets the table tell a known caller
        // without the permission (403) from an unknown one (401).
        auto noProfile =
            api.Call("POST", "/v1/social/token", json{{"permissions", {"email"}}}, otherToken);
        accessWithoutProfile = noProfile.body["accessToken"];
    }

    // Logs in to title 42, creating the account if needed. An answer without a sessionToken gives
    // an empty string here, not an exception.
    std::string Login(const std::string& device) {
        auto a = api().Call("POST", "/v1/backend/42/login/device",
                            json{{"deviceId", device}, {"createAccount", true}});
        return a.body.value("sessionToken", "");
    }

    // The victim's data as the victim sees it.
    void ExpectUnchanged() {
        // The whole body is compared for the victim, not just the value: SetUp wrote without a
        // seq, so the record's number is still 0, and a numbered write that got through would show
        // even if it left the balance alone.
        auto api = this->api();
        EXPECT_EQ(api.Call("GET", CreditsPath(uid), "", token).body,
                  (json{{"value", 777777}, {"seq", 0}}));
        EXPECT_EQ(api.Call("GET", CreditsPath(otherUid), "", otherToken).body["value"], 5);
        EXPECT_EQ(api.Call("GET", "/v1/backend/42/statistics", "", session).body["statistics"],
                  (json{{"PlayerCoins", 777777}, {"PlayerLevel", 7}}));
        // SetUp posts statistics with the victim's session alone, so the other player's must still
        // be empty.
        EXPECT_EQ(api.Call("GET", "/v1/backend/42/statistics", "", otherSession).body["statistics"],
                  json::object());
    }

    std::string uid, token, otherUid, otherToken, session, otherSession, access,
        accessWithoutProfile;
};

// One row of the table below. Rows are filled by position, so a change in the order of these
// fields has to be made in every row too.
struct Attempt {
    std::string what;
    std::string method;
    std::string path;
    std::string body;
    std::string authorization;  // the whole header value; empty: none
    int status;
};

TEST_P(ServerSecurity, RefusesEveryRequestThatIsNotTheCallersOwnAndWellFormed) {
    const std::string mine = CreditsPath(uid);
    const std::string bearer = "Bearer " + token;
    const std::string other = "Bearer " + otherToken;
    // Has the form of a token, 64 hex digits, but was not handed out, so it tests the lookup and
    // not the format; the row with 'z' covers the format.
    const std::string wrong = "Bearer " + std::string(64, 'a');
    const std::string stats = "/v1/backend/42/statistics";
    // Built inside the test because the rows contain the ids and tokens SetUp has just obtained.
    // Rows about the path or the body mostly carry valid credentials, so that a refusal is due to
    // the part under test. Number rows sit just past a type's range: 9223372036854775808 is 2^63,
    // one above the largest signed 64-bit value, and 2147483648 is 2^31, one above the largest
    // 32-bit one. The climbing paths aim at the other player's credits, which is why
    // ExpectUnchanged reads that record as well.
    const std::vector<Attempt> attempts = {
        // Who asks.
        {"another player's record, read", "GET", mine, "", other, 403},
        {"another player's record, write", "PUT", mine, R"({"value": 1})", other, 403},
        {"no token, read", "GET", mine, "", "", 401},
        {"no token, write", "PUT", mine, R"({"value": 1})", "", 401},
        {"unknown token", "PUT", mine, R"({"value": 1})", wrong, 401},
        {"token not hex", "GET", mine, "", "Bearer " + std::string(64, 'z'), 401},
        {"token of the wrong length", "GET", mine, "", "Bearer " + token.substr(1), 401},
        {"basic instead of bearer", "GET", mine, "", "Basic " + token, 401},
        {"a session token is no auth token", "GET", mine, "", "Bearer " + session, 401},
        {"an auth token is no session", "GET", stats, "", bearer, 401},
        {"another title's session", "GET", "/v1/backend/43/statistics", "", "Bearer " + session,
         401},
        {"a social token is no session", "POST", stats, R"({"statistics": {"PlayerLevel": 1}})",
         "Bearer " + access, 401},
        {"token check without token", "GET", "/v1/auth/me", "", "", 401},
        {"social token for nobody", "POST", "/v1/social/token",
         R"({"permissions": ["public_profile"]})", "", 401},
        {"graph without public_profile", "GET", "/v1/social/graph/me?fields=name", "",
         "Bearer " + accessWithoutProfile, 403},
        {"graph with an auth token", "GET", "/v1/social/graph/me?fields=name", "", bearer, 401},
        {"back-end login with an unknown access token", "POST", "/v1/backend/42/login/social",
         R"({"accessToken": ")" + std::string(64, 'b') + R"(", "createAccount": true})", "", 401},
        // What: the record's path.
        {"the whole user node", "GET", "/v1/db/users/" + uid, "", bearer, 404},
        {"a sibling of credits", "PUT", "/v1/db/users/" + uid + "/coins", R"({"value": 1})", bearer,
         404},
        {"below credits", "PUT", mine + "/x", R"({"value": 1})", bearer, 404},
        {"climbing out of the record", "PUT",
         "/v1/db/users/" + uid + "/../" + otherUid + "/credits", R"({"value": 1})", bearer, 404},
        {"an encoded climb", "PUT", "/v1/db/users/" + uid + "%2F..%2F" + otherUid + "/credits",
         R"({"value": 1})", bearer, 404},
        {"the database root", "GET", "/v1/db/", "", bearer, 404},
        {"the uid in capitals", "PUT", "/v1/db/users/" + Upper(uid) + "/credits", R"({"value": 1})",
         bearer, 404},
        {"the uid a digit short", "PUT", "/v1/db/users/" + uid.substr(1) + "/credits",
         R"({"value": 1})", bearer, 404},
        {"a trailing slash", "PUT", mine + "/", R"({"value": 1})", bearer, 404},
        {"an unknown endpoint", "GET", "/v1/admin", "", bearer, 404},
        {"a route's path with more after it", "GET", "/v1/auth/me/x", "", bearer, 404},
        {"a title of two segments", "GET", "/v1/backend/42/43/statistics", "", "Bearer " + session,
         404},
        {"a wrong method", "DELETE", mine, "", bearer, 405},
        // What: the credits value.
        {"malformed JSON", "PUT", mine, R"({"value": )", bearer, 400},
        {"not an object", "PUT", mine, "[1]", bearer, 400},
        {"empty body", "PUT", mine, "", bearer, 400},
        {"a fraction", "PUT", mine, R"({"value": 1.5})", bearer, 400},
        {"a whole float", "PUT", mine, R"({"value": 12345678.0})", bearer, 400},
        {"an exponent", "PUT", mine, R"({"value": 1e6})", bearer, 400},
        {"a string", "PUT", mine, R"({"value": "500"})", bearer, 400},
        {"null", "PUT", mine, R"({"value": null})", bearer, 400},
        {"a boolean", "PUT", mine, R"({"value": true})", bearer, 400},
        {"above 64 bits", "PUT", mine, R"({"value": 9223372036854775808})", bearer, 400},
        {"below 64 bits", "PUT", mine, R"({"value": -9223372036854775809})", bearer, 400},
        {"missing value", "PUT", mine, R"({})", bearer, 400},
        {"an extra field", "PUT", mine, R"({"value": 1, "uid": "x"})", bearer, 400},
        // What: the write's number, 1 to 2^63-1 when given.
        {"seq zero", "PUT", mine, R"({"value": 1, "seq": 0})", bearer, 400},
        {"seq negative", "PUT", mine, R"({"value": 1, "seq": -1})", bearer, 400},
        {"seq above 63 bits", "PUT", mine, R"({"value": 1, "seq": 9223372036854775808})", bearer,
         400},
        {"seq a fraction", "PUT", mine, R"({"value": 1, "seq": 2.5})", bearer, 400},
        {"seq a string", "PUT", mine, R"({"value": 1, "seq": "7"})", bearer, 400},
        {"seq null", "PUT", mine, R"({"value": 1, "seq": null})", bearer, 400},
        {"seq without value", "PUT", mine, R"({"seq": 7})", bearer, 400},
        {"another player's record with a seq", "PUT", mine, R"({"value": 1, "seq": 7})", other,
         403},
        {"unknown token with a seq", "PUT", mine, R"({"value": 1, "seq": 7})", wrong, 401},
        {"oversized body", "PUT", mine,
         R"({"value": 1, "pad": ")" + std::string(5000, 'x') + R"("})", bearer, 413},
        // What: statistics.
        {"statistic above 32 bits", "POST", stats, R"({"statistics": {"PlayerCoins": 2147483648}})",
         "Bearer " + session, 400},
        {"statistic as text", "POST", stats, R"({"statistics": {"PlayerCoins": "1"}})",
         "Bearer " + session, 400},
        {"statistic name with a quote", "POST", stats, R"({"statistics": {"Player'Coins": 1}})",
         "Bearer " + session, 400},
        {"statistic name too long", "POST", stats,
         R"({"statistics": {")" + std::string(65, 'N') + R"(": 1}})", "Bearer " + session, 400},
        {"one good, one bad statistic", "POST", stats,
         R"({"statistics": {"PlayerCoins": 1, "PlayerLevel": 0.5}})", "Bearer " + session, 400},
        {"no statistics", "POST", stats, R"({"statistics": {}})", "Bearer " + session, 400},
        {"statistics as a list", "POST", stats, R"({"statistics": [1]})", "Bearer " + session, 400},
        {"bad title id", "POST", "/v1/backend/4%202/login/device",
         R"({"deviceId": "d", "createAccount": true})", "", 400},
        {"device id not text", "POST", "/v1/backend/42/login/device",
         R"({"deviceId": 5, "createAccount": true})", "", 400},
        {"empty device id", "POST", "/v1/backend/42/login/device",
         R"({"deviceId": "", "createAccount": true})", "", 400},
        {"createAccount not a flag", "POST", "/v1/backend/42/login/device",
         R"({"deviceId": "d", "createAccount": "yes"})", "", 400},
        // What: social requests.
        {"unknown permission", "POST", "/v1/social/token",
         R"({"permissions": ["publish_actions"]})", bearer, 400},
        {"no permission", "POST", "/v1/social/token", R"({"permissions": []})", bearer, 400},
        {"unknown graph field", "GET", "/v1/social/graph/me?fields=email", "", "Bearer " + access,
         400},
        {"picture not square", "GET", "/v1/social/graph/me/picture?type=square&height=128&width=64",
         "", "Bearer " + access, 400},
        {"picture too large", "GET",
         "/v1/social/graph/me/picture?type=square&height=99999&width=99999", "", "Bearer " + access,
         400},
        {"a parameter name that is not UTF-8", "GET", "/v1/social/graph/me?fields=name&%FF=1", "",
         "Bearer " + access, 400},
        {"another graph node", "GET", "/v1/social/graph/" + otherUid, "", "Bearer " + access, 404},
    };
    auto api = this->api();
    for (const auto& a : attempts) {
        httplib::Headers headers;
        // An empty field sends no Authorization header at all, which is a different request from
        // one with an empty header.
        if (!a.authorization.empty()) headers.emplace("Authorization", a.authorization);
        auto answer = api.Raw(a.method, a.path, a.body, headers);
        // EXPECT lets the loop go on after a mismatch, so one run reports every failing row by its
        // name.
        EXPECT_EQ(answer.status, a.status) << a.what;
        // is_object has to come first: looking up a key in a JSON array, string or number throws.
        // In an object without "error" the lookup gives null, and the check fails as it should.
        EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string())
            << a.what << ": " << answer.body.dump();
    }
    // Runs once, after all rows. A difference here says that some request got through, not which
    // one; the status checks above help to narrow it down.
    ExpectUnchanged();
}

TEST_P(ServerSecurity, AStatisticsUpdateThatWouldPassTheLimitWritesNothing) {
    auto api = this->api();
    // Four batches of 24 different names make 96. The other player is used because SetUp left it
    // without statistics, so the count starts from zero.
    for (int batch = 0; batch < 4; ++batch) {
        json stats = json::object();
        for (int i = 0; i < 24; ++i) {
            std::string name = "S";  // appended: GCC 12 at -O3 misreads "S" + std::to_string
            // Numbers run on across batches so that no name repeats: batch 2 with i = 5 gives S53,
            // and the last one is S95.
            name += std::to_string(batch * 24 + i);
            stats[name] = i;
        }
        // ASSERT, because the rest of the test means nothing unless all 96 names are stored.
        ASSERT_EQ(
            api.Call("POST", "/v1/backend/42/statistics", json{{"statistics", stats}}, otherSession)
                .status,
            200);
    }
    // The player holds 96; these six new names would make 102, so none of them is written.
    json more = {{"PlayerCoins", 1}, {"X1", 1}, {"X2", 1}, {"X3", 1}, {"X4", 1}, {"X5", 1}};
    auto over =
        api.Call("POST", "/v1/backend/42/statistics", json{{"statistics", more}}, otherSession);
    EXPECT_EQ(over.status, 400);
    auto read = api.Call("GET", "/v1/backend/42/statistics", "", otherSession);
    EXPECT_EQ(read.body["statistics"].size(), 96u);
    // PlayerCoins sorts before the X names in the JSON object, so it would be the likeliest to
    // remain if names were written one by one until the limit was met.
    EXPECT_FALSE(read.body["statistics"].contains("PlayerCoins"));
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerSecurity, ::testing::Values("sqlite", "postgresql"),
                         vptest::StoreName);

}  // namespace
