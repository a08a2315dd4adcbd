// One suite per service interface, run against every implementation: the embedded one and
// the remote one on a real server (SQLite and PostgreSQL).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/services/local_services.h"
#include "support/contract_backings.h"
#include "support/scratch_dir.h"
#include "support/service_backing.h"

namespace {

using services::DbValue;
using services::ServiceSet;
using services::TaskStatus;
using vptest::PumpUntil;

// The service calls answer through callbacks, so the helpers start a call, pump the engine until
// the callback has run and hand the answer back as a plain value. The callbacks write to locals of
// the helper by reference, so the wait has to come before the return. The test parameter is the
// name of the backing.
class ContractTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        backing = vptest::ContractBacking(GetParam());
        // A fatal failure in SetUp keeps the test body from running, and the null check has to
        // come before problem() is called on the pointer.
        ASSERT_TRUE(backing);
        ASSERT_EQ(backing->problem(), "");
    }
    void TearDown() override { devices.clear(); }

    // The services of a new run on the device with this data directory.
    ServiceSet& Run(const std::filesystem::path& dataDir) {
        std::filesystem::create_directories(dataDir);
        // Calling this twice with one directory gives two runs of the same device; another
        // directory is another device.
        devices.push_back(backing->Make(dataDir, eng.mainThread()));
        return devices.back();
    }
    // Destroys the service sets, so references taken from Run() must not be used afterwards. Tests
    // keep what they need, such as the user id, as copies.
    void EndRuns() { devices.clear(); }

    // Returns the user id, or an empty string when there is none. It also checks that the answer
    // arrives on the thread that pumps the engine, which is what lets the other callbacks write to
    // plain locals.
    std::string SignIn(services::Auth& auth) {
        std::optional<TaskStatus> status;
        std::string error;
        bool onMain = false;
        const auto main = std::this_thread::get_id();
        auth.SignInAnonymously([&](TaskStatus s, const std::string& e) {
            status = s;
            error = e;
            onMain = std::this_thread::get_id() == main;
        });
        EXPECT_TRUE(PumpUntil(eng, [&] { return status.has_value(); }));
        EXPECT_EQ(status, TaskStatus::Completed) << error;
        EXPECT_TRUE(onMain);
        return auth.CurrentUserId().value_or("");
    }

    std::pair<TaskStatus, DbValue> Read(services::RealtimeDatabase& db, const std::string& path) {
        std::optional<std::pair<TaskStatus, DbValue>> r;
        db.Read(path, [&](TaskStatus s, const DbValue& v) { r.emplace(s, v); });
        EXPECT_TRUE(PumpUntil(eng, [&] { return r.has_value(); }));
        // Without an answer the result is Cancelled, which does not compare equal to the Completed
        // or Faulted a test expects.
        return r.value_or(std::pair{TaskStatus::Cancelled, DbValue{}});
    }

    TaskStatus Write(services::RealtimeDatabase& db, const std::string& path, DbValue v) {
        std::optional<TaskStatus> r;
        db.Write(path, std::move(v), [&](TaskStatus s) { r = s; });
        EXPECT_TRUE(PumpUntil(eng, [&] { return r.has_value(); }));
        return r.value_or(TaskStatus::Cancelled);
    }

    // Like Read(), but the answer also carries the number stored with the value.
    std::pair<TaskStatus, services::DbEntry> ReadEntry(services::RealtimeDatabase& db,
                                                       const std::string& path) {
        std::optional<std::pair<TaskStatus, services::DbEntry>> r;
        db.ReadEntry(path, [&](TaskStatus s, const services::DbEntry& e) { r.emplace(s, e); });
        EXPECT_TRUE(PumpUntil(eng, [&] { return r.has_value(); }));
        return r.value_or(std::pair{TaskStatus::Cancelled, services::DbEntry{}});
    }

    // The entry in the answer is what the record holds after the call, which need not be the value
    // passed in.
    std::pair<TaskStatus, services::DbEntry> WriteOrdered(services::RealtimeDatabase& db,
                                                          const std::string& path, DbValue v,
                                                          std::int64_t seq) {
        std::optional<std::pair<TaskStatus, services::DbEntry>> r;
        db.WriteOrdered(path, std::move(v), seq,
                        [&](TaskStatus s, const services::DbEntry& e) { r.emplace(s, e); });
        EXPECT_TRUE(PumpUntil(eng, [&] { return r.has_value(); }));
        return r.value_or(std::pair{TaskStatus::Cancelled, services::DbEntry{}});
    }

    // Starts out as a failure: ok turns true only in the success callback, so an error or a
    // missing answer both leave it false.
    struct Login {
        bool ok = false;
        services::LoginResult result;
        services::BackendError error;
    };
    Login DeviceLogin(services::GameBackend& b, const std::string& device, bool create) {
        Login l;
        bool done = false;
        b.LoginWithAndroidDeviceID(
            device, create,
            [&](const services::LoginResult& r) {
                // Replaces the whole struct, so a success carries an empty error.
                l = {true, r, {}};
                done = true;
            },
            [&](const services::BackendError& e) {
                l.error = e;
                done = true;
            });
        EXPECT_TRUE(PumpUntil(eng, [&] { return done; }));
        return l;
    }
    // Uses the title id the back end holds at the time of the call, so SetTitleId() has to come
    // first.
    Login SocialLogin(services::GameBackend& b, const std::string& token, bool create) {
        Login l;
        bool done = false;
        b.LoginWithSocial(
            token, b.TitleId(), create,
            [&](const services::LoginResult& r) {
                l = {true, r, {}};
                done = true;
            },
            [&](const services::BackendError& e) {
                l.error = e;
                done = true;
            });
        EXPECT_TRUE(PumpUntil(eng, [&] { return done; }));
        return l;
    }
    // nullopt when the read failed.
    std::optional<std::map<std::string, std::int32_t>> Stats(services::GameBackend& b) {
        std::optional<std::map<std::string, std::int32_t>> out;
        bool done = false;
        b.GetPlayerStatistics(
            [&](const std::vector<services::StatisticValue>& v) {
                // The map is made before the loop, so a player without statistics gives an empty
                // map and not the nullopt of a failed read.
                out.emplace();
                for (auto& s : v)
                    (*out)[s.StatisticName] = s.Value;
                done = true;
            },
            [&](const services::BackendError&) { done = true; });
        EXPECT_TRUE(PumpUntil(eng, [&] { return done; }));
        return out;
    }
    bool Update(services::GameBackend& b, std::vector<services::StatisticValue> stats) {
        // Two flags are needed because both callbacks end the wait but only one of them means
        // success.
        bool ok = false, done = false;
        b.UpdatePlayerStatistics(
            stats,
            [&] {
                ok = true;
                done = true;
            },
            [&](const services::BackendError&) { done = true; });
        EXPECT_TRUE(PumpUntil(eng, [&] { return done; }));
        return ok;
    }
    services::SocialLoginResult SocialSignIn(services::SocialSignIn& s,
                                             std::vector<std::string> perms) {
        bool inited = false;
        // A service set is initialized once, before its first sign-in; later sign-ins on the same
        // set skip this step.
        if (!s.IsInitialized()) {
            s.Init([&] { inited = true; }, [](bool) {});
            EXPECT_TRUE(PumpUntil(eng, [&] { return inited; }));
        }
        std::optional<services::SocialLoginResult> r;
        s.LogInWithReadPermissions(perms, [&](const services::SocialLoginResult& x) { r = x; });
        EXPECT_TRUE(PumpUntil(eng, [&] { return r.has_value(); }));
        // The fallback carries an error text, so a missing answer cannot pass for a successful
        // sign-in.
        return r.value_or(services::SocialLoginResult{false, "no answer"});
    }
    services::GraphResult Graph(services::SocialSignIn& s, const std::string& query) {
        std::optional<services::GraphResult> r;
        s.API(query, [&](const services::GraphResult& x) { r = x; });
        EXPECT_TRUE(PumpUntil(eng, [&] { return r.has_value(); }));
        return r.value_or(services::GraphResult{"no answer", "", {}});
    }

    // Members are destroyed in reverse order: the services go first, then the backing that made
    // them, then the engine whose main thread they were given, and last the directory their data
    // lies in. Keep this order when adding members.
    vptest::ScratchDir dir;
    engine::Engine eng{{.seed = 1}};
    std::shared_ptr<vptest::ServiceBacking> backing;
    // A deque, because Run() hands out references and push_back on a deque leaves references to
    // the existing elements valid. A vector could move them when it grows.
    std::deque<ServiceSet> devices;
};

