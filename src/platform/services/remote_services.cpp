/*
 * Provides sign-in, stored records, game statistics and a social sign-in through requests to one
 * server, sharing a RemoteSession that holds the player's credentials, a worker and a transport. A
 * typical call checks its input, queues a job that reads the token and sends the request, then
 * checks the shape of the reply before posting the result to the main thread. Record writes
 * instead wait in pending_ and order_; Take removes the first, and Settle finishes it or puts it
 * back with a growing pause. Anonymous sign-in comes before record access and social sign-in,
 * which use its token, while statistics need a back-end login.
 */
#include "platform/services/remote_services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <openssl/evp.h>
#endif

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/file_io.h"
#include "platform/services/local_backend.h"
#include "platform/services/service_files.h"

namespace services {

namespace {

constexpr const char* kCredentialsFormat = "videopoker-cloud";

// Upper-case digits and other lengths are refused. Callers pass a null default for an absent
// member, so one call covers missing, wrong type and wrong length, and the value can afterwards be
// assigned to a string without a type error.
bool IsHex(const nlohmann::json& j, size_t digits) {
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    return s.size() == digits && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Whether trying again later may work: the server away, busy or failing.
bool Transient(const RemoteSession::Reply& r) {
    return r.status == 0 || r.status == 408 || r.status == 429 || r.status >= 500;
}

#ifdef __EMSCRIPTEN__
// The page has no OpenSSL: the browser's own decoder. Returns the bytes written, or -1.
EM_JS(int, vp_base64_decode, (const char* text, int size, std::uint8_t* out), {
    try {
        // The text comes from a string_view with no terminating NUL, hence the explicit size. atob
        // returns one character per byte, with codes 0 to 255, and throws on malformed input,
        // which becomes -1 below.
        var bytes = atob(UTF8ToString(text, size));
        for (var i = 0; i < bytes.length; ++i)
            HEAPU8[out + i] = bytes.charCodeAt(i);
        return bytes.length;
    } catch (e) {
        return -1;
    }
});
#endif

// Standard base64 with its padding, as the server writes it; nullopt when it is not that.
std::optional<std::vector<std::uint8_t>> Base64(std::string_view in) {
    if (in.size() % 4 != 0) return std::nullopt;
    // Four characters carry at most three bytes, so this is room enough for either decoder, and
    // the result is cut to its real length afterwards.
    std::vector<std::uint8_t> out(in.size() / 4 * 3);
    // Empty text is valid and decodes to no bytes. Returning here also spares the decoders an
    // empty vector's data pointer, which may be null.
    if (in.empty()) return out;
#ifdef __EMSCRIPTEN__
    const int n = vp_base64_decode(in.data(), static_cast<int>(in.size()), out.data());
    if (n < 0) return std::nullopt;
    // atob has already left the padding out of its count, so n is the real length and nothing is
    // subtracted as in the other branch.
    out.resize(static_cast<size_t>(n));
#else
    // EVP_DecodeBlock also takes spaces around the text and counts the padding as bytes.
    if (in.find_first_of(" \t\r\n") != std::string_view::npos) return std::nullopt;
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(in.data()),
                                  static_cast<int>(in.size()));
    if (n < 0) return std::nullopt;
    // For example "TWE=" fills three bytes and n is 3; one padding character leaves the two bytes
    // of "Ma". With "==" one byte of the last group remains.
    const size_t padding = in.ends_with("==") ? 2 : in.ends_with('=') ? 1 : 0;
    out.resize(static_cast<size_t>(n) - padding);
#endif
    return out;
}

// Turns an HTTP status into the error kind the game's failure callbacks receive. Statuses without
// a case, such as 429 or 503, stay InternalServerError.
BackendError FromReply(const RemoteSession::Reply& r) {
    const char* kind = "InternalServerError";
    switch (r.status) {
        case 0:
            kind = "ServiceUnavailable";
            break;
        case 400:
        case 413:
            kind = "InvalidParams";
            break;
        case 401:
            kind = "NotAuthenticated";
            break;
        case 403:
            kind = "NotAuthorized";
            break;
        case 404:
            kind = "AccountNotFound";
            break;
        // Reached when the request succeeded but the caller found the answer lacking, such as a
        // login reply without a proper session token.
        case 200:
            kind = "InvalidResponse";
            break;
        default:
            break;
    }
    return {kind, r.error};
}

}  // namespace

// Afterwards error is empty only for a 200 whose body is a JSON object. Status 0 stands for no
// HTTP answer at all: Transient counts it as worth retrying and FromReply names it
// ServiceUnavailable.
CloudReply ReadReply(int status, std::string_view text, std::string error) {
    CloudReply r;
    if (status == 0) {
        r.error = "the server could not be reached (" + error + ")";
        return r;
    }
    r.status = status;
    r.body = nlohmann::json::parse(text, nullptr, false);
    // A discarded value is replaced by null so that later code meets an ordinary JSON value, for
    // which is_object is simply false.
    if (r.body.is_discarded()) r.body = nullptr;
    if (r.status != 200) {
        // For a body that is no object both iterators are end(), so the status stands alone. A 404
        // with {"error":"no such title"} gives "HTTP 404: no such title", while a 502 with an HTML
        // page gives "HTTP 502".
        const auto it = r.body.is_object() ? r.body.find("error") : r.body.end();
        r.error = "HTTP " + std::to_string(r.status) +
                  (it != r.body.end() && it->is_string() ? ": " + it->get<std::string>() : "");
    } else if (!r.body.is_object()) {
        r.error = "the server's answer is not a JSON object";
    }
    return r;
}

// ---- the address and the session ----

RemoteSession::RemoteSession(CloudUrl url, std::filesystem::path dataDir,
                             engine::MainThreadQueue& mainThread,
                             std::unique_ptr<CloudTransport> transport)
    : url_(std::move(url)),
      file_(CloudCredentialsFile(dataDir)),
      mainThread_(mainThread),
      transport_(transport ? std::move(transport) : MakeCloudTransport(url_)) {
    // Loopback traffic stays on this machine, so plain http to it brings no warning.
    if (!url_.tls && !url_.Loopback())
        Log(engine::LogLevel::Warning, "Cloud: " + url_.text +
                                           " is not encrypted: the player's tokens cross the "
                                           "network in the clear; use https://");
    Load();
}

RemoteSession::~RemoteSession() {
    // The order matters. Setting stopping_ first makes Send turn down new requests and drop
    // replies that still arrive; the transport is cancelled before Stop, so the worker is not left
    // waiting on the network while this thread waits for the worker.
    stopping_ = true;
    worker_.DropPending();
    transport_->Cancel();
    worker_.Stop();
}

void RemoteSession::Log(engine::LogLevel level, std::string line) {
    PostLog(mainThread_, level, std::move(line));
}

// The file maps server addresses to credentials, so a player who switches servers and comes back
// is still known. Runs from the constructor, before other code can reach the session, and so sets
// the members without the lock.
void RemoteSession::Load() {
    const auto text = engine::ReadWholeFile(file_);
    if (!text) return;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || doc.value("format", "") != kCredentialsFormat ||
        !doc.contains("servers") || !doc["servers"].is_object()) {
        Log(engine::LogLevel::Warning, "Cloud: credentials file " + file_.string() +
                                           " is damaged; " + SetAside(file_) +
                                           "; the next sign-in makes a new player");
        return;
    }
    // Holds the entries of the other servers as well as this one's. Keep writes them back along
    // with its own, or a sign-in here would erase the player's identity elsewhere.
    others_ = doc["servers"];
    const auto it = others_.find(url_.text);
    if (it == others_.end()) return;
    const auto& s = *it;
    Credentials c;
    // The player needs both uid and token; one without the other counts as damaged and leaves
    // creds_ empty.
    if (s.is_object() && IsHex(s.value("uid", nlohmann::json()), 32) &&
        IsHex(s.value("token", nlohmann::json()), 64)) {
        c.uid = s["uid"];
        c.token = s["token"];
        // The social part is optional and taken as a whole: if a piece is missing or malformed it
        // is left out, and the player stays signed in without it.
        if (IsHex(s.value("socialToken", nlohmann::json()), 64) &&
            IsHex(s.value("socialId", nlohmann::json()), 32) && s.contains("socialPermissions") &&
            s["socialPermissions"].is_array()) {
            c.socialToken = s["socialToken"];
            c.socialId = s["socialId"];
            for (const auto& p : s["socialPermissions"])
                if (p.is_string()) c.socialPermissions.push_back(p);
        }
        creds_ = std::move(c);
    } else {
        Log(engine::LogLevel::Warning, "Cloud: the credentials for " + url_.text +
                                           " are damaged; the next sign-in makes a new player");
    }
}

