/*
 * Turns the text of a cloud address into its parts, or refuses it with a message in `error`, and
 * names the credentials file inside a data directory.
 */
#include <algorithm>
#include <charconv>

#include "platform/services/remote_services.h"

namespace services {

std::optional<CloudUrl> ParseCloudUrl(std::string_view url, std::string& error) {
    CloudUrl u;
    std::string_view rest;
    if (url.substr(0, 7) == "http://") {
        rest = url.substr(7);
    } else if (url.substr(0, 8) == "https://") {
        rest = url.substr(8);
        u.tls = true;
        u.port = 443;
    } else {
        error = "the cloud address must start with http:// or https://";
        return std::nullopt;
    }
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    // An IPv6 address is refused either way, by the port check or by the host check.
    const size_t colon = rest.rfind(':');
    std::string_view host = rest.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = rest.substr(colon + 1);
        auto r = std::from_chars(port.data(), port.data() + port.size(), u.port);
        // The number must fill the whole port text, so "80/x" fails, and so does an empty port
        // after the colon.
        if (r.ec != std::errc() || r.ptr != port.data() + port.size() || u.port < 1 ||
            u.port > 65535) {
            error = "the cloud address has a bad port";
            return std::nullopt;
        }
    }
    const bool hostOk = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
    });
    if (!hostOk) {
        error = "the cloud address needs a host name or IPv4 address (no path)";
        return std::nullopt;
    }
    u.host = std::string(host);
    // The port is always written out, so an https address without one and the same address with
    // :443 give equal text, which CloudRefused in the page compares.
    u.text = (u.tls ? "https://" : "http://") + u.host + ":" + std::to_string(u.port);
    return u;
}

std::filesystem::path CloudCredentialsFile(const std::filesystem::path& dataDir) {
    return dataDir / "cloud.json";
}

}  // namespace services
