/*
 * Keeps the player's user id, a store of values by path and the device id in files under one data
 * directory, and builds the embedded service set around them. Sign-in runs as jobs on a worker;
 * store writes change the maps in memory and ask a write-behind writer to save, which calls
 * WriteNewest. That method takes values, write numbers and waiting completions under one lock, so
 * a completion reports on a file that holds its write. Results return as posts to the main-thread
 * queue. Constructors read the files before first use, and destructors stop the worker or writer
 * while the other members still exist.
 */
#include "platform/services/local_services.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/file_io.h"
#include "platform/engine/random.h"
#include "platform/services/local_backend.h"
#include "platform/services/service_files.h"

namespace services {

// ---- LocalAuth ----

LocalAuth::LocalAuth(std::filesystem::path userFile, engine::MainThreadQueue& mainThread,
                     std::optional<std::uint64_t> seed, bool threads)
    : userFile_(std::move(userFile)),
      mainThread_(mainThread),
      seed_(seed ? *seed : engine::Random::OsSeed()),
      worker_(threads) {
    // The file holds the id followed by the newline SignInAnonymously appends; a carriage return
    // is stripped too, so CRLF endings still pass. With no file uid_ stays empty, and the first
    // sign-in fills it.
    if (auto text = engine::ReadWholeFile(userFile_)) {
        std::string uid = *text;
        while (!uid.empty() && (uid.back() == '\n' || uid.back() == '\r'))
            uid.pop_back();
        if (ValidUserId(uid)) {
            uid_ = std::move(uid);
        } else {
            // The id names the player's cloud record: a damaged one must not be used.
            Log(engine::LogLevel::Warning, "LocalAuth: user id file " + userFile_.string() +
                                               " is damaged; " + SetAside(userFile_) +
                                               "; the next sign-in makes a new user");
        }
    }
}

LocalAuth::~LocalAuth() {
    worker_.Stop();  // runs what was handed over while the members it uses still exist
}

bool LocalAuth::ValidUserId(std::string_view uid) {
    return ValidId(uid, 128);
}

void LocalAuth::Log(engine::LogLevel level, std::string line) {
    PostLog(mainThread_, level, std::move(line));
}

void LocalAuth::Wait() {
    worker_.Wait();
}

void LocalAuth::CheckDependencies(std::function<void(bool available)> done) {
    // done runs inside the worker job and is not posted to the main thread, so a callback that
    // touches main-thread state has to post there itself.
    worker_.Enqueue([done = std::move(done)] {
        if (done) done(true);
    });
}

void LocalAuth::FixDependencies(std::function<void()> done) {
    worker_.Enqueue([done = std::move(done)] {
        if (done) done();
    });
}

// The check for an existing id happens inside the job, so of two sign-ins started close together
// the second finds the id made by the first and completes with the same user.
void LocalAuth::SignInAnonymously(
    std::function<void(TaskStatus status, const std::string& error)> done) {
    worker_.Enqueue([this, done = std::move(done)] {
        TaskStatus status = TaskStatus::Completed;
        std::string error;
        // Only this thread sets the id, so reading it unlocked here is safe.
        if (!uid_) {
            static constexpr char kAlphabet[] =
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
            // The generator starts from seed_ on each attempt, so a retry after a failed file
            // write comes to the same id again.
            engine::Random rng(seed_);
            std::string uid;
            // The alphabet has 62 characters at indexes 0 to 61. Index 62 is the terminating NUL,
            // so this relies on Range leaving out its upper bound.
            for (int i = 0; i < 28; ++i)
                uid += kAlphabet[rng.Range(0, 62)];
            // Kept before it is handed out: a user whose id is lost loses the cloud record.
            if (engine::WriteFileAtomically(userFile_, uid + "\n", &error)) {
                // CurrentUserId may read uid_ from another thread at this moment. The lock covers
                // the assignment and not the file write before it, so readers do not wait for the
                // disk.
                std::lock_guard lock(mutex_);
                uid_ = std::move(uid);
            } else {
                // uid_ stays empty here, so the next sign-in tries again instead of handing out an
                // id that is not on disk.
                status = TaskStatus::Faulted;
                error = "could not keep the new user id: " + error;
            }
        }
        if (done) mainThread_.Post([done, status, error] { done(status, error); });
    });
}

std::optional<std::string> LocalAuth::CurrentUserId() const {
    std::lock_guard lock(mutex_);
    return uid_;
}

// ---- LocalDatabase ----

namespace {

constexpr const char* kDbFormat = "videopoker-database";

// std::monostate becomes JSON null, which FromJson refuses. Put erases such entries, so the map
// that WriteNewest saves holds none.
nlohmann::json ToJson(const DbValue& v) {
    struct V {
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(std::int64_t x) const { return x; }
        nlohmann::json operator()(double x) const { return x; }
        nlohmann::json operator()(bool x) const { return x; }
        nlohmann::json operator()(const std::string& x) const { return x; }
    };
    return std::visit(V{}, v);
}

// A nullopt makes Load treat the whole file as damaged. The unsigned test comes first because
// is_number_integer is also true for unsigned numbers: 9223372036854775808, one above INT64_MAX,
// is refused here and would otherwise wrap to a negative value.
std::optional<DbValue> FromJson(const nlohmann::json& j) {
    if (j.is_boolean()) return DbValue(j.get<bool>());
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return DbValue(static_cast<std::int64_t>(u));
    }
    if (j.is_number_integer()) return DbValue(j.get<std::int64_t>());
    if (j.is_number_float()) return DbValue(j.get<double>());
    if (j.is_string()) return DbValue(j.get<std::string>());
    return std::nullopt;
}

}  // namespace

