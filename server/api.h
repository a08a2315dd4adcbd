#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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

    // A credits write (PUT on a record) whose token, path and body are sound, so that the
    // transport can hand it to the store itself (Store::WriteOwnCreditsAsync) and hold no
    // thread while it waits for its commit; nullopt for every other request and for one that
    // is refused, which Handle answers (its refusal may need the store).
    struct CreditsPut {
        std::string tokenHash, uid;
        int64_t value = 0, seq = 0;
    };
    static std::optional<CreditsPut> CreditsWrite(const Request& request);
    // The answer to such a write, from what the store did with it.
    static Response CreditsAnswer(const Request& request, const CreditsPut& put,
                                  const Store::WriteOutcome& outcome);

    using Handler = std::function<void(const Request&, Response&)>;

  private:
    // A route's path: literal text and captures, "([^/]*)" for one segment (followed by '/' or
    // the end) and "(.*)" for the rest of the path (last). Every request is routed on an event
    // loop, so this is matched by hand, not by a regex engine.
    struct Pattern {
        std::vector<std::string> literals;  // before each capture, then after the last
        std::vector<bool> toEnd;            // for each capture: "(.*)"
    };
    static Pattern PatternOf(const std::string& text);
    // On a match, `captures` (when given) holds the whole path, then each capture.
    static bool Matches(const Pattern& pattern, std::string_view path,
                        std::vector<std::string>* captures);

    struct Route {
        Pattern pattern;
        std::map<std::string, Handler> handlers;  // by method
    };
    void Add(const std::string& pattern, std::map<std::string, Handler> handlers);

    std::vector<Route> routes_;
};

// A JSON error answer, for refusals the transport makes itself.
Response ErrorResponse(int status, const std::string& message);

}  // namespace vpserver
