#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "credits_sql.h"
#include "db.h"

namespace vpserver {

namespace {

// SQLite lets one writer at a time in; queuing the writers of this process on a mutex is far
// quicker than letting them spin on SQLITE_BUSY. Other processes on the same file still wait
// through the busy timeout.
std::mutex& WriterMutex(const std::string& path) {
    // The guard protects only the map. Entries are never erased and each mutex sits behind a
    // unique_ptr, so the reference a connection keeps stays valid while the map grows.
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<std::mutex>> mutexes;
    std::lock_guard lock(guard);
    auto& m = mutexes[path];
    if (!m) m = std::make_unique<std::mutex>();
    return *m;
}

// "$1" placeholders become SQLite's numbered "?1".
std::string Placeholders(const std::string& sql) {
    std::string out = sql;
    for (auto& c : out)
        if (c == '$') c = '?';
    return out;
}

class SqliteConnection : public Connection {
  public:
    SqliteConnection(const std::string& path, bool syncEveryCommit) : writer_(WriterMutex(path)) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError("cannot open the SQLite database " + path + ": " + msg);
        }
        sqlite3_busy_timeout(db_, 10000);
        // WAL lets readers run beside the writer. FULL syncs the log at every commit; NORMAL
        // leaves it to the system, which still keeps every commit through a crash of the
        // process.
        Query("PRAGMA journal_mode=WAL", {});
        Query(syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", {});
        Query("PRAGMA foreign_keys=ON", {});
        // RETURNING collects its rows in a temporary table for every statement; in memory
        // that costs a few allocations, not a pager of its own.
        Query("PRAGMA temp_store=MEMORY", {});
        // The checkpointer thread copies the log into the file off the writers' path, but under
        // steady writes the log only starts again from its beginning once a writer finds it
        // all copied, which this checkpoint after a commit does (cheaply, the thread having
        // copied most of it). Until then every commit appends to a growing file, and syncing
        // an append costs about twice as much as syncing an overwrite: with a limit of 20,000
        // pages, flat-out commits took 260 us instead of 130.
        Query("PRAGMA wal_autocheckpoint=1000", {});
    }
    ~SqliteConnection() override {
        if (inWrite_) writer_.unlock();
        for (auto& [sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params) override {
        sqlite3_stmt* stmt = Prepare(sql);
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1, so params[0] fills $1.
            int idx = static_cast<int>(i + 1);
            int rc;
            if (auto* s = std::get_if<std::string>(&params[i]))
                rc = sqlite3_bind_text(stmt, idx, s->data(), static_cast<int>(s->size()),
                                       SQLITE_TRANSIENT);
            else
                rc = sqlite3_bind_int64(stmt, idx, std::get<int64_t>(params[i]));
            if (rc != SQLITE_OK) Fail(stmt, "bind");
        }
        std::vector<Row> rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail(stmt, "step");
            Row row;
            int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                // Integers come back as decimal text too, 42 as "42"; NULL becomes an empty
                // optional.
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            }
            rows.push_back(std::move(row));
        }
        // SQLite rejects a bind on a statement that was stepped but not reset, so the cached
        // statement is made ready here for its next caller.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rows;
    }

    int64_t Changes() override { return sqlite3_changes64(db_); }

    void Begin(bool write) override {
        if (write) {
            writer_.lock();
            inWrite_ = true;
        }
        try {
            Query(write ? "BEGIN IMMEDIATE" : "BEGIN", {});
        } catch (...) {
            ReleaseWriter();
            throw;
        }
    }
    void Commit() override {
        try {
            Query("COMMIT", {});
        } catch (...) {
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            ReleaseWriter();
            throw;
        }
        ReleaseWriter();
    }
    void Rollback() override {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ReleaseWriter();
    }
    void LockKey(const std::string&) override {}  // the write transaction holds the file lock
    bool Healthy() override { return sqlite3_get_autocommit(db_) != 0 && !inWrite_; }
    bool TableExists(const std::string& table) override {
        return !Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = $1", {table})
                    .empty();
    }

