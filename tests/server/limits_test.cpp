#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "server/servers.h"

using nlohmann::json;

namespace {

// An anonymous sign-up from this test's address; `forwardedFor` is the X-Forwarded-For header
// it sends (empty: none).
vptest::Answer SignUp(vptest::Api& api, const std::string& forwardedFor = "") {
    httplib::Headers headers;
    if (!forwardedFor.empty()) headers.emplace("X-Forwarded-For", forwardedFor);
    return api.Raw("POST", "/v1/auth/anonymous", "{}", headers);
}

class ServerLimits : public ::testing::TestWithParam<std::string> {
  protected:
    std::unique_ptr<vptest::ServerProcess> Start(std::vector<std::string> args) {
        return GetParam() == "postgresql" ? vptest::ServerProcess::Postgres(args)
                                          : vptest::ServerProcess::Sqlite(args);
    }
};

// One address signing up again and again gets its burst, then 429 with the wait, and then one
// more after that wait; a forged X-Forwarded-For from a peer that is no trusted proxy buys
// nothing; logins have their own bucket, and a refused sign-up makes no player.
TEST_P(ServerLimits, SignUpsFromOneAddressAreLimitedAndTheRestStillAnswered) {
    auto server = Start({"--signup-rate", "60", "--signup-burst", "5"});
    vptest::Api api(server->Url());
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(SignUp(api).status, 200) << i;
    auto refused = api.Raw("POST", "/v1/auth/anonymous", "{}", {});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "too many sign-ups from this address");
    EXPECT_FALSE(refused.body.contains("uid"));
    for (const auto* forged : {"10.0.0.1", "10.0.0.2, 127.0.0.1"})
        EXPECT_EQ(SignUp(api, forged).status, 429) << forged;

    httplib::Client raw(server->Url());
    auto r = raw.Post("/v1/auth/anonymous", "{}", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
    int wait = std::atoi(r->get_header_value("Retry-After").c_str());
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 1);  // 60 a minute: one more a second

    auto login = api.Call("POST", "/v1/backend/42/login/device",
                          json{{"deviceId", "limits-" + GetParam()}, {"createAccount", true}});
    EXPECT_EQ(login.status, 200);

    std::this_thread::sleep_for(std::chrono::seconds(wait));
    EXPECT_EQ(SignUp(api).status, 200);
    EXPECT_EQ(SignUp(api).status, 429);
}

// Behind a trusted proxy each client has a bucket of its own, named by X-Forwarded-For; the
// proxy's own requests, and a client's forged entry before the proxy's, count as theirs.
TEST_P(ServerLimits, BehindATrustedProxyEachForwardedClientHasItsOwnBucket) {
    auto server =
        Start({"--login-rate", "1", "--login-burst", "2", "--trusted-proxy", "127.0.0.1"});
    vptest::Api api(server->Url());
    auto login = [&](const std::string& forwardedFor) {
        httplib::Headers headers;
        if (!forwardedFor.empty()) headers.emplace("X-Forwarded-For", forwardedFor);
        return api
            .Raw("POST", "/v1/backend/42/login/device",
                 json{{"deviceId", "proxied-" + GetParam()}, {"createAccount", true}}.dump(),
                 headers)
            .status;
    };
    struct Case {
        std::string forwardedFor;
        int status;
    } cases[] = {
        {"192.0.2.1", 200}, {"192.0.2.1", 200},
        {"192.0.2.1", 429}, {"198.51.100.7, 192.0.2.1", 429},  // the client forged the first entry
        {"192.0.2.2", 200}, {"", 200},                         // the proxy itself
        {"127.0.0.1", 200}, {"", 429},
    };
    for (const auto& c : cases)
        EXPECT_EQ(login(c.forwardedFor), c.status) << "X-Forwarded-For: " << c.forwardedFor;
}

// A device logging in again and again keeps only its newest sessions; the oldest end.
TEST_P(ServerLimits, ALoginBeyondTheSessionCapEndsTheOldestSession) {
    auto server = Start({"--sessions-per-account", "3"});
    vptest::Api api(server->Url());
    std::vector<std::string> sessions;
    for (int i = 0; i < 5; ++i) {
        auto a = api.Call("POST", "/v1/backend/42/login/device",
                          json{{"deviceId", "capped-" + GetParam()}, {"createAccount", true}});
        ASSERT_EQ(a.status, 200);
        sessions.push_back(a.body["sessionToken"]);
    }
    for (size_t i = 0; i < sessions.size(); ++i)
        EXPECT_EQ(api.Call("GET", "/v1/backend/42/statistics", "", sessions[i]).status,
                  i < 2 ? 401 : 200)
            << "session " << i;
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerLimits, ::testing::Values("sqlite", "postgresql"),
                         vptest::StoreName);

}  // namespace
