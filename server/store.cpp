#include "store.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <iterator>
#include <sstream>

#include "credits_sql.h"
#include "util.h"

namespace vpserver {

namespace {

// The tables as the first servers made them, before the database recorded a version: an
// empty database starts here and takes the migrations below like any older one.
const char* const kSchemaV1[] = {
    "CREATE TABLE IF NOT EXISTS users ("
    " uid TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS credits ("
    " uid TEXT PRIMARY KEY REFERENCES users(uid), value BIGINT NOT NULL,"
    " updated_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts ("
    " title_id TEXT NOT NULL, kind TEXT NOT NULL, login_key TEXT NOT NULL,"
    " player_id TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL,"
    " PRIMARY KEY (title_id, kind, login_key))",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " token_hash TEXT PRIMARY KEY, title_id TEXT NOT NULL, player_id TEXT NOT NULL,"
    " expires_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS statistics ("
    " player_id TEXT NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL,"
    " PRIMARY KEY (player_id, name))",
    "CREATE TABLE IF NOT EXISTS social_accounts ("
    " social_id TEXT PRIMARY KEY, uid TEXT NOT NULL UNIQUE REFERENCES users(uid),"
    " name TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS social_tokens ("
    " token_hash TEXT PRIMARY KEY, social_id TEXT NOT NULL REFERENCES social_accounts(social_id),"
    " permissions TEXT NOT NULL, created_at BIGINT NOT NULL)",
};

// Each step brings the schema from the version before to `version`; steps are never edited
// once released, only added.
struct Migration {
    int version;
    std::vector<const char*> statements;
};
const Migration kMigrations[] = {
    // Ordered credits writes: the number of the newest write applied (0: none carried one).
    {2, {"ALTER TABLE credits ADD COLUMN seq BIGINT NOT NULL DEFAULT 0"}},
    // Logins end a player's expired and surplus sessions, found by player.
    {3, {"CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions (player_id, expires_at)"}},
    // The surplus is the oldest: when each session began, in microseconds (0: before this
    // version). The new index serves both.
    {4,
     {"ALTER TABLE sessions ADD COLUMN created_us BIGINT NOT NULL DEFAULT 0",
      "DROP INDEX IF EXISTS sessions_by_player",
      "CREATE INDEX sessions_by_player_began ON sessions (player_id, created_us)"}},
};

// For columns that must hold a number: values arrive as text, so "42" is parsed to 42, and NULL
// throws instead of passing for 0.
int64_t Int(const std::optional<std::string>& v) {
    if (!v) throw DbError("unexpected NULL from the database");
    return std::stoll(*v);
}

}  // namespace

std::unique_ptr<ConnectionPool> OpenDatabase(const std::string& url, size_t connections,
                                             bool syncEveryCommit) {
    ConnectionPool::Factory factory;
    bool postgres = false;
    if (url.rfind("sqlite:", 0) == 0) {
        std::string path = url.substr(7);
        if (path.empty()) throw DbError("sqlite: needs a file path, as in sqlite:/var/lib/vp.db");
        factory = [path, syncEveryCommit] { return OpenSqlite(path, syncEveryCommit); };
    } else if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        factory = [url] { return OpenPostgres(url); };
        postgres = true;
    } else {
        throw DbError("the database URL must start with sqlite: or postgresql://");
    }
    auto pool = std::make_unique<ConnectionPool>(factory, connections);
    // Several processes may start at once on one database: the lock (the write transaction on
    // SQLite) lets one of them migrate while the others wait and then find it done.
    auto c = pool->Acquire();
    c->Begin(true);
    int from = 0, version = 0;
    try {
        if (postgres) c->Query("SELECT pg_advisory_xact_lock(7007)", {});
        if (c->TableExists("schema_version")) {
            auto rows = c->Query("SELECT version FROM schema_version", {});
            if (rows.size() != 1) throw DbError("the table schema_version must hold one row");
            version = static_cast<int>(Int(rows[0][0]));
            from = version;
        } else if (c->TableExists("users")) {
            from = 1;  // made before versions were recorded
        }
        if (version > SchemaVersion())
            throw DbError("the database has schema version " + std::to_string(version) +
                          ", newer than this server's " + std::to_string(SchemaVersion()) +
                          "; it was written by a newer videopoker-server: run that one (or a "
                          "later one) on it");
        if (version == 0) {
            // Empty, or made before versions were recorded: the first schema, then the steps.
            for (const char* sql : kSchemaV1)
                c->Query(sql, {});
            c->Query("CREATE TABLE schema_version (version INTEGER NOT NULL)", {});
            c->Query("INSERT INTO schema_version (version) VALUES (1)", {});
            version = 1;
        }
        for (const auto& m : kMigrations) {
            if (m.version <= version) continue;
            for (const char* sql : m.statements)
                c->Query(sql, {});
            version = m.version;
        }
        c->Query("UPDATE schema_version SET version = $1", {int64_t{version}});
        c->Commit();
    } catch (...) {
        c->Rollback();
        throw;
    }
    if (from != 0 && from != version)
        std::fprintf(stderr,
                     "videopoker-server: migrated the database from schema version %d to %d\n",
                     from, version);
    return pool;
}

