#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/write_behind.h"
#include "platform/services/services.h"
#include "platform/services/worker.h"

namespace engine {
class MainThreadQueue;
}

namespace services {

// The embedded services that work offline. Both post their completions and log lines to the
// main-thread queue they are given, so they must be destroyed before the engine that owns it
// (UninstallAll does that for the installed ones). Without threads (threads = false) they do
// their work inline on the caller's thread and still post their completions.

// Anonymous sign-in on this device: the first sign-in makes a random user id and keeps it in
// a file, so later runs start signed in as the same user.
class LocalAuth final : public Auth {
  public:
    // seed: for the user id; default from the OS.
    LocalAuth(std::filesystem::path userFile, engine::MainThreadQueue& mainThread,
              std::optional<std::uint64_t> seed = {}, bool threads = engine::kThreadsByDefault);
    ~LocalAuth() override;
    LocalAuth(const LocalAuth&) = delete;
    LocalAuth& operator=(const LocalAuth&) = delete;

    // Both complete on the service's own thread (when it has one), like the hosted one;
    // nothing is ever missing.
    void CheckDependencies(std::function<void(bool available)> done) override;
    void FixDependencies(std::function<void()> done) override;
    // Callable from any thread; done runs on the main thread.
    void SignInAnonymously(
        std::function<void(TaskStatus status, const std::string& error)> done) override;
    std::optional<std::string> CurrentUserId() const override;

    const std::filesystem::path& userFile() const { return userFile_; }
    // Blocks until the work handed over so far has run (its completions are posted).
    void Wait();

    // A user id this service accepts: 1 to 128 of [A-Za-z0-9_-].
    static bool ValidUserId(std::string_view uid);

  private:
    void Log(engine::LogLevel level, std::string line);

    const std::filesystem::path userFile_;
    engine::MainThreadQueue& mainThread_;
    std::uint64_t seed_;
    mutable std::mutex mutex_;
    std::optional<std::string> uid_;
    SerialWorker worker_;  // stopped first in the destructor: its jobs use the rest
};

// Values at slash-separated paths kept in one JSON file. Write returns at once; a writer (a
// background thread, or the main thread without threads) writes the whole store atomically,
// writes close together at once and newest state last, so the file always holds a complete
// store. A damaged file is set aside and the store starts empty.
class LocalDatabase final : public RealtimeDatabase {
  public:
    LocalDatabase(std::filesystem::path file, engine::MainThreadQueue& mainThread,
                  engine::WriteBehind::Options writer = {});
    // Writes whatever is still pending.
    ~LocalDatabase() override;
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    void ReadEntry(const std::string& path,
                   std::function<void(TaskStatus status, const DbEntry& entry)> done) override;
    // Writing std::monostate removes the value (an ordered write keeps its number). done runs
    // once the value is on disk.
    void Write(const std::string& path, DbValue value,
               std::function<void(TaskStatus status)> done = {}) override;
    void WriteOrdered(
        const std::string& path, DbValue value, std::int64_t seq,
        std::function<void(TaskStatus status, const DbEntry& stored)> done = {}) override;

    // Blocks until every write so far is on disk (or has failed).
    void Flush();
    const std::filesystem::path& file() const { return file_; }
    // Files written and syncs asked of the disk so far.
    int writeCount() const { return writes_; }
    int syncCount() const { return syncs_; }

    // Segments non-empty, not "." or "..", made of [A-Za-z0-9_-].
    static bool ValidPath(std::string_view path);

  private:
    using Map = std::map<std::string, DbValue, std::less<>>;
    using Seqs = std::map<std::string, std::int64_t, std::less<>>;
    void Load();
    // The refusal of a write, logged; nullptr when it may go ahead.
    const char* Refused(const std::string& path, const DbValue& value) const;
    // Stores value at path, the lock held (std::monostate removes it).
    void Put(const std::string& path, DbValue value);
    void WriteNewest();
    // Without threads a held-back write waits for a later frame: poll until it is written.
    void PollNextFrame();
    void Log(engine::LogLevel level, std::string line);

    const std::filesystem::path file_;
    engine::MainThreadQueue& mainThread_;
    std::mutex mutex_;
    Map values_;
    Seqs seqs_;  // the number of the newest ordered write of each path that had one
    std::vector<std::function<void(TaskStatus)>> waiting_;  // completions of unwritten writes
    bool failing_ = false;  // the last file write failed; logged once until one succeeds
    bool polling_ = false;  // a poll is posted
    std::atomic<int> writes_ = 0;
    std::atomic<int> syncs_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>();  // for posted polls
    engine::WriteBehind writer_;  // stopped first in the destructor: its writes use the rest
};

// Where the local services keep their files inside the data directory.
std::filesystem::path LocalUserFile(const std::filesystem::path& dataDir);
std::filesystem::path LocalDatabaseFile(const std::filesystem::path& dataDir);
std::filesystem::path LocalBackendFile(const std::filesystem::path& dataDir);
std::filesystem::path LocalSocialFile(const std::filesystem::path& dataDir);
std::filesystem::path DeviceIdFile(const std::filesystem::path& dataDir);

// The hosted services the game talks to, one of each.
struct ServiceSet {
    std::shared_ptr<Auth> auth;
    std::shared_ptr<RealtimeDatabase> database;
    std::shared_ptr<GameBackend> backend;
    std::shared_ptr<SocialSignIn> social;
};

// The embedded services for dataDir, posting to `mainThread`; without threads they work
// inline on the caller's thread.
ServiceSet MakeLocalServices(const std::filesystem::path& dataDir,
                             engine::MainThreadQueue& mainThread,
                             bool threads = engine::kThreadsByDefault);
// Makes them the default services. Call UninstallAll before the engine they post to goes.
void InstallServices(ServiceSet set);

// This installation's device identifier: made at random on the first run and kept in the
// data directory. Empty, with `error`, when it can be neither read nor kept.
std::string LoadDeviceId(const std::filesystem::path& dataDir, std::string& error);

// Installs the embedded services for dataDir as the default ones, posting to the current
// engine's main-thread queue, and the device identifier.
void InstallLocalServices(const std::filesystem::path& dataDir,
                          bool threads = engine::kThreadsByDefault);

}  // namespace services
