#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "http_message.h"
#include "rate_limits.h"
#include "store.h"

namespace vpserver {

constexpr size_t kMaxBodyBytes = 4096;

// Every endpoint of the protocol, each checking who asks and what; no transport of its own.
class Routes {
  public:
    explicit Routes(Store& store, const Limits& limits = {});

    // The answer to `request`: a JSON body for every status, refusals included.
    Response Handle(Request request) const;
    // The methods the route of `path` takes, empty when no route has that path.
    std::vector<std::string> Allowed(const std::string& path) const;

    using Handler = std::function<void(const Request&, Response&)>;

  private:
    struct Route {
        std::regex pattern;
        std::map<std::string, Handler> handlers;  // by method
    };
    void Add(const std::string& pattern, std::map<std::string, Handler> handlers);

    std::vector<Route> routes_;
};

// A JSON error answer, for refusals the transport makes itself.
Response ErrorResponse(int status, const std::string& message);

}  // namespace vpserver