// Returns a copy, so a job can go on using it during a request while Keep replaces the stored set.
RemoteSession::Credentials RemoteSession::credentials() const {
    std::lock_guard lock(mutex_);
    return creds_;
}

// Writes the file first and changes memory after that, so a failed write leaves the old
// credentials in force in both places. The lock is held across the write, so two calls cannot
// build on the same old state and lose one of the changes.
bool RemoteSession::Keep(const Credentials& c, std::string& error) {
    std::lock_guard lock(mutex_);
    nlohmann::json servers = others_;
    nlohmann::json mine = {{"uid", c.uid}, {"token", c.token}};
    // The entry for this server is rebuilt from c alone. Credentials without a social token
    // therefore remove a stored social sign-in, and a caller that wants to preserve one must pass
    // it along.
    if (!c.socialToken.empty()) {
        mine["socialToken"] = c.socialToken;
        mine["socialId"] = c.socialId;
        mine["socialPermissions"] = c.socialPermissions;
    }
    servers[url_.text] = mine;
    const nlohmann::json doc = {
        {"format", kCredentialsFormat}, {"version", 1}, {"servers", servers}};
    if (!WritePrivateFile(file_, doc.dump(1), &error)) return false;
    others_ = std::move(servers);
    creds_ = c;
    return true;
}

