/*
 * Answers the game server's JSON requests for accounts, credits, back-end logins, statistics and
 * social profiles. The constructor registers a table of path patterns with a handler per method;
 * Handle picks the first route whose pattern fits, stores the captures in the request and runs the
 * handler. Handlers check the caller and input in turn and throw ApiError to refuse, which Guarded
 * turns into a JSON error. A credits write can also go through CreditsWrite and CreditsAnswer, so
 * the transport can make the store call itself between them. Tokens are random strings handed to
 * the client, while the store receives their SHA-256.
 */
#include "api.h"

#include <nlohmann/json.hpp>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <regex>
#include <set>
#include <stdexcept>

#include "picture.h"
#include "server_log.h"
#include "util.h"

namespace vpserver {

namespace {

using json = nlohmann::json;

// A session's life is fixed at login: LoginReply adds this to the current time, and no handler
// here extends it.
constexpr int64_t kSessionSeconds = 24 * 3600;
// The refusal text in the statistics handler spells this number out, so change both together. The
// per-player limit below has its own text in the same handler.
constexpr size_t kMaxStatisticsPerRequest = 25;
constexpr size_t kMaxStatisticsPerPlayer = 100;
// The names a social token may be asked for. Of these, SocialCaller tests for public_profile.
const std::vector<std::string> kReadPermissions = {"public_profile", "email", "user_friends"};

// A refusal: the status and the text of the JSON error body.
struct ApiError {
    int status;
    std::string message;
    // Zero means that no Retry-After header is sent.
    int retryAfter = 0;  // seconds, for a 429
};

// ApiError does not derive from std::exception, so a call needs a catch for that type above it, as
// in Guarded or CreditsWrite. Since it does not return, callers may dereference an optional right
// after refusing the empty case.
[[noreturn]] void Refuse(int status, std::string message) {
    throw ApiError{status, std::move(message)};
}

void Reply(Response& res, const json& body, int status = 200) {
    res.status = status;
    // HTTP requires a 401 to name the scheme the client should use. Setting it here covers every
    // 401 that goes out through Reply.
    if (status == 401) res.SetHeader("WWW-Authenticate", "Bearer");
    // A refusal may quote a name from the URL, which need not be valid UTF-8.
    res.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    res.SetHeader("Content-Type", "application/json");
}

// The bearer token of the request, or 401.
std::string BearerToken(const Request& req) {
    auto header = req.Header("Authorization");
    if (header.empty()) Refuse(401, "missing Authorization header");
    // The scheme's name is case-insensitive, and one or more spaces may follow it.
    auto space = header.find(' ');
    // The first space must sit at index 6, just after the six letters of "Bearer". A header with
    // no space gives npos and is refused here too.
    if (space != 6 || strncasecmp(header.c_str(), "Bearer", 6) != 0)
        Refuse(401, "Authorization must be Bearer TOKEN");
    // With nothing but spaces after the scheme this is npos; the token then becomes empty and
    // fails the length check below.
    auto start = header.find_first_not_of(' ', space);
    std::string token = start == std::string::npos ? "" : header.substr(start);
    // A malformed token gets the same answer as an unknown one, and is turned away before any
    // hashing or store lookup. The 64 digits are the length of RandomHex(32).
    if (!IsLowerHex(token, 64)) Refuse(401, "unknown token");
    return token;
}

// The uid whose auth token the request carries, or 401.
std::string AuthUser(Store& store, const Request& req) {
    // The lookup is by hash, matching what sign-up passed to CreateUser; the raw token does not
    // reach the store.
    auto uid = store.UserByToken(Sha256Hex(BearerToken(req)));
    if (!uid) Refuse(401, "unknown token");
    return *uid;
}

// The body as a JSON object; an empty body reads as {} where `emptyOk`.
json ObjectBody(const Request& req, bool emptyOk = false) {
    if (req.body.empty() && emptyOk) return json::object();
    // A key given twice would leave it to the parser which value counts: refused.
    std::vector<std::set<std::string>> keys;
    // `keys` works as a stack with one set per open object, so the same name may appear at
    // different depths. {"a":{"x":1},"x":2} passes, while {"a":1,"a":2} fails to insert the second
    // "a" and sets this flag.
    bool twice = false;
    json::parser_callback_t noRepeats = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        if (event == json::parse_event_t::object_end) keys.pop_back();
        if (event == json::parse_event_t::key &&
            !keys.back().insert(parsed.get<std::string>()).second)
            twice = true;
        // True keeps the parsed value; the callback watches the parse and drops nothing.
        return true;
    };
    // The final false makes a syntax error yield a discarded value instead of an exception. That
    // has to be tested first, since neither the flag nor the type means much after a failed parse.
    json body = json::parse(req.body, noRepeats, false);
    if (body.is_discarded()) Refuse(400, "the body is not valid JSON");
    if (twice) Refuse(400, "the body gives a key twice");
    if (!body.is_object()) Refuse(400, "the body must be a JSON object");
    return body;
}

// Refuses at the first field outside the list, so a misspelt optional field is reported rather
// than ignored. An empty list refuses every field, as sign-up does.
void OnlyFields(const json& body, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : body.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) Refuse(400, "unknown field \"" + key + "\"");
    }
}

