/*
 * Checks what the server shows over plain HTTP and in its log: static files, compressed copies,
 * metrics, log lines and a prompt stop. Each test starts its own server and sends requests built
 * by RawRequest over a RawConnection, so that odd targets and header bytes go out unchanged, then
 * judges the parsed RawAnswer. The log tests read the answer first and then search what LogWith
 * returns, since a line may follow its answer. vptest::Api makes the ordinary JSON calls around
 * them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "server/raw_client.h"
#include "server/servers.h"
#include "support/scratch_dir.h"

using nlohmann::json;
using vptest::RawConnection;
using vptest::RawRequest;

namespace {

// The server's log once it holds `text` (a line is written just after its answer), or as it
// stands after two seconds.
std::string LogWith(const vptest::ServerProcess& server, const std::string& text) {
    // 200 rounds of 10 ms make up the two seconds. Running out of time is no failure here: the
    // caller's own expectation fails instead and can print the log.
    for (int i = 0; i < 200 && server.Log().find(text) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return server.Log();
}

// What an operator and a browser see besides the protocol: the page's files, the health
// check, the metrics and the access log.

TEST(ServerWebFolder, ServesThePageWithTheTypesABrowserWantsAndNothingOutsideIt) {
    // Declared before the server, so it is destroyed after it and the folder object outlives the
    // process that serves from it.
    vptest::ScratchDir dir;
    std::filesystem::create_directories(dir / "page/icons");
    vptest::WriteText(dir / "page/index.html", "<html>page</html>");
    vptest::WriteText(dir / "page/sw.js", "self.addEventListener('fetch', () => {});");
    // The length is given because the text starts with a NUL byte; without it the string would end
    // there and the file would be empty.
    vptest::WriteText(dir / "page/videopoker.wasm", std::string("\0asm", 4));
    vptest::WriteText(dir / "page/manifest.webmanifest", "{}");
    vptest::WriteText(dir / "page/icons/icon.png", "png");
    // Sits beside the served folder, one level up, where a target that climbs out of `page` would
    // find it.
    vptest::WriteText(dir / "secret.txt", "the operator's secret");
    auto server = vptest::ServerProcess::Sqlite({"--web", (dir / "page").string()});

    // An empty `body` means the content is not compared. The dots decide by where they lead:
    // /icons/../index.html stays inside the folder and gets 200, /icons/../../secret.txt ends one
    // level above it and gets 404, also when dots or slashes are percent-encoded.
    struct Case {
        std::string target;
        int status;
        std::string type, body;
    } cases[] = {
        {"/", 200, "text/html", "<html>page</html>"},
        {"/index.html", 200, "text/html", "<html>page</html>"},
        {"/sw.js", 200, "text/javascript", ""},
        {"/videopoker.wasm", 200, "application/wasm", ""},
        {"/manifest.webmanifest", 200, "application/manifest+json", "{}"},
        {"/icons/icon.png", 200, "image/png", "png"},
        {"/icons/../index.html", 200, "text/html", "<html>page</html>"},
        {"/missing.js", 404, "application/json", ""},
        {"/../secret.txt", 404, "application/json", ""},
        {"/icons/../../secret.txt", 404, "application/json", ""},
        {"/%2e%2e/secret.txt", 404, "application/json", ""},
        {"/..%2fsecret.txt", 404, "application/json", ""},
        {"/icons%2f..%2f..%2fsecret.txt", 404, "application/json", ""},
        {"/..\\secret.txt", 404, "application/json", ""},
    };
    for (const auto& c : cases) {
        RawConnection conn(server->Port());
        conn.Send(RawRequest("GET", c.target));
        auto a = conn.Read();
        EXPECT_EQ(a.status, c.status) << c.target;
        EXPECT_EQ(a.headers["content-type"], c.type) << c.target;
        if (!c.body.empty()) {
            EXPECT_EQ(a.body, c.body) << c.target;
        }
        // Covers the 404 answers too: they may neither carry the file's text nor repeat a target
        // that has the word in it.
        EXPECT_EQ(a.body.find("secret"), std::string::npos) << c.target;
    }

    RawConnection conn(server->Port());
    // Three requests in one write, answered in order on one connection. RawRequest gives the
    // bodiless POST a Content-Length of 0, which marks where the next request begins.
    conn.Send("HEAD /index.html HTTP/1.1\r\nHost: h\r\n\r\n" + RawRequest("POST", "/index.html") +
              RawRequest("POST", "/v1/auth/anonymous", "{}"));
    // `true` tells Read to expect no body although a length is announced; otherwise it would take
    // 17 bytes of the next answer as this one's body.
    auto head = conn.Read(std::chrono::seconds(10), true);
    EXPECT_EQ(head.status, 200);
    // The length a GET would have: 6 + 4 + 7 characters of <html>page</html>.
    EXPECT_EQ(head.headers["content-length"], "17");
    EXPECT_EQ(head.body, "");
    vptest::Api api(server->Url());
    EXPECT_EQ(api.Call("POST", "/v1/auth/anonymous", "{}").status, 200);
    // Also shows that HEAD sent no body: stray bytes would stand before "HTTP/1." and Read would
    // return status 0.
    auto post = conn.Read();
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.headers["allow"], "GET, HEAD");
}

// The build's compressed copies: the smallest the browser's Accept-Encoding takes, said in
// Content-Encoding and Vary; a copy older than its file (of another build) is never sent.
TEST(ServerWebFolder, SendsTheSmallestCopyTheBrowserTakes) {
    vptest::ScratchDir dir;
    std::filesystem::create_directories(dir / "page");
    // The copies are not really compressed. Their texts tell which file was sent, and their sizes
    // set the order: 11 bytes for br, 13 for gzip, 4000 for the file itself.
    const std::string wasm(4000, 'w');
    vptest::WriteText(dir / "page/videopoker.wasm", wasm);
    vptest::WriteText(dir / "page/videopoker.wasm.br", "brotli copy");
    vptest::WriteText(dir / "page/videopoker.wasm.gz", "the gzip copy");
    vptest::WriteText(dir / "page/sw.js.br", "old brotli copy");
    vptest::WriteText(dir / "page/sw.js.gz", "old gzip copy");
    // Set back an hour so that the copies are clearly older than sw.js, written below, whatever
    // the resolution of file times.
    std::filesystem::last_write_time(
        dir / "page/sw.js.br",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    std::filesystem::last_write_time(
        dir / "page/sw.js.gz",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // At 53 characters it is longer than both copies, so size alone would favour them and only
    // their age rules them out.
    vptest::WriteText(dir / "page/sw.js", "// the new build's worker, longer than its old copies");
    vptest::WriteText(dir / "page/index.html", "<html>page</html>");
    auto server = vptest::ServerProcess::Sqlite({"--web", (dir / "page").string()});

    struct Case {
        std::string target, accept;
        std::string encoding, body, vary;
    } cases[] = {
        {"/videopoker.wasm", "gzip, deflate, br", "br", "brotli copy", "Accept-Encoding"},
        {"/videopoker.wasm", "gzip", "gzip", "the gzip copy", "Accept-Encoding"},
        {"/videopoker.wasm", "br;q=0, gzip;q=0.5", "gzip", "the gzip copy", "Accept-Encoding"},
        {"/videopoker.wasm", "*", "br", "brotli copy", "Accept-Encoding"},
        {"/videopoker.wasm", "*, br;q=0", "gzip", "the gzip copy", "Accept-Encoding"},
        {"/videopoker.wasm", "identity", "", wasm, "Accept-Encoding"},
        {"/videopoker.wasm", "", "", wasm, "Accept-Encoding"},
        {"/sw.js", "gzip, br", "", "// the new build's worker, longer than its old copies", ""},
        {"/index.html", "gzip, br", "", "<html>page</html>", ""},
        {"/videopoker.wasm.gz", "gzip, br", "", "the gzip copy", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " with Accept-Encoding: " + c.accept);
        RawConnection conn(server->Port());
        // An empty `accept` sends no Accept-Encoding header at all, which is a different case from
        // "identity".
        conn.Send(RawRequest("GET", c.target, "", "",
                             c.accept.empty() ? "" : "Accept-Encoding: " + c.accept + "\r\n"));
        auto a = conn.Read();
        EXPECT_EQ(a.status, 200);
        // A header that did not come reads as an empty string from the map, so "" in the table
        // stands for no Content-Encoding, and likewise for no Vary below.
        EXPECT_EQ(a.headers["content-encoding"], c.encoding);
        EXPECT_EQ(a.headers["vary"], c.vary);
        EXPECT_EQ(a.body, c.body);
        // The type stays that of the file asked for, whichever copy is sent.
        if (c.target == "/videopoker.wasm") {
            EXPECT_EQ(a.headers["content-type"], "application/wasm");
        }
    }
}

TEST(ServerOperations, HealthMetricsAndOneAccessLogLinePerRequest) {
    // The + turns each lambda into a plain function pointer, giving the list one element type. A
    // new server for each store starts the counters from zero.
    for (auto make : {+[] { return vptest::ServerProcess::Sqlite(); },
                      +[] { return vptest::ServerProcess::Postgres(); }}) {
        auto server = make();
        vptest::Api api(server->Url());
        auto [uid, token] = api.SignIn();
        ASSERT_EQ(api.Call("PUT", vptest::CreditsPath(uid), json{{"value", 5}}, token).status, 200);
        EXPECT_EQ(api.Call("GET", "/v1/nowhere").status, 404);

        auto health = api.Call("GET", "/healthz");
        EXPECT_EQ(health.status, 200);
        EXPECT_EQ(health.body["status"], "ok");

        RawConnection conn(server->Port());
        conn.Send(RawRequest("GET", "/metrics", "", "", "User-Agent: prometheus\r\n"));
        auto metrics = conn.Read();
        ASSERT_EQ(metrics.status, 200);
        EXPECT_EQ(metrics.headers["content-type"], "text/plain; version=0.0.4; charset=utf-8");
        // Four requests come before this one: the sign-in's POST, the PUT, the 404 and /healthz.
        // The /metrics request is not yet in its own figures, but its connection is one of the two
        // open ones, so another call or connection above changes these numbers. The newline added
        // in the search keeps a value of 4 from matching 40.
        for (std::string line :
             {"videopoker_http_requests_total{method=\"POST\",code=\"200\"} 1",
              "videopoker_http_requests_total{method=\"PUT\",code=\"200\"} 1",
              "videopoker_http_requests_total{method=\"GET\",code=\"404\"} 1",
              "videopoker_http_request_duration_seconds_count 4",
              "videopoker_http_request_duration_seconds_bucket{le=\"+Inf\"} 4",
              "videopoker_http_open_connections 2", "videopoker_db_pool_threads 64",
              "videopoker_db_pool_busy 0", "videopoker_db_pool_queued 0"})
            EXPECT_NE(metrics.body.find(line + "\n"), std::string::npos) << line << "\n"
                                                                         << metrics.body;
        EXPECT_NE(metrics.body.find("# TYPE videopoker_http_request_duration_seconds histogram"),
                  std::string::npos);

        // Combined Log Format: address, identity, user, time, request line, status, bytes,
        // referer, user agent; the token is in no line.
        std::string log = LogWith(*server, "GET /metrics");
        const std::regex line(R"(127\.0\.0\.1 - - \[\d\d/\w{3}/\d{4}:\d\d:\d\d:\d\d \+0000\] )"
                              R"("PUT /v1/db/users/[0-9a-f]{32}/credits HTTP/1\.1" 200 \d+ )"
                              R"("-" "[^"]*")");
        EXPECT_TRUE(std::regex_search(log, line)) << log;
        EXPECT_NE(log.find("\"GET /v1/nowhere HTTP/1.1\" 404 "), std::string::npos) << log;
        EXPECT_NE(log.find("\"GET /metrics HTTP/1.1\" 200 "), std::string::npos) << log;
        EXPECT_EQ(log.find(token), std::string::npos);
    }
}

TEST(ServerOperations, BehindATrustedProxyTheLogShowsTheClientItNames) {
    auto server = vptest::ServerProcess::Sqlite({"--trusted-proxy", "127.0.0.1"});
    RawConnection conn(server->Port());
    conn.Send(RawRequest("GET", "/v1/proxied", "", "", "X-Forwarded-For: 203.0.113.7\r\n"));
    EXPECT_EQ(conn.Read().status, 404);
    std::string log = LogWith(*server, "/v1/proxied");
    EXPECT_NE(log.find("203.0.113.7 - - ["), std::string::npos) << log;
}

// Quotes in the target and the User-Agent try to end a quoted field early, and the Referer holds
// bytes that are not text.
TEST(ServerOperations, AClientsTextCannotForgeALogLine) {
    auto server = vptest::ServerProcess::Sqlite();
    RawConnection conn(server->Port());
    conn.Send(RawRequest("GET", "/v1/x\"y", "", "",
                         "User-Agent: a\" 200 1 \"forged\r\nReferer: \xff\xfe\r\n"));
    EXPECT_EQ(conn.Read().status, 404);
    // The word ends the User-Agent, the last field, so the fields checked below stand before it in
    // the line.
    std::string log = LogWith(*server, "forged");
    EXPECT_NE(log.find("\"GET /v1/x\\\"y HTTP/1.1\" 404 "), std::string::npos) << log;
    // Each quote is logged as \" and each byte as \xff or \xfe in visible characters. Referer
    // comes before User-Agent here although it was sent after it.
    EXPECT_NE(log.find("\"\\xff\\xfe\" \"a\\\" 200 1 \\\"forged\""), std::string::npos) << log;
}

TEST(ServerOperations, AStopClosesIdleAndHalfSentConnectionsAtOnce) {
    auto server = vptest::ServerProcess::Sqlite();
    std::vector<RawConnection> idle, halfSent;
    for (int i = 0; i < 50; ++i) {
        idle.emplace_back(server->Port());
        idle.back().Send(RawRequest("POST", "/v1/auth/anonymous", "{}"));
        // Reading the answer makes sure the connection is idle, with no request still in progress,
        // when the stop comes.
        ASSERT_EQ(idle.back().Read().status, 200);
        halfSent.emplace_back(server->Port());
        halfSent.back().Send("GET /v1/auth/me HTTP/1.1\r\nHost:");
    }
    // Neither the 60 s keep-alive timeout nor the 5 s head deadline holds the stop up.
    auto t0 = std::chrono::steady_clock::now();
    server->Stop();
    // Four seconds is below the shorter of the two limits, so a stop that waited for either would
    // fail.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(4)) << server->Log();
    for (auto* group : {&idle, &halfSent})
        for (auto& c : *group)
            EXPECT_TRUE(c.ClosedWithin(std::chrono::milliseconds(1000)));
    EXPECT_NE(server->Log().find("videopoker-server: stopped"), std::string::npos);
}

}  // namespace
