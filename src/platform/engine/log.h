#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log: diagnostics and service failures go here, never to the player.
class Log {
  public:
    void Write(std::string_view line);
    const std::vector<std::string>& lines() const { return lines_; }
    // Also echo every line (the desktop prints them; headless stays quiet by default).
    void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }
    // Keeps at most this many lines in memory (a long session would otherwise grow).
    void SetCapacity(size_t n) { capacity_ = n; }
    // Lines are numbered from the start of the run; the oldest may have been dropped.
    size_t firstIndex() const { return dropped_; }
    size_t endIndex() const { return dropped_ + lines_.size(); }
    const std::string& At(size_t index) const { return lines_[index - dropped_]; }

  private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> echo_;
    size_t capacity_ = 100000;
    size_t dropped_ = 0;
};

// Writes one line to the current engine's log; from another thread, at the next frame.
void LogLine(std::string_view line);

}  // namespace engine