// A JSON integer (no fraction, not a string) within [lo, hi].
std::optional<int64_t> IntegerIn(const json& v, int64_t lo, int64_t hi) {
    // The parser stores non-negative integers as unsigned, so they are compared before the cast:
    // 2^63 would otherwise wrap to a negative number. `hi` must not be negative, because it is
    // converted to unsigned for the comparison.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi) || static_cast<int64_t>(u) < lo) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    // Fractions stop here, and so do integers too large for 64 bits, which the parser keeps as
    // floating point. Thus 1.0 is refused although its value is whole.
    if (!v.is_number_integer()) return std::nullopt;
    auto i = v.get<int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return i;
}

// An absent flag means false, so a login makes no account unless asked to. An explicit null is not
// a boolean and is refused.
bool CreateAccountFlag(const json& body) {
    if (!body.contains("createAccount")) return false;
    if (!body["createAccount"].is_boolean()) Refuse(400, "createAccount must be true or false");
    return body["createAccount"].get<bool>();
}

const std::regex kTitle("[A-Za-z0-9_-]{1,32}");
const std::regex kStatName("[A-Za-z0-9_.-]{1,64}");
// The uid of a record path, "users/" 32 lowercase hex digits "/credits"; nullopt for any
// other path.
std::optional<std::string> RecordUid(std::string_view path) {
    constexpr std::string_view kPrefix = "users/", kSuffix = "/credits";
    constexpr size_t kUid = 32;
    // The length is tested first: 6 + 32 + 8 = 46 characters. After that the substr calls stay in
    // range, and whatever follows the uid must be exactly the suffix.
    if (path.size() != kPrefix.size() + kUid + kSuffix.size() ||
        path.substr(0, kPrefix.size()) != kPrefix || path.substr(kPrefix.size() + kUid) != kSuffix)
        return std::nullopt;
    std::string_view uid = path.substr(kPrefix.size(), kUid);
    for (char c : uid)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return std::string(uid);
}

// Entry 0 of `matches` is the whole path and entry 1 the first capture. The route's segment can be
// empty or hold odd characters, so the real check of the title is made here.
std::string Title(const Request& req) {
    std::string title = req.matches[1];
    if (!std::regex_match(title, kTitle)) Refuse(400, "bad title id");
    return title;
}

// The back-end player whose session token the request carries, for this title, or 401.
std::string SessionPlayer(Store& store, const Request& req, const std::string& title) {
    // The title and the present time are part of the lookup, so the caller must validate the title
    // first.
    auto player = store.PlayerBySession(Sha256Hex(BearerToken(req)), title, UnixNow());
    if (!player) Refuse(401, "unknown or expired session");
    return *player;
}

// 429 once the client's address has used up its bucket of `what`.
void Limit(RateLimiter& limiter, const Request& req, const Limits& limits, const char* what) {
    // Take returns the seconds to wait, and a positive value refuses the request. The number
    // travels in the ApiError to Guarded, which sends it as Retry-After.
    int wait = limiter.Take(ClientAddress(req, limits.trustedProxies));
    if (wait > 0) throw ApiError{429, std::string("too many ") + what + " from this address", wait};
}

