/*
 * Drives the file-backed sign-in, the key-value store and the device id against real files in a
 * scratch directory. Sign-in and store work may run on another thread, but their completions are
 * queued for the main thread, so a test first calls Wait or Flush to let the work end and then
 * eng.Step to receive the answers. A later run of the game is played by destroying a service and
 * building a new one on the same file. Damage and disk trouble are staged by writing the files
 * directly or by putting a directory where a temporary file has to go.
 */
#include "platform/services/local_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/file_io.h"
#include "support/scratch_dir.h"

namespace {

using services::DbValue;
using services::LocalAuth;
using services::LocalDatabase;
using services::TaskStatus;
using vptest::ReadText;
using vptest::ScratchDir;
using vptest::WriteText;

class LocalServicesTest : public ::testing::Test {
  protected:
    // Declared before the engine and so destroyed after it: the directory is still there while the
    // engine goes away.
    ScratchDir dir;
    engine::Engine eng{{.seed = 1}};
    // Taken on the thread that builds the fixture, which is also the one that runs the test body
    // and calls eng.Step.
    std::thread::id mainThread = std::this_thread::get_id();
    // The body runs before eng and dir are destroyed, so installed services can still write what
    // is pending into the directory. It also runs when an ASSERT leaves a test early, which keeps
    // one test's global services out of the next.
    ~LocalServicesTest() override { services::UninstallAll(); }

