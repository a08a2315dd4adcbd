/*
 * Builds log lines and hands each to a shared writer that sends it to a descriptor. Failures go to
 * standard error, thinned per kind through a mutex-guarded table. Access entries go to the
 * descriptor chosen at construction, with no lock, since the line is complete before it is
 * written.
 */
#include "server_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>

namespace vpserver {

namespace {

struct Storm {
    std::chrono::steady_clock::time_point last;
    uint64_t heldBack = 0;
};

// Quotes a client's text as Apache does, so a request line cannot forge a log line.
std::string Escaped(const std::string& text) {
    if (text.empty()) return "-";
    std::string out;
    // Unsigned, so byte 0xe9 prints as \xe9; a negative char would be sign-extended to ffffffe9.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// One write(2) per line: lines from several threads never interleave.
void WriteLine(int fd, const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        // A failed write drops the rest of the line, and the caller isn't told.
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void LogFailure(const std::string& kind, const std::string& line) {
    static std::mutex mutex;
    static std::map<std::string, Storm> storms;
    auto now = std::chrono::steady_clock::now();
    uint64_t heldBack = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto [it, fresh] = storms.try_emplace(kind);
        Storm& s = it->second;
        // A new kind has no real time in `last`, so `fresh` lets its first line through. Of five
        // failures within a second, one is written and four are counted; the next after that
        // second reports 4.
        if (!fresh && now - s.last < std::chrono::seconds(1)) {
            ++s.heldBack;
            return;
        }
        heldBack = s.heldBack;
        s.heldBack = 0;
        s.last = now;
        if (storms.size() > 1000) storms.clear();  // kinds are few; this only bounds a bug
    }
    // Written after the mutex is released, so a slow standard error doesn't hold up threads that
    // only need to count.
    std::string text = "videopoker-server: " + line;
    if (heldBack > 0)
        text += " (and " + std::to_string(heldBack) + " more like it in the last seconds)";
    WriteLine(2, text + "\n");
}

AccessLog::AccessLog(const std::string& destination) {
    if (destination == "off") return;
    if (destination == "-") {
        // `own_` stays false, so the destructor leaves standard error open.
        fd_ = 2;
        return;
    }
    fd_ = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    if (fd_ < 0) throw std::runtime_error("cannot open the access log " + destination);
    own_ = true;
}

AccessLog::~AccessLog() {
    if (own_) ::close(fd_);
}

void AccessLog::Write(const Entry& e) {
    if (fd_ < 0) return;
    char when[64];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    // UTC from gmtime_r, which makes the fixed +0000 true.
    std::strftime(when, sizeof when, "[%d/%b/%Y:%H:%M:%S +0000]", &tm);
    std::string line = e.peer + " - - " + when + " \"" + Escaped(e.requestLine) + "\" " +
                       std::to_string(e.status) + " " +
                       (e.bytes ? std::to_string(e.bytes) : std::string("-")) + " \"" +
                       Escaped(e.referer) + "\" \"" + Escaped(e.userAgent) + "\"\n";
    WriteLine(fd_, line);
}

}  // namespace vpserver
