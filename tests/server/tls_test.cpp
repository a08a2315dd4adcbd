/*
 * Starts the server with a certificate and key and checks that HTTPS works while silent
 * connections and plain HTTP get nowhere. The first test keeps one server throughout: the silent
 * connections are opened before the HTTPS sign-in and must be closed after it, and the plain
 * requests come last, before their log entries are counted. The second test expects the start
 * itself to fail.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/raw_client.h"
#include "support/scratch_dir.h"
#include "support/server_process.h"

namespace {

// A self-signed certificate for 127.0.0.1, made with the openssl tool.
void MakeCertificate(const vptest::ScratchDir& dir) {
    vptest::serverproc::RunAs me;
    // -nodes leaves the key without a passphrase, so loading it needs no prompt. The
    // subjectAltName carries the IP address that the client connects to.
    int rc = vptest::serverproc::Run(
        {"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
         (dir / "key.pem").string(), "-out", (dir / "cert.pem").string()},
        me, (dir / "openssl.log").string());
    ASSERT_EQ(rc, 0) << vptest::ReadText(dir / "openssl.log");
}

TEST(ServerTls, ServesHttpsWithTheGivenCertificateAndRefusesPlainHttp) {
    vptest::ScratchDir dir;
    MakeCertificate(dir);
    auto server =
        vptest::ServerProcess::Sqlite({"--cert", (dir / "cert.pem").string(), "--key",
                                       (dir / "key.pem").string(), "--head-timeout", "1"});
    // Connections that never start their handshake hold no one up and are closed at the
    // head deadline.
    std::vector<vptest::RawConnection> silent;
    for (int i = 0; i < 100; ++i)
        silent.emplace_back(server->Port());

    httplib::SSLClient tls("127.0.0.1", server->Port());
    // A self-signed certificate is its own issuer, so trusting this same file lets the client
    // verify the server.
    tls.set_ca_cert_path((dir / "cert.pem").string().c_str());
    tls.enable_server_certificate_verification(true);
    auto signIn = tls.Post("/v1/auth/anonymous", "{}", "application/json");
    ASSERT_TRUE(signIn) << httplib::to_string(signIn.error());
    EXPECT_EQ(signIn->status, 200);
    EXPECT_TRUE(nlohmann::json::parse(signIn->body).contains("token"));
    // The head timeout is 1 second, so a limit of 3 leaves room for a slow machine.
    for (auto& c : silent)
        EXPECT_TRUE(c.ClosedWithin(std::chrono::milliseconds(3000)));

    httplib::Client plain("127.0.0.1", server->Port());
    plain.set_read_timeout(2, 0);
    auto refused = plain.Post("/v1/auth/anonymous", "{}", "application/json");
    // Passes when there is no response at all or when the status is not 200.
    EXPECT_FALSE(refused && refused->status == 200);

    // A storm of them is logged about once a second, not once each.
    for (int i = 0; i < 50; ++i)
        plain.Post("/v1/auth/anonymous", "{}", "application/json");
    std::string log = server->Log();
    size_t lines = 0;
    for (auto at = log.find("TLS handshake"); at != std::string::npos;
         at = log.find("TLS handshake", at + 1))
        ++lines;
    EXPECT_GE(lines, 1u);
    // The 51 plain requests above may leave at most three entries, which allows for a run that
    // spans a few seconds.
    EXPECT_LE(lines, 3u) << log;
}

TEST(ServerTls, WillNotStartWithACertificateItCannotLoad) {
    vptest::ScratchDir dir;
    // Both files exist, so it is their contents that stop the start, not a missing path.
    vptest::WriteText(dir / "cert.pem", "not a certificate");
    vptest::WriteText(dir / "key.pem", "not a key");
    EXPECT_THROW(vptest::ServerProcess::Sqlite(
                     {"--cert", (dir / "cert.pem").string(), "--key", (dir / "key.pem").string()}),
                 std::runtime_error);
}

}  // namespace
