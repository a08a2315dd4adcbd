/*
 * Accepts or refuses a URL by the scheme before its first colon, then by what follows, its
 * characters and its length.
 */
#include "platform/draw/links.h"

#include <cctype>

namespace draw {

bool LinkAllowed(const std::string& url) {
    std::string scheme;
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    // Schemes ignore case, so HTTPS matches; a leading space stays in the scheme and matches
    // nothing.
    for (size_t i = 0; i < colon; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // A host must follow.
        if (rest.size() < 3 || rest.compare(0, 2, "//") != 0) return false;
    } else if (scheme == "mailto") {
        if (rest.empty()) return false;
    } else {
        return false;
    }
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return url.size() <= 2048;
}

}  // namespace draw