using AuthContract = ContractTest;
using DatabaseContract = ContractTest;
using BackendContract = ContractTest;
using SocialContract = ContractTest;

TEST_P(AuthContract, SignsInAnonymouslyAndLaterRunsKeepTheUser) {
    auto& first = *Run(dir / "phone").auth;
    EXPECT_EQ(first.CurrentUserId(), std::nullopt);
    // The check may answer on another thread; it only says whether the sign-in can run.
    std::atomic<bool> available = false, checked = false;
    first.CheckDependencies([&](bool ok) {
        // The answer is stored before the flag the pump waits for, so once checked reads true,
        // available already holds the result.
        available = ok;
        checked = true;
    });
    ASSERT_TRUE(PumpUntil(eng, [&] { return checked.load(); }));
    EXPECT_TRUE(available);

    const std::string uid = SignIn(first);
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(SignIn(first), uid) << "signing in again keeps the user";
    EndRuns();

    auto& again = *Run(dir / "phone").auth;
    // Read before SignIn() is called in this run, so the user can only come from what the earlier
    // run left behind.
    EXPECT_EQ(again.CurrentUserId(), uid) << "a later run starts signed in";
    EXPECT_EQ(SignIn(again), uid);
    EXPECT_NE(SignIn(*Run(dir / "other phone").auth), uid) << "another device, another user";
}

