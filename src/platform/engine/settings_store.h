#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/write_behind.h"

namespace engine {

// Key-value settings with integer, float and text entries. Writes stay in memory until Save.
class SettingsStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    virtual ~SettingsStore() = default;

    // A read of a missing key, or of a key holding another type, gives the default.
    std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    std::optional<Value> Get(const std::string& key) const;

    void SetInt(const std::string& key, std::int32_t v) { values_[key] = v; }
    void SetFloat(const std::string& key, float v) { values_[key] = v; }
    void SetString(const std::string& key, std::string v) { values_[key] = std::move(v); }
    void DeleteKey(const std::string& key) { values_.erase(key); }
    void DeleteAll() { values_.clear(); }

    // Persists every entry. The in-memory store does nothing.
    virtual void Save() { ++saves_; }
    // Save, and return once it is on disk (or its write has failed), without waiting for
    // the gap that gathers saves close together.
    virtual void SaveNow() { Save(); }
    // Forgets saves not written yet, as a killed process would lose them.
    virtual void DropUnwritten() {}
    // Once a frame: a store that writes on the main thread writes a save it held back.
    virtual void Poll() {}
    int saveCount() const { return saves_; }
    // True while what is saved does not reach the disk: saves fail (a full disk), or the file
    // could not be read and is kept as it is. The game plays on in memory meanwhile.
    virtual bool SavesFailing() const { return false; }
    const Map& values() const { return values_; }

    // Lines for the engine's log (a damaged file set aside, a failed save). The engine takes
    // them every frame.
    virtual std::vector<LogNote> TakeNotes();

    static std::string Serialize(const Map& values);
    // nullopt when the file as a whole is damaged: bad JSON, wrong shape. A bad entry (a number
    // out of range, an unknown kind) is left out, and why is added to `dropped` when given.
    static std::optional<Map> Deserialize(const std::string& text,
                                          std::vector<std::string>* dropped = nullptr);

  protected:
    Map values_;
    int saves_ = 0;
    std::vector<LogNote> notes_;
};

using MemorySettingsStore = SettingsStore;

// A settings store in a file. Save hands a copy of the entries to a writer (its own thread, or
// the main thread where there are none) that writes them atomically (temporary file, flush,
// rename). Saves close together are written together, newest last, so a burst of them costs a
// few writes; each is on disk within the writer's gap and one write. The previous good file is
// kept as a backup. A damaged file is set aside and the newest complete copy loaded instead:
// an unfinished save's temporary file, or the backup. A failed write is retried until one
// works. A file that exists but cannot be read is never written over: the store plays from
// the best copy it can read, or empty, and saves nothing.
class FileSettingsStore : public SettingsStore {
  public:
    explicit FileSettingsStore(std::filesystem::path file, WriteBehind::Options writer = {});
    ~FileSettingsStore() override;

    void Save() override;
    void SaveNow() override;
    void DropUnwritten() override;
    void Poll() override;
    // Blocks until every save handed over so far is on disk.
    void Flush();

    std::vector<LogNote> TakeNotes() override;
    bool SavesFailing() const override { return locked_ || failing_; }
    // The file could not be read; nothing is written this run.
    bool locked() const { return locked_; }

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;
    std::filesystem::path tempFile() const;
    // Files written and syncs asked of the disk so far.
    int writeCount() const { return writes_; }
    int syncCount() const { return syncs_; }

  private:
    void Load();
    std::optional<Map> Parse(const std::filesystem::path& from, const std::string& text);
    void WriteNewest();
    bool WriteFile(const Map& snapshot, std::string* error);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::unique_ptr<Map> pending_;
    std::atomic<bool> failing_ = false;
    bool locked_ = false;
    bool mainGood_ = false;  // the main file holds a complete store (writer after Load)
    std::atomic<int> writes_ = 0;
    std::atomic<int> syncs_ = 0;
    WriteBehind writer_;  // stopped first in the destructor: its writes use the members above
};

}  // namespace engine