// Shared end of both logins: finds or creates the player, then opens a session. `kind` accompanies
// `key` so that device and social keys can be told apart.
void LoginReply(Store& store, Response& res, const std::string& title, const std::string& kind,
                const std::string& key, bool create, size_t maxSessions) {
    // A new id is drawn for every login, in case the account has to be created. The reply uses the
    // id that comes back, not this one.
    auto login = store.FindPlayer(title, kind, key, create, RandomHex(16));
    if (!login) Refuse(404, "no such account; log in with createAccount true to make one");
    // The raw session token exists here and in the reply; the store gets its hash, so the client
    // must keep it.
    std::string session = RandomHex(32);
    store.CreateSession(Sha256Hex(session), title, login->playerId, UnixNow() + kSessionSeconds,
                        maxSessions);
    Reply(res, {{"playerId", login->playerId},
                {"sessionToken", session},
                {"newlyCreated", login->created}});
}

// An unknown token is a 401, while a known one without the permission is a 403: a new login would
// cure the first but not the second.
Store::SocialToken SocialCaller(Store& store, const Request& req) {
    auto token = store.SocialByToken(Sha256Hex(BearerToken(req)));
    if (!token) Refuse(401, "unknown access token");
    bool profile = false;
    for (const auto& p : token->permissions)
        profile = profile || p == "public_profile";
    if (!profile) Refuse(403, "the access token lacks the public_profile permission");
    return *token;
}

// The query parameters, each at most once and all of them known.
std::map<std::string, std::string> Query(const Request& req,
                                         std::initializer_list<const char*> allowed) {
    // Handlers read this map with [], so a missing parameter becomes an empty string and fails
    // their value checks.
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : req.query) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) Refuse(400, "unknown parameter \"" + key + "\"");
        if (!out.emplace(key, value).second) Refuse(400, "parameter \"" + key + "\" given twice");
    }
    return out;
}

// A credits write's token, record and body; ApiError when one is unsound. The token is checked
// by the write itself (one round trip on PostgreSQL).
Routes::CreditsPut CreditsPutOf(const Request& req, const std::string& recordPath) {
    // Works from the request alone, without the store, which lets CreditsWrite call it before any
    // store work. The checks run token, path, body, and their order decides which status a request
    // with several faults gets.
    Routes::CreditsPut put;
    // This holds the raw token until the end of the function, where its hash replaces it. A
    // request refused in between costs no hashing.
    put.tokenHash = BearerToken(req);
    auto uid = RecordUid(recordPath);
    if (!uid) Refuse(404, "no such record path");
    put.uid = std::move(*uid);
    json body = ObjectBody(req);
    OnlyFields(body, {"value", "seq"});
    if (!body.contains("value")) Refuse(400, "missing \"value\"");
    auto v = IntegerIn(body["value"], std::numeric_limits<int64_t>::min(),
                       std::numeric_limits<int64_t>::max());
    if (!v) Refuse(400, "credits must be a signed 64-bit integer");
    put.value = *v;
    // Without "seq" the field stays 0, which marks a write without a number. An explicit 0 is
    // refused, so a client cannot send that marker as if it were a number.
    if (body.contains("seq")) {
        auto n = IntegerIn(body["seq"], 1, std::numeric_limits<int64_t>::max());
        if (!n) Refuse(400, "seq must be an integer from 1 to 2^63-1");
        put.seq = *n;
    }
    put.tokenHash = Sha256Hex(put.tokenHash);
    return put;
}

// The outcomes are read in order: no caller means an unknown token, no write means the token
// belongs to someone else, and a write not applied means a stale number. Each test relies on the
// one before it having passed.
void CreditsReply(Response& res, const Routes::CreditsPut& put, const Store::OwnWrite& w) {
    if (!w.caller) Refuse(401, "unknown token");
    if (!w.write) Refuse(403, "this token may not touch another player's record");
    // The 409 carries the stored value and number, so the client can pick a higher number without
    // another read.
    if (!w.write->applied)
        Reply(res, {{"error", "stale write"}, {"value", w.write->value}, {"seq", w.write->seq}},
              409);
    else if (put.seq == 0)
        Reply(res, {{"value", put.value}});  // as protocol version 1 answers
    else
        Reply(res, {{"value", w.write->value}, {"seq", w.write->seq}});
}

using Handler = Routes::Handler;