void RemoteSession::Send(const std::string& method, const std::string& path,
                         const nlohmann::json* body, const std::string& bearer,
                         std::function<void(Reply)> done) {
    // Once the session is stopping, done is not called at all, neither for a new request nor for a
    // reply that arrives late, so no caller may depend on hearing back during shutdown.
    if (stopping_) return;
    transport_->Send({method, path, body ? body->dump() : std::string(), bearer},
                     [this, done = std::move(done)](CloudReply r) {
                         if (!stopping_ && done) done(std::move(r));
                     });
}

// ---- RemoteAuth ----

void RemoteAuth::CheckDependencies(std::function<void(bool available)> done) {
    // No request is made, so true says nothing about the server being reachable. done runs in the
    // worker job and not on the main thread.
    session_->worker().Enqueue([done = std::move(done)] {
        if (done) done(true);
    });
}

void RemoteAuth::FixDependencies(std::function<void()> done) {
    session_->worker().Enqueue([done = std::move(done)] {
        if (done) done();
    });
}

// Without a token a new player is made. With one the server is asked first: a matching uid
// completes, 401 makes a new player, and other answers keep the known one, so starting with the
// server away (status 0) or failing (503) does not cost the player their identity.
void RemoteAuth::SignInAnonymously(
    std::function<void(TaskStatus status, const std::string& error)> done) {
    RemoteSession* session = session_.get();  // requests never keep their own session alive
    auto finish = [session, done = std::move(done)](TaskStatus s, std::string error) {
        if (done) session->mainThread().Post([done, s, error] { done(s, error); });
    };
    auto anew = [session, finish] {
        // Send turns the body into text before it returns, so a pointer to this local is enough
        // even if the reply comes later.
        const nlohmann::json empty = nlohmann::json::object();
        session->Send("POST", "/v1/auth/anonymous", &empty, "", [session, finish](CloudReply r) {
            if (!r.ok() || !IsHex(r.body.value("uid", nlohmann::json()), 32) ||
                !IsHex(r.body.value("token", nlohmann::json()), 64)) {
                finish(TaskStatus::Faulted,
                       r.error.empty() ? "the server's answer is not a sign-in" : r.error);
                return;
            }
            // Starts from blank credentials and not from the stored ones, so the social sign-in of
            // a former player does not pass to the new one.
            RemoteSession::Credentials fresh;
            fresh.uid = r.body["uid"];
            fresh.token = r.body["token"];
            std::string error;
            // Success is reported after the credentials are on disk: otherwise the next run would
            // not find this player and would make another.
            if (!session->Keep(fresh, error)) {
                finish(TaskStatus::Faulted, "could not keep the sign-in: " + error);
                return;
            }
            finish(TaskStatus::Completed, "");
        });
    };
    session->worker().Enqueue([session, finish, anew] {
        // Read inside the job and not when the call was made, so credentials kept in the meantime
        // are used.
        const auto creds = session->credentials();
        if (creds.token.empty()) {
            anew();
            return;
        }
        session->Send("GET", "/v1/auth/me", nullptr, creds.token,
                      [session, finish, anew, uid = creds.uid](CloudReply me) {
                          if (me.ok() && me.body.value("uid", "") == uid) {
                              finish(TaskStatus::Completed, "");
                              return;
                          }
                          if (me.status != 401) {
                              // Still this player: the record catches up once the server answers.
                              session->Log(engine::LogLevel::Warning,
                                           "Cloud: signed in as the known player without the "
                                           "server: " +
                                               me.error);
                              finish(TaskStatus::Completed, "");
                              return;
                          }
                          session->Log(
                              engine::LogLevel::Warning,
                              "Cloud: the server does not know this player; signing in anew");
                          anew();
                      });
    });
}