TEST_P(DatabaseContract, TheCreditsRecordReadsBackEveryWholeBalance) {
    auto& run = Run(dir / "phone");
    const std::string path = "users/" + SignIn(*run.auth) + "/credits";
    auto [status, value] = Read(*run.database, path);
    EXPECT_EQ(status, TaskStatus::Completed);
    // The status is Completed, so a missing value is an ordinary answer and not an error.
    EXPECT_EQ(value, DbValue{}) << "a new player's record has no credits";

    // The two extremes show that the number is kept as a 64-bit integer all the way: a trip
    // through a double would round 9223372036854775807 up to 9223372036854775808. Each value also
    // overwrites the one before it.
    for (std::int64_t v :
         {std::int64_t{12345678}, std::int64_t{0}, std::int64_t{-5},
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Write(*run.database, path, v), TaskStatus::Completed);
        EXPECT_EQ(Read(*run.database, path), std::pair(TaskStatus::Completed, DbValue{v}));
    }
}

TEST_P(DatabaseContract, TheNewestOfABurstWinsAndOutlivesTheRun) {
    auto& run = Run(dir / "phone");
    const std::string uid = SignIn(*run.auth);
    const std::string path = "users/" + uid + "/credits";
    // A balance counted up in fifty steps: every write completes, the last one stays.
    int completed = 0, faulted = 0;
    // The writes are started without waiting for one another, so they may overlap. Their values
    // run from 1001 to 1050, and the last one started has to be the one that stays.
    for (int i = 1; i <= 50; ++i)
        run.database->Write(path, std::int64_t{1000 + i}, [&](TaskStatus s) {
            // The conditional picks one of the two counters itself, not a copy, so the increment
            // lands in it.
            ++(s == TaskStatus::Completed ? completed : faulted);
        });
    // The locals are captured by reference, so all fifty answers have to be in before the test
    // goes on. Counting failures as well lets the wait end when a write faults.
    ASSERT_TRUE(PumpUntil(eng, [&] { return completed + faulted == 50; }));
    EXPECT_EQ(completed, 50);
    EXPECT_EQ(Read(*run.database, path).second, DbValue{std::int64_t{1050}});
    EndRuns();
    auto& later = Run(dir / "phone");
    // The path contains the user id, so the later run must sign in as the same user for the record
    // to be its own.
    EXPECT_EQ(SignIn(*later.auth), uid);
    EXPECT_EQ(Read(*later.database, path).second, DbValue{std::int64_t{1050}});
}

