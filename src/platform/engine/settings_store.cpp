#include "platform/engine/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

std::int32_t SettingsStore::GetInt(const std::string& key, std::int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

std::optional<SettingsStore::Value> SettingsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> SettingsStore::TakeNotes() {
    return std::exchange(notes_, {});
}

std::string SettingsStore::Serialize(const Map& values) {
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [k, v] : values) {
        if (auto* i = std::get_if<std::int32_t>(&v))
            entries[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            entries[k] = {{"float", *f}};
        else
            entries[k] = {{"text", std::get<std::string>(v)}};
    }
    nlohmann::json doc = {{"format", "videopoker-settings"}, {"version", 1}, {"entries", entries}};
    return doc.dump(1);
}

std::optional<SettingsStore::Map> SettingsStore::Deserialize(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    if (doc.value("format", "") != "videopoker-settings") return std::nullopt;
    auto it = doc.find("entries");
    if (it == doc.end() || !it->is_object()) return std::nullopt;
    Map out;
    for (auto& [k, v] : it->items()) {
        if (!v.is_object() || v.size() != 1) return std::nullopt;
        if (auto i = v.find("int"); i != v.end()) {
            if (!i->is_number_integer()) return std::nullopt;
            const auto n = i->get<std::int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
            out[k] = static_cast<std::int32_t>(n);
        } else if (auto f = v.find("float"); f != v.end()) {
            if (!f->is_number()) return std::nullopt;
            out[k] = f->get<float>();
        } else if (auto t = v.find("text"); t != v.end()) {
            if (!t->is_string()) return std::nullopt;
            out[k] = t->get<std::string>();
        } else {
            return std::nullopt;
        }
    }
    return out;
}

namespace {

std::optional<std::string> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteDurably(const std::filesystem::path& p, const std::string& data) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void SyncDir(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    Load();
    writer_ = std::thread([this] { WriterLoop(); });
}

FileSettingsStore::~FileSettingsStore() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

std::filesystem::path FileSettingsStore::backupFile() const {
    return std::filesystem::path(file_.string() + ".bak");
}

void FileSettingsStore::Load() {
    std::error_code ec;
    const auto main = ReadAll(file_);
    if (main) {
        if (auto m = Deserialize(*main)) {
            values_ = std::move(*m);
            return;
        }
        const std::filesystem::path aside(file_.string() + ".damaged");
        std::filesystem::rename(file_, aside, ec);
        const auto bak = ReadAll(backupFile());
        auto m = bak ? Deserialize(*bak) : std::nullopt;
        notes_.push_back("Settings file " + file_.string() + " is damaged; set aside as " +
                         aside.string() +
                         (m ? "; loaded the last good copy" : "; no good copy, starting empty"));
        if (m) values_ = std::move(*m);
        return;
    }
    // No main file: a save was cut between its two renames, or this is a fresh install.
    if (const auto bak = ReadAll(backupFile())) {
        if (auto m = Deserialize(*bak)) {
            values_ = std::move(*m);
            notes_.push_back("Settings file " + file_.string() +
                             " is missing; loaded the last good copy");
        } else {
            notes_.push_back("Settings backup " + backupFile().string() +
                             " is damaged; starting empty");
        }
    }
}

void FileSettingsStore::Save() {
    ++saves_;
    auto snapshot = std::make_unique<Map>(values_);
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(snapshot);  // a newer save replaces one not yet written
    }
    wake_.notify_one();
}

void FileSettingsStore::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

void FileSettingsStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_) {
            if (stop_) return;
            continue;
        }
        auto snapshot = std::move(pending_);
        writing_ = true;
        lock.unlock();
        WriteFile(*snapshot);
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }
}

bool FileSettingsStore::WriteFile(const Map& snapshot) {
    const std::filesystem::path tmp(file_.string() + ".tmp");
    if (!WriteDurably(tmp, Serialize(snapshot))) return false;
    std::error_code ec;
    // The current file becomes the backup, then the new one takes its place: at every moment
    // one of the two holds a complete store.
    if (std::filesystem::exists(file_, ec)) std::filesystem::rename(file_, backupFile(), ec);
    std::filesystem::rename(tmp, file_, ec);
    SyncDir(file_.parent_path());
    return !ec;
}

}  // namespace engine
