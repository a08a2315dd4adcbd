#include "platform/engine/settings_store.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/file_io.h"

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

std::vector<LogNote> SettingsStore::TakeNotes() {
    return std::exchange(notes_, {});
}

namespace {
// JSON numbers have no form for these; they are kept as their names.
constexpr const char* kNaN = "NaN";
constexpr const char* kInf = "Infinity";
constexpr const char* kNegInf = "-Infinity";

nlohmann::json FloatToJson(float f) {
    if (std::isnan(f)) return kNaN;
    if (std::isinf(f)) return f > 0 ? kInf : kNegInf;
    return f;
}

std::optional<float> FloatFromJson(const nlohmann::json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == kNaN) return NAN;
        if (s == kInf) return INFINITY;
        if (s == kNegInf) return -INFINITY;
        return std::nullopt;
    }
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= FLT_MAX)) return std::nullopt;  // out of range: not one we wrote
    return static_cast<float>(d);
}

std::optional<std::int32_t> IntFromJson(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto n = j.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(n);
}
}  // namespace

std::string SettingsStore::Serialize(const Map& values) {
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [k, v] : values) {
        if (auto* i = std::get_if<std::int32_t>(&v))
            entries[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            entries[k] = {{"float", FloatToJson(*f)}};
        else
            entries[k] = {{"text", std::get<std::string>(v)}};
    }
    nlohmann::json doc = {{"format", "videopoker-settings"}, {"version", 1}, {"entries", entries}};
    // Text that is not UTF-8 is stored with replacement characters rather than lost.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<SettingsStore::Map> SettingsStore::Deserialize(const std::string& text,
                                                             std::vector<std::string>* dropped) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto format = doc.find("format");
    if (format == doc.end() || *format != "videopoker-settings") return std::nullopt;
    auto it = doc.find("entries");
    if (it == doc.end() || !it->is_object()) return std::nullopt;
    Map out;
    // One bad entry costs only itself: the balance beside it still loads.
    auto drop = [&](const std::string& key, const nlohmann::json& v, const char* why) {
        if (dropped)
            dropped->push_back("entry \"" + key + "\" " +
                               v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                               " " + why);
    };
    for (auto& [k, v] : it->items()) {
        if (!v.is_object() || v.size() != 1) {
            drop(k, v, "is not a setting");
        } else if (auto i = v.find("int"); i != v.end()) {
            if (auto n = IntFromJson(*i))
                out[k] = *n;
            else
                drop(k, v, "is not a 32-bit integer");
        } else if (auto f = v.find("float"); f != v.end()) {
            if (auto x = FloatFromJson(*f))
                out[k] = *x;
            else
                drop(k, v, "is not a float");
        } else if (auto t = v.find("text"); t != v.end()) {
            if (t->is_string())
                out[k] = t->get<std::string>();
            else
                drop(k, v, "is not a text");
        } else {
            drop(k, v, "is of no known kind");
        }
    }
    return out;
}

namespace {
std::filesystem::path MadeParent(std::filesystem::path file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return file;
}
}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file, WriteBehind::Options writer)
    : file_(MadeParent(std::move(file))), writer_([this] { WriteNewest(); }, writer) {
    // The writer has nothing to write before the first Save, so loading after it is safe.
    Load();
}

FileSettingsStore::~FileSettingsStore() {
    writer_.Stop();  // writes what is pending while the entries and the file name still exist
}

std::filesystem::path FileSettingsStore::backupFile() const {
    return WithSuffix(file_, ".bak");
}

std::filesystem::path FileSettingsStore::tempFile() const {
    return WithSuffix(file_, ".tmp");
}

std::vector<LogNote> FileSettingsStore::TakeNotes() {
    std::lock_guard lock(mutex_);
    return std::exchange(notes_, {});
}

std::optional<SettingsStore::Map> FileSettingsStore::Parse(const std::filesystem::path& from,
                                                           const std::string& text) {
    std::vector<std::string> dropped;
    auto map = Deserialize(text, &dropped);
    if (map)
        for (auto& why : dropped)
            notes_.push_back(
                {LogLevel::Warning, "Settings file " + from.string() + ": " + why + "; left out"});
    return map;
}

