/*
 * Keeps player accounts, their statistics and one social sign-in in two local JSON files, behind
 * the callback interface of an online service. A login or statistics call becomes a job on the
 * worker, which checks it, changes a copy of the titles, stores the copy and only then makes it
 * current; the answer is posted to the main thread's queue. Statistics calls act on the player of
 * the last login that succeeded, so a login has to come first. The social half asks for consent,
 * makes a token and answers graph queries about its single account. The titles and the logged-in
 * player have no lock, because after loading only worker jobs touch them, while the social account
 * is read from the caller's side too and sits under a mutex.
 */
#include "platform/services/local_backend.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/file_io.h"
#include "platform/engine/random.h"
#include "platform/services/service_files.h"

namespace services {

namespace backend_rules {

// Plain ranges instead of isalnum, so the locale has no say and a negative char is simply refused.
bool ValidStatisticName(std::string_view name) {
    if (name.empty() || name.size() > kMaxStatisticName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

// Accepts printable ASCII, space included. A byte of 0x80 or more fails whether char is signed
// (negative, so below 0x20) or unsigned (not below 0x7f).
bool ValidDeviceId(std::string_view id) {
    if (id.empty() || id.size() > kMaxDeviceId) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace backend_rules

namespace {

// Each Load refuses a file whose format differs from its mark, so changing one of these strings
// makes the files players already have count as damaged.
constexpr const char* kBackendFormat = "videopoker-backend";
constexpr const char* kSocialFormat = "videopoker-social";

BackendError Error(std::string kind, std::string message) {
    return {std::move(kind), std::move(message)};
}

}  // namespace

// ---- LocalBackend ----

LocalBackend::LocalBackend(std::filesystem::path file, engine::MainThreadQueue& mainThread,
                           SocialAccount socialAccount, std::optional<std::uint64_t> seed,
                           bool threads)
    : file_(std::move(file)),
      mainThread_(mainThread),
      socialAccount_(std::move(socialAccount)),
      seed_(seed ? *seed : engine::Random::OsSeed()),
      worker_(threads) {
    // No job has been handed over yet, so Load may fill the titles without any lock.
    Load();
}

LocalBackend::~LocalBackend() {
    worker_.Stop();  // runs what was handed over while the members it uses still exist
}

std::string LocalBackend::TitleId() const {
    std::lock_guard lock(titleMutex_);
    return titleId_;
}

// Affects device logins asked for from now on. A player already logged in stays with the title of
// that login, which is kept apart in loggedTitle_.
void LocalBackend::SetTitleId(std::string titleId) {
    std::lock_guard lock(titleMutex_);
    titleId_ = std::move(titleId);
}

// Fills the titles from the file, all or nothing: everything is read into a local set that
// replaces titles_ only at the end, so a bad entry halfway leaves no partial accounts.
void LocalBackend::Load() {
    const auto text = engine::ReadWholeFile(file_);
    // With nothing to read, as on a first start, the titles stay empty and no warning is given.
    if (!text) return;
    // The last argument turns parse exceptions off: text that is not JSON gives a discarded value,
    // which fails the is_object test below.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    Titles loaded;
    bool ok = doc.is_object() && doc.value("format", "") == kBackendFormat &&
              doc.contains("titles") && doc["titles"].is_object();
    // at() and get() throw on a missing key or a wrong type, for example a player id stored as a
    // number, and that refuses the file as a whole.
    try {
        // When ok is false the loop must not touch doc["titles"]: on a const document, operator[]
        // needs the key to exist. Hence the guard in both the start value and the condition.
        for (auto it = ok ? doc["titles"].begin() : doc.end(); ok && it != doc["titles"].end();
             ++it) {
            Title& t = loaded[it.key()];
            for (auto& [account, player] : it.value().at("accounts").items())
                t.accounts[account] = player.get<std::string>();
            for (auto& [player, stats] : it.value().at("statistics").items())
                for (auto& [name, v] : stats.items())
                    t.statistics[player][name] = v.get<std::int32_t>();
            // The count of stored accounts carries the id sequence over a restart; Login adds it
            // to the seed.
            made_ += t.accounts.size();
        }
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    if (!ok) {
        PostLog(mainThread_, engine::LogLevel::Warning,
                "LocalBackend: file " + file_.string() + " is damaged; " + SetAside(file_) +
                    "; starting without accounts");
        return;
    }
    titles_ = std::move(loaded);
}

// Writes the set it is given, not titles_, so a caller can try a changed copy and keep the old
// state when this returns false with the reason in error.
bool LocalBackend::Store(const Titles& titles, std::string& error) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [id, t] : titles)
        out[id] = {{"accounts", t.accounts}, {"statistics", t.statistics}};
    // The replace handler swaps invalid UTF-8 for a substitute character; by default dump would
    // throw on it, and an account name from the social lookup is not checked here.
    const nlohmann::json doc = {{"format", kBackendFormat}, {"version", 1}, {"titles", out}};
    return engine::WriteFileAtomically(
        file_, doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), &error);
}

// Posts the error instead of calling back directly, so the caller's code runs from the main
// thread's queue and not in the middle of a job. An empty callback drops the error.
void LocalBackend::Fail(Failure failure, BackendError error) {
    if (failure) mainThread_.Post([failure, error = std::move(error)] { failure(error); });
}

// The id is checked at once, before any job is made. TitleId() is also read now, so a later
// SetTitleId does not move a login that is still queued.
void LocalBackend::LoginWithAndroidDeviceID(const std::string& androidDeviceId, bool createAccount,
                                            std::function<void(const LoginResult&)> success,
                                            Failure failure) {
    if (!backend_rules::ValidDeviceId(androidDeviceId)) {
        Fail(std::move(failure), Error("InvalidParams",
                                       "the device id is not 1 to 128 "
                                       "printable characters"));
        return;
    }
    // The prefix keeps the two kinds of login apart: device "ab" is stored as "device:ab" and
    // social account "ab" as "social:ab", which are two players.
    Login(TitleId(), "device:" + androidDeviceId, createAccount, std::move(success),
          std::move(failure));
}

// Turns the token into an account on the worker, then goes on as any login. Login adds a second
// job from inside this one, so work queued meanwhile may run before the login takes effect;
// success is the sign that it has. Without a lookup function every token is refused.
void LocalBackend::LoginWithSocial(const std::string& accessToken, const std::string& titleId,
                                   bool createAccount,
                                   std::function<void(const LoginResult&)> success,
                                   Failure failure) {
    worker_.Enqueue([this, accessToken, titleId, createAccount, success = std::move(success),
                     failure = std::move(failure)]() mutable {
        const auto account = socialAccount_ ? socialAccount_(accessToken) : std::nullopt;
        if (!account) {
            Fail(std::move(failure),
                 Error("InvalidSocialToken", "the social network does not know the token"));
            return;
        }
        Login(titleId, "social:" + *account, createAccount, std::move(success), std::move(failure));
    });
}

// Finds the account's player in the title, or makes one if createAccount allows it. A title needs
// no setting up: its first login adds it.
void LocalBackend::Login(const std::string& titleId, std::string account, bool createAccount,
                         std::function<void(const LoginResult&)> success, Failure failure) {
    worker_.Enqueue([this, titleId, account = std::move(account), createAccount,
                     success = std::move(success), failure = std::move(failure)]() mutable {
        if (!ValidId(titleId, backend_rules::kMaxTitleId)) {
            Fail(std::move(failure), Error("InvalidTitleId", "title id " + Quoted(titleId) +
                                                                 " is not 1 to 32 of "
                                                                 "[A-Za-z0-9_-]"));
            return;
        }
        LoginResult result;
        // This reference points into titles_, which is replaced further down when an account is
        // made; neither it nor the iterator may be used after that.
        auto& accounts = titles_[titleId].accounts;
        if (auto it = accounts.find(account); it != accounts.end()) {
            result.playerId = it->second;
        } else if (!createAccount) {
            Fail(std::move(failure), Error("AccountNotFound", "no account for this login"));
            return;
        } else {
            // Work on a copy and store it first: if the write fails, memory still matches the file
            // and the login can simply be tried again.
            Titles next = titles_;
            // Each new account gets its own seed: with seed 7 and 3 accounts made so far, the next
            // id is drawn from seed 10. made_ moves on only after a successful store, so a failed
            // try repeats the same id.
            engine::Random rng(seed_ + made_);
            result.playerId = RandomHex(rng, 32);
            result.newlyCreated = true;
            next[titleId].accounts[account] = result.playerId;
            std::string error;
            if (!Store(next, error)) {
                Fail(std::move(failure), Error("StorageFailed", error));
                return;
            }
            ++made_;
            titles_ = std::move(next);
        }
        // Set only here, past every refusal, so a failed login leaves the previous player logged
        // in.
        loggedTitle_ = titleId;
        loggedPlayer_ = result.playerId;
        if (success) mainThread_.Post([success, result] { success(result); });
    });
}

void LocalBackend::GetPlayerStatistics(
    std::function<void(const std::vector<StatisticValue>&)> success, Failure failure) {
    worker_.Enqueue([this, success = std::move(success), failure = std::move(failure)]() mutable {
        if (loggedPlayer_.empty()) {
            Fail(std::move(failure), Error("NotLoggedIn", "log in before reading statistics"));
            return;
        }
        std::vector<StatisticValue> out;
        // A player without statistics gets an empty entry from operator[], and so an empty list as
        // the answer, not an error.
        for (auto& [name, v] : titles_[loggedTitle_].statistics[loggedPlayer_])
            out.push_back({name, v});
        if (success) mainThread_.Post([success, out = std::move(out)] { success(out); });
    });
}

// Sets the named statistics to the given values, all or none: each refusal returns before the
// changed copy is stored or made current. A name given twice in one update keeps its last value.
void LocalBackend::UpdatePlayerStatistics(const std::vector<StatisticValue>& statistics,
                                          std::function<void()> success, Failure failure) {
    worker_.Enqueue(
        [this, statistics, success = std::move(success), failure = std::move(failure)]() mutable {
            if (loggedPlayer_.empty()) {
                Fail(std::move(failure), Error("NotLoggedIn", "log in before writing statistics"));
                return;
            }
            if (statistics.empty() || statistics.size() > backend_rules::kMaxStatisticsPerUpdate) {
                Fail(std::move(failure), Error("InvalidParams", "1 to 25 statistics per update"));
                return;
            }
            Titles next = titles_;
            // A reference into the copy, so writing through it leaves titles_ alone until the
            // store has succeeded.
            auto& mine = next[loggedTitle_].statistics[loggedPlayer_];
            for (const StatisticValue& s : statistics) {
                if (!backend_rules::ValidStatisticName(s.StatisticName)) {
                    Fail(std::move(failure),
                         Error("InvalidParams", "bad statistic name " + Quoted(s.StatisticName)));
                    return;
                }
                mine[s.StatisticName] = s.Value;
            }
            // Counted after merging, because only new names add to the total: a player with 99
            // statistics may change all of them, but two new names make 101 and the update is
            // refused.
            if (mine.size() > backend_rules::kMaxStatisticsPerPlayer) {
                Fail(std::move(failure), Error("InvalidParams",
                                               "a player holds at most 100 "
                                               "statistics"));
                return;
            }
            std::string error;
            if (!Store(next, error)) {
                Fail(std::move(failure), Error("StorageFailed", error));
                return;
            }
            titles_ = std::move(next);
            if (success) mainThread_.Post(success);
        });
}

// ---- LocalSocialSignIn ----

bool KnownSocialPermissions(const std::vector<std::string>& permissions, std::string& error) {
    static const std::vector<std::string> kKnown = {"public_profile", "email", "user_friends"};
    // More entries than known names would have to include an unknown or repeated one, so the count
    // alone refuses them. error is set only when the answer is false.
    if (permissions.empty() || permissions.size() > kKnown.size()) {
        error = "ask for 1 to 3 read permissions";
        return false;
    }
    for (size_t i = 0; i < permissions.size(); ++i) {
        if (std::find(kKnown.begin(), kKnown.end(), permissions[i]) == kKnown.end()) {
            error = "unknown read permission " + Quoted(permissions[i]);
            return false;
        }
        // Looks only at the entries before this one, so a repeat is found at its second place: for
        // email, email the first passes and i = 1 finds index 0.
        if (std::find(permissions.begin(), permissions.begin() + i, permissions[i]) !=
            permissions.begin() + i) {
            error = "read permission " + Quoted(permissions[i]) + " asked twice";
            return false;
        }
    }
    return true;
}

// The same id and size give the same pixels, so nothing needs to be stored. The caller keeps size
// in range; API lets through 1 to 256.
Texture MadeUpPicture(std::string_view accountId, int size) {
    // A disc on a ground, both coloured from the id, so each account looks its own.
    std::uint32_t h = 2166136261u;
    // Mixes each byte into a 32-bit hash whose product wraps by unsigned arithmetic. The cast
    // keeps a negative char from spreading its sign into the upper bits, which would make the
    // colours depend on the platform.
    for (char c : accountId)
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    const std::uint8_t ground[3] = {std::uint8_t(h), std::uint8_t(h >> 8), std::uint8_t(h >> 16)};
    Texture t{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4)};
    const float r = size * 0.35f, c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The centre lies between pixels when size is even. For size 10, c is 4.5 and r is
            // 3.5: pixel (2, 4) has 6.25 + 0.25 = 6.5, within 12.25, and is disc; pixel (1, 4) has
            // 12.5 and is ground.
            const bool disc = (x - c) * (x - c) + (y - c) * (y - c) <= r * r;
            std::uint8_t* p = &t.rgba[(static_cast<size_t>(y) * size + x) * 4];
            // A disc channel is 255 less half the ground's, so it stays between 128 and 255:
            // ground 200 gives 155.
            for (int k = 0; k < 3; ++k)
                p[k] = disc ? std::uint8_t(255 - ground[k] / 2) : ground[k];
            p[3] = 255;
        }
    return t;
}

// Calls finish itself for a request that cannot be asked, and otherwise leaves the choice to the
// prompt: allowed on a yes, finish on a no. A no is reported with true and an empty text, which
// tells it from an error.
void AskForConsent(bool initialized, const std::vector<std::string>& permissions,
                   std::weak_ptr<int> alive, const std::function<void(SocialLoginResult)>& finish,
                   std::function<void()> allowed) {
    std::string error;
    if (!initialized) {
        finish({false, "the social network is not initialised"});
        return;
    }
    if (!KnownSocialPermissions(permissions, error)) {
        finish({false, error});
        return;
    }
    auto answer = [alive, finish, allowed = std::move(allowed)](bool allow) {
        // The prompt may answer after the sign-in object is gone, and the callbacks of
        // LogInWithReadPermissions hold a bare pointer to it, so a late answer is dropped.
        if (alive.expired()) return;
        if (allow)
            allowed();
        else
            finish({true, ""});
    };
    if (auto* prompt = DefaultConsentPrompt())
        prompt->Ask(permissions, std::move(answer));
    else
        answer(true);  // nobody to ask (a service test): granted as asked
}

// Splits "/me/picture?type=square&height=64&width=64" into the path "me/picture" and three
// parameters. Nothing is percent-decoded, and a repeated key keeps its last value.
GraphQuery ParseGraphQuery(std::string_view query) {
    while (!query.empty() && query.front() == '/')
        query.remove_prefix(1);
    GraphQuery q;
    const size_t mark = query.find('?');
    q.path = std::string(query.substr(0, mark));
    if (mark == std::string_view::npos) return q;
    std::string_view rest = query.substr(mark + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const size_t eq = pair.find('=');
        // A key without "=" gets an empty value. An empty pair, as in "a=1&&b=2", is entered under
        // an empty key, so it counts in the parameter totals API compares.
        q.params[std::string(pair.substr(0, eq))] =
            eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return q;
}

LocalSocialSignIn::LocalSocialSignIn(std::filesystem::path file,
                                     engine::MainThreadQueue& mainThread,
                                     std::optional<std::uint64_t> seed, bool threads)
    : file_(std::move(file)),
      mainThread_(mainThread),
      seed_(seed ? *seed : engine::Random::OsSeed()),
      worker_(threads) {
    Load();
}

LocalSocialSignIn::~LocalSocialSignIn() {
    worker_.Stop();  // runs what was handed over while the members it uses still exist
}

// Takes over the saved account, and its token if there is one. The members are assigned only after
// every check has passed, so a damaged file leaves no half-read account behind.
void LocalSocialSignIn::Load() {
    const auto text = engine::ReadWholeFile(file_);
    if (!text) return;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    try {
        // Thrown only to reach the handler below, which JSON errors reach as well, so every kind
        // of damage is treated alike.
        if (!doc.is_object() || doc.at("format") != kSocialFormat) throw std::exception();
        const std::string id = doc.at("accountId").get<std::string>();
        const std::string name = doc.at("name").get<std::string>();
        if (!ValidId(id, 64)) throw std::exception();
        std::optional<AccessToken> token;
        if (doc.contains("accessToken")) {
            token = AccessToken{doc.at("accessToken").get<std::string>(), id,
                                doc.at("permissions").get<std::vector<std::string>>()};
            if (!ValidId(token->TokenString, 64)) throw std::exception();
        }
        accountId_ = id;
        name_ = name;
        token_ = std::move(token);
    } catch (const std::exception&) {
        PostLog(mainThread_, engine::LogLevel::Warning,
                "LocalSocialSignIn: file " + file_.string() + " is damaged; " + SetAside(file_) +
                    "; the next sign-in makes a new account");
    }
}

void LocalSocialSignIn::Init(std::function<void()> onInitComplete,
                             std::function<void(bool)> /*onHideGame: the panel is the game's*/) {
    {
        std::lock_guard lock(mutex_);
        initialized_ = true;
    }
    // The flag is set before this is posted, so a login started from the callback finds the
    // network initialised.
    if (onInitComplete) mainThread_.Post(std::move(onInitComplete));
}

bool LocalSocialSignIn::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// The offline network counts no app starts.
void LocalSocialSignIn::ActivateApp() {}

// Checks and asks first, then a job makes the token, saves it and makes it current. Every outcome
// goes through finish, which posts it to the main thread's queue.
void LocalSocialSignIn::LogInWithReadPermissions(
    const std::vector<std::string>& permissions,
    std::function<void(const SocialLoginResult&)> done) {
    auto finish = [this, done](SocialLoginResult r) {
        if (done) mainThread_.Post([done, r = std::move(r)] { done(r); });
    };
    AskForConsent(IsInitialized(), permissions, alive_, finish, [this, permissions, finish] {
        worker_.Enqueue([this, permissions, finish] {
            std::string id, name;
            {
                // Read inside the job, not when the login was asked for, so a second queued login
                // finds the account the first one made and does not invent another.
                std::lock_guard lock(mutex_);
                id = accountId_;
                name = name_;
            }
            engine::Random rng(seed_);
            if (id.empty()) {
                id = RandomHex(rng, 32);
                name = "Player " + id.substr(0, 4);
            }
            AccessToken token{RandomHex(rng, 64), id, permissions};
            // Built before the token is moved into the member below, while its string is still
            // there to copy.
            const nlohmann::json doc = {{"format", kSocialFormat},
                                        {"version", 1},
                                        {"accountId", id},
                                        {"name", name},
                                        {"accessToken", token.TokenString},
                                        {"permissions", permissions}};
            std::string error;
            // Saved before it becomes current: if the write fails, the earlier sign-in stays valid
            // and the seed is not advanced.
            if (!WritePrivateFile(file_, doc.dump(1), &error)) {
                finish({false, "could not keep the sign-in: " + error});
                return;
            }
            {
                std::lock_guard lock(mutex_);
                accountId_ = id;
                name_ = name;
                token_ = std::move(token);
            }
            ++seed_;  // the next token differs
            finish({});
        });
    });
}

std::optional<AccessToken> LocalSocialSignIn::CurrentAccessToken() const {
    std::lock_guard lock(mutex_);
    return token_;
}

// Only the current token names the account; a new sign-in replaces it, and the one before is then
// unknown.
std::optional<std::string> LocalSocialSignIn::AccountOf(const std::string& token) const {
    std::lock_guard lock(mutex_);
    if (token_ && !token.empty() && token_->TokenString == token) return accountId_;
    return std::nullopt;
}

// Answers on the calling thread from what is in memory and posts the result, errors included,
// through done.
void LocalSocialSignIn::API(const std::string& query,
                            std::function<void(const GraphResult&)> done) {
    GraphResult r;
    const GraphQuery q = ParseGraphQuery(query);
    // The token is taken before the id. A sign-in sets both under one lock, so whoever sees a
    // token also finds an id; the other way round, a first sign-in in between could pair a token
    // with an empty id.
    std::optional<AccessToken> token = CurrentAccessToken();
    std::string id, name;
    {
        std::lock_guard lock(mutex_);
        id = accountId_;
        name = name_;
    }
    auto has = [&](const char* p) {
        return token && std::find(token->Permissions.begin(), token->Permissions.end(), p) !=
                            token->Permissions.end();
    };
    if (!token) {
        r.Error = "not signed in";
    } else if (!has("public_profile")) {
        r.Error = "the public_profile permission was not granted";
    } else if (q.path == "me" && q.params.size() == 1 &&
               (q.params.count("fields") &&
                (q.params.at("fields") == "name" || q.params.at("fields") == "id,name"))) {
        // Both accepted forms of fields get the same answer, id and name.
        r.RawResult = nlohmann::json{{"id", id}, {"name", name}}.dump();
    } else if (q.path == "me/picture") {
        int h = 0, w = 0;
        auto num = [&](const char* key, int& out) {
            auto it = q.params.find(key);
            if (it == q.params.end()) return false;
            auto res =
                std::from_chars(it->second.data(), it->second.data() + it->second.size(), out);
            // The number must fill the whole value: "64px" stops at the p and is refused, as are
            // an empty value and one too large for an int.
            return res.ec == std::errc() && res.ptr == it->second.data() + it->second.size();
        };
        // Exactly these three parameters, and a square of at most 256, which bounds the picture at
        // 256 * 256 * 4 = 262144 bytes. num has to run before the comparisons, because it fills in
        // h and w.
        if (q.params.size() == 3 && q.params.count("type") && q.params.at("type") == "square" &&
            num("height", h) && num("width", w) && h == w && h >= 1 && h <= 256) {
            r.texture = MadeUpPicture(id, w);
            r.RawResult = nlohmann::json{{"width", w}, {"height", h}, {"format", "rgba8"}}.dump();
        } else {
            r.Error = "bad picture request " + Quoted(query);
        }
    } else {
        r.Error = "unknown graph request " + Quoted(query);
    }
    if (done) mainThread_.Post([done = std::move(done), r = std::move(r)] { done(r); });
}

}  // namespace services
