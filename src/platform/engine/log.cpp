/*
 * Keeps log lines in memory and, in a separate class, writes lines to a size-limited file on disk.
 * A line given to LogLine ends up in the current engine's Log, directly from the main thread and
 * through a posted call from another; Log stores it and then hands it to the echo, if one is set.
 * Log takes no lock, which is why LogLine changes threads first. LogFile counts the bytes it
 * writes and swaps files before a write once the limit is reached.
 */
#include "platform/engine/log.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/file_io.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Diagnostic:
            return "diagnostic";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(std::string_view line, LogLevel level) {
    lines_.emplace_back(line);
    levels_.push_back(level);
    if (lines_.size() > capacity_) {
        const size_t drop = lines_.size() - capacity_ / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(drop));
        levels_.erase(levels_.begin(), levels_.begin() + static_cast<long>(drop));
        // Moves firstIndex() on by the same amount, so the lines that remain keep their numbers.
        dropped_ += drop;
    }
    if (echo_) echo_(level, lines_.back());
}

void Log::SetEcho(Echo echo) {
    echo_ = std::move(echo);
    if (!echo_) return;
    for (size_t i = 0; i < lines_.size(); ++i)
        echo_(levels_[i], lines_[i]);
}

void LogLine(LogLevel level, std::string_view line) {
    auto& e = Engine::Current();
    // A service's completion on its own thread may log: the line waits for the main thread.
    if (std::this_thread::get_id() != e.mainThreadId()) {
        // The text is copied because the caller's view may be gone by the time the call runs.
        e.mainThread().Post([level, text = std::string(line)] { LogLine(level, text); });
        return;
    }
    e.log().Write(line, level);
}

LogFile::LogFile(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {
    Open();
}

LogFile::~LogFile() {
    if (out_) std::fclose(out_);
}

std::filesystem::path LogFile::rotatedFile() const {
    return WithSuffix(file_, ".1");
}

void LogFile::Open() {
    // "a" keeps what earlier runs wrote; "e" keeps programs started by this process from
    // inheriting the file.
    out_ = std::fopen(file_.c_str(), "ae");
    if (!out_) return;
    std::error_code ec;
    // Counting starts at the size already on disk, so the limit holds across runs.
    const auto size = std::filesystem::file_size(file_, ec);
    size_ = ec ? 0 : size;
}

void LogFile::Rotate() {
    std::fclose(out_);
    out_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(file_, rotatedFile(), ec);
    if (ec) std::filesystem::remove(file_, ec);  // bounded even where the rename fails
    Open();
}

void LogFile::Write(LogLevel level, std::string_view line) {
    if (!out_) return;
    if (size_ >= maxBytes_) {
        Rotate();
        if (!out_) return;
    }
    // The host's wall clock: when a line was written, for whoever reads the file later.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    // A string_view need not end in a null, hence the explicit length.
    const int n = std::fprintf(out_, "%s.%03d %s %.*s\n", stamp, static_cast<int>(ms),
                               LogLevelName(level), static_cast<int>(line.size()), line.data());
    // Each line reaches the file at once: a crash must not take the lines before it.
    std::fflush(out_);
    // A negative n means the write failed and adds nothing.
    if (n > 0) size_ += static_cast<std::uintmax_t>(n);
}

}  // namespace engine
