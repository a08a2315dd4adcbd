/*
 * Looks up and sets headers in the ordered name and value lists of requests and answers; both
 * lookups share one linear search that ignores case.
 */
#include "http_message.h"

#include <strings.h>

namespace vpserver {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Find(const std::vector<std::pair<std::string, std::string>>& headers,
                 std::string_view name) {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return "";
}

}  // namespace

std::string Request::Header(std::string_view name) const {
    return Find(headers, name);
}

std::string Response::Header(std::string_view name) const {
    return Find(headers, name);
}

// Replaces the first match in place, so setting "Content-Type" and then "content-type" leaves one
// entry; a new name goes last.
void Response::SetHeader(const std::string& name, const std::string& value) {
    for (auto& [key, v] : headers)
        if (SameName(key, name)) {
            v = value;
            return;
        }
    headers.emplace_back(name, value);
}

}  // namespace vpserver