// Runs a handler, turning refusals and store failures into JSON errors.
Handler Guarded(Handler h) {
    // The clause for ApiError is needed besides the one for std::exception, as the two types are
    // unrelated. Reply then overwrites any status and body the handler had already set.
    return [h = std::move(h)](const Request& req, Response& res) {
        try {
            h(req, res);
        } catch (const ApiError& e) {
            Reply(res, {{"error", e.message}}, e.status);
            if (e.retryAfter > 0) res.SetHeader("Retry-After", std::to_string(e.retryAfter));
        } catch (const std::exception& e) {
            // A store that fails fails for everyone: one line a second, not one per request.
            LogFailure(std::string("store:") + e.what(),
                       req.method + " " + req.path + " failed: " + e.what());
            // The exception's text goes to the log and not to the client, who gets this fixed
            // message.
            Reply(res, {{"error", "the server could not complete the request"}}, 500);
        }
    };
}

}  // namespace

Response ErrorResponse(int status, const std::string& message) {
    Response res;
    Reply(res, {{"error", message}}, status);
    return res;
}

std::optional<Routes::CreditsPut> Routes::CreditsWrite(const Request& request) {
    constexpr std::string_view kRecords = "/v1/db/";
    // rfind with position 0 is a prefix test: it looks for a match at the start and does not scan
    // the path.
    if (request.method != "PUT" || request.path.rfind(kRecords, 0) != 0) return std::nullopt;
    try {
        // The text after the prefix is what the "/v1/db/(.*)" route captures, so both ways in
        // parse the same record path.
        return CreditsPutOf(request, request.path.substr(kRecords.size()));
    } catch (const ApiError&) {
        // The refusal is dropped on purpose. The request then goes to Handle, which runs the
        // checks again and words the answer.
        return std::nullopt;
    }
}

Response Routes::CreditsAnswer(const Request& request, const CreditsPut& put,
                               const Store::WriteOutcome& outcome) {
    Response res;
    // A handler made for this one call, so that a store error is logged and answered just as it is
    // in Handle.
    Guarded([&](const Request&, Response& r) {
        // The error comes first, since `write` tells nothing when the store failed. Rethrowing it
        // here puts it in reach of Guarded's catch.
        if (outcome.error) std::rethrow_exception(outcome.error);
        CreditsReply(r, put, outcome.write);
    })(request, res);
    return res;
}

// Wrapping happens here, so a handler registered this way may call Refuse freely. Routes are tried
// in the order they are added, and the first match wins.
void Routes::Add(const std::string& pattern, std::map<std::string, Handler> handlers) {
    for (auto& [method, handler] : handlers)
        handler = Guarded(std::move(handler));
    routes_.push_back({PatternOf(pattern), std::move(handlers)});
}

// Splits the text at its captures, leaving one more literal than there are captures.
// "/v1/backend/([^/]*)/statistics" gives the literals "/v1/backend/" and "/statistics" and one
// `toEnd` of false; "/v1/db/(.*)" gives "/v1/db/", an empty literal and true. Any other regex
// syntax would be taken as plain text.
Routes::Pattern Routes::PatternOf(const std::string& text) {
    constexpr std::string_view kSegment = "([^/]*)", kRest = "(.*)";
    Pattern p;
    p.literals.emplace_back();
    for (size_t at = 0; at < text.size();) {
        std::string_view left = std::string_view(text).substr(at);
        bool segment = left.substr(0, kSegment.size()) == kSegment;
        if (segment || left.substr(0, kRest.size()) == kRest) {
            p.toEnd.push_back(!segment);
            p.literals.emplace_back();
            at += segment ? kSegment.size() : kRest.size();
        } else {
            p.literals.back() += text[at++];
        }
    }
    // A segment ends at the next '/' and the rest at the end: what a regex would capture too,
    // as long as a segment is followed by '/' or the end and the rest comes last.
    for (size_t i = 0; i < p.toEnd.size(); ++i) {
        const auto& next = p.literals[i + 1];
        // For "(.*)" the text after it must be empty and no capture may follow; for a segment the
        // next literal must be empty or start with '/'. The throw comes out of the constructor, so
        // a bad pattern shows at start-up.
        if (p.toEnd[i] ? !next.empty() || i + 1 != p.toEnd.size() : !next.empty() && next[0] != '/')
            throw std::logic_error("a route pattern the router cannot match: " + text);
    }
    return p;
}