std::optional<std::string> RemoteAuth::CurrentUserId() const {
    auto c = session_->credentials();
    if (c.uid.empty()) return std::nullopt;
    return c.uid;
}

// ---- RemoteDatabase ----

RemoteDatabase::RemoteDatabase(std::shared_ptr<RemoteSession> session, Options options)
    : session_(std::move(session)), options_(options), pause_(options.firstRetry) {
    Start();
}

RemoteDatabase::~RemoteDatabase() {
    Stop();
}

int RemoteDatabase::sends() const {
    std::lock_guard lock(mutex_);
    return sends_;
}

// Asks the server and does not look into pending_, so a write still waiting to be sent is not
// reflected in the answer.
void RemoteDatabase::ReadEntry(const std::string& path,
                               std::function<void(TaskStatus status, const DbEntry& entry)> done) {
    RemoteSession* session = session_.get();  // requests never keep their own session alive
    auto finish = [session, done](TaskStatus s, DbEntry e) {
        if (done) session->mainThread().Post([done, s, e] { done(s, e); });
    };
    // The path is appended to the request address as it stands. ValidPath admits letters, digits,
    // "_", "-" and the slashes between segments, so nothing in it needs escaping.
    if (!LocalDatabase::ValidPath(path)) {
        engine::LogWarning("Cloud: rejected the read of path " + Quoted(path));
        finish(TaskStatus::Faulted, {});
        return;
    }
    session->worker().Enqueue([session, path, finish] {
        const auto creds = session->credentials();
        if (creds.token.empty()) {
            session->Log(engine::LogLevel::Warning, "Cloud: read of " + path + " before sign-in");
            finish(TaskStatus::Faulted, {});
            return;
        }
        session->Send(
            "GET", "/v1/db/" + path, nullptr, creds.token, [session, path, finish](CloudReply r) {
                // {"value":7,"seq":3} completes with 7 and number 3, and {"value":null} completes
                // with an empty value and number 0. A missing value, a fraction or a string ends
                // as Faulted.
                const auto it = r.ok() ? r.body.find("value") : r.body.end();
                // A server of the first protocol version numbers nothing.
                const auto seq = r.ok() ? r.body.value("seq", nlohmann::json(0)) : nlohmann::json();
                // After a failed request seq is null and this is false, so the branches that read
                // the number are not entered. A number above INT64_MAX turns negative in the
                // conversion and is refused as well.
                const bool seqOk = seq.is_number_integer() && seq.get<std::int64_t>() >= 0;
                if (r.ok() && seqOk && it != r.body.end() && it->is_null()) {
                    finish(TaskStatus::Completed, {DbValue{}, seq.get<std::int64_t>()});
                } else if (r.ok() && seqOk && it != r.body.end() && it->is_number_integer() &&
                           !(it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX)) {
                    finish(TaskStatus::Completed,
                           {DbValue{it->get<std::int64_t>()}, seq.get<std::int64_t>()});
                } else {
                    session->Log(
                        engine::LogLevel::Warning,
                        "Cloud: read of " + path + " failed: " +
                            (r.error.empty() ? "the answer holds no whole number" : r.error));
                    finish(TaskStatus::Faulted, {});
                }
            });
    });
}

void RemoteDatabase::Write(const std::string& path, DbValue value,
                           std::function<void(TaskStatus status)> done) {
    // The server's records are whole numbers, so other kinds of value are refused, std::monostate
    // among them: a removal cannot be sent.
    const auto* v = std::get_if<std::int64_t>(&value);
    if (!LocalDatabase::ValidPath(path) || !v) {
        engine::LogWarning(std::string("Cloud: rejected the write of ") +
                           (v ? "path " : "a value that is no whole number at ") + Quoted(path));
        if (done) session_->mainThread().Post([done] { done(TaskStatus::Faulted); });
        return;
    }
    // Number 0 marks a write without order, for which Body leaves "seq" out. An absent callback
    // becomes an empty Done, so that Queue does not store a wrapper around nothing.
    Queue(path, *v, 0, done ? Done([done](TaskStatus s, const DbEntry&) { done(s); }) : Done());
}

void RemoteDatabase::WriteOrdered(
    const std::string& path, DbValue value, std::int64_t seq,
    std::function<void(TaskStatus status, const DbEntry& stored)> done) {
    const auto* v = std::get_if<std::int64_t>(&value);
    // Numbers start at 1 because 0 already means an unordered write in the queue.
    if (!LocalDatabase::ValidPath(path) || !v || seq < 1) {
        engine::LogWarning(std::string("Cloud: rejected the write of ") +
                           (!v ? "a value that is no whole number at " : "path ") + Quoted(path) +
                           (seq < 1 ? " numbered " + std::to_string(seq) : ""));
        if (done) session_->mainThread().Post([done] { done(TaskStatus::Faulted, {}); });
        return;
    }
    Queue(path, *v, seq, std::move(done));
}

