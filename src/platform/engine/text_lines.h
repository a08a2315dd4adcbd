#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The blank-separated fields of one line.
std::vector<std::string_view> TextFields(std::string_view line);

// All of s as a whole number in decimal ('-' the only sign); nullopt for anything else,
// including a number out of T's range.
template <class T>
std::optional<T> ParseWhole(std::string_view s) {
    T out{};
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return out;
}

// Reads a stored text of lines of blank-separated fields (the settings' text entries), line by
// line, skipping blank ones; its errors name the line they are about.
class TextLines {
  public:
    explicit TextLines(std::string_view text) : rest_(text) {}

    // Moves to the next line that is not blank; false at the end of the text.
    bool Next();
    std::string_view line() const { return line_; }
    const std::vector<std::string_view>& fields() const { return fields_; }
    size_t size() const { return fields_.size(); }
    std::string_view operator[](size_t i) const { return fields_[i]; }
    // Field i as a whole number; nullopt when it is missing or not one.
    template <class T>
    std::optional<T> Whole(size_t i) const {
        return i < fields_.size() ? ParseWhole<T>(fields_[i]) : std::nullopt;
    }
    // Counted from 1 over every line of the text, blank ones too.
    size_t number() const { return number_; }
    // "line N: what", about the current line.
    std::string Error(std::string_view what) const;

  private:
    std::string_view rest_, line_;
    std::vector<std::string_view> fields_;
    size_t number_ = 0;
};

}  // namespace engine