int SchemaVersion() {
    return kMigrations[std::size(kMigrations) - 1].version;
}

// PostgreSQL's committers: one per this many of the store's connections (each holds one while
// it commits; the others serve the other requests), and no more than a few, as batches taken
// by more committers are smaller: with 100 writers, 16 committers wrote a third of what 4 did.
constexpr size_t kConnectionsPerCommitter = 4;
constexpr size_t kMaxCommitters = 4;

Store::Store(const std::string& databaseUrl, size_t connections, bool syncEveryCommit)
    : sqlite_(databaseUrl.rfind("sqlite:", 0) == 0),
      pool_(OpenDatabase(databaseUrl, connections, syncEveryCommit)) {
    if (sqlite_) checkpointer_ = StartSqliteCheckpoints(databaseUrl.substr(7), syncEveryCommit);
    // One writer at a time on a SQLite file; PostgreSQL flushes concurrent commits together.
    size_t committers =
        sqlite_ ? 1 : std::clamp<size_t>(connections / kConnectionsPerCommitter, 1, kMaxCommitters);
    answerer_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "vp-answer");
        AnswerLoop();
    });
    for (size_t i = 0; i < committers; ++i)
        committers_.emplace_back([this] {
            pthread_setname_np(pthread_self(), "vp-commit");
            CommitLoop();
        });
}

Store::~Store() {
    {
        std::lock_guard lock(batchMutex_);
        stopping_ = true;
    }
    batchQueued_.notify_all();
    for (auto& t : committers_)
        t.join();
    {
        std::lock_guard lock(answerMutex_);
        answersStopping_ = true;
    }
    answerQueued_.notify_all();
    answerer_.join();
}

// Commits whenever the body returns, even with nullopt; a body that wants its work undone has to
// throw. It must not start another write of the store: on SQLite this thread already holds the
// writer mutex, which cannot be locked twice.
template <typename F>
auto Store::Transaction(bool write, F&& body) {
    auto c = pool_->Acquire();
    c->Begin(write);
    try {
        if constexpr (std::is_void_v<decltype(body(*c))>) {
            body(*c);
            c->Commit();
        } else {
            // Held back until the commit succeeds, so no caller gets a result from a transaction
            // that failed.
            auto result = body(*c);
            c->Commit();
            return result;
        }
    } catch (...) {
        c->Rollback();
        throw;
    }
}

// Without Begin, each query is a transaction of its own. That suits a single SELECT; a body with
// several would see no common snapshot.
template <typename F>
auto Store::Read(F&& body) {
    auto c = pool_->Acquire();
    return body(*c);
}

// A uid or token hash that is already taken breaks a uniqueness rule, so the insert fails and the
// existing user stays unchanged.
void Store::CreateUser(const std::string& uid, const std::string& tokenHash) {
    Transaction(true, [&](Connection& c) {
        c.Query("INSERT INTO users (uid, token_hash, created_at) VALUES ($1, $2, $3)",
                {uid, tokenHash, UnixNow()});
    });
}

std::optional<std::string> Store::UserByToken(const std::string& tokenHash) {
    if (sqlite_) {
        std::lock_guard lock(tokenMutex_);
        auto it = tokenOwners_.find(tokenHash);
        if (it != tokenOwners_.end()) return it->second;
    }
    auto uid = Read([&](Connection& c) -> std::optional<std::string> {
        auto rows = c.Query("SELECT uid FROM users WHERE token_hash = $1", {tokenHash});
        if (rows.empty()) return std::nullopt;
        return rows[0][0];
    });
    // Only known tokens are kept: an unknown one may be handed out by another server later.
    if (sqlite_ && uid) {
        std::lock_guard lock(tokenMutex_);
        if (tokenOwners_.size() >= kMaxCachedTokens) tokenOwners_.clear();
        tokenOwners_.emplace(tokenHash, *uid);
    }
    return uid;
}