    // Counts lines, not occurrences: a line holding the text twice counts once. The log keeps
    // growing during a test, so loops take a count beforehand and compare with that count plus the
    // new lines they expect.
    size_t LogCount(const std::string& part) {
        size_t n = 0;
        for (auto& l : eng.log().lines())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

// ---- LocalAuth ----

struct SignInResult {
    // Empty until the completion has run, which tells "no answer yet" apart from an answer of any
    // status.
    std::optional<TaskStatus> status;
    std::string error;
    bool onMainThread = false;
};

// Runs one whole sign-in: Wait lets the work end, the check proves that the answer is only queued,
// and Step delivers it. The completion writes to r by reference, so it has to arrive within that
// single Step, before r goes out of scope.
SignInResult SignIn(engine::Engine& eng, LocalAuth& auth) {
    SignInResult r;
    const auto main = std::this_thread::get_id();
    auth.SignInAnonymously([&r, main](TaskStatus s, const std::string& e) {
        r.status = s;
        r.error = e;
        r.onMainThread = std::this_thread::get_id() == main;
    });
    auth.Wait();
    // Tests whether the optional holds a status at all, not which status it is.
    EXPECT_FALSE(r.status) << "completed before the main thread drained its queue";
    eng.Step(0.016f);
    return r;
}

TEST_F(LocalServicesTest, FirstSignInMakesAUserThatLaterRunsKeep) {
    const auto file = services::LocalUserFile(dir.path());
    std::string uid;
    {
        // The inner scope ends this first run, so the next object can know the user only from the
        // file.
        LocalAuth auth(file, eng.mainThread(), 7);
        EXPECT_EQ(auth.CurrentUserId(), std::nullopt);
        const auto r = SignIn(eng, auth);
        // An ASSERT, because the lines below dereference the user id.
        ASSERT_EQ(r.status, TaskStatus::Completed) << r.error;
        EXPECT_TRUE(r.onMainThread);
        ASSERT_TRUE(auth.CurrentUserId());
        uid = *auth.CurrentUserId();
        EXPECT_EQ(uid.size(), 28u);
        EXPECT_TRUE(LocalAuth::ValidUserId(uid));
        // The whole file is the id and one newline; nothing else may be stored beside it.
        EXPECT_EQ(ReadText(file), uid + "\n");
        // Signing in again keeps the user.
        EXPECT_EQ(SignIn(eng, auth).status, TaskStatus::Completed);
        EXPECT_EQ(auth.CurrentUserId(), uid);
    }
    // The next run starts signed in as the same user, whatever its seed.
    LocalAuth again(file, eng.mainThread(), 99);
    // Checked before any sign-in or frame: the constructor itself has to load the stored user.
    EXPECT_EQ(again.CurrentUserId(), uid);
    EXPECT_EQ(SignIn(eng, again).status, TaskStatus::Completed);
    EXPECT_EQ(again.CurrentUserId(), uid);
    // Other installs get other users.
    LocalAuth other(dir / "other_user", eng.mainThread(), 8);
    // A file of its own stands for another install. It starts without a user, so this sign-in
    // makes one, from seed 8 instead of 7.
    SignIn(eng, other);
    EXPECT_NE(other.CurrentUserId(), uid);
}

TEST_F(LocalServicesTest, DependencyCheckAnswersOnAnotherThreadAndCanSignIn) {
    LocalAuth auth(services::LocalUserFile(dir.path()), eng.mainThread(), 1, /*threads=*/true);
    // These flags are set on another thread, hence atomic. signedIn needs no such care, as its
    // completion runs inside eng.Step on this thread.
    std::atomic<bool> available = false, checkedElsewhere = false, fixedElsewhere = false;
    std::optional<TaskStatus> signedIn;
    const auto main = mainThread;
    // As the start-up screen does: the check's continuation starts the sign-in.
    auth.CheckDependencies([&](bool ok) {
        available = ok;
        checkedElsewhere = std::this_thread::get_id() != main;
        // Starts the sign-in from inside a callback on the other thread. The Wait below has to
        // cover this chained work as well, or the single Step after it would find no completion to
        // run.
        auth.SignInAnonymously([&](TaskStatus s, const std::string&) { signedIn = s; });
    });
    auth.FixDependencies([&] { fixedElsewhere = std::this_thread::get_id() != main; });
    auth.Wait();
    EXPECT_TRUE(available);
    EXPECT_TRUE(checkedElsewhere);
    EXPECT_TRUE(fixedElsewhere);
    // The dependency callbacks have already run on the other thread, while the sign-in answer
    // still waits for a frame.
    EXPECT_FALSE(signedIn);
    eng.Step(0.016f);
    EXPECT_EQ(signedIn, TaskStatus::Completed);
    EXPECT_TRUE(auth.CurrentUserId());
}

TEST_F(LocalServicesTest, ADamagedUserFileIsSetAsideAndNeverUsed) {
    const auto file = services::LocalUserFile(dir.path());
    // Each text breaks the rule of one line holding a plain id: nothing at all, path characters, a
    // blank, a second line, a non-ASCII letter, a NUL. 129 characters is one more than the longest
    // id allowed. The last entry gives its length, 3, because a string built from the bare literal
    // would end at the NUL.
    const std::string bad[] = {"",
                               "\n",
                               "../../etc/passwd",
                               "users/x",
                               "a b",
                               "id\nsecond",
                               std::string(129, 'a'),
                               "caf\xC3\xA9",
                               std::string("a\0b", 3)};
    for (const auto& text : bad) {
        // Written as JSON so that newlines and NULs show up in a failure message. The replace
        // handler keeps dump from throwing on bytes that are not UTF-8.
        SCOPED_TRACE(
            nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        const size_t logs = LogCount("is damaged");
        // Overwrites the good id that the previous round's sign-in left in the file.
        WriteText(file, text);
        LocalAuth auth(file, eng.mainThread(), 3);
        EXPECT_EQ(auth.CurrentUserId(), std::nullopt);
        eng.Step(0.016f);
        EXPECT_EQ(LogCount("is damaged"), logs + 1);
        // The damaged bytes are kept unchanged. The copy from the previous round is still there at
        // this point, so setting a file aside has to replace an older one.
        EXPECT_EQ(ReadText(dir / "user_id.damaged"), text);
        // A new user is made at the next sign-in, and kept.
        EXPECT_EQ(SignIn(eng, auth).status, TaskStatus::Completed);
        ASSERT_TRUE(auth.CurrentUserId());
        EXPECT_TRUE(LocalAuth::ValidUserId(*auth.CurrentUserId()));
        EXPECT_EQ(ReadText(file), *auth.CurrentUserId() + "\n");
    }
    // The longest id that is allowed, with a Windows line end, still loads.
    const std::string longest(128, 'Z');
    // 128 characters is the upper limit itself, and both characters of the line end must be
    // dropped for the comparison below to hold.
    WriteText(file, longest + "\r\n");
    EXPECT_EQ(LocalAuth(file, eng.mainThread()).CurrentUserId(), longest);
}

// A user becomes current only once the id is on disk. If a failed save still signed the player in,
// the next run would not find that id and would make a different user.
TEST_F(LocalServicesTest, SignInFailsWhenTheUserCannotBeKept) {
    const auto file = dir / "user_id";
    // The id is first written under this name, and a directory of the same name makes that fail.
    std::filesystem::create_directory(dir / "user_id.tmp");  // no temporary file can be made
    LocalAuth auth(file, eng.mainThread(), 1);
    const auto r = SignIn(eng, auth);
    EXPECT_EQ(r.status, TaskStatus::Faulted);
    EXPECT_NE(r.error.find("could not keep the new user id"), std::string::npos) << r.error;
    EXPECT_EQ(auth.CurrentUserId(), std::nullopt);
    // Once the disk works again a retry succeeds.
    std::filesystem::remove(dir / "user_id.tmp");
    EXPECT_EQ(SignIn(eng, auth).status, TaskStatus::Completed);
    EXPECT_TRUE(auth.CurrentUserId());
}

// ---- LocalDatabase ----

struct ReadResult {
    std::optional<TaskStatus> status;
    // Starts as none, which is also what a path without a value reads as. Only the status tells an
    // answered read from one that never completed.
    DbValue value;
};

// Reads one path and runs the frame that delivers the answer. As in SignIn, the completion refers
// to a local, so a single Step has to be enough.
ReadResult ReadNow(engine::Engine& eng, LocalDatabase& db, const std::string& path) {
    ReadResult r;
    db.Read(path, [&r](TaskStatus s, const DbValue& v) {
        r.status = s;
        r.value = v;
    });
    EXPECT_FALSE(r.status) << "a read completes on a later frame";
    eng.Step(0.016f);
    return r;
}

TEST_F(LocalServicesTest, ValuesOfEveryKindPersistAcrossRuns) {
    const auto file = services::LocalDatabaseFile(dir.path());
    // Values that a careless trip through JSON would change. The largest 64-bit integer,
    // 9223372036854775807, would become 9223372036854775808 as a double, and the string holds
    // quotes, a non-ASCII letter and a newline that need escaping or exact bytes.
    const std::pair<std::string, DbValue> values[] = {
        {"users/u1/credits", std::int64_t{9'223'372'036'854'775'807}},
        {"users/u1/debt", std::int64_t{INT64_MIN}},
        {"users/u1/ratio", 0.1},
        {"users/u1/flag", true},
        {"users/u1/name", std::string("Jo \"Ace\" \xC3\xA9\n")},
        {"users/u2/credits", std::int64_t{0}},
        {"a", 2.0},  // a whole double stays a double
    };
    {
        // No Flush follows in this scope: the destructor has to write whatever is still pending
        // before the next object opens the file.
        LocalDatabase db(file, eng.mainThread());
        for (auto& [p, v] : values)
            db.Write(p, v);
        // Reads see the newest writes at once, before the file has them.
        EXPECT_EQ(ReadNow(eng, db, "users/u1/credits").value, values[0].second);
    }
    LocalDatabase db(file, eng.mainThread());
    for (auto& [p, v] : values) {
        SCOPED_TRACE(p);
        const auto r = ReadNow(eng, db, p);
        EXPECT_EQ(r.status, TaskStatus::Completed);
        // Compares the kind as well as the number, so 2.0 coming back as the integer 2 would fail
        // here.
        EXPECT_EQ(r.value, v);
    }
    // A path without a value, or a node above values, reads as none.
    EXPECT_EQ(ReadNow(eng, db, "users/u3/credits").value, DbValue{});
    EXPECT_EQ(ReadNow(eng, db, "users/u1").value, DbValue{});
    // Writing none removes the value.
    db.Write("users/u1/flag", std::monostate{});
    // The removal has to be in the file before its text is searched below.
    db.Flush();
    EXPECT_EQ(ReadNow(eng, db, "users/u1/flag").value, DbValue{});
    // The key itself must be gone. A null left in its place would make the whole file count as
    // damaged at the next load.
    EXPECT_EQ(ReadText(file).find("flag"), std::string::npos);
}

TEST_F(LocalServicesTest, WritesLandInOrderAndTheNewestWins) {
    const auto file = services::LocalDatabaseFile(dir.path());
    LocalDatabase db(file, eng.mainThread());
    std::vector<int> completed;
    // Writes to one path may be merged on the way to the file, yet each one still gets its own
    // completion: 1000 calls, 1000 answers, in the order 0 to 999.
    for (int i = 0; i < 1000; ++i)
        db.Write("users/u/credits", std::int64_t{i}, [&completed, i](TaskStatus s) {
            EXPECT_EQ(s, TaskStatus::Completed);
            completed.push_back(i);
        });
    db.Write("users/u/other", std::int64_t{5});
    db.Flush();
    // Flush waits for the file but does not run completions, so the vector is touched by this
    // thread alone and needs no lock.
    EXPECT_TRUE(completed.empty()) << "completions run on the main thread";
    eng.Step(0.016f);
    ASSERT_EQ(completed.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(completed.begin(), completed.end()));
    const auto doc = nlohmann::json::parse(ReadText(file));
    // The values object is flat: the whole path, slashes included, is a single key.
    EXPECT_EQ(doc["values"]["users/u/credits"], 999);
    EXPECT_EQ(doc["values"]["users/u/other"], 5);
    // A finished save leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "database.json.tmp"));
}

TEST_F(LocalServicesTest, PathsThatCouldSteerAFileAreRejected) {
    LocalDatabase db(services::LocalDatabaseFile(dir.path()), eng.mainThread());
    // Covers empty segments, dots, leading and trailing slashes, and characters outside letters,
    // digits, underscore and hyphen. The last entry gives its length, 9, since without it the
    // string would stop at the NUL and become the valid path users/a.
    const std::string bad[] = {"",
                               "/",
                               "users//credits",
                               "users/./credits",
                               "users/../x",
                               "/users/x",
                               "users/x/",
                               "users/a b/c",
                               "users/\xC3\xA9/c",
                               "users/x\n",
                               "users/x\\y",
                               "users/x.json",
                               "..a/b",
                               std::string("users/a\0b", 9)};
    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        const size_t logs = LogCount("rejected");
        // Captured by reference and gone at the end of the round, so both completions must run in
        // this round's Step.
        std::optional<TaskStatus> wrote, read;
        db.Write(path, std::int64_t{1}, [&](TaskStatus s) { wrote = s; });
        db.Read(path, [&](TaskStatus s, const DbValue&) { read = s; });
        eng.Step(0.016f);
        EXPECT_EQ(wrote, TaskStatus::Faulted);
        EXPECT_EQ(read, TaskStatus::Faulted);
        // One line for the write and one for the read.
        EXPECT_EQ(LogCount("rejected"), logs + 2);
    }
    EXPECT_TRUE(LocalDatabase::ValidPath("a"));
    EXPECT_TRUE(LocalDatabase::ValidPath("users/Ab9_-x/credits"));
    // Every write so far was refused, so even a flush has nothing to save and must not create the
    // file.
    db.Flush();
    EXPECT_FALSE(std::filesystem::exists(services::LocalDatabaseFile(dir.path())));
    // A value JSON cannot hold is refused as well, not stored as something else.
    std::optional<TaskStatus> wrote;
    // The path is valid, so only the value can be the reason for the refusal. The JSON library
    // would write NaN as null, which the loader treats as damage.
    db.Write("users/u/ratio", std::nan(""), [&](TaskStatus s) { wrote = s; });
    eng.Step(0.016f);
    EXPECT_EQ(wrote, TaskStatus::Faulted);
}

TEST_F(LocalServicesTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const auto file = services::LocalDatabaseFile(dir.path());
    // From broken text to wrong shapes and then single bad entries: an invalid path, a nested
    // object, a null, and 18446744073709551615, which is above the signed 64-bit range. One bad
    // entry condemns the whole file; it is not skipped while the rest is kept.
    const std::string bad[] = {
        "",
        "{\"format\":\"videopoker-database\",\"version\":1,\"values\":{\"users/u/cre",
        "[]",
        R"({"format":7,"values":{}})",
        R"({"format":"other","values":{}})",
        R"({"format":"videopoker-database","values":[]})",
        R"({"format":"videopoker-database","values":{"users/../x":1}})",
        R"({"format":"videopoker-database","values":{"users/u/credits":{"nested":1}}})",
        R"({"format":"videopoker-database","values":{"users/u/credits":null}})",
        R"({"format":"videopoker-database","values":{"users/u/credits":18446744073709551615}})",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        // Removes the previous round's copy, so the comparison below can only be met by the file
        // set aside in this round.
        std::filesystem::remove(dir / "database.json.damaged");
        WriteText(file, text);
        const size_t logs = LogCount("is damaged");
        {
            LocalDatabase db(file, eng.mainThread());
            eng.Step(0.016f);
            EXPECT_EQ(LogCount("is damaged"), logs + 1);
            EXPECT_EQ(ReadText(dir / "database.json.damaged"), text);
            EXPECT_EQ(ReadNow(eng, db, "users/u/credits").value, DbValue{});
            // Saved when the scope ends. The object built after it shows that a store which began
            // with a damaged file persists normally again.
            db.Write("users/u/credits", std::int64_t{42});
        }
        LocalDatabase db(file, eng.mainThread());
        EXPECT_EQ(ReadNow(eng, db, "users/u/credits").value, DbValue{std::int64_t{42}});
    }
}

TEST_F(LocalServicesTest, ASaveCutShortLeavesTheLastStore) {
    const auto file = services::LocalDatabaseFile(dir.path());
    {
        LocalDatabase db(file, eng.mainThread());
        // Reaches the file when the scope ends, giving the complete store that must survive.
        db.Write("users/u/credits", std::int64_t{900000});
    }
    // Killed while writing the next one: only its temporary file is partial.
    WriteText(dir / "database.json.tmp", ReadText(file).substr(0, 30));
    LocalDatabase db(file, eng.mainThread());
    EXPECT_EQ(ReadNow(eng, db, "users/u/credits").value, DbValue{std::int64_t{900000}});
    // A leftover temporary file is an expected state: it is neither loaded nor mentioned in the
    // log.
    EXPECT_EQ(LogCount("LocalDatabase"), 0u);
    db.Write("users/u/credits", std::int64_t{1});
    db.Flush();
    // The next save writes over the partial file and then moves it into place, so the leftover
    // disappears.
    EXPECT_FALSE(std::filesystem::exists(dir / "database.json.tmp"));
}

TEST_F(LocalServicesTest, AFailedSaveIsReportedAndLoggedOnce) {
    const auto file = services::LocalDatabaseFile(dir.path());
    LocalDatabase db(file, eng.mainThread());
    // The store is saved through this name first, so a directory there makes each save fail until
    // it is removed.
    std::filesystem::create_directory(dir / "database.json.tmp");
    std::vector<TaskStatus> results;
    for (int i = 0; i < 3; ++i) {
        db.Write("users/u/credits", std::int64_t{i}, [&](TaskStatus s) { results.push_back(s); });
        // Flushing after each write forces three separate save attempts. Without it the writes
        // could share one, and the single log line below would prove nothing.
        db.Flush();
    }
    eng.Step(0.016f);
    EXPECT_EQ(results, std::vector<TaskStatus>(3, TaskStatus::Faulted));
    // Three failed saves give one line: the log records the change to failing, and later the
    // change back, not each attempt.
    EXPECT_EQ(LogCount("could not save"), 1u);
    // The value stays in memory and reaches the disk with the next write that works.
    EXPECT_EQ(ReadNow(eng, db, "users/u/credits").value, DbValue{std::int64_t{2}});
    std::filesystem::remove(dir / "database.json.tmp");
    db.Write("users/u/other", std::int64_t{1});
    db.Flush();
    eng.Step(0.016f);
    EXPECT_EQ(LogCount("works again"), 1u);
    // Only users/u/other was written after the disk recovered, yet credits is there too, because a
    // save writes the whole store from memory.
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["values"]["users/u/credits"], 2);
}

TEST_F(LocalServicesTest, WithoutThreadsTheWorkIsInlineAndCompletionsStillWaitForTheFrame) {
    LocalAuth auth(services::LocalUserFile(dir.path()), eng.mainThread(), 1, /*threads=*/false);
    // With no thread to do the work, SignIn's own check still requires that the answer is not
    // handed over before the frame.
    const SignInResult r = SignIn(eng, auth);
    EXPECT_EQ(r.status, TaskStatus::Completed);
    EXPECT_TRUE(r.onMainThread);
    const auto uid = *auth.CurrentUserId();
    EXPECT_EQ(ReadText(dir / "user_id"), uid + "\n");

    const auto file = services::LocalDatabaseFile(dir.path());
    // The gap is the least time between two writes of the file. 200 ms is long against a test
    // frame, so a second write right after the first is normally held back.
    LocalDatabase db(file, eng.mainThread(),
                     {.threads = false, .gap = std::chrono::milliseconds(200)});
    std::vector<int> completed;
    auto write = [&](int i) {
        db.Write("users/u/credits", std::int64_t{i}, [&completed, i](TaskStatus s) {
            EXPECT_EQ(s, TaskStatus::Completed);
            completed.push_back(i);
        });
    };
    write(1);  // not inside the call: between frames
    // writeCount counts saves of the file, not calls to Write.
    EXPECT_EQ(db.writeCount(), 0);
    eng.Step(0.016f);
    const auto first = engine::WriteBehind::Clock::now();
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["values"]["users/u/credits"], 1);
    EXPECT_TRUE(completed.empty());  // posted for the next frame
    write(2);
    write(3);  // within the gap: held back for a later frame
    eng.Step(0.016f);
    // The gap is real time: on a loaded machine it may already have passed here.
    if (engine::WriteBehind::Clock::now() - first < std::chrono::milliseconds(200)) {
        EXPECT_EQ(db.writeCount(), 1);
    }
    // The completion of write 1 was queued during the previous Step and runs in this one. Writes 2
    // and 3 must not be answered yet.
    EXPECT_EQ(completed, std::vector<int>{1});
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    eng.Step(0.016f);  // the poll posted by the write finds the gap passed
    // Writes 2 and 3 share one save, so the count goes from 1 to 2 and the file holds the newer
    // value, 3.
    EXPECT_EQ(db.writeCount(), 2);
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["values"]["users/u/credits"], 3);
    eng.Step(0.016f);
    // The one save answers both writes it covered, in the order they were made.
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3}));
    // A numbered write (the balance's) waits for the frame too, its gap long passed.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    db.WriteOrdered("users/u/credits", std::int64_t{4}, 1, {});
    EXPECT_EQ(db.writeCount(), 2);
    eng.Step(0.016f);
    EXPECT_EQ(db.writeCount(), 3);
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["values"]["users/u/credits"], 4);
}

