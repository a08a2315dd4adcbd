#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api.h"
#include "metrics.h"
#include "server_log.h"
#include "store.h"

namespace vpserver {

// How much of a request the server reads at most; beyond it the request is refused.
constexpr size_t kMaxRequestLineBytes = 2048;  // 414
constexpr size_t kMaxHeadBytes = 8192;         // the request line and all headers: 431
constexpr size_t kMaxHeaderFields = 64;        // 431

struct HttpOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 8080;  // 0: any free port
    size_t loops = 1;      // event loops, one thread each
    size_t dbThreads = 64;
    size_t maxConnections = 10000;
    double headSeconds = 5;   // from a request's first byte (a new connection's accept) to its
                              // last header
    double bodySeconds = 10;  // for the whole body
    double idleSeconds = 60;  // a keep-alive connection between requests
    double writeSeconds = 10;
    std::string cert, key;  // HTTPS when both are set
    std::string web;        // the browser build's folder, or empty
    std::string accessLog = "-";
    // Load balancers whose X-Forwarded-For names the client the access log shows.
    std::vector<std::string> trustedProxies;
};

// The protocol over HTTP/1.1 on event loops; the routes' blocking store calls run on a pool of
// their own. Slow, idle and oversized clients are cut off by deadlines and byte limits.
class HttpServer {
  public:
    // Binds the socket and loads the certificate and the web folder; throws
    // std::runtime_error with the reason.
    HttpServer(const HttpOptions& options, Routes& routes, Store& store);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t Port() const;
    // Serves until Stop(), then answers the requests under way and returns.
    void Run();
    // From any thread, once.
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vpserver