std::optional<Store::Credits> Store::ReadCredits(const std::string& uid) {
    return Read([&](Connection& c) -> std::optional<Credits> {
        auto rows = c.Query("SELECT value, seq FROM credits WHERE uid = $1", {uid});
        if (rows.empty()) return std::nullopt;
        return Credits{Int(rows[0][0]), Int(rows[0][1])};
    });
}

WrittenCredits Connection::WriteCredits(const std::string& uid, int64_t value, int64_t seq,
                                        int64_t now) {
    auto rows = Query(sql::kWriteCredits, {uid, value, seq, now});
    if (!rows.empty()) return {true, Int(rows[0][0]), Int(rows[0][1])};
    rows = Query("SELECT value, seq FROM credits WHERE uid = $1", {uid});
    if (rows.empty()) throw DbError("a stale credits write found no record");
    return {false, Int(rows[0][0]), Int(rows[0][1])};
}

Store::OwnWrite Store::WriteOwnCredits(const std::string& tokenHash, const std::string& uid,
                                       int64_t value, int64_t seq) {
    std::promise<OwnWrite> answer;
    auto future = answer.get_future();
    WriteOwnCreditsAsync(tokenHash, uid, value, seq, [&answer](WriteOutcome o) {
        if (o.error)
            answer.set_exception(o.error);
        else
            answer.set_value(std::move(o.write));
    });
    return future.get();
}

void Store::WriteOwnCreditsAsync(std::string tokenHash, std::string uid, int64_t value, int64_t seq,
                                 WriteDone done) {
    {
        std::lock_guard lock(batchMutex_);
        pending_.push_back({std::move(tokenHash), std::move(uid), value, seq, std::move(done)});
        pendingCount_ = pending_.size();
    }
    batchQueued_.notify_one();
}

