#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "db.h"

namespace vpserver {

// Everything the server keeps, in the database only: several server processes may share one.
// Secrets arrive here already hashed. Each operation is one transaction.
class Store {
  public:
    // Opens the database by URL and creates the tables it lacks.
    Store(const std::string& databaseUrl, size_t connections, bool syncEveryCommit = true);
    // Commits the credits writes still queued, then stops their threads.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Anonymous users and their record.
    void CreateUser(const std::string& uid, const std::string& tokenHash);
    std::optional<std::string> UserByToken(const std::string& tokenHash);

    // The record and the number of the newest ordered write applied to it (0: none).
    struct Credits {
        int64_t value = 0;
        int64_t seq = 0;
    };
    std::optional<Credits> ReadCredits(const std::string& uid);
    // A credits write, applied only when `seq` is above the stored number, in one statement;
    // seq 0 (a client that sends none) is applied whatever is stored and keeps the number.
    // `caller` is the token's owner (nullopt: an unknown token); the write happens only when
    // that is `uid` (the token check and the write are one round trip on PostgreSQL), and
    // `write` then holds what the record holds after it.
    struct CreditsWrite {
        bool applied = false;
        int64_t value = 0;
        int64_t seq = 0;
    };
    struct OwnWrite {
        std::optional<std::string> caller;
        std::optional<CreditsWrite> write;
    };
    OwnWrite WriteOwnCredits(const std::string& tokenHash, const std::string& uid, int64_t value,
                             int64_t seq);
    // The same without a waiting thread: `done` runs on a committer's thread once the write's
    // batch is committed (or failed: `error` is set), and must not block.
    struct WriteOutcome {
        OwnWrite write;
        std::exception_ptr error;
    };
    using WriteDone = std::function<void(WriteOutcome)>;
    void WriteOwnCreditsAsync(std::string tokenHash, std::string uid, int64_t value, int64_t seq,
                              WriteDone done);

    // Back-end accounts, found by a login key ("device" with the device id's hash, "social" with
    // the social id) on one title; `newPlayerId` names the account when one is created.
    struct Login {
        std::string playerId;
        bool created = false;
    };
    std::optional<Login> FindPlayer(const std::string& title, const std::string& kind,
                                    const std::string& key, bool create,
                                    const std::string& newPlayerId);
    // Ends the player's expired sessions, and the oldest live ones beyond `maxSessions`.
    void CreateSession(const std::string& tokenHash, const std::string& title,
                       const std::string& playerId, int64_t expiresAt, size_t maxSessions);
    std::optional<std::string> PlayerBySession(const std::string& tokenHash,
                                               const std::string& title, int64_t now);

    using Statistics = std::map<std::string, int32_t>;
    Statistics ReadStatistics(const std::string& playerId);
    // All or nothing; nullopt (and nothing written) when the player would hold more than
    // `maxNames` statistics.
    std::optional<Statistics> UpdateStatistics(const std::string& playerId,
                                               const Statistics& values, size_t maxNames);

    // The social provider: one social account per anonymous user.
    struct SocialAccount {
        std::string socialId;
        std::string name;
    };
    SocialAccount SocialAccountFor(const std::string& uid, const std::string& newSocialId,
                                   const std::string& newName);
    void CreateSocialToken(const std::string& tokenHash, const std::string& socialId,
                           const std::vector<std::string>& permissions);
    struct SocialToken {
        std::string socialId;
        std::string name;
        std::vector<std::string> permissions;
    };
    std::optional<SocialToken> SocialByToken(const std::string& tokenHash);

  private:
    // Credits writes that arrive together share one commit. On SQLite a file takes one writer
    // at a time and every commit waits for a sync, so one sync per write would cap the server
    // at a few hundred writes a second; on PostgreSQL each commit waits for the log's flush
    // too, and a batch is one statement (one round trip and one flush for all of its writes).
    // A write is answered only once its batch is committed. Committer threads take whatever
    // queued during the last commit, so none waits for a writer to wake up and lead.
    struct PendingWrite {
        std::string tokenHash, uid;
        int64_t value;
        int64_t seq;
        WriteDone done;
    };
    // A batch and, once committed, what became of each of its writes.
    struct Batch {
        std::vector<PendingWrite> writes;
        std::vector<WriteOutcome> outcomes;
    };
    void CommitBatch(Batch& batch);
    void CommitSqlite(Batch& batch);
    void CommitPostgres(Batch& batch);
    void CommitLoop();
    // Runs the committed writes' callbacks, so a committer starts its next batch the moment
    // its commit ends instead of handing out answers first.
    void AnswerLoop();

    bool sqlite_ = false;
    std::mutex batchMutex_;
    std::condition_variable batchQueued_;
    std::deque<PendingWrite> pending_;
    // PostgreSQL: the records in a batch being committed: a record is in one batch at a time,
    // so writes to it apply in the order they came, a batch never holds it twice (the upsert
    // cannot touch a row twice in one statement) and concurrent batches share no row lock.
    // SQLite's one committer keeps the order by taking the oldest writes as they come.
    std::unordered_set<std::string> committing_;
    bool stopping_ = false;

    // SQLite: the owners of the auth tokens seen, so a credits write reads no table before its
    // batch. Auth tokens are never revoked, so an entry never goes stale.
    static constexpr size_t kMaxCachedTokens = 100000;
    std::mutex tokenMutex_;
    std::unordered_map<std::string, std::string> tokenOwners_;

    template <typename F>
    auto Transaction(bool write, F&& body);
    template <typename F>
    auto Read(F&& body);

    // Committed batches waiting for their answers, and answered ones kept for their room.
    std::mutex answerMutex_;
    std::condition_variable answerQueued_;
    std::deque<Batch> answers_;
    std::vector<Batch> spare_;
    bool answersStopping_ = false;
    // Read without the locks by threads that wait awake: the sizes of `pending_` and
    // `answers_`, and the batches being committed.
    std::atomic<size_t> pendingCount_{0}, answersCount_{0};
    std::atomic<int> committingNow_{0};

    std::unique_ptr<ConnectionPool> pool_;
    std::unique_ptr<Checkpointer> checkpointer_;
    // Joined by the destructor, the committers first (their last batches still answer) and
    // both before the pool goes.
    std::vector<std::thread> committers_;
    std::thread answerer_;
};

}  // namespace vpserver