LocalDatabase::LocalDatabase(std::filesystem::path file, engine::MainThreadQueue& mainThread,
                             engine::WriteBehind::Options writer)
    : file_(std::move(file)), mainThread_(mainThread), writer_([this] { WriteNewest(); }, writer) {
    Load();  // the writer has nothing to write before the first Write
}

LocalDatabase::~LocalDatabase() {
    writer_.Stop();  // writes what is pending while the values and the file name still exist
}

// Walks the path one segment at a time: "a/b" checks "a" and "b", while "a//b" and "a/" yield an
// empty segment and fail. Passing the segment's own size as the limit means that length alone
// refuses no segment.
bool LocalDatabase::ValidPath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string_view seg = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!ValidId(seg, seg.size())) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

void LocalDatabase::Log(engine::LogLevel level, std::string line) {
    PostLog(mainThread_, level, std::move(line));
}

// Reads into local maps and moves them into the members at the end, so a file that turns out bad
// halfway leaves the store empty and not half filled.
void LocalDatabase::Load() {
    const auto text = engine::ReadWholeFile(file_);
    if (!text) return;  // nothing stored yet
    // With exceptions off, unparsable text gives a discarded value. That is no object, so it takes
    // the same path as a file of the wrong format.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    bool ok = doc.is_object() && doc.contains("format") && doc["format"] == kDbFormat;
    Map loaded;
    Seqs seqs;
    if (ok) {
        auto it = doc.find("values");
        ok = it != doc.end() && it->is_object();
        if (ok)
            for (auto& [path, v] : it->items()) {
                auto value = FromJson(v);
                if (!value || !ValidPath(path)) {
                    ok = false;
                    break;
                }
                loaded.emplace(path, std::move(*value));
            }
    }
    // The write numbers, kept beside the values by builds with ordered writes.
    if (auto it = ok ? doc.find("seqs") : doc.end(); ok && it != doc.end()) {
        // A file without "seqs" skips this block and stays valid. A number may stand for a path
        // that has no value, since removing a value keeps its number.
        ok = it->is_object();
        if (ok)
            for (auto& [path, n] : it->items()) {
                // WriteOrdered accepts numbers from 1, so 0 or less cannot come from it. An
                // unsigned number above INT64_MAX turns negative in the conversion and fails the
                // same test.
                if (!n.is_number_integer() || n.get<std::int64_t>() < 1 || !ValidPath(path)) {
                    ok = false;
                    break;
                }
                seqs.emplace(path, n.get<std::int64_t>());
            }
    }
    if (!ok) {
        // SetAside is called while the message is built: removing this log call would also leave
        // the damaged file in place, to be overwritten by the next save.
        Log(engine::LogLevel::Warning, "LocalDatabase: file " + file_.string() + " is damaged; " +
                                           SetAside(file_) + "; starting empty");
        return;
    }
    values_ = std::move(loaded);
    seqs_ = std::move(seqs);
}

// Answers from memory, so a write that is not yet on disk is already visible. A path with nothing
// stored completes with an empty entry; Faulted is kept for malformed paths.
void LocalDatabase::ReadEntry(const std::string& path,
                              std::function<void(TaskStatus status, const DbEntry& entry)> done) {
    TaskStatus status = TaskStatus::Completed;
    DbEntry entry;
    if (!ValidPath(path)) {
        engine::LogWarning("LocalDatabase: rejected the read of path " + Quoted(path));
        status = TaskStatus::Faulted;
    } else {
        std::lock_guard lock(mutex_);
        if (auto it = values_.find(path); it != values_.end()) entry.value = it->second;
        if (auto it = seqs_.find(path); it != seqs_.end()) entry.seq = it->second;
    }
    if (done)
        mainThread_.Post(
            [done = std::move(done), status, entry = std::move(entry)] { done(status, entry); });
}

