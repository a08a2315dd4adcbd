#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/raw_client.h"
#include "server/servers.h"

using nlohmann::json;
using std::chrono::milliseconds;
using vptest::CreditsPath;
using vptest::RawConnection;
using vptest::RawRequest;

namespace {

// Hostile clients against a real server with short deadlines (one second for a head, a body
// and an idle keep-alive connection), one per store. A victim holds a balance that none of
// them may change, and a probe must be answered all along.
vptest::ServerProcess& HostileServer(const std::string& store) {
    const std::vector<std::string> args{"--head-timeout", "1", "--body-timeout", "1",
                                        "--idle-timeout", "1"};
    if (store == "postgresql") {
        static auto pg = vptest::ServerProcess::Postgres(args);
        return *pg;
    }
    static auto sqlite = vptest::ServerProcess::Sqlite(args);
    return *sqlite;
}

class HostileClients : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        vptest::RaiseFileLimit();
        std::tie(uid, token) = api().SignIn();
        ASSERT_EQ(api().Call("PUT", CreditsPath(uid), json{{"value", 777}}, token).status, 200);
    }
    vptest::ServerProcess& server() { return HostileServer(GetParam()); }
    vptest::Api api() { return vptest::Api(server().Url()); }
    int port() { return server().Port(); }

    // A new player signs in, and the victim's balance is what it was.
    void ExpectOthersServedAndNothingChanged() {
        auto probe = api();
        EXPECT_EQ(probe.Call("POST", "/v1/auth/anonymous", "{}").status, 200);
        EXPECT_EQ(probe.Call("GET", CreditsPath(uid), "", token).body["value"], 777)
            << server().Log();
    }

    std::string uid, token;
};

struct Hostile {
    std::string what;
    std::string bytes;
    int status;
    std::string allow = "";  // the Allow header a 405 must carry
    bool closes = true;      // refused before its body was read: the connection ends
};