TEST_F(LocalServicesTest, ABurstOfWritesIsWrittenTogether) {
    const auto file = services::LocalDatabaseFile(dir.path());
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "writer thread" : "inline");
        LocalDatabase db(file, eng.mainThread(),
                         {.threads = threads, .gap = std::chrono::hours(1)});
        db.Write("users/u/credits", std::int64_t{0});
        // Uses up the first save, which no gap holds back, so that the 50 writes below all fall
        // inside the gap.
        db.Flush();
        for (int i = 1; i <= 50; ++i)
            db.Write("users/u/credits", std::int64_t{i});
        eng.Step(0.016f);
        EXPECT_EQ(db.writeCount(), 1);
        db.Flush();
        // Flush ignores the gap and saves all 50 writes at once.
        EXPECT_EQ(db.writeCount(), 2);
        // Two syncs for each of the two saves.
        EXPECT_EQ(db.syncCount(), 4);
        EXPECT_EQ(nlohmann::json::parse(ReadText(file))["values"]["users/u/credits"], 50);
    }
}

TEST_F(LocalServicesTest, InstallLocalServicesPutsBothInTheDataDirectory) {
    services::InstallLocalServices(dir.path());
    ASSERT_NE(services::DefaultAuth(), nullptr);
    ASSERT_NE(services::DefaultDatabase(), nullptr);
    std::optional<TaskStatus> s;
    services::DefaultAuth()->SignInAnonymously([&](TaskStatus st, const std::string&) { s = st; });
    // Wait is called on the concrete class, which the cast may assume because InstallLocalServices
    // has just installed a LocalAuth.
    static_cast<LocalAuth*>(services::DefaultAuth())->Wait();
    eng.Step(0.016f);
    ASSERT_EQ(s, TaskStatus::Completed);
    const auto uid = *services::DefaultAuth()->CurrentUserId();
    services::DefaultDatabase()->Write("users/" + uid + "/credits", std::int64_t{500000});
    // Has to come before the files are read. The fixture's destructor calls it again, so a call
    // with nothing installed must do no harm.
    services::UninstallAll();  // writes what is pending
    EXPECT_EQ(ReadText(dir / "user_id"), uid + "\n");
    EXPECT_EQ(nlohmann::json::parse(
                  ReadText(dir / "database.json"))["values"]["users/" + uid + "/credits"],
              500000);
}

}  // namespace