// Merges writes to a path that is still waiting. If 10 and then 12 are written before the send,
// one request carries 12 and both callbacks hear its result.
void RemoteDatabase::Queue(const std::string& path, std::int64_t value, std::int64_t seq,
                           Done done) {
    {
        std::lock_guard lock(mutex_);
        auto [it, fresh] = pending_.try_emplace(path);
        it->second.value = value;  // the newest wins
        it->second.seq = seq;
        if (done) it->second.done.push_back(std::move(done));
        // A path is in order_ exactly once while it has an entry in pending_. Adding it again for
        // a merged write would make Take meet a path whose entry is already gone.
        if (fresh) order_.push_back(path);
    }
    Wake();
}

nlohmann::json RemoteDatabase::Body(const Pending& p) {
    nlohmann::json body = {{"value", p.value}};
    if (p.seq > 0) body["seq"] = p.seq;
    return body;
}

// Takes no lock itself, so the caller must hold mutex_, and order_ must not be empty. From here on
// a write to the same path starts a fresh entry, which Settle has to reckon with.
RemoteDatabase::Sent RemoteDatabase::Take() {
    Sent sent{order_.front(), std::move(pending_[order_.front()])};
    // Uses the copy in sent, which stays valid when the front of order_ is popped.
    pending_.erase(sent.path);
    order_.pop_front();
    // Marks the write as under way, since an empty pending_ alone does not mean that everything
    // has reached the server.
    sending_ = true;
    return sent;
}

// Judges one reply and returns the pause before the next try, or nullopt when the write is
// finished, accepted or refused. It changes the queue without locking, so the caller must hold
// mutex_.
std::optional<std::chrono::milliseconds> RemoteDatabase::Settle(Sent sent,
                                                                const RemoteSession::Reply& r,
                                                                bool signedIn) {
    // What the record holds now: this write, or for an ordered one that came too late the
    // newer write that is there (a 409 naming a number at least as high).
    const auto answered = r.body.is_object() ? r.body.value("value", nlohmann::json()) : nullptr;
    const auto number = r.body.is_object() ? r.body.value("seq", nlohmann::json()) : nullptr;
    const std::int64_t seq = sent.pending.seq;
    const bool numbered = number.is_number_integer() && number.get<std::int64_t>() >= 0;
    // A 200 alone is not enough: the answer must repeat the value sent and, if it has a number,
    // the same number. For value 40 numbered 6, {"value":40,"seq":6} passes and
    // {"value":41,"seq":6} does not.
    bool ok = r.ok() && answered == sent.pending.value &&
              (number.is_null() || (numbered && number.get<std::int64_t>() == seq));
    // For a write numbered 6, a 409 naming 8 counts as done, and the callers receive the stored
    // value with number 8. A 409 naming 5 explains nothing and falls through to the refusal below.
    if (!ok && r.status == 409 && seq > 0 && numbered && number.get<std::int64_t>() >= seq) {
        ok = true;
        session_->Log(engine::LogLevel::Info, "Cloud: the record of " + sent.path +
                                                  " already holds a newer write (number " +
                                                  std::to_string(number.get<std::int64_t>()) + ")");
    }
    // Stays empty unless the write counts as done, so callbacks of a refused write get no value to
    // mistake for the record.
    DbEntry stored;
    if (ok) {
        stored.seq = numbered ? number.get<std::int64_t>() : 0;
        if (answered.is_number_integer() &&
            !(answered.is_number_unsigned() && answered.get<std::uint64_t>() > INT64_MAX))
            stored.value = answered.get<std::int64_t>();
    }
    sending_ = false;
    // Counts attempts, so a write that is tried three times adds three.
    ++sends_;
    // Without a sign-in the write is kept and not refused, because a token may be there by the
    // next try.
    if (!ok && (Transient(r) || !signedIn)) {
        // Put it back in front unless a newer value came meanwhile, whose callers also
        // wait for it.
        auto [it, fresh] = pending_.try_emplace(sent.path);
        // If the path was queued again meanwhile, the newer value, its number and its place in
        // order_ stay as they are.
        if (fresh) {
            it->second.value = sent.pending.value;
            it->second.seq = sent.pending.seq;
            order_.push_front(sent.path);
        }
        auto& done = sent.pending.done;
        // The older callbacks go in front, so callers hear back in the order in which they wrote.
        it->second.done.insert(it->second.done.begin(), done.begin(), done.end());
        if (!failing_)
            session_->Log(engine::LogLevel::Warning,
                          "Cloud: record write failed (" + r.error + "); trying again");
        failing_ = true;
        const auto pause = pause_;
        // The current pause is returned and the doubled one kept for next time. With a first retry
        // of 500 ms and a maximum of 3000 ms the pauses run 500, 1000, 2000, 3000, 3000.
        pause_ = std::min(pause_ * 2, options_.maxRetry);
        return pause;
    }
    // A final answer, even a refusal, shows that the server responds, so the next trouble starts
    // from the short pause again. failing_ is cleared by a success alone, so the message about
    // recovery waits for one.
    pause_ = options_.firstRetry;
    if (ok && failing_) session_->Log(engine::LogLevel::Info, "Cloud: record writes work again");
    if (ok) failing_ = false;
    if (!ok)
        session_->Log(engine::LogLevel::Error, "Cloud: the server refused the record write of " +
                                                   sent.path + ": " + r.error);
    if (!sent.pending.done.empty())
        session_->mainThread().Post([done = std::move(sent.pending.done), ok, stored] {
            for (auto& d : done)
                d(ok ? TaskStatus::Completed : TaskStatus::Faulted, stored);
        });
    // Comes after sending_ is cleared and the completions are posted, so a thread woken here finds
    // nothing queued or under way and the callbacks already in the main-thread queue.
    if (pending_.empty()) idle_.notify_all();
    return std::nullopt;
}