    // The busiest statement: kept at hand, its uid bound in place and its columns read as
    // numbers, with none of Query's copies.
    WrittenCredits WriteCredits(const std::string& uid, int64_t value, int64_t seq,
                                int64_t now) override {
        if (!writeCredits_) writeCredits_ = Prepare(sql::kWriteCredits);
        if (!readCredits_) readCredits_ = Prepare("SELECT value, seq FROM credits WHERE uid = $1");
        WrittenCredits out;
        sqlite3_stmt* stmt = writeCredits_;
        if (sqlite3_bind_text(stmt, 1, uid.data(), static_cast<int>(uid.size()), SQLITE_STATIC) !=
                SQLITE_OK ||
            sqlite3_bind_int64(stmt, 2, value) != SQLITE_OK ||
            sqlite3_bind_int64(stmt, 3, seq) != SQLITE_OK ||
            sqlite3_bind_int64(stmt, 4, now) != SQLITE_OK)
            Fail(stmt, "bind");
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = {true, sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)};
            rc = sqlite3_step(stmt);
        }
        if (rc != SQLITE_DONE) Fail(stmt, "step");
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);  // nothing refers to `uid` once this returns
        if (out.applied) return out;
        // Stale: what the record holds.
        stmt = readCredits_;
        if (sqlite3_bind_text(stmt, 1, uid.data(), static_cast<int>(uid.size()), SQLITE_STATIC) !=
            SQLITE_OK)
            Fail(stmt, "bind");
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(stmt, "step");
        bool found = rc == SQLITE_ROW;
        if (found) out = {false, sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)};
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (!found) throw DbError("a stale credits write found no record");
        return out;
    }

  private:
    // The cache key is the SQL as the caller wrote it, and every distinct text adds a statement
    // that lives as long as the connection, so values belong in parameters.
    sqlite3_stmt* Prepare(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        std::string text = Placeholders(sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw DbError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
        statements_.emplace(sql, stmt);
        return stmt;
    }
    [[noreturn]] void Fail(sqlite3_stmt* stmt, const char* what) {
        std::string msg = std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        throw DbError(msg);
    }
    void ReleaseWriter() {
        if (inWrite_) {
            inWrite_ = false;
            writer_.unlock();
        }
    }

    sqlite3* db_ = nullptr;
    std::mutex& writer_;
    bool inWrite_ = false;
    std::map<std::string, sqlite3_stmt*> statements_;
    sqlite3_stmt* writeCredits_ = nullptr;  // both in statements_ too, which finalises them
    sqlite3_stmt* readCredits_ = nullptr;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path, bool syncEveryCommit) {
    return std::make_unique<SqliteConnection>(path, syncEveryCommit);
}

namespace {

class SqliteCheckpointer : public Checkpointer {
  public:
    SqliteCheckpointer(const std::string& path, bool syncEveryCommit)
        : conn_(path, syncEveryCommit) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!stop_) {
                wake_.wait_for(lock, std::chrono::milliseconds(500));
                if (stop_) break;
                // The mutex is free during the checkpoint, and the loop tests stop_ again after
                // relocking, so a stop requested meanwhile is not missed.
                lock.unlock();
                try {
                    // PASSIVE copies what it can without waiting for readers or writers.
                    conn_.Query("PRAGMA wal_checkpoint(PASSIVE)", {});
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "videopoker-server: checkpoint failed: %s\n", e.what());
                }
                lock.lock();
            }
        });
    }
    ~SqliteCheckpointer() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    SqliteConnection conn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    // Started in the constructor's body, once the members its loop uses exist, and joined before
    // they are destroyed.
    std::thread thread_;
};

}  // namespace

std::unique_ptr<Checkpointer> StartSqliteCheckpoints(const std::string& path,
                                                     bool syncEveryCommit) {
    return std::make_unique<SqliteCheckpointer>(path, syncEveryCommit);
}

}  // namespace vpserver
