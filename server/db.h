#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace vpserver {

// A failure of the database itself (not of the request); the request gets a 500.
struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Param = std::variant<std::string, int64_t>;
using Row = std::vector<std::optional<std::string>>;  // every column as text; NULL is nullopt

// What the record holds after a credits write, and whether the write applied.
struct WrittenCredits {
    bool applied = false;
    int64_t value = 0;
    int64_t seq = 0;
};

// One connection to the database. Statements use $1, $2, ... placeholders on every store.
class Connection {
  public:
    virtual ~Connection() = default;
    virtual std::vector<Row> Query(const std::string& sql,
                                   const std::vector<Param>& params = {}) = 0;
    // Rows changed by the last statement.
    virtual int64_t Changes() = 0;
    // "BEGIN" on its dialect; a write transaction takes the write lock at once.
    virtual void Begin(bool write) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Serialises the transactions that read then update the same player's rows.
    virtual void LockKey(const std::string& key) = 0;
    // A connection that failed at the network or file level is dropped, not reused.
    virtual bool Healthy() = 0;
    virtual bool TableExists(const std::string& table) = 0;
    // One credits write (sql::kWriteCredits, then a read of the record when it was stale)
    // inside the caller's write transaction. A store may run it on statements it keeps.
    virtual WrittenCredits WriteCredits(const std::string& uid, int64_t value, int64_t seq,
                                        int64_t now);
};

// A fixed number of connections shared by the request threads.
class ConnectionPool {
  public:
    using Factory = std::function<std::unique_ptr<Connection>()>;
    ConnectionPool(Factory factory, size_t size) : factory_(std::move(factory)), size_(size) {}

    class Lease {
      public:
        Lease(ConnectionPool* pool, std::unique_ptr<Connection> c)
            : pool_(pool), conn_(std::move(c)) {}
        Lease(Lease&&) = default;
        ~Lease() {
            if (conn_) pool_->Return(std::move(conn_));
        }
        Connection* operator->() { return conn_.get(); }
        Connection& operator*() { return *conn_; }

      private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> conn_;
    };

    Lease Acquire() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(c));
        }
        ++open_;
        lock.unlock();
        try {
            return Lease(this, factory_());
        } catch (...) {
            lock.lock();
            --open_;
            cv_.notify_one();
            throw;
        }
    }

  private:
    void Return(std::unique_ptr<Connection> c) {
        bool healthy = c->Healthy();
        std::lock_guard lock(mutex_);
        if (healthy)
            idle_.push_back(std::move(c));
        else
            --open_;
        cv_.notify_one();
    }

    Factory factory_;
    size_t size_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t open_ = 0;
};

// Opens a database by URL: "sqlite:PATH" or "postgresql://..." (also "postgres://...") and
// brings its schema to this server's version (creating it, or migrating an older one).
// Throws DbError with a clear text for anything else, a database that cannot be opened, or
// one whose schema is newer than this server knows.
// `syncEveryCommit` (SQLite): sync the log at every commit, so an acknowledged write survives
// a crash of the machine; off, it survives a crash of the server process only.
std::unique_ptr<ConnectionPool> OpenDatabase(const std::string& url, size_t connections,
                                             bool syncEveryCommit);

// The schema version this server writes and reads.
int SchemaVersion();

std::unique_ptr<Connection> OpenSqlite(const std::string& path, bool syncEveryCommit);

// Copies a SQLite file's write-ahead log into the file on a thread of its own, so no request
// waits for a checkpoint. It runs until destroyed.
class Checkpointer {
  public:
    virtual ~Checkpointer() = default;
};
std::unique_ptr<Checkpointer> StartSqliteCheckpoints(const std::string& path, bool syncEveryCommit);
std::unique_ptr<Connection> OpenPostgres(const std::string& url);

}  // namespace vpserver