namespace {

// How long the committer stays awake for more writes after a commit, and the answerer for the
// answers of a commit under way (a commit takes 0.1 to 0.3 ms on a local disk).
constexpr std::chrono::microseconds kAwakeAfterCommit{300};
constexpr std::chrono::microseconds kAwakeForAnswers{2000};

// Waits awake until `ready()` holds, at most `limit`. A thread asleep on a
// condition variable costs its waker a system call and, on a virtual machine, tens of
// microseconds before it runs again: on the path of every committed batch that was a large
// part of a write's time. Only for waits known to end soon, so a server at rest sleeps.
template <class Ready>
void SpinUntil(Ready ready, std::chrono::microseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    for (unsigned i = 1; !ready(); ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return;
    }
}

// The outcome of a write the store has checked: `caller` owns the token (nullopt: nobody),
// the record holds `value` and `seq` after it (the write's own when it applied).
Store::OwnWrite Outcome(std::optional<std::string> caller, bool applied, int64_t value,
                        int64_t seq) {
    return {std::move(caller), Store::CreditsWrite{applied, value, seq}};
}

// A PostgreSQL array literal of `items`, each quoted.
template <class T, class F>
std::string ArrayOf(const std::vector<T>& items, F&& field) {
    std::string out = "{";
    for (const auto& item : items) {
        if (out.size() > 1) out += ',';
        out += '"';
        for (char c : std::string(field(item))) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

}  // namespace

void Store::CommitSqlite(Batch& batch) {
    auto& writes = batch.writes;
    auto& out = batch.outcomes;
    // The owners of the batch's tokens, from the cache under one lock.
    {
        std::lock_guard lock(tokenMutex_);
        for (size_t i = 0; i < writes.size(); ++i)
            if (auto it = tokenOwners_.find(writes[i].tokenHash); it != tokenOwners_.end())
                out[i].write.caller = it->second;
    }
    std::vector<std::pair<std::string, std::string>> found;  // tokens to remember, with owners
    Transaction(true, [&](Connection& c) {
        int64_t now = UnixNow();
        for (size_t i = 0; i < writes.size(); ++i) {
            const auto& w = writes[i];
            auto& caller = out[i].write.caller;
            if (!caller) {
                auto rows = c.Query("SELECT uid FROM users WHERE token_hash = $1", {w.tokenHash});
                if (!rows.empty() && rows[0][0]) {
                    caller = rows[0][0];
                    found.emplace_back(w.tokenHash, *caller);
                }
            }
            if (caller != w.uid) continue;
            auto written = c.WriteCredits(w.uid, w.value, w.seq, now);
            out[i].write.write = CreditsWrite{written.applied, written.value, written.seq};
        }
    });
    if (found.empty()) return;
    std::lock_guard lock(tokenMutex_);
    for (auto& [token, uid] : found) {
        if (tokenOwners_.size() >= kMaxCachedTokens) tokenOwners_.clear();
        tokenOwners_.emplace(std::move(token), std::move(uid));
    }
}

void Store::CommitPostgres(Batch& batch) {
    const auto& writes = batch.writes;
    auto& out = batch.outcomes;
    Read([&](Connection& c) {
        // One statement is one transaction: durable once it returns.
        auto rows =
            c.Query(sql::kWriteOwnCreditsBatch,
                    {ArrayOf(writes, [](const PendingWrite& w) { return w.tokenHash; }),
                     ArrayOf(writes, [](const PendingWrite& w) { return w.uid; }),
                     ArrayOf(writes, [](const PendingWrite& w) { return std::to_string(w.value); }),
                     ArrayOf(writes, [](const PendingWrite& w) { return std::to_string(w.seq); }),
                     UnixNow()});
        if (rows.size() != writes.size()) throw DbError("a credits batch lost rows");
        for (size_t i = 0; i < writes.size(); ++i) {
            const auto& row = rows[i];
            const auto& w = writes[i];
            auto& o = out[i].write;
            o.caller = row[0];
            if (o.caller != w.uid) continue;
            if (row[1]) {
                o = Outcome(o.caller, true, Int(row[1]), Int(row[2]));
            } else if (row[3] && Int(row[4]) >= w.seq) {
                o = Outcome(o.caller, false, Int(row[3]), Int(row[4]));
            } else {
                // The newer write that made this one stale committed after the statement's
                // snapshot was taken: a fresh statement sees it.
                auto fresh = c.Query("SELECT value, seq FROM credits WHERE uid = $1", {w.uid});
                if (fresh.empty()) throw DbError("a stale credits write found no record");
                o = Outcome(o.caller, false, Int(fresh[0][0]), Int(fresh[0][1]));
            }
        }
    });
}

void Store::CommitBatch(Batch& batch) {
    ++committingNow_;
    batch.outcomes.assign(batch.writes.size(), WriteOutcome{});
    try {
        if (sqlite_)
            CommitSqlite(batch);
        else
            CommitPostgres(batch);
    } catch (...) {
        batch.outcomes.assign(batch.writes.size(), WriteOutcome{{}, std::current_exception()});
    }
    if (!sqlite_) {
        {
            std::lock_guard lock(batchMutex_);
            for (const auto& w : batch.writes)
                committing_.erase(w.uid);
        }
        // Writes to these records that waited for this batch may go now.
        batchQueued_.notify_all();
    }
    {
        std::lock_guard lock(answerMutex_);
        answers_.push_back(std::move(batch));
        answersCount_ = answers_.size();
    }
    --committingNow_;
    answerQueued_.notify_one();  // no system call while the answerer waits awake
}

void Store::CommitLoop() {
    constexpr size_t kMaxBatch = 256;
    Batch batch;
    bool justCommitted = false;
    std::unique_lock lock(batchMutex_);
    for (;;) {
        if (sqlite_) {
            // The one committer: its batches go one after another and a batch applies its
            // writes in the order they came, so it takes the oldest whatever their records.
            auto n = static_cast<std::ptrdiff_t>(std::min(pending_.size(), kMaxBatch));
            std::move(pending_.begin(), pending_.begin() + n, std::back_inserter(batch.writes));
            pending_.erase(pending_.begin(), pending_.begin() + n);
        } else {
            // The queued writes whose records no batch holds, oldest first.
            for (auto it = pending_.begin();
                 it != pending_.end() && batch.writes.size() < kMaxBatch;) {
                if (committing_.insert(it->uid).second) {
                    batch.writes.push_back(std::move(*it));
                    it = pending_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        pendingCount_ = pending_.size();
        if (batch.writes.empty()) {
            if (stopping_ && pending_.empty()) return;  // every write is committed
            // Under load the next write comes within a commit's time of the last commit.
            if (sqlite_ && justCommitted) {
                justCommitted = false;
                lock.unlock();
                SpinUntil([this] { return pendingCount_ > 0; }, kAwakeAfterCommit);
                lock.lock();
                continue;
            }
            batchQueued_.wait(lock);
            continue;
        }
        lock.unlock();
        CommitBatch(batch);
        justCommitted = true;
        // The next batch fills a vector an answered one left, so it need not grow again.
        {
            std::lock_guard answerLock(answerMutex_);
            if (!spare_.empty()) {
                batch = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        lock.lock();
    }
}

void Store::AnswerLoop() {
    // A few answered batches are kept, about as many as may be in flight at once.
    constexpr size_t kMaxSpare = 8;
    std::unique_lock lock(answerMutex_);
    for (;;) {
        if (answers_.empty()) {
            if (answersStopping_) return;  // the committers are gone: every write is answered
            // A commit under way brings its answers within a commit's time.
            if (committingNow_ > 0) {
                lock.unlock();
                SpinUntil([this] { return answersCount_ > 0 || committingNow_ == 0; },
                          kAwakeForAnswers);
                lock.lock();
            }
            if (answers_.empty() && !answersStopping_) answerQueued_.wait(lock);
            continue;
        }
        Batch batch = std::move(answers_.front());
        answers_.pop_front();
        answersCount_ = answers_.size();
        lock.unlock();
        for (size_t i = 0; i < batch.writes.size(); ++i)
            batch.writes[i].done(std::move(batch.outcomes[i]));
        batch.writes.clear();
        batch.outcomes.clear();
        lock.lock();
        if (spare_.size() < kMaxSpare) spare_.push_back(std::move(batch));
    }
}

// Inserting before reading lets simultaneous first logins agree: the loser's insert does nothing,
// and the SELECT returns the player id that holds the key. With create false and no such account
// the answer is nullopt.
std::optional<Store::Login> Store::FindPlayer(const std::string& title, const std::string& kind,
                                              const std::string& key, bool create,
                                              const std::string& newPlayerId) {
    return Transaction(true, [&](Connection& c) -> std::optional<Login> {
        if (create)
            c.Query(
                "INSERT INTO accounts (title_id, kind, login_key, player_id, created_at)"
                " VALUES ($1, $2, $3, $4, $5) ON CONFLICT (title_id, kind, login_key)"
                " DO NOTHING",
                {title, kind, key, newPlayerId, UnixNow()});
        auto rows = c.Query(
            "SELECT player_id FROM accounts WHERE title_id = $1 AND kind = $2 AND login_key = $3",
            {title, kind, key});
        if (rows.empty() || !rows[0][0]) return std::nullopt;
        // The ids match only when the insert above added the row, provided the caller passes an
        // unused newPlayerId. With "A" stored and "B" offered, the result is "A" and created is
        // false.
        return Login{*rows[0][0], *rows[0][0] == newPlayerId};
    });
}

void Store::CreateSession(const std::string& tokenHash, const std::string& title,
                          const std::string& playerId, int64_t expiresAt, size_t maxSessions) {
    Transaction(true, [&](Connection& c) {
        // Logins of one player at once must not both keep their surplus.
        c.LockKey("sessions:" + playerId);
        c.Query("DELETE FROM sessions WHERE player_id = $1 AND expires_at <= $2",
                {playerId, UnixNow()});
        auto began = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
        c.Query(
            "INSERT INTO sessions (token_hash, title_id, player_id, expires_at, created_us)"
            " VALUES ($1, $2, $3, $4, $5)",
            {tokenHash, title, playerId, expiresAt, int64_t{began}});
        c.Query(
            "DELETE FROM sessions WHERE player_id = $1 AND token_hash <> $2 AND token_hash NOT IN"
            " (SELECT token_hash FROM sessions WHERE player_id = $1 AND token_hash <> $2"
            " ORDER BY created_us DESC LIMIT $3)",
            {playerId, tokenHash, static_cast<int64_t>(maxSessions) - 1});
    });
}

// The token must belong to this title. A session ends at expires_at itself, in step with the
// clean-up in CreateSession: one with 1000 is good at 999 and gone at 1000.
std::optional<std::string> Store::PlayerBySession(const std::string& tokenHash,
                                                  const std::string& title, int64_t now) {
    return Read([&](Connection& c) -> std::optional<std::string> {
        auto rows = c.Query(
            "SELECT player_id FROM sessions WHERE token_hash = $1 AND title_id = $2"
            " AND expires_at > $3",
            {tokenHash, title, now});
        if (rows.empty()) return std::nullopt;
        return rows[0][0];
    });
}

namespace {

// Takes the connection as a parameter so that UpdateStatistics can read its own uncommitted rows
// inside its transaction.
Store::Statistics StatisticsOf(Connection& c, const std::string& playerId) {
    Store::Statistics out;
    for (auto& row : c.Query("SELECT name, value FROM statistics WHERE player_id = $1", {playerId}))
        out[row[0].value_or("")] = static_cast<int32_t>(Int(row[1]));
    return out;
}

}  // namespace

Store::Statistics Store::ReadStatistics(const std::string& playerId) {
    return Read([&](Connection& c) { return StatisticsOf(c, playerId); });
}

// Handles its transaction by hand because too many names must roll back without an exception,
// while Transaction commits on every normal return.
std::optional<Store::Statistics> Store::UpdateStatistics(const std::string& playerId,
                                                         const Statistics& values,
                                                         size_t maxNames) {
    auto c = pool_->Acquire();
    c->Begin(true);
    try {
        // Two updates of one player running side by side could each count only their own new names
        // and together pass the limit. On SQLite the write transaction already rules that out.
        c->LockKey("statistics:" + playerId);
        for (const auto& [name, value] : values)
            c->Query(
                "INSERT INTO statistics (player_id, name, value) VALUES ($1, $2, $3)"
                " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value",
                {playerId, name, static_cast<int64_t>(value)});
        auto all = StatisticsOf(*c, playerId);
        // Counted after the writes, so a replaced name counts once. With a limit of 3 and a and b
        // stored, writing b and c makes 3 and commits; writing c and d makes 4 and rolls back.
        if (all.size() > maxNames) {
            c->Rollback();
            return std::nullopt;
        }
        c->Commit();
        return all;
    } catch (...) {
        c->Rollback();
        throw;
    }
}

// An existing account keeps its id and name, and the new ones are ignored. Only a conflict on uid
// is absorbed; a newSocialId that another user holds makes the insert fail.
Store::SocialAccount Store::SocialAccountFor(const std::string& uid, const std::string& newSocialId,
                                             const std::string& newName) {
    return Transaction(true, [&](Connection& c) {
        c.Query(
            "INSERT INTO social_accounts (social_id, uid, name) VALUES ($1, $2, $3)"
            " ON CONFLICT (uid) DO NOTHING",
            {newSocialId, uid, newName});
        auto rows = c.Query("SELECT social_id, name FROM social_accounts WHERE uid = $1", {uid});
        if (rows.empty()) throw DbError("the social account vanished");
        return SocialAccount{rows[0][0].value_or(""), rows[0][1].value_or("")};
    });
}

void Store::CreateSocialToken(const std::string& tokenHash, const std::string& socialId,
                              const std::vector<std::string>& permissions) {
    std::string joined;
    // "a" and "b" are stored as "a,b" and SocialByToken splits at the commas, so a permission must
    // not contain one.
    for (const auto& p : permissions)
        joined += (joined.empty() ? "" : ",") + p;
    Transaction(true, [&](Connection& c) {
        c.Query(
            "INSERT INTO social_tokens (token_hash, social_id, permissions, created_at)"
            " VALUES ($1, $2, $3, $4)",
            {tokenHash, socialId, joined, UnixNow()});
    });
}

std::optional<Store::SocialToken> Store::SocialByToken(const std::string& tokenHash) {
    return Read([&](Connection& c) -> std::optional<SocialToken> {
        auto rows = c.Query(
            "SELECT t.social_id, a.name, t.permissions FROM social_tokens t"
            " JOIN social_accounts a ON a.social_id = t.social_id WHERE t.token_hash = $1",
            {tokenHash});
        if (rows.empty()) return std::nullopt;
        SocialToken t{rows[0][0].value_or(""), rows[0][1].value_or(""), {}};
        std::stringstream ss(rows[0][2].value_or(""));
        // A token stored without permissions ends this loop at once and comes back with an empty
        // list.
        for (std::string p; std::getline(ss, p, ',');)
            t.permissions.push_back(p);
        return t;
    });
}

}  // namespace vpserver
