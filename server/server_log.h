#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace vpserver {

// The server's failure lines on standard error. A storm of one failure (a lost database, a
// flood of broken handshakes) writes one line a second, and the next line says how many were
// held back.
void LogFailure(const std::string& kind, const std::string& line);

// One line per request in the Combined Log Format, to standard error, a file or nowhere.
class AccessLog {
  public:
    // "-" writes to standard error, "off" nowhere, anything else appends to that file.
    // Throws std::runtime_error when the file cannot be opened.
    explicit AccessLog(const std::string& destination);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    struct Entry {
        std::string peer;
        std::string requestLine;  // "GET /path HTTP/1.1", or empty when none was read
        int status = 0;
        uint64_t bytes = 0;  // of the response body
        std::string referer, userAgent;
    };
    void Write(const Entry& entry);

  private:
    int fd_ = -1;  // -1: off
    bool own_ = false;
};

}  // namespace vpserver