// Returns a string literal, so the pointer stays valid. A NaN or infinity has to stop here: the
// JSON library writes it as null, which FromJson refuses, and the next Load would then set the
// whole file aside.
const char* LocalDatabase::Refused(const std::string& path, const DbValue& value) const {
    const char* bad = nullptr;
    if (!ValidPath(path))
        bad = "path";
    else if (auto* d = std::get_if<double>(&value); d && !std::isfinite(*d))
        bad = "non-finite value at path";  // JSON has no form for it
    if (bad)
        engine::LogWarning(std::string("LocalDatabase: rejected the write of ") + bad + " " +
                           Quoted(path));
    return bad;
}

void LocalDatabase::Put(const std::string& path, DbValue value) {
    // Removing a value leaves its number in seqs_ alone, so a late ordered write with a lower
    // number cannot bring the value back.
    if (std::holds_alternative<std::monostate>(value)) {
        if (auto it = values_.find(path); it != values_.end()) values_.erase(it);
    } else if (auto it = values_.find(path); it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(path, std::move(value));
    }
}

void LocalDatabase::Write(const std::string& path, DbValue value,
                          std::function<void(TaskStatus status)> done) {
    if (Refused(path, value)) {
        if (done) mainThread_.Post([done = std::move(done)] { done(TaskStatus::Faulted); });
        return;
    }
    {
        // The value and its completion go in under one lock, so WriteNewest cannot take the
        // completion without the value. The lock ends before Request because WriteNewest locks the
        // same mutex, and a writer working inline would lock it twice.
        std::lock_guard lock(mutex_);
        Put(path, std::move(value));
        if (done) waiting_.push_back(std::move(done));
    }
    writer_.Request();
    if (!writer_.threaded()) PollNextFrame();
}

void LocalDatabase::WriteOrdered(
    const std::string& path, DbValue value, std::int64_t seq,
    std::function<void(TaskStatus status, const DbEntry& stored)> done) {
    if (seq < 1)
        engine::LogWarning("LocalDatabase: rejected a write numbered " + std::to_string(seq));
    if (seq < 1 || Refused(path, value)) {
        if (done) mainThread_.Post([done = std::move(done)] { done(TaskStatus::Faulted, {}); });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A path without a number starts at 0 here, and as seq is at least 1 it is overwritten at
        // once, so no 0 reaches the file. With 5 stored, a write numbered 4 or 5 changes nothing
        // and 6 is applied.
        auto& stored = seqs_[path];
        // An older write changes nothing: the newer one it lost to is the answer.
        if (seq > stored) {
            stored = seq;
            Put(path, std::move(value));
        }
        // The answer is copied under the lock, so a later write that lands before the save does
        // not alter what this caller is told.
        DbEntry entry{DbValue{}, stored};
        if (auto it = values_.find(path); it != values_.end()) entry.value = it->second;
        // Answered once the entry is on disk, like any write.
        if (done)
            waiting_.push_back([done = std::move(done), entry = std::move(entry)](TaskStatus s) {
                done(s, s == TaskStatus::Completed ? entry : DbEntry{});
            });
    }
    // A write that lost to a newer one asks for a save as well, because its completion waits in
    // waiting_ for the next round.
    writer_.Request();
    if (!writer_.threaded()) PollNextFrame();
}

void LocalDatabase::PollNextFrame() {
    // Keeps one poll in the queue at a time, however many writes arrive within a frame.
    if (polling_) return;
    polling_ = true;
    mainThread_.Post([this, alive = std::weak_ptr<int>(alive_)] {
        // This test must come before any member is touched: the queue may run the poll after the
        // database is gone. polling_ is then cleared before Poll, or the call below would return
        // without posting the next one.
        if (alive.expired()) return;
        polling_ = false;
        if (writer_.Poll()) PollNextFrame();
    });
}

void LocalDatabase::Flush() {
    writer_.Flush();
}

