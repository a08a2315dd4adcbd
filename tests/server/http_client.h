#pragma once

#include <httplib.h>

#include <concepts>
#include <csignal>
#include <nlohmann/json.hpp>
#include <string>

// A player's side of the protocol, for the server's tests: one call, its status and JSON body.
namespace vptest {

struct Answer {
    int status = 0;     // 0: no answer at all
    std::string error;  // why there was none
    nlohmann::json body;
};

class Api {
  public:
    explicit Api(const std::string& url) : client_(url) {
        // A TLS write to a connection the peer closed (HAProxy's 503 with no server up) would
        // end the test binary with SIGPIPE, as it would the game: the call fails instead.
        std::signal(SIGPIPE, SIG_IGN);
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_connection_timeout(5, 0);
        client_.set_read_timeout(10, 0);
    }

    Answer Call(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& token = "") {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return Raw(method, path, body, headers);
    }
    // Taking exactly json keeps string literals on the overload above; a plain json parameter
    // would make them ambiguous, as they convert to both types.
    template <typename J>
    requires std::same_as<J, nlohmann::json> Answer Call(const std::string& method,
                                                         const std::string& path, const J& body,
                                                         const std::string& token = "") {
        return Call(method, path, body.dump(), token);
    }

    Answer Raw(const std::string& method, const std::string& path, const std::string& body,
               const httplib::Headers& headers) {
        const char* type = "application/json";
        auto send = [&]() -> httplib::Result {
            if (method == "GET") return client_.Get(path, headers);
            if (method == "POST") return client_.Post(path, headers, body, type);
            if (method == "PUT") return client_.Put(path, headers, body, type);
            if (method == "DELETE") return client_.Delete(path, headers, body, type);
            // Any method not named above is sent as PATCH.
            return client_.Patch(path, headers, body, type);
        };
        auto r = send();
        Answer a;
        if (!r) {
            a.error = httplib::to_string(r.error());
            return a;
        }
        a.status = r->status;
        // With exceptions off, a body that is not JSON gives a discarded value, and the status is
        // still returned.
        a.body = nlohmann::json::parse(r->body, nullptr, false);
        return a;
    }

    // A new anonymous user: {uid, token}.
    std::pair<std::string, std::string> SignIn() {
        auto a = Call("POST", "/v1/auth/anonymous", "{}");
        // A failed sign-in gives two empty strings.
        if (a.status != 200) return {};
        return {a.body["uid"].get<std::string>(), a.body["token"].get<std::string>()};
    }

  private:
    httplib::Client client_;
};

}  // namespace vptest