// ---- RemoteBackend ----

std::string RemoteBackend::TitleId() const {
    std::lock_guard lock(state_->mutex);
    return state_->titleId;
}

void RemoteBackend::SetTitleId(std::string titleId) {
    std::lock_guard lock(state_->mutex);
    state_->titleId = std::move(titleId);
}

void RemoteBackend::LoginWithAndroidDeviceID(const std::string& androidDeviceId, bool createAccount,
                                             std::function<void(const LoginResult&)> success,
                                             Failure failure) {
    // The title id is read when the call is made, so a later SetTitleId does not redirect a login
    // that is still waiting for the worker.
    Login(TitleId(), "device", {{"deviceId", androidDeviceId}, {"createAccount", createAccount}},
          std::move(success), std::move(failure));
}

void RemoteBackend::LoginWithSocial(const std::string& accessToken, const std::string& titleId,
                                    bool createAccount,
                                    std::function<void(const LoginResult&)> success,
                                    Failure failure) {
    Login(titleId, "social", {{"accessToken", accessToken}, {"createAccount", createAccount}},
          std::move(success), std::move(failure));
}

void RemoteBackend::Login(const std::string& titleId, const std::string& kind, nlohmann::json body,
                          std::function<void(const LoginResult&)> success, Failure failure) {
    RemoteSession* session = session_.get();  // requests never keep their own session alive
    auto fail = [session, failure](BackendError e) {
        if (failure) session->mainThread().Post([failure, e] { failure(e); });
    };
    // The title becomes part of the request address, so it is checked before a job is queued. The
    // failure is still posted, and the callback does not run inside this call.
    if (!ValidId(titleId, backend_rules::kMaxTitleId)) {
        fail(
            {"InvalidTitleId", "title id " + Quoted(titleId) + " is not 1 to 32 of [A-Za-z0-9_-]"});
        return;
    }
    session->worker().Enqueue(
        [state = state_, session, titleId, kind, body = std::move(body), success, fail] {
            session->Send(
                "POST", "/v1/backend/" + titleId + "/login/" + kind, &body, "",
                [state, session, titleId, success, fail](CloudReply r) {
                    if (!r.ok() || !IsHex(r.body.value("playerId", nlohmann::json()), 32) ||
                        !IsHex(r.body.value("sessionToken", nlohmann::json()), 64)) {
                        fail(FromReply(r));
                        return;
                    }
                    LoginResult result{r.body["playerId"], r.body.value("newlyCreated", false)};
                    {
                        // Title and token change together under the lock, so a statistics call
                        // cannot combine the new token with the old title. This token belongs to
                        // the back-end login and is apart from the player's token in the session.
                        std::lock_guard lock(state->mutex);
                        state->sessionTitle = titleId;
                        state->sessionToken = r.body["sessionToken"];
                    }
                    // Posted after the session is stored, so the callback may ask for statistics
                    // straight away.
                    if (success) session->mainThread().Post([success, result] { success(result); });
                });
        });
}