// A numbered write lands only above the stored number; an older one changes nothing and is
// answered with the newer entry, which tells the writer its newer value is there already.
TEST_P(DatabaseContract, OrderedWritesLandOnlyAboveTheStoredNumber) {
    using services::DbEntry;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    auto& run = Run(dir / "phone");
    const std::string uid = SignIn(*run.auth);
    const std::string path = "users/" + uid + "/credits";
    // Builds the expected answer. The status is Completed for a write that lost as well; only the
    // returned entry shows which value won.
    const auto entry = [](std::int64_t v, std::int64_t seq) {
        return std::pair{TaskStatus::Completed, DbEntry{DbValue{v}, seq}};
    };
    // A record nobody has written reads as an empty entry, and the first step below lands on it
    // with number 5.
    EXPECT_EQ(ReadEntry(*run.database, path), std::pair(TaskStatus::Completed, DbEntry{}));

    // The rows run in order on one record, so each starts from what the row before left. After 100
    // with number 5, the write of 200 with number 3 changes nothing, while -5 with number 6 lands
    // although it is the smaller value: only the number decides.
    const struct {
        const char* name;
        std::int64_t value, seq;
        std::int64_t storedValue, storedSeq;
    } steps[] = {
        {"a first write", 100, 5, 100, 5},
        {"an older one", 200, 3, 100, 5},
        {"the same number", 300, 5, 100, 5},
        {"a newer one", -5, 6, -5, 6},
        {"the highest number", kMax, kMax, kMax, kMax},
        {"nothing goes above it", 1, kMax, kMax, kMax},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(WriteOrdered(*run.database, path, s.value, s.seq),
                  entry(s.storedValue, s.storedSeq));
        // Reads the record again, so the answer to the write is checked against what is really
        // stored.
        EXPECT_EQ(ReadEntry(*run.database, path), entry(s.storedValue, s.storedSeq));
    }
    // Numbers start at 1. The stored number is already the highest one here, so Faulted shows that
    // zero and below are refused as invalid, not just answered as older writes.
    for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-1}}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(WriteOrdered(*run.database, path, 7, bad).first, TaskStatus::Faulted);
    }
    // A write without a number lands and leaves the number as it was.
    EXPECT_EQ(Write(*run.database, path, std::int64_t{42}), TaskStatus::Completed);
    // The value is now 42 but the number is still the highest, so a numbered write could not
    // replace it.
    EXPECT_EQ(ReadEntry(*run.database, path), entry(42, kMax));
    EXPECT_EQ(Read(*run.database, path).second, DbValue{std::int64_t{42}});
    EndRuns();
    EXPECT_EQ(ReadEntry(*Run(dir / "phone").database, path), entry(42, kMax))
        << "the number outlives the run";
}

TEST_P(DatabaseContract, ABurstOfNumberedWritesEndsWithTheNewest) {
    auto& run = Run(dir / "phone");
    const std::string path = "users/" + SignIn(*run.auth) + "/credits";
    int completed = 0, faulted = 0;
    // Takes the maximum, so the check does not depend on the order in which the answers arrive.
    std::int64_t newestSeen = 0;
    for (int i = 1; i <= 50; ++i)
        run.database->WriteOrdered(path, std::int64_t{1000 + i}, i,
                                   [&](TaskStatus s, const services::DbEntry& e) {
                                       ++(s == TaskStatus::Completed ? completed : faulted);
                                       newestSeen = std::max(newestSeen, e.seq);
                                   });
    ASSERT_TRUE(PumpUntil(eng, [&] { return completed + faulted == 50; }));
    // A write that is overtaken by a newer one still counts as completed, so no step of the burst
    // may fault.
    EXPECT_EQ(completed, 50);
    EXPECT_EQ(newestSeen, 50);
    // Value and number must belong together: step 50 wrote 1050 with number 50.
    EXPECT_EQ(ReadEntry(*run.database, path),
              std::pair(TaskStatus::Completed, services::DbEntry{DbValue{std::int64_t{1050}}, 50}));
}

TEST_P(DatabaseContract, PathsThatCouldLeaveTheRecordAreRefused) {
    auto& run = Run(dir / "phone");
    const std::string uid = SignIn(*run.auth);
    // A step to the parent, an empty segment, a query string and an empty path. Reads and writes
    // must both refuse them.
    for (const std::string& bad : {"users/" + uid + "/../x", std::string("users//credits"),
                                   "users/" + uid + "/credits?x=1", std::string("")}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Read(*run.database, bad).first, TaskStatus::Faulted);
        EXPECT_EQ(Write(*run.database, bad, std::int64_t{1}), TaskStatus::Faulted);
    }
    // The player's own record is still empty, so none of the refused writes of 1 ended up there.
    EXPECT_EQ(Read(*run.database, "users/" + uid + "/credits").second, DbValue{});
}