// Walks the path once, alternating literals and captures, with no backtracking. For
// "/v1/backend/abc/statistics" the first literal moves `at` to 12, the capture takes "abc" up to
// 15, and the last literal ends at 26, the path's length. After a failed match `captures` may hold
// a partial result.
bool Routes::Matches(const Pattern& pattern, std::string_view path,
                     std::vector<std::string>* captures) {
    auto literal = [&](size_t i, size_t& at) {
        const auto& text = pattern.literals[i];
        if (path.substr(at, text.size()) != text) return false;
        at += text.size();
        return true;
    };
    size_t at = 0;
    if (!literal(0, at)) return false;
    if (captures) {
        captures->clear();
        captures->emplace_back(path);
    }
    for (size_t i = 0; i < pattern.toEnd.size(); ++i) {
        // find returns npos when no '/' is left, and min turns that into the path's end. So `at`
        // does not pass the end, which substr requires.
        size_t end = pattern.toEnd[i] ? path.size() : std::min(path.find('/', at), path.size());
        if (captures) captures->emplace_back(path.substr(at, end - at));
        at = end;
        if (!literal(i + 1, at)) return false;
    }
    // Text left over means no match: "/v1/auth/me/" does not reach the route "/v1/auth/me".
    return at == path.size();
}

// Takes the request by value because the captures are written into it before the handler runs.
Response Routes::Handle(Request request) const {
    Response res;
    for (const auto& route : routes_) {
        std::vector<std::string> m;
        if (!Matches(route.pattern, request.path, &m)) continue;
        auto it = route.handlers.find(request.method);
        // The path exists but not for this method, so the answer is 405 with the permitted
        // methods, and later routes are not tried.
        if (it == route.handlers.end()) {
            Reply(res, {{"error", "method " + request.method + " is not allowed here"}}, 405);
            std::string allow;
            for (const auto& m : Allowed(request.path))
                allow += (allow.empty() ? "" : ", ") + m;
            res.SetHeader("Allow", allow);
            return res;
        }
        request.matches = std::move(m);
        it->second(request, res);
        return res;
    }
    Reply(res, {{"error", "no such endpoint"}}, 404);
    return res;
}

// Stops at the first matching route, the one Handle would choose. A method must be in the list
// below to be reported, so a handler for a new one needs it added there.
std::vector<std::string> Routes::Allowed(const std::string& path) const {
    std::vector<std::string> methods;
    for (const auto& route : routes_) {
        if (!Matches(route.pattern, path, nullptr)) continue;
        // The usual order, GET first.
        for (const char* m : {"GET", "POST", "PUT", "PATCH", "DELETE"})
            if (route.handlers.count(m)) methods.push_back(m);
        break;
    }
    return methods;
}

