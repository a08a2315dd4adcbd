#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How much a line matters: the game's own tracing, the course of play, something that went
// wrong but was handled (a damaged file, a failed service), something that was lost.
enum class LogLevel { Diagnostic, Info, Warning, Error };

// "diagnostic", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

// The engine log: diagnostics and service failures go here, never to the player.
class Log {
  public:
    using Echo = std::function<void(LogLevel level, const std::string& line)>;

    void Write(std::string_view line, LogLevel level = LogLevel::Info);
    const std::vector<std::string>& lines() const { return lines_; }
    // Also hands every line to the platform (printed, kept in a file), starting with those
    // already written; headless tests leave it unset.
    void SetEcho(Echo echo);
    // Keeps at most this many lines in memory (a long session would otherwise grow).
    void SetCapacity(size_t n) { capacity_ = n; }
    // Lines are numbered from the start of the run; the oldest may have been dropped.
    size_t firstIndex() const { return dropped_; }
    size_t endIndex() const { return dropped_ + lines_.size(); }
    const std::string& At(size_t index) const { return lines_[index - dropped_]; }
    LogLevel LevelAt(size_t index) const { return levels_[index - dropped_]; }

  private:
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
    Echo echo_;
    size_t capacity_ = 4096;
    size_t dropped_ = 0;
};

// A line with its level for the engine to log later (a store noting a damaged file).
struct LogNote {
    LogLevel level;
    std::string text;
};

// Writes one line to the current engine's log; from another thread, at the next frame.
void LogLine(LogLevel level, std::string_view line);
inline void LogLine(std::string_view line) {
    LogLine(LogLevel::Info, line);
}
inline void LogDiagnostic(std::string_view line) {
    LogLine(LogLevel::Diagnostic, line);
}
inline void LogWarning(std::string_view line) {
    LogLine(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
    LogLine(LogLevel::Error, line);
}

// The log kept on disk: every line with its time and level, appended to `file`. Past
// `maxBytes` the file becomes file + ".1" (replacing the older one) and a new one starts,
// so the two together stay under twice that.
class LogFile {
  public:
    explicit LogFile(std::filesystem::path file, std::uintmax_t maxBytes = 2u << 20);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False when the file could not be opened (the lines then go nowhere).
    bool open() const { return out_ != nullptr; }
    void Write(LogLevel level, std::string_view line);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path rotatedFile() const;

  private:
    void Open();
    void Rotate();

    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    std::uintmax_t size_ = 0;
    std::FILE* out_ = nullptr;
};

}  // namespace engine