namespace {

// A new installation gets 128 bits of the system's random source, kept for the player alone;
// an id an earlier build made (another length) is still used, a damaged one replaced.
TEST(DeviceIdTest, MadeOnceFromTheSystemsRandomSourceAndKept) {
    ScratchDir a, b;
    std::string error;
    const std::string id = services::LoadDeviceId(a.path(), error);
    EXPECT_EQ(error, "");
    // 32 hexadecimal digits of 4 bits each make the 128 bits.
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(ReadText(services::DeviceIdFile(a.path())), id + "\n");
    const auto perms = std::filesystem::status(services::DeviceIdFile(a.path())).permissions();
    // The mask leaves only the read, write and execute bits, which must be exactly 0600: nothing
    // for the group or others.
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The second call on the same directory must read the stored id, not make another.
    EXPECT_EQ(services::LoadDeviceId(a.path(), error), id);
    EXPECT_NE(services::LoadDeviceId(b.path(), error), id);

    struct Case {
        const char* what;
        std::string stored;
        // True if the stored id is used as it stands, false if it is set aside and replaced.
        bool kept;
    };
    // 64 characters is the longest id accepted, so 65 is the first length refused.
    const Case cases[] = {
        {"an earlier build's shorter id", "0123456789abcdef\n", true},
        {"the longest id read", std::string(64, 'f') + "\n", true},
        {"too long", std::string(65, 'f') + "\n", false},
        {"a blank in it", "0123 4567\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir d;
        WriteText(services::DeviceIdFile(d.path()), c.stored);
        // The string is shared by all rounds, so a message from an earlier one must not be taken
        // for this one's.
        error.clear();
        const std::string got = services::LoadDeviceId(d.path(), error);
        if (c.kept) {
            EXPECT_EQ(got + "\n", c.stored);
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(got.size(), 32u);
            // A message here does not mean that there is no id: the call reports the damage and
            // still returns a usable new one.
            EXPECT_NE(error.find("damaged"), std::string::npos) << error;
            EXPECT_TRUE(std::filesystem::exists(
                engine::WithSuffix(services::DeviceIdFile(d.path()), ".damaged")));
        }
    }
}

}  // namespace