void FileSettingsStore::Load() {
    // A save writes the temporary file in full, turns the main file into the backup and
    // renames the temporary file over it. So a temporary file that reads back is the newest
    // save (cut short before its renames), then comes the main file, then the backup.
    const FileRead mainRead = ReadFile(file_);
    const auto& mainText = mainRead.text;
    auto main = mainText ? Parse(file_, *mainText) : std::nullopt;
    mainGood_ = main.has_value();
    std::optional<Map> tmp;
    if (const auto t = ReadWholeFile(tempFile())) tmp = Parse(tempFile(), *t);
    const FileRead bakRead = main || tmp ? FileRead{} : ReadFile(backupFile());
    std::optional<Map> bak = bakRead.text ? Parse(backupFile(), *bakRead.text) : std::nullopt;

    // A file that is there but cannot be read may hold the player's real balance: writing
    // over it would lose it for good. Play from what can be read and save nothing.
    const std::string& unreadable = !mainRead.error.empty() ? mainRead.error : bakRead.error;
    if (!unreadable.empty()) {
        locked_ = true;
        std::string line = "Settings cannot be read (" + unreadable +
                           "); progress will not be saved this run and the file is left as it is";
        if (tmp) {
            values_ = std::move(*tmp);
            line += "; playing from " + tempFile().string();
        } else if (bak) {
            values_ = std::move(*bak);
            line += "; playing from " + backupFile().string();
        }
        notes_.push_back({LogLevel::Error, line});
        return;
    }

    std::string problem;
    if (mainText && !main) {
        const auto aside = WithSuffix(file_, ".damaged");
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        problem = "Settings file " + file_.string() + " is damaged; " +
                  (ec ? "it could not be set aside (" + ec.message() + ")"
                      : "set aside as " + aside.string());
    } else if (!mainText && (tmp || bakRead.text)) {
        problem = "Settings file " + file_.string() + " is missing";
    }

    if (tmp) {
        values_ = std::move(*tmp);
        notes_.push_back(
            {LogLevel::Warning,
             (problem.empty() ? "Settings file " + file_.string() + ": " : problem + "; ") +
                 "loaded the save that was cut short, " + tempFile().string()});
        return;
    }
    if (main) {
        values_ = std::move(*main);
        return;
    }
    if (problem.empty()) return;  // a fresh install
    if (bak) {
        values_ = std::move(*bak);
        notes_.push_back(
            {LogLevel::Warning, problem + "; loaded the last good copy, " + backupFile().string()});
    } else {
        notes_.push_back({LogLevel::Error, problem + "; no good copy, starting empty"});
    }
}

void FileSettingsStore::Save() {
    ++saves_;
    if (locked_) return;
    auto snapshot = std::make_unique<Map>(values_);
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(snapshot);  // a newer save replaces one not yet written
    }
    writer_.Request();
}

void FileSettingsStore::SaveNow() {
    Save();
    Flush();
}

void FileSettingsStore::DropUnwritten() {
    std::lock_guard lock(mutex_);
    pending_.reset();
}

void FileSettingsStore::Poll() {
    writer_.Poll();
}

void FileSettingsStore::Flush() {
    writer_.Flush();
}

void FileSettingsStore::WriteNewest() {
    std::unique_ptr<Map> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = std::move(pending_);
    }
    if (!snapshot) return;
    std::string error;
    const bool ok = WriteFile(*snapshot, &error);
    std::lock_guard lock(mutex_);
    // One line when saving starts to fail and one when it works again, not one per save.
    if (!ok && !failing_)
        notes_.push_back({LogLevel::Error, "Settings could not be saved: " + error +
                                               "; the game plays on and keeps trying"});
    if (ok && failing_)
        notes_.push_back({LogLevel::Info, "Settings are saved again to " + file_.string()});
    failing_ = !ok;
    // A failed save is tried again by itself: the game may not save again for a long time.
    if (!ok && !pending_) {
        pending_ = std::move(snapshot);
        writer_.Retry();
    }
}

bool FileSettingsStore::WriteFile(const Map& snapshot, std::string* error) {
    ++writes_;
    int syncs = 0;
    const bool written = WriteDurably(tempFile(), Serialize(snapshot), error, &syncs);
    syncs_ += syncs;
    if (!written) return false;
    std::error_code ec;
    // The current file becomes the backup, then the new one takes its place: at every moment
    // the temporary file, the main file or the backup holds a complete store. A main file
    // that did not load is no backup: it is replaced, and the backup kept.
    if (mainGood_ && std::filesystem::exists(file_, ec))
        std::filesystem::rename(file_, backupFile(), ec);
    std::filesystem::rename(tempFile(), file_, ec);
    if (ec) {
        *error = "cannot rename " + tempFile().string() + ": " + ec.message();
        return false;
    }
    mainGood_ = true;
    syncs = 0;
    SyncDirectory(file_.parent_path(), &syncs);
    syncs_ += syncs;
    return true;
}

}  // namespace engine