void RemoteBackend::GetPlayerStatistics(
    std::function<void(const std::vector<StatisticValue>&)> success, Failure failure) {
    RemoteSession* session = session_.get();  // requests never keep their own session alive
    auto fail = [session, failure](BackendError error) {
        if (failure) session->mainThread().Post([failure, error] { failure(error); });
    };
    session->worker().Enqueue([state = state_, session, success, fail] {
        // Uses the title that was logged in to and not the one last given to SetTitleId, since the
        // token was issued for it. Both are copied so that the lock is not held during the
        // request.
        std::string title, token;
        {
            std::lock_guard lock(state->mutex);
            title = state->sessionTitle;
            token = state->sessionToken;
        }
        if (token.empty()) {
            fail({"NotLoggedIn", "log in before reading statistics"});
            return;
        }
        session->Send(
            "GET", "/v1/backend/" + title + "/statistics", nullptr, token,
            [session, success, fail](CloudReply r) {
                std::vector<StatisticValue> out;
                const auto it = r.ok() ? r.body.find("statistics") : r.body.end();
                bool ok = it != r.body.end() && it->is_object();
                // When ok is false the loop ends before s is compared, so its start value does not
                // matter then.
                for (auto s = ok ? it->begin() : r.body.end(); ok && s != it->end(); ++s) {
                    // One unfit value rejects the whole answer. 2147483648 is one above the 32-bit
                    // maximum and fails here where a plain conversion would change it.
                    if (!s->is_number_integer() || *s > INT32_MAX || *s < INT32_MIN) {
                        ok = false;
                        break;
                    }
                    out.push_back({s.key(), s->get<std::int32_t>()});
                }
                if (!ok)
                    fail(r.ok() ? BackendError{"InvalidResponse", "the statistics do not read"}
                                : FromReply(r));
                else if (success)
                    session->mainThread().Post([success, out] { success(out); });
            });
    });
}

void RemoteBackend::UpdatePlayerStatistics(const std::vector<StatisticValue>& statistics,
                                           std::function<void()> success, Failure failure) {
    // Built in the caller's thread, so the job does not depend on the caller's vector. If a name
    // appears twice, the later value replaces the earlier one and one entry is sent.
    nlohmann::json stats = nlohmann::json::object();
    for (const auto& s : statistics)
        stats[s.StatisticName] = s.Value;
    RemoteSession* session = session_.get();  // requests never keep their own session alive
    auto fail = [session, failure](BackendError error) {
        if (failure) session->mainThread().Post([failure, error] { failure(error); });
    };
    session->worker().Enqueue([state = state_, session, stats, success, fail] {
        std::string title, token;
        {
            std::lock_guard lock(state->mutex);
            title = state->sessionTitle;
            token = state->sessionToken;
        }
        if (token.empty()) {
            fail({"NotLoggedIn", "log in before writing statistics"});
            return;
        }
        const nlohmann::json body = {{"statistics", stats}};
        session->Send("POST", "/v1/backend/" + title + "/statistics", &body, token,
                      [session, success, fail](CloudReply r) {
                          if (!r.ok())
                              fail(FromReply(r));
                          else if (success)
                              session->mainThread().Post(success);
                      });
    });
}

// ---- RemoteSocialSignIn ----

void RemoteSocialSignIn::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    {
        std::lock_guard lock(mutex_);
        initialized_ = true;
    }
    // Posted after the flag is set and the lock released, so a sign-in started from this callback
    // finds the network initialised.
    if (onInitComplete) session_->mainThread().Post(std::move(onInitComplete));
}

bool RemoteSocialSignIn::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void RemoteSocialSignIn::LogInWithReadPermissions(
    const std::vector<std::string>& permissions,
    std::function<void(const SocialLoginResult&)> done) {
    RemoteSession* session = session_.get();  // requests never keep their own session alive
    auto finish = [session, done](SocialLoginResult r) {
        if (done) session->mainThread().Post([done, r] { done(r); });
    };
    // Refusals and cancels arrive through finish. alive_ covers the time the panel is open: if
    // this object goes away before the player answers, the lambda with the raw session pointer is
    // not run.
    AskForConsent(IsInitialized(), permissions, alive_, finish, [session, permissions, finish] {
        session->worker().Enqueue([session, permissions, finish] {
            // The whole set is copied and carried into the reply, because Keep replaces the entire
            // entry: the social fields are added there and uid and token go back unchanged.
            auto creds = session->credentials();
            if (creds.token.empty()) {
                finish({false, "sign in to the game first"});
                return;
            }
            const nlohmann::json body = {{"permissions", permissions}};
            session->Send(
                "POST", "/v1/social/token", &body, creds.token,
                [session, creds, finish](CloudReply r) mutable {
                    if (!r.ok() || !IsHex(r.body.value("accessToken", nlohmann::json()), 64) ||
                        !IsHex(r.body.value("socialId", nlohmann::json()), 32)) {
                        finish({false,
                                r.error.empty() ? "the server's answer holds no token" : r.error});
                        return;
                    }
                    creds.socialToken = r.body["accessToken"];
                    creds.socialId = r.body["socialId"];
                    // The list comes from the server's answer and not from the request. If the
                    // answer names no permissions the list is empty, even though some were asked
                    // for.
                    creds.socialPermissions.clear();
                    if (r.body.contains("permissions") && r.body["permissions"].is_array())
                        for (const auto& p : r.body["permissions"])
                            if (p.is_string()) creds.socialPermissions.push_back(p);
                    std::string error;
                    if (!session->Keep(creds, error)) {
                        finish({false, "could not keep the sign-in: " + error});
                        return;
                    }
                    finish({});
                });
        });
    });
}

