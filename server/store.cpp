/*
 * Keeps users, credits, player accounts, sessions, statistics and social accounts in a SQL
 * database behind a connection pool. The scheme of the URL picks SQLite or PostgreSQL, and the
 * same statements with $1 placeholders serve both. Plain reads borrow a connection for a single
 * query, while writes run between Begin and Commit and are rolled back on an exception. Credit
 * writes on SQLite take another path: threads queue them, and one thread at a time commits the
 * queue for the others.
 */
#include "store.h"

#include <sstream>

#include "util.h"

namespace vpserver {

namespace {

// Order matters: a table comes after those its REFERENCES name, or PostgreSQL refuses to create
// it. IF NOT EXISTS leaves an existing table as it is, so a column changed here does not reach a
// database that already has the table.
const char* const kSchema[] = {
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
        // Drops the seven characters of the scheme: sqlite:/var/lib/vp.db leaves /var/lib/vp.db.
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
    // Several processes may start at once on one PostgreSQL: the lock makes the schema one-time.
    auto c = pool->Acquire();
    c->Begin(true);
    try {
        // The end of the transaction releases this lock, by commit or rollback, so there is no
        // unlock. The number must be the same in every process that starts up.
        if (postgres) c->Query("SELECT pg_advisory_xact_lock(7007)", {});
        for (const char* sql : kSchema)
            c->Query(sql, {});
        c->Commit();
    } catch (...) {
        c->Rollback();
        throw;
    }
    return pool;
}

Store::Store(const std::string& databaseUrl, size_t connections, bool syncEveryCommit)
    : batchWrites_(databaseUrl.rfind("sqlite:", 0) == 0),
      pool_(OpenDatabase(databaseUrl, connections, syncEveryCommit)) {
    // OpenDatabase has accepted the URL by now, so the path is not empty, and the tables are
    // committed before the checkpoint thread starts.
    if (batchWrites_)
        checkpointer_ = StartSqliteCheckpoints(databaseUrl.substr(7), syncEveryCommit);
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
    return Read([&](Connection& c) -> std::optional<std::string> {
        auto rows = c.Query("SELECT uid FROM users WHERE token_hash = $1", {tokenHash});
        if (rows.empty()) return std::nullopt;
        return rows[0][0];
    });
}

// nullopt means that no record was ever written, which differs from a stored 0.
std::optional<int64_t> Store::ReadCredits(const std::string& uid) {
    return Read([&](Connection& c) -> std::optional<int64_t> {
        auto rows = c.Query("SELECT value FROM credits WHERE uid = $1", {uid});
        if (rows.empty()) return std::nullopt;
        return Int(rows[0][0]);
    });
}

namespace {

// "excluded" is the row the INSERT tried to add, so the last write wins, whether its value is
// higher or lower.
const char* const kWriteCredits =
    "INSERT INTO credits (uid, value, updated_at) VALUES ($1, $2, $3)"
    " ON CONFLICT (uid) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at";

}  // namespace

void Store::WriteCredits(const std::string& uid, int64_t value) {
    if (batchWrites_) return WriteCreditsBatched(uid, value);
    Transaction(true, [&](Connection& c) { c.Query(kWriteCredits, {uid, value, UnixNow()}); });
}

// Called with batchMutex_ released, since it takes that mutex itself at the end. The batch shares
// one transaction, so a single failure gives every write in it the same error. Queue order is
// kept: 100 and then 80 for one uid leaves 80.
void Store::CommitBatch(std::vector<PendingWrite*>& batch) {
    std::exception_ptr error;
    try {
        Transaction(true, [&](Connection& c) {
            int64_t now = UnixNow();
            for (auto* w : batch)
                c.Query(kWriteCredits, {w->uid, w->value, now});
        });
    } catch (...) {
        error = std::current_exception();
    }
    // The outcome is published only after the commit. Once done is set and this lock is released,
    // a waiting writer may return and its PendingWrite is gone, so nothing may touch the batch
    // afterwards.
    std::lock_guard lock(batchMutex_);
    for (auto* w : batch) {
        w->done = true;
        w->error = error;
    }
    batchDone_.notify_all();
}

void Store::WriteCreditsBatched(const std::string& uid, int64_t value) {
    constexpr size_t kMaxBatch = 256;
    // Lives on this thread's stack while pending_ and the leader's batch point to it, so the
    // function must not return before done is set.
    PendingWrite mine{uid, value, false, nullptr};
    std::unique_lock lock(batchMutex_);
    pending_.push_back(&mine);
    // One thread at a time leads: it commits everything queued so far, again and again until
    // its own write is in, then hands the lead to a waiting writer.
    for (;;) {
        // A writer wakes either because a leader has committed its write or because the lead is
        // free and it can take over.
        batchDone_.wait(lock, [&] { return mine.done || !leading_; });
        if (mine.done) break;
        leading_ = true;
        while (!mine.done) {
            // Takes the oldest writes first. With 300 queued and this one at place 280, the first
            // round commits 256 and the second the other 44, this one among them. The batch is
            // never empty, because only the leader removes entries and its own write stays queued
            // until its turn.
            size_t n = std::min(pending_.size(), kMaxBatch);
            std::vector<PendingWrite*> batch(pending_.begin(),
                                             pending_.begin() + static_cast<long>(n));
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(n));
            // Writers that arrive during the commit can queue up and form the next batch.
            lock.unlock();
            CommitBatch(batch);
            lock.lock();
        }
        leading_ = false;
        // The waiters share one condition variable, so all are woken; one takes the lead and the
        // others wait again.
        batchDone_.notify_all();
    }
    // Each writer of a failed batch throws in its own thread, as if it had committed alone.
    if (mine.error) std::rethrow_exception(mine.error);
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
                          const std::string& playerId, int64_t expiresAt) {
    Transaction(true, [&](Connection& c) {
        // Expired sessions of the player go as new ones come, so the table does not grow forever.
        c.Query("DELETE FROM sessions WHERE player_id = $1 AND expires_at <= $2",
                {playerId, UnixNow()});
        c.Query(
            "INSERT INTO sessions (token_hash, title_id, player_id, expires_at)"
            " VALUES ($1, $2, $3, $4)",
            {tokenHash, title, playerId, expiresAt});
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
