/*
 * Cuts stored text into lines and lines into space-separated fields, numbering each line it
 * passes; the fields are views into the caller's text, which must outlive them.
 */
#include "platform/engine/text_lines.h"

#include <algorithm>

namespace engine {

std::vector<std::string_view> TextFields(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const size_t end = std::min(line.find(' '), line.size());
        out.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return out;
}

bool TextLines::Next() {
    while (!rest_.empty()) {
        const size_t nl = rest_.find('\n');
        line_ = rest_.substr(0, nl);
        // The last line may have no newline: npos + 1 would wrap to 0, remove nothing and read
        // that line again without end.
        rest_.remove_prefix(nl == std::string_view::npos ? rest_.size() : nl + 1);
        ++number_;
        if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
        fields_ = TextFields(line_);
        if (!fields_.empty()) return true;
    }
    line_ = {};
    fields_.clear();
    return false;
}

std::string TextLines::Error(std::string_view what) const {
    return "line " + std::to_string(number_) + ": " + std::string(what);
}

}  // namespace engine