std::optional<AccessToken> RemoteSocialSignIn::CurrentAccessToken() const {
    // Comes from the stored credentials, so a social sign-in from an earlier run is still there
    // after a restart.
    const auto c = session_->credentials();
    if (c.socialToken.empty()) return std::nullopt;
    return AccessToken{c.socialToken, c.socialId, c.socialPermissions};
}

void RemoteSocialSignIn::API(const std::string& query,
                             std::function<void(const GraphResult&)> done) {
    RemoteSession* session = session_.get();  // requests never keep their own session alive
    std::string q = query;
    // Leading slashes are dropped so that "/me" and "me" ask for the same thing, the address below
    // already ending in one. A query of nothing but slashes becomes empty and is refused.
    while (!q.empty() && q.front() == '/')
        q.erase(q.begin());
    // The request becomes part of the address: only what a graph query needs, no "..".
    const bool plain = !q.empty() && q.find("..") == std::string::npos &&
                       std::all_of(q.begin(), q.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') ||
                                  std::string_view("_/?=&,.-").find(c) != std::string_view::npos;
                       });
    auto finish = [session, done](GraphResult g) {
        if (done) session->mainThread().Post([done, g = std::move(g)] { done(g); });
    };
    session->worker().Enqueue([session, q, plain, finish] {
        const auto token = session->credentials().socialToken;
        // A malformed query is named as such even when the player is not signed in. "%" is not
        // among the accepted characters, so ".." in encoded form does not get through either.
        if (!plain || token.empty()) {
            GraphResult g;
            g.Error = !plain ? "bad graph request " + Quoted(q) : "not signed in";
            finish(std::move(g));
            return;
        }
        session->Send("GET", "/v1/social/graph/" + q, nullptr, token, [finish](CloudReply r) {
            GraphResult g;
            if (!r.ok()) {
                g.Error = r.error;
            } else {
                g.RawResult = r.body.dump();
                // A "data" member marks the answer as a picture; other answers are passed on as
                // JSON text.
                if (r.body.contains("data")) {
                    const int w = r.body.value("width", 0), h = r.body.value("height", 0);
                    auto bytes = r.body["data"].is_string()
                                     ? Base64(r.body["data"].get<std::string>())
                                     : std::nullopt;
                    // The byte count must match the stated size at four bytes per pixel: 2 by 2
                    // needs 16. The cast makes the multiplication run in size_t, so large
                    // dimensions do not overflow an int.
                    if (bytes && w > 0 && h > 0 && r.body.value("format", "") == "rgba8" &&
                        bytes->size() == static_cast<size_t>(w) * h * 4) {
                        g.texture = Texture{w, h, std::move(*bytes)};
                        // The text result is cut down to the dimensions, since the pixels are
                        // already in the texture and the base64 text would repeat them.
                        g.RawResult = nlohmann::json{{"width", w}, {"height", h}}.dump();
                    } else {
                        g.Error = "the picture does not read";
                    }
                }
            }
            finish(std::move(g));
        });
    });
}

ServiceSet MakeRemoteServices(const CloudUrl& url, const std::filesystem::path& dataDir,
                              engine::MainThreadQueue& mainThread, RemoteDatabase::Options writer,
                              std::unique_ptr<CloudTransport> transport) {
    // The four services share one session, so a sign-in through auth gives the database and the
    // social network their token. It lives until the last owner lets go, and its destructor then
    // ends what is still running.
    auto session = std::make_shared<RemoteSession>(url, dataDir, mainThread, std::move(transport));
    ServiceSet set;
    set.auth = std::make_shared<RemoteAuth>(session);
    set.database = std::make_shared<RemoteDatabase>(session, writer);
    set.backend = std::make_shared<RemoteBackend>(session);
    set.social = std::make_shared<RemoteSocialSignIn>(session);
    return set;
}

}  // namespace services