TEST_P(BackendContract, ADeviceLoginMakesTheAccountOnceAndFindsItLater) {
    auto& b = *Run(dir / "phone").backend;
    b.SetTitleId("42");
    EXPECT_EQ(b.TitleId(), "42");
    // The first login must find no account for this device, so the id takes the name of the
    // scratch directory instead of a fixed text.
    const std::string device = "device-" + dir.path().filename().string();
    const auto first = DeviceLogin(b, device, true);
    ASSERT_TRUE(first.ok) << first.error.GenerateErrorReport();
    EXPECT_TRUE(first.result.newlyCreated);
    EXPECT_FALSE(first.result.playerId.empty());
    // With create off, a success can only mean that the account was found.
    const auto again = DeviceLogin(b, device, false);
    ASSERT_TRUE(again.ok) << again.error.GenerateErrorReport();
    EXPECT_EQ(again.result.playerId, first.result.playerId);
    EXPECT_FALSE(again.result.newlyCreated);

    const auto unknown = DeviceLogin(b, device + "-unknown", false);
    EXPECT_FALSE(unknown.ok) << "no account is made without createAccount";
    EXPECT_FALSE(unknown.error.GenerateErrorReport().empty());
    // An empty device id is refused even when creating is allowed.
    EXPECT_FALSE(DeviceLogin(b, "", true).ok);

    // Accounts belong to their title.
    b.SetTitleId("43");
    // The same device id under title 43 gives a different player, so an account is found by title
    // and device together.
    const auto other = DeviceLogin(b, device, true);
    ASSERT_TRUE(other.ok);
    EXPECT_NE(other.result.playerId, first.result.playerId);
    b.SetTitleId("");
    EXPECT_FALSE(DeviceLogin(b, device, true).ok) << "an empty title id is refused";
}

TEST_P(BackendContract, StatisticsAreTheLoggedInPlayersOwn) {
    auto& b = *Run(dir / "phone").backend;
    b.SetTitleId("42");
    // A failed read gives nullopt, while the new player below gives an empty map; the two must not
    // be mixed up.
    EXPECT_EQ(Stats(b), std::nullopt) << "nobody logged in yet";
    EXPECT_FALSE(Update(b, {{"PlayerLevel", 1}}));
    const std::string device = "stats-" + dir.path().filename().string();
    ASSERT_TRUE(DeviceLogin(b, device, true).ok);
    EXPECT_EQ(Stats(b), (std::map<std::string, std::int32_t>{})) << "a new player has none";

    ASSERT_TRUE(Update(b, {{"PlayerCoins", 500000}, {"PlayerLevel", 3}}));
    // Changes one of the two statistics, to the lowest 32-bit value, so the next read shows both
    // that the extreme survives and that PlayerCoins stays at 500000.
    ASSERT_TRUE(Update(b, {{"PlayerLevel", std::numeric_limits<std::int32_t>::min()}}));
    const std::map<std::string, std::int32_t> expected = {
        {"PlayerCoins", 500000}, {"PlayerLevel", std::numeric_limits<std::int32_t>::min()}};
    EXPECT_EQ(Stats(b), expected) << "an update leaves the other statistics";

    // A bad name refuses the whole update.
    EXPECT_FALSE(Update(b, {{"PlayerCoins", 1}, {"bad name", 2}}));
    // An update with no entries counts as a failure, not as a success that changes nothing.
    EXPECT_FALSE(Update(b, {}));
    EXPECT_EQ(Stats(b), expected);

    // Another device is another player; this one finds its statistics in a later run.
    ASSERT_TRUE(DeviceLogin(b, device + "-b", true).ok);
    EXPECT_EQ(Stats(b), (std::map<std::string, std::int32_t>{}));
    EndRuns();
    auto& later = *Run(dir / "phone").backend;
    later.SetTitleId("42");
    // Creating is off, so this login succeeds only if the account outlived the first run.
    ASSERT_TRUE(DeviceLogin(later, device, false).ok);
    EXPECT_EQ(Stats(later), expected);
}