TEST_P(HostileClients, RequestsBeyondTheLimitsAreRefusedWithTheirStatusAndChangeNothing) {
    const std::string mine = CreditsPath(uid);
    const std::string put =
        "PUT " + mine + " HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer " + token + "\r\n";
    std::string manyHeaders = "GET /v1/auth/me HTTP/1.1\r\nHost: h\r\n";
    for (int i = 0; i < 100; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    // 26 bytes of gzip for {"value": 1}: a compressed body is refused whatever it holds.
    const std::string gzip(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xab\x56\x2a\x4b\xcc\x29\x4d"
        "\x55\xb2\x52\x30\xac\x05\x00\xaa\x8b",
        26);
    const std::vector<Hostile> cases = {
        {"a request line of 3,000 bytes",
         "GET /v1/auth/me?" + std::string(3000, 'a') + " HTTP/1.1\r\nHost: h\r\n\r\n", 414},
        {"a head of 9,000 bytes",
         "GET /v1/auth/me HTTP/1.1\r\nX-Pad: " + std::string(9000, 'p') + "\r\n\r\n", 431},
        {"a hundred header lines", manyHeaders + "\r\n", 431},
        {"a body longer than 4096 bytes", put + "Content-Length: 5000\r\n\r\n", 413},
        {"a gzip body", put + "Content-Encoding: gzip\r\nContent-Length: 26\r\n\r\n" + gzip, 415},
        {"a deflate body", put + "Content-Encoding: deflate\r\nContent-Length: 2\r\n\r\n{}", 415},
        {"a compressed transfer coding",
         put + "Transfer-Encoding: gzip, chunked\r\n\r\n1a\r\n" + gzip + "\r\n0\r\n\r\n", 501},
        {"a body without length or chunks", put + "\r\n{\"value\": 1}", 411},
        {"both a length and chunks",
         put + "Content-Length: 12\r\nTransfer-Encoding: chunked\r\n\r\n{\"value\": 1}", 400},
        {"a key given twice", RawRequest("PUT", mine, R"({"value": 1, "value": 2})", token), 400,
         "", false},
        {"a key given twice, nested",
         RawRequest("POST", "/v1/social/token", R"({"permissions": ["email"], "permissions": []})",
                    token),
         400, "", false},
        {"OPTIONS", "OPTIONS " + mine + " HTTP/1.1\r\nHost: h\r\n\r\n", 405, "GET, HEAD, PUT"},
        {"TRACE", "TRACE /v1/auth/anonymous HTTP/1.1\r\nHost: h\r\n\r\n", 405, "POST"},
        {"DELETE of the record", RawRequest("DELETE", mine, "", token), 405, "GET, HEAD, PUT"},
        {"an unknown expectation", put + "Expect: gold\r\nContent-Length: 12\r\n\r\n", 417},
        {"not HTTP at all", "HELLO THERE\r\n\r\n", 400},
        {"HTTP/2 spoken to HTTP/1.1", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        RawConnection conn(port());
        ASSERT_TRUE(conn.Connected());
        conn.Send(c.bytes);
        auto a = conn.Read();
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_TRUE(json::parse(a.body, nullptr, false).contains("error")) << c.what << a.body;
        if (!c.allow.empty()) {
            EXPECT_EQ(a.headers["allow"], c.allow) << c.what;
        }
        // What follows a request refused unread cannot be told from it: the connection ends.
        if (c.closes) {
            EXPECT_EQ(a.headers["connection"], "close") << c.what;
            EXPECT_TRUE(conn.ClosedWithin(milliseconds(3000))) << c.what;
        } else {
            conn.Send(RawRequest("GET", mine, "", token));
            EXPECT_EQ(conn.Read().status, 200) << c.what;
        }
    }
    ExpectOthersServedAndNothingChanged();
}

TEST_P(HostileClients, WellFormedVariantsOfARequestAreServed) {
    const std::string mine = CreditsPath(uid);
    auto [otherUid, otherToken] = api().SignIn();
    const std::string theirs = CreditsPath(otherUid);
    struct Case {
        std::string what, bytes;
        int64_t value;  // the other player's balance after it
    } cases[] = {
        {"a chunked body",
         "PUT " + theirs + " HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer " + otherToken +
             "\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n{\"va\r\n8\r\nlue\": "
             "11\r\n1\r\n}\r\n0\r\n\r\n",
         11},
        {"the scheme in lower case",
         RawRequest("PUT", theirs, R"({"value": 12})", "",
                    "Authorization: bearer " + otherToken + "\r\n"),
         12},
        {"the scheme in capitals and two spaces",
         RawRequest("PUT", theirs, R"({"value": 13})", "",
                    "Authorization: BEARER  " + otherToken + "\r\n"),
         13},
        {"waiting for 100-continue",
         RawRequest("PUT", theirs, R"({"value": 14})", otherToken, "Expect: 100-continue\r\n"), 14},
        {"identity content coding",
         RawRequest("PUT", theirs, R"({"value": 15})", otherToken,
                    "Content-Encoding: identity\r\n"),
         15},
    };
    for (const auto& c : cases) {
        RawConnection conn(port());
        conn.Send(c.bytes);
        auto a = conn.Read();
        if (a.status == 100) a = conn.Read();
        EXPECT_EQ(a.status, 200) << c.what << " " << a.body;
        EXPECT_EQ(api().Call("GET", theirs, "", otherToken).body["value"], c.value) << c.what;
    }
    ExpectOthersServedAndNothingChanged();
}

// Sends up to `total` bytes of `block`s after `head` until the server answers; returns the
// answer and how much was sent.
std::pair<vptest::RawAnswer, size_t> Flood(int port, const std::string& head,
                                           const std::string& block, size_t total) {
    RawConnection conn(port);
    conn.Send(head);
    size_t sent = 0;
    while (sent < total && conn.Send(block)) {
        sent += block.size();
        auto a = conn.Read(milliseconds(0));
        if (a.status) return {a, sent};
    }
    return {conn.Read(milliseconds(3000)), sent};
}

TEST_P(HostileClients, EndlessBodiesAndHeadsAreCutOffAfterTheLimitWithoutReadingThemAll) {
    const size_t total = size_t{256} << 20;
    // 256 MB in chunks: the limit counts the body after its chunks are taken apart.
    std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    auto [chunked, chunkedSent] =
        Flood(port(),
              "PUT " + CreditsPath(uid) + " HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer " + token +
                  "\r\nTransfer-Encoding: chunked\r\n\r\n",
              chunk, total);
    EXPECT_EQ(chunked.status, 413);
    EXPECT_LT(chunkedSent, total / 8);

    // A million header lines.
    std::string lines;
    for (int i = 0; i < 8192; ++i)
        lines += "X-A: 1\r\n";
    auto [headers, headersSent] =
        Flood(port(), "GET /v1/auth/me HTTP/1.1\r\nHost: h\r\n", lines, 1000000 * 8);
    EXPECT_EQ(headers.status, 431);
    EXPECT_LT(headersSent, size_t{8000000});
    ExpectOthersServedAndNothingChanged();
}

TEST_P(HostileClients, PipelinedRequestsAreAllAnsweredInTheOrderSent) {
    const std::string mine = CreditsPath(uid);
    RawConnection conn(port());
    conn.Send(RawRequest("PUT", mine, R"({"value": 1})", token) +
              RawRequest("PUT", mine, R"({"value": 2})", token) +
              RawRequest("GET", mine, "", token) + RawRequest("GET", "/v1/nothing") +
              RawRequest("PUT", mine, R"({"value": 3})", token));
    for (auto [status, value] :
         {std::pair{200, json(1)}, {200, json(2)}, {200, json(2)}, {404, json()}, {200, json(3)}}) {
        auto a = conn.Read();
        ASSERT_EQ(a.status, status) << a.body;
        if (!value.is_null()) {
            EXPECT_EQ(json::parse(a.body)["value"], value);
        }
    }
    EXPECT_EQ(api().Call("GET", mine, "", token).body["value"], 3);
    ASSERT_EQ(api().Call("PUT", mine, json{{"value", 777}}, token).status, 200);
    ExpectOthersServedAndNothingChanged();
}

// Trickles `bytes` one byte at a time to `conns` connections, one round every 100 ms, until
// `stop` or the server has closed them all; returns each connection's seconds to its close.
std::vector<double> Trickle(std::vector<RawConnection>& conns, const std::string& bytes,
                            double stopAfter) {
    auto t0 = std::chrono::steady_clock::now();
    std::vector<double> closedAt(conns.size(), -1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (now > stopAfter) break;
        size_t open = 0;
        for (size_t c = 0; c < conns.size(); ++c) {
            if (closedAt[c] >= 0) continue;
            if (!conns[c].Send(bytes.substr(i, 1)) || conns[c].ClosedWithin(milliseconds(0)))
                closedAt[c] = now;
            else
                ++open;
        }
        if (open == 0) break;
        std::this_thread::sleep_for(milliseconds(100));
    }
    return closedAt;
}

TEST_P(HostileClients, SlowHeadsAndBodiesAreCutOffAtTheirDeadlineNotPerByte) {
    // A head and a body that would take 20 s at one byte every 100 ms; the deadlines are 1 s.
    std::string slowHead =
        "GET /v1/auth/me HTTP/1.1\r\nHost: h\r\nX-Slow: " + std::string(200, 's') + "\r\n\r\n";
    std::string body = R"({"value": 1)" + std::string(180, ' ') + "}";
    for (const auto& [what, prefix, bytes] :
         {std::tuple<std::string, std::string, std::string>{"head", "", slowHead},
          {"body",
           "PUT " + CreditsPath(uid) + " HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer " + token +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n",
           body}}) {
        std::vector<RawConnection> conns;
        for (int i = 0; i < 50; ++i) {
            conns.emplace_back(port());
            conns.back().Send(prefix);
        }
        std::thread probe([&] { ExpectOthersServedAndNothingChanged(); });
        auto closedAt = Trickle(conns, bytes, 6);
        probe.join();
        for (double t : closedAt) {
            EXPECT_GE(t, 0) << "a slow " << what << " was never cut off";
            EXPECT_LT(t, 3.0) << "a slow " << what << " outlived its deadline";
        }
    }
    ExpectOthersServedAndNothingChanged();
}

TEST_P(HostileClients, TwoThousandSilentConnectionsStallNoOneAndAreClosed) {
    std::vector<RawConnection> silent;
    for (int i = 0; i < 2000; ++i) {
        silent.emplace_back(port());
        ASSERT_TRUE(silent.back().Connected()) << i;
    }
    ExpectOthersServedAndNothingChanged();
    size_t closed = 0;
    for (auto& c : silent)
        closed += c.ClosedWithin(milliseconds(4000)) ? 1 : 0;
    EXPECT_EQ(closed, silent.size());
}

TEST_P(HostileClients, AnIdleKeepAliveConnectionIsClosedAfterItsTimeout) {
    RawConnection conn(port());
    for (int i = 0; i < 3; ++i) {
        // Working at a pace within the timeout keeps it open.
        conn.Send(RawRequest("GET", CreditsPath(uid), "", token));
        EXPECT_EQ(conn.Read().status, 200);
        std::this_thread::sleep_for(milliseconds(500));
    }
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(conn.ClosedWithin(milliseconds(3000)));
    EXPECT_GT(std::chrono::steady_clock::now() - t0, milliseconds(300));
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileClients, ::testing::Values("sqlite", "postgresql"),
                         vptest::StoreName);

TEST(ServerConnectionCap, ConnectionsBeyondTheCapAreAnswered503AndTheOthersStillServed) {
    vptest::RaiseFileLimit();
    auto server = vptest::ServerProcess::Sqlite({"--max-connections", "20"});
    std::vector<RawConnection> held;
    for (int i = 0; i < 20; ++i) {
        held.emplace_back(server->Port());
        held.back().Send(RawRequest("POST", "/v1/auth/anonymous", "{}"));
        ASSERT_EQ(held.back().Read().status, 200);
    }
    // A storm of refusals: every one is answered, and the log says so about once a second.
    for (int i = 0; i < 100; ++i) {
        RawConnection extra(server->Port());
        extra.Send(RawRequest("POST", "/v1/auth/anonymous", "{}"));
        auto a = extra.Read();
        ASSERT_EQ(a.status, 503) << i;
        EXPECT_EQ(a.headers["retry-after"], "1");
        EXPECT_TRUE(json::parse(a.body, nullptr, false).contains("error"));
    }
    for (auto& c : held) {
        c.Send(RawRequest("POST", "/v1/auth/anonymous", "{}"));
        EXPECT_EQ(c.Read().status, 200);
    }
    while (held.size() > 10)
        held.pop_back();
    std::this_thread::sleep_for(milliseconds(200));
    vptest::Api later(server->Url());
    EXPECT_EQ(later.Call("POST", "/v1/auth/anonymous", "{}").status, 200);

    std::string log = server->Log();
    size_t lines = 0;
    for (size_t at = log.find("refused a connection"); at != std::string::npos;
         at = log.find("refused a connection", at + 1))
        ++lines;
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, 3u) << log;
}

}  // namespace