// The handlers outlive this call. Those with [&] use just `store`, which must live as long as the
// Routes object; `limits` may be a temporary default, so handlers that need it copy it. The
// limiters are shared pointers because a std::function has to be copyable.
Routes::Routes(Store& store, const Limits& limits) {
    // Every attempt counts, refused or not: a client probing with bad requests pays as well.
    auto signups = std::make_shared<RateLimiter>(limits.signupsPerMinute, limits.signupBurst);
    // Device and social logins take from this same limiter, so switching between them gains no
    // extra attempts.
    auto logins = std::make_shared<RateLimiter>(limits.loginsPerMinute, limits.loginBurst);
    Add("/v1/auth/anonymous",
        {{"POST", [&store, signups, limits](const Request& req, Response& res) {
              Limit(*signups, req, limits, "sign-ups");
              // Sign-up takes no input: an empty body and {} both pass, and any field is refused.
              OnlyFields(ObjectBody(req, true), {});
              std::string uid = RandomHex(16), token = RandomHex(32);
              store.CreateUser(uid, Sha256Hex(token));
              // The one reply that carries this token; the store was given its hash, so it cannot
              // be asked for again.
              Reply(res, {{"uid", uid}, {"token", token}});
          }}});

    Add("/v1/auth/me", {{"GET", [&](const Request& req, Response& res) {
                             Reply(res, {{"uid", AuthUser(store, req)}});
                         }}});

    // The realtime record: only users/{uid}/credits exists, and only for uid's own token.
    auto record = [&](const Request& req) {
        // The token is checked before the path and the path before its owner, giving 401, 404 and
        // 403 in that order.
        std::string caller = AuthUser(store, req);
        std::string path = req.matches[1];
        auto uid = RecordUid(path);
        if (!uid) Refuse(404, "no such record path");
        if (*uid != caller) Refuse(403, "this token may not touch another player's record");
        return caller;
    };
    Add("/v1/db/(.*)", {{"GET",
                         [&, record](const Request& req, Response& res) {
                             auto credits = store.ReadCredits(record(req));
                             // A player without a record reads as value null and seq 0, which
                             // tells it apart from a stored value of 0.
                             Reply(res, {{"value", credits ? json(credits->value) : json(nullptr)},
                                         {"seq", credits ? credits->seq : 0}});
                         }},
                        {"PUT", [&, record](const Request& req, Response& res) {
                             Routes::CreditsPut put;
                             try {
                                 // This can throw a 400 or 404 before anyone has looked the token
                                 // up, which the catch below makes up for.
                                 put = CreditsPutOf(req, req.matches[1]);
                             } catch (const ApiError& e) {
                                 // Refused as every other request: who asks, then the path, then
                                 // the body.
                                 if (e.status != 401) record(req);
                                 throw;
                             }
                             CreditsReply(
                                 res, put,
                                 store.WriteOwnCredits(put.tokenHash, put.uid, put.value, put.seq));
                         }}});

    Add("/v1/backend/([^/]*)/login/device",
        {{"POST", [&store, logins, limits](const Request& req, Response& res) {
              Limit(*logins, req, limits, "logins");
              std::string title = Title(req);
              json body = ObjectBody(req);
              OnlyFields(body, {"deviceId", "createAccount"});
              bool create = CreateAccountFlag(body);
              if (!body.contains("deviceId") || !body["deviceId"].is_string())
                  Refuse(400, "deviceId must be a string");
              auto id = body["deviceId"].get<std::string>();
              bool printable = !id.empty() && id.size() <= 128;
              // Unsigned, so that bytes from 0x80 up compare as large values rather than negative
              // ones. The range admits the space and leaves out DEL.
              for (unsigned char c : id)
                  printable = printable && c >= 0x20 && c < 0x7f;
              if (!printable) Refuse(400, "deviceId must be 1 to 128 printable ASCII characters");
              // Hashing turns an id of any allowed length into a key of fixed size, and the raw id
              // is not passed on.
              LoginReply(store, res, title, "device", Sha256Hex(id), create,
                         limits.sessionsPerAccount);
          }}});

    Add("/v1/backend/([^/]*)/login/social",
        {{"POST", [&store, logins, limits](const Request& req, Response& res) {
              Limit(*logins, req, limits, "logins");
              std::string title = Title(req);
              json body = ObjectBody(req);
              OnlyFields(body, {"accessToken", "createAccount"});
              bool create = CreateAccountFlag(body);
              if (!body.contains("accessToken") || !body["accessToken"].is_string())
                  Refuse(400, "accessToken must be a string");
              auto token = body["accessToken"].get<std::string>();
              // Here the token comes in the body, so BearerToken's shape check is repeated. A
              // missing or non-string token is a 400, a malformed one a 401.
              if (!IsLowerHex(token, 64)) Refuse(401, "unknown access token");
              auto social = store.SocialByToken(Sha256Hex(token));
              if (!social) Refuse(401, "unknown access token");
              // The key is the social account's id, not the token, so a later token for the same
              // account leads to the same player.
              LoginReply(store, res, title, "social", social->socialId, create,
                         limits.sessionsPerAccount);
          }}});

    Add("/v1/backend/([^/]*)/statistics",
        {{"GET",
          [&](const Request& req, Response& res) {
              std::string title = Title(req);
              auto stats = store.ReadStatistics(SessionPlayer(store, req, title));
              Reply(res, {{"statistics", stats}});
          }},
         {"POST", [&](const Request& req, Response& res) {
              std::string title = Title(req);
              std::string player = SessionPlayer(store, req, title);
              json body = ObjectBody(req);
              OnlyFields(body, {"statistics"});
              if (!body.contains("statistics") || !body["statistics"].is_object())
                  Refuse(400, "statistics must be an object of names and integers");
              const json& in = body["statistics"];
              // The count is checked before the loop, which bounds the regex matches a request can
              // cause.
              if (in.empty() || in.size() > kMaxStatisticsPerRequest)
                  Refuse(400, "give 1 to 25 statistics");
              Store::Statistics values;
              // Everything is collected before the store is called, so one bad entry refuses the
              // whole request and changes nothing.
              for (const auto& [name, value] : in.items()) {
                  if (!std::regex_match(name, kStatName))
                      Refuse(400, "bad statistic name \"" + name + "\"");
                  // This range is what makes the narrowing cast below lossless; 2147483648, for
                  // example, is refused.
                  auto v = IntegerIn(value, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max());
                  if (!v) Refuse(400, "statistic \"" + name + "\" must be a 32-bit integer");
                  values[name] = static_cast<int32_t>(*v);
              }
              // No result means the update would pass the player's limit. Otherwise the answer is
              // what the store returns, not just the names sent.
              auto all = store.UpdateStatistics(player, values, kMaxStatisticsPerPlayer);
              if (!all) Refuse(400, "a player holds at most 100 statistics");
              Reply(res, {{"statistics", *all}});
          }}});

    Add("/v1/social/token",
        {{"POST", [&](const Request& req, Response& res) {
              std::string uid = AuthUser(store, req);
              json body = ObjectBody(req);
              OnlyFields(body, {"permissions"});
              if (!body.contains("permissions") || !body["permissions"].is_array())
                  Refuse(400, "permissions must be a list");
              std::vector<std::string> granted;
              for (const auto& p : body["permissions"]) {
                  if (!p.is_string()) Refuse(400, "permissions must be names");
                  auto name = p.get<std::string>();
                  bool known = false;
                  for (const auto& k : kReadPermissions)
                      known = known || k == name;
                  if (!known) Refuse(400, "unknown permission \"" + name + "\"");
                  // A linear search is enough, as `granted` cannot outgrow the short list of known
                  // permissions.
                  for (const auto& g : granted)
                      if (g == name) Refuse(400, "permission \"" + name + "\" asked twice");
                  granted.push_back(name);
              }
              if (granted.empty()) Refuse(400, "ask for at least one permission");
              // A candidate id, along with a name made from its first six digits. The account that
              // comes back may carry another id, so the token and the reply use account.socialId.
              std::string socialId = RandomHex(16);
              auto account =
                  store.SocialAccountFor(uid, socialId, "Player " + socialId.substr(0, 6));
              std::string token = RandomHex(32);
              store.CreateSocialToken(Sha256Hex(token), account.socialId, granted);
              Reply(res, {{"accessToken", token},
                          {"socialId", account.socialId},
                          {"permissions", granted}});
          }}});

    Add("/v1/social/graph/me", {{"GET", [&](const Request& req, Response& res) {
                                     auto caller = SocialCaller(store, req);
                                     auto q = Query(req, {"fields"});
                                     // A missing parameter is the empty string here and is
                                     // refused. Both accepted forms get the same reply, with id
                                     // and name.
                                     if (q["fields"] != "name" && q["fields"] != "id,name")
                                         Refuse(400, "fields must be name or id,name");
                                     Reply(res, {{"id", caller.socialId}, {"name", caller.name}});
                                 }}});

    Add("/v1/social/graph/me/picture",
        {{"GET", [&](const Request& req, Response& res) {
              auto caller = SocialCaller(store, req);
              auto q = Query(req, {"type", "height", "width"});
              if (q["type"] != "square") Refuse(400, "type must be square");
              // Allows 1 to 999 without leading zeros, so stoi below cannot overflow or throw.
              // Being static, it is compiled once, on first use.
              static const std::regex number("[1-9][0-9]{0,2}");
              // Height and width are compared as text, which is enough because the pattern leaves
              // one spelling per number.
              if (!std::regex_match(q["height"], number) || q["height"] != q["width"])
                  Refuse(400, "height and width must be equal, 1 to 256");
              int size = std::stoi(q["height"]);
              // The pattern limits the digits, not the value: 300 gets this far and is refused
              // here.
              if (size > 256) Refuse(400, "height and width must be equal, 1 to 256");
              Reply(res, {{"width", size},
                          {"height", size},
                          {"format", "rgba8"},
                          {"data", Base64(ProfilePicture(caller.socialId, size))}});
          }}});
}

}  // namespace vpserver