TEST_P(SocialContract, ASignInGivesATokenTheGraphAndTheBackEndAccept) {
    auto& run = Run(dir / "phone");
    SignIn(*run.auth);  // the social account belongs to the signed-in player
    auto& social = *run.social;
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(social.CurrentAccessToken(), std::nullopt);
    // Graph() does not initialize or sign in by itself, so this query meets the social service in
    // its first state.
    EXPECT_FALSE(Graph(social, "/me?fields=name").Error.empty()) << "not signed in yet";

    const std::vector<std::string> perms = {"public_profile", "email", "user_friends"};
    const auto r = SocialSignIn(social, perms);
    ASSERT_FALSE(r.Cancelled);
    ASSERT_EQ(r.Error, "");
    const auto token = social.CurrentAccessToken();
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->TokenString.empty());
    // Compares the lists in order, so the token has to name the permissions just as they were
    // asked for.
    EXPECT_EQ(token->Permissions, perms);

    const auto name = Graph(social, "/me?fields=name");
    ASSERT_EQ(name.Error, "");
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // fails the object check below and prints the raw answer.
    const auto j = nlohmann::json::parse(name.RawResult, nullptr, false);
    ASSERT_TRUE(j.is_object()) << name.RawResult;
    EXPECT_TRUE(j.contains("name") && j["name"].is_string() && !j["name"].empty());
    // This query has no leading slash and the one above has one; both forms are accepted.
    const auto picture = Graph(social, "me/picture?type=square&height=128&width=128");
    ASSERT_EQ(picture.Error, "");
    ASSERT_TRUE(picture.texture);
    EXPECT_EQ(picture.texture->width, 128);
    EXPECT_EQ(picture.texture->height, 128);
    // Four bytes for each pixel with no padding between rows: 128 * 128 * 4 is 65536 bytes.
    EXPECT_EQ(picture.texture->rgba.size(), 128u * 128 * 4);
    // An error is expected although user_friends was granted, so the permission alone does not
    // make this query work.
    EXPECT_FALSE(Graph(social, "me/friends").Error.empty());

    auto& b = *run.backend;
    b.SetTitleId("42");
    // The token from the social service is what the back end logs in with. The first login makes
    // the account, and the second one, with create off, must find the same player.
    const auto first = SocialLogin(b, token->TokenString, true);
    ASSERT_TRUE(first.ok) << first.error.GenerateErrorReport();
    EXPECT_TRUE(first.result.newlyCreated);
    const auto again = SocialLogin(b, token->TokenString, false);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.result.playerId, first.result.playerId);
    EXPECT_FALSE(SocialLogin(b, std::string(64, '0'), true).ok) << "a token nobody handed out";

    // The token outlives the run, as the network's own login does.
    const std::string kept = token->TokenString;
    EndRuns();
    auto& later = Run(dir / "phone");
    // Neither SignIn() nor Init() is called in this run, so the token has to be there from the
    // start.
    ASSERT_TRUE(later.social->CurrentAccessToken());
    EXPECT_EQ(later.social->CurrentAccessToken()->TokenString, kept);
}

TEST_P(SocialContract, BadPermissionsAreRefusedAndADeniedConsentCancels) {
    auto& run = Run(dir / "phone");
    SignIn(*run.auth);
    // No permissions at all, a list with one that is not accepted, and the same one twice. Each
    // gives an error text and is not reported as cancelled, which is kept for a player who says
    // no.
    for (const auto& perms : std::vector<std::vector<std::string>>{
             {}, {"public_profile", "publish_actions"}, {"email", "email"}}) {
        const auto r = SocialSignIn(*run.social, perms);
        EXPECT_FALSE(r.Cancelled);
        EXPECT_NE(r.Error, "");
    }
    // Answers no from inside Ask(), before it returns, and keeps the list it was shown so the test
    // can compare it with the request.
    struct No final : services::ConsentPrompt {
        std::vector<std::string> asked;
        void Ask(const std::vector<std::string>& p, std::function<void(bool)> done) override {
            asked = p;
            done(false);
        }
    } no;
    services::SetConsentPrompt(&no);
    const auto r = SocialSignIn(*run.social, {"public_profile"});
    // The prompt is set for all services by pointer and this one is a local, so it is taken out
    // before the test ends and the object is gone.
    services::SetConsentPrompt(nullptr);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(no.asked, std::vector<std::string>{"public_profile"});
    // A denied consent leaves no token behind.
    EXPECT_EQ(run.social->CurrentAccessToken(), std::nullopt);
}

// Puts the name of the backing into the test name in place of an index. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ, so the backing names have to
// keep to that.
std::string BackingName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

// The four suites are aliases of one fixture, but GoogleTest tells them apart by name, so each
// needs its own instantiation; the tests of a suite without one would not run.
INSTANTIATE_TEST_SUITE_P(All, AuthContract, ::testing::ValuesIn(vptest::ContractBackingNames()),
                         BackingName);
INSTANTIATE_TEST_SUITE_P(All, DatabaseContract, ::testing::ValuesIn(vptest::ContractBackingNames()),
                         BackingName);
INSTANTIATE_TEST_SUITE_P(All, BackendContract, ::testing::ValuesIn(vptest::ContractBackingNames()),
                         BackingName);
INSTANTIATE_TEST_SUITE_P(All, SocialContract, ::testing::ValuesIn(vptest::ContractBackingNames()),
                         BackingName);

}  // namespace
