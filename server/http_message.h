#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vpserver {

// One HTTP request as the routes see it, whatever transport read it.
struct Request {
    std::string method;                                        // "GET", "POST", ...
    std::string target;                                        // as sent: the path and the query
    std::string path;                                          // the target's path, percent-decoded
    std::vector<std::pair<std::string, std::string>> query;    // decoded, in the order sent
    std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
    std::string body;
    std::string peer;  // the client's address, without the port
    // What the route's pattern captured, filled by the router.
    std::vector<std::string> matches;

    // The first header of that name (names compare without case), or "".
    std::string Header(std::string_view name) const;
};

// The answer to one request.
struct Response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    void SetHeader(const std::string& name, const std::string& value);
    std::string Header(std::string_view name) const;
};

}  // namespace vpserver