// Copies everything under the lock and does the JSON and disk work after letting it go, so readers
// and writers do not wait for the file.
void LocalDatabase::WriteNewest() {
    Map snapshot;
    Seqs seqs;
    std::vector<std::function<void(TaskStatus)>> done;
    {
        // The whole store as it is now: later writes land in the next round.
        std::lock_guard lock(mutex_);
        snapshot = values_;
        seqs = seqs_;
        done = std::move(waiting_);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
        // completions are added.
        waiting_.clear();
    }
    nlohmann::json values = nlohmann::json::object();
    for (auto& [path, v] : snapshot)
        values[path] = ToJson(v);
    nlohmann::json doc = {{"format", kDbFormat}, {"version", 1}, {"values", values}};
    if (!seqs.empty()) doc["seqs"] = seqs;
    std::string error;
    int syncs = 0;
    ++writes_;
    // By default dump throws on a string that is not valid UTF-8. With replace such bytes become
    // the replacement character and the rest of the store is still saved.
    const bool ok = engine::WriteFileAtomically(
        file_, doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), &error, &syncs);
    syncs_ += syncs;
    if (!ok && !failing_)
        Log(engine::LogLevel::Error,
            "LocalDatabase: could not save " + file_.string() + ": " + error);
    if (ok && failing_)
        Log(engine::LogLevel::Info, "LocalDatabase: saving " + file_.string() + " works again");
    // Remembering the last result logs changes and not repeats: two failures followed by a success
    // give one error line and one info line.
    failing_ = !ok;
    // After a failure the callers hear Faulted, but their values stay in values_ and go out with
    // the next save.
    if (!done.empty())
        mainThread_.Post([done = std::move(done), ok] {
            for (auto& d : done)
                d(ok ? TaskStatus::Completed : TaskStatus::Faulted);
        });
}

// ---- installation ----

std::filesystem::path LocalUserFile(const std::filesystem::path& dataDir) {
    // These names are where existing installations keep their data: after changing one, a player's
    // stored file is no longer found and that service starts empty.
    return dataDir / "user_id";
}

std::filesystem::path LocalDatabaseFile(const std::filesystem::path& dataDir) {
    return dataDir / "database.json";
}

std::filesystem::path LocalBackendFile(const std::filesystem::path& dataDir) {
    return dataDir / "backend.json";
}

std::filesystem::path LocalSocialFile(const std::filesystem::path& dataDir) {
    return dataDir / "social.json";
}

std::filesystem::path DeviceIdFile(const std::filesystem::path& dataDir) {
    return dataDir / "device_id";
}

ServiceSet MakeLocalServices(const std::filesystem::path& dataDir, engine::MainThreadQueue& queue,
                             bool threads) {
    ServiceSet set;
    set.auth = std::make_shared<LocalAuth>(LocalUserFile(dataDir), queue, std::nullopt, threads);
    set.database = std::make_shared<LocalDatabase>(
        LocalDatabaseFile(dataDir), queue, engine::WriteBehind::Options{.threads = threads});
    auto social =
        std::make_shared<LocalSocialSignIn>(LocalSocialFile(dataDir), queue, std::nullopt, threads);
    // The back end asks the social network whose token it was given. The pointer is weak so that
    // the back end does not keep the social service alive; once that is gone, a token counts as
    // unknown.
    set.backend = std::make_shared<LocalBackend>(
        LocalBackendFile(dataDir), queue,
        [social = std::weak_ptr<LocalSocialSignIn>(social)](const std::string& token) {
            auto s = social.lock();
            return s ? s->AccountOf(token) : std::nullopt;
        },
        std::nullopt, threads);
    set.social = std::move(social);
    return set;
}

void InstallServices(ServiceSet set) {
    InstallAuth(std::move(set.auth));
    InstallDatabase(std::move(set.database));
    InstallBackend(std::move(set.backend));
    InstallSocialSignIn(std::move(set.social));
}

// error can be filled although a valid id is returned, as when a damaged file was replaced by a
// new id. Callers tell success by the id not being empty.
std::string LoadDeviceId(const std::filesystem::path& dataDir, std::string& error) {
    const auto file = DeviceIdFile(dataDir);
    if (auto text = engine::ReadWholeFile(file)) {
        std::string id = *text;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
            id.pop_back();
        if (ValidId(id, 64)) return id;
        error = "device id file " + file.string() + " is damaged; " + SetAside(file) +
                "; a new one is made";
    }
    // 128 bits of the system's random source: no two installations share an account.
    unsigned char bytes[16];
    std::string why;
    if (!engine::SystemRandomBytes(bytes, sizeof bytes, why)) {
        error = "could not make a device id: " + why;
        return "";
    }
    std::string id;
    for (const unsigned char b : bytes) {
        static constexpr char kHex[] = "0123456789abcdef";
        // The high four bits come first, so byte 0x3f gives "3f" and 16 bytes give 32 digits,
        // within the 64 accepted on the next run.
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    // The back end knows the player by it: a lost id is a lost account.
    if (!WritePrivateFile(file, id + "\n", &why)) {
        error = "could not keep the device id: " + why;
        return "";
    }
    return id;
}

void InstallLocalServices(const std::filesystem::path& dataDir, bool threads) {
    InstallServices(MakeLocalServices(dataDir, engine::Current().mainThread(), threads));
    std::string error;
    // An empty id is installed too when none could be made or kept; the warning below then gives
    // the reason.
    InstallDeviceId(LoadDeviceId(dataDir, error));
    if (!error.empty()) engine::LogWarning(error);
}

}  // namespace services
