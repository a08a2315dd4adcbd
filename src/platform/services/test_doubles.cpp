/*
 * In-memory doubles of the services, whose answers a test scripts. A call is logged at once, and
 * its completion goes to FakeService::Deliver with an Answer that sets outcome, delay and hold. A
 * held completion waits for ReleaseNext or ReleaseAll; the others run from the main-thread queue
 * once their delay is over, except dependency checks that run on a thread of their own. Effects
 * such as a stored value or a signed-in user happen inside the completion, so nothing changes
 * until it runs.
 */
#include "platform/services/test_doubles.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace services {

TaskStatus StatusOf(Outcome o) {
    switch (o) {
        case Outcome::Succeed:
            return TaskStatus::Completed;
        case Outcome::Fail:
            return TaskStatus::Faulted;
        case Outcome::Cancel:
            return TaskStatus::Cancelled;
    }
    // Reached only by a value outside the enumerators; it counts as a failure.
    return TaskStatus::Faulted;
}

// ---- FakeService ----

namespace {
// Shared by all doubles and overwritten by each new one, so they must be constructed on the main
// thread: Deliver compares against it to decide whether it may read the clock.
std::thread::id g_mainThread;
}

FakeService::FakeService() : queue_(&engine::Current().mainThread()) {
    g_mainThread = std::this_thread::get_id();
}

// Queued completions hold only a weak reference to this flag; once it is cleared or gone,
// RunWhenDue drops them before they can touch the destroyed double.
FakeService::~FakeService() {
    *alive_ = false;
}

size_t FakeService::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

// Runs the oldest held completion on the caller's thread, before returning. A given `as` replaces
// the scripted outcome; false means that nothing was held.
bool FakeService::ReleaseNext(std::optional<Outcome> as) {
    Held h;
    {
        std::lock_guard lock(mutex_);
        if (held_.empty()) return false;
        h = std::move(held_.front());
        held_.erase(held_.begin());
    }
    // Called after the lock is released, because the callback may start another call on this
    // double, and Deliver would take the same mutex.
    h.fn(as ? *as : h.outcome);
    return true;
}

size_t FakeService::ReleaseAll(std::optional<Outcome> as) {
    size_t n = 0;
    // Completions that a callback adds to the held ones while this loop runs are released and
    // counted too.
    while (ReleaseNext(as))
        ++n;
    return n;
}

void FakeService::DropHeld() {
    // Declared before the lock, so it is destroyed after the unlock: destroying the callbacks can
    // run destructors of what they captured, and these must not run under the mutex.
    std::vector<Held> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(held_);
}

// Polls by reposting: a completion that is not yet due goes back into the queue with the same due
// time, and is checked again when the queue reaches it.
void FakeService::RunWhenDue(std::weak_ptr<bool> alive, engine::MainThreadQueue* queue, double due,
                             std::function<void()> fn) {
    // The locked token keeps the flag's memory valid during the check, even if the double lets go
    // of it.
    auto token = alive.lock();
    if (!token || !*token) return;  // the double is gone: its completions go with it
    if (engine::Time().time() >= due) {
        fn();
        return;
    }
    queue->Post([alive, queue, due, fn = std::move(fn)]() mutable {
        RunWhenDue(std::move(alive), queue, due, std::move(fn));
    });
}

// Even with a delay of 0 the completion goes through the queue, so `done` never runs inside the
// call that started it. Holding ignores the delay.
void FakeService::Deliver(const Answer& answer, std::function<void(Outcome)> fn) {
    if (answer.hold) {
        std::lock_guard lock(mutex_);
        held_.push_back({answer.outcome, std::move(fn)});
        return;
    }
    auto run = [fn = std::move(fn), outcome = answer.outcome] { fn(outcome); };
    std::weak_ptr<bool> alive = alive_;
    const float delay = answer.delay;
    if (std::this_thread::get_id() == g_mainThread) {
        // The due time is fixed at the call: at time 10.0 with a delay of 0.5 the completion runs
        // at the first check at or after 10.5.
        const double due = engine::Time().time() + delay;
        // Captures the queue pointer and the weak flag instead of `this`, so the posted task can
        // find out that the double is gone without reading its members.
        queue_->Post([alive, queue = queue_, due, run]() mutable {
            RunWhenDue(std::move(alive), queue, due, std::move(run));
        });
    } else {
        // The clock belongs to the main thread: start the delay when the queue is drained.
        queue_->Post([alive, queue = queue_, delay, run]() mutable {
            RunWhenDue(std::move(alive), queue, engine::Time().time() + delay, std::move(run));
        });
    }
}

// ---- FakeAuth ----

FakeAuth::~FakeAuth() {
    // A std::thread destroyed while joinable ends the program, so the check threads are joined
    // before the members go.
    JoinChecks();
}

void FakeAuth::Record(std::string name) {
    std::lock_guard lock(authMutex_);
    calls_.push_back(std::move(name));
}

std::vector<std::string> FakeAuth::calls() const {
    std::lock_guard lock(authMutex_);
    return calls_;
}

int FakeAuth::CallCount(std::string_view name) const {
    std::lock_guard lock(authMutex_);
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), name));
}

void FakeAuth::SetSignedIn(std::optional<std::string> uid) {
    std::lock_guard lock(authMutex_);
    uid_ = std::move(uid);
}

std::optional<std::string> FakeAuth::CurrentUserId() const {
    std::lock_guard lock(authMutex_);
    return uid_;
}

// Waits for the check threads started so far. It must not be called from one of them, since a
// thread cannot join itself.
void FakeAuth::JoinChecks() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(authMutex_);
        // Taken out under the lock but joined without it: a check's callback may call back into
        // this double and need authMutex_, which would deadlock with a join under the lock.
        threads.swap(threads_);
    }
    for (auto& t : threads)
        t.join();
}

void FakeAuth::CheckDependencies(std::function<void(bool available)> done) {
    Record("CheckDependencies");
    // Read at the call, so changing the setting later does not affect a check already under way.
    // The answer is true only if this is true and the outcome is Succeed.
    const bool available = dependenciesAvailable;
    auto answer = [done = std::move(done), available](Outcome o) {
        if (done) done(available && o == Outcome::Succeed);
    };
    // A held check goes through Deliver even when own threads are enabled, so that it can be
    // released by hand. On its own thread a check ignores the delay.
    if (check.hold || !checkOnOwnThread) {
        Deliver(check, std::move(answer));
        return;
    }
    const Outcome o = check.outcome;
    // Guards threads_ only. The new thread may already be running its callback; if that needs
    // authMutex_, it waits until this method returns.
    std::lock_guard lock(authMutex_);
    threads_.emplace_back([answer = std::move(answer), o] { answer(o); });
}

void FakeAuth::FixDependencies(std::function<void()> done) {
    Record("FixDependencies");
    // The callback takes no status, so it is called whatever the outcome.
    Deliver(fix, [done = std::move(done)](Outcome) {
        if (done) done();
    });
}

void FakeAuth::SignInAnonymously(
    std::function<void(TaskStatus status, const std::string& error)> done) {
    Record("SignInAnonymously");
    const std::string error = signIn.error;
    Deliver(signIn, [this, done = std::move(done), error](Outcome o) {
        // The user id is set before `done` runs, so the callback already sees it through
        // CurrentUserId.
        if (o == Outcome::Succeed) SetSignedIn(userIdOnSignIn);
        // The error text goes with Fail only; a cancelled sign-in reports an empty one.
        if (done) done(StatusOf(o), o == Outcome::Fail ? error : std::string());
    });
}

// ---- FakeDatabase ----

void FakeDatabase::ReadEntry(const std::string& path,
                             std::function<void(TaskStatus status, const DbEntry& entry)> done) {
    reads.push_back(path);
    // The entry is looked up when the completion runs, so a write that completes in between is
    // seen by this read.
    Deliver(read, [this, path, done = std::move(done)](Outcome o) {
        const DbEntry e = o == Outcome::Succeed ? EntryAt(path) : DbEntry{};
        if (done) done(StatusOf(o), e);
    });
}

void FakeDatabase::Write(const std::string& path, DbValue value,
                         std::function<void(TaskStatus status)> done) {
    // Logged whatever the outcome, so failed writes are listed as well.
    writes.push_back({path, value});
    Deliver(write, [this, path, value = std::move(value), done = std::move(done)](Outcome o) {
        if (o == Outcome::Succeed) {
            // Storing "no value" removes the path. The path's number in seqs is left alone, as for
            // every write without a number.
            if (std::holds_alternative<std::monostate>(value))
                values.erase(path);
            else
                values[path] = value;
        }
        if (done) done(StatusOf(o));
    });
}

void FakeDatabase::WriteOrdered(
    const std::string& path, DbValue value, std::int64_t seq,
    std::function<void(TaskStatus status, const DbEntry& stored)> done) {
    writes.push_back({path, value, seq});
    Deliver(write, [this, path, value = std::move(value), seq, done = std::move(done)](Outcome o) {
        // Numbers start at 1, because 0 stands for a path without an ordered write.
        if (o == Outcome::Succeed && seq < 1) o = Outcome::Fail;
        // With 5 stored, a write numbered 6 lands, while 5 or 3 changes nothing yet still
        // completes, and `done` gets the entry stored under 5.
        if (o == Outcome::Succeed && seq > EntryAt(path).seq) {
            // The number is kept even when the value is erased: after an erase numbered 6, a late
            // write numbered 5 still cannot bring an old value back.
            seqs[path] = seq;
            if (std::holds_alternative<std::monostate>(value))
                values.erase(path);
            else
                values[path] = value;
        }
        if (done) done(StatusOf(o), o == Outcome::Succeed ? EntryAt(path) : DbEntry{});
    });
}

DbValue FakeDatabase::ValueAt(std::string_view path) const {
    auto it = values.find(path);
    return it == values.end() ? DbValue{} : it->second;
}

// Values and numbers live in separate maps, so a path may have a value with number 0, or a number
// whose value was erased.
DbEntry FakeDatabase::EntryAt(std::string_view path) const {
    auto it = seqs.find(path);
    return {ValueAt(path), it == seqs.end() ? 0 : it->second};
}

// ---- FakeRewardedVideo ----

void FakeRewardedVideo::Tell(std::function<void(RewardedVideoListener&)> fn) {
    Deliver(Answer{}, [this, fn = std::move(fn)](Outcome) {
        // The listener is looked up at delivery: one unset after the event was queued is not told,
        // and one set meanwhile is.
        if (listener_) fn(*listener_);
    });
}

void FakeRewardedVideo::Initialize(const std::string& id, bool test) {
    gameId = id;
    testMode = test;
    ++initializeCount;
}

bool FakeRewardedVideo::IsReady(const std::string& placement) const {
    // An empty placement list accepts any name.
    return ready && (placements.empty() || std::find(placements.begin(), placements.end(),
                                                     placement) != placements.end());
}

void FakeRewardedVideo::SetReady(bool on) {
    const bool was = ready;
    ready = on;
    // Only the change from off to on is announced; repeating true, or turning it off, tells the
    // listener nothing. With no placements listed, the announcement uses the name "rewardedVideo".
    if (on && !was)
        for (const std::string& p :
             placements.empty() ? std::vector<std::string>{"rewardedVideo"} : placements)
            Tell([p](RewardedVideoListener& l) { l.OnAdsReady(p); });
}

void FakeRewardedVideo::Show(const std::string& placement) {
    if (!IsReady(placement)) {
        ++errorCount;
        Tell([placement](RewardedVideoListener& l) {
            l.OnAdsDidError("Placement " + placement + " is not ready");
        });
        return;
    }
    shows.push_back({placement, result});
    // Copied so that changing `result` after this call does not alter how this show ends. The
    // start is queued ahead of the finish, and the placement stays ready afterwards.
    const ShowResult r = result;
    Tell([placement](RewardedVideoListener& l) { l.OnAdsDidStart(placement); });
    Tell([placement, r](RewardedVideoListener& l) { l.OnAdsDidFinish(placement, r); });
}

// ---- FakeBackend ----

void FakeBackend::LoginWithAndroidDeviceID(const std::string& androidDeviceId, bool createAccount,
                                           std::function<void(const LoginResult&)> success,
                                           Failure fail) {
    // Logs the title set at the time of the call, for example "LoginWithAndroidDeviceID abc true
    // title T1".
    calls.push_back("LoginWithAndroidDeviceID " + androidDeviceId + " " +
                    (createAccount ? "true" : "false") + " title " + titleId_);
    // loginResult and failure are read when the completion runs, so a test can still change them
    // while the login is held. Cancel takes the failure path too, which keeps it to one callback
    // per call.
    Deliver(login, [this, success, fail](Outcome o) {
        if (o == Outcome::Succeed) {
            if (success) success(loginResult);
        } else if (fail) {
            fail(failure);
        }
    });
}

void FakeBackend::LoginWithSocial(const std::string& accessToken, const std::string& titleId,
                                  bool createAccount,
                                  std::function<void(const LoginResult&)> success, Failure fail) {
    calls.push_back("LoginWithSocial " + accessToken + " " + titleId + " " +
                    (createAccount ? "true" : "false"));
    // Both kinds of login share the `login` answer and `loginResult`.
    Deliver(login, [this, success, fail](Outcome o) {
        if (o == Outcome::Succeed) {
            if (success) success(loginResult);
        } else if (fail) {
            fail(failure);
        }
    });
}

void FakeBackend::GetPlayerStatistics(
    std::function<void(const std::vector<StatisticValue>&)> success, Failure fail) {
    calls.push_back("GetPlayerStatistics");
    Deliver(read, [this, success, fail](Outcome o) {
        if (o == Outcome::Succeed) {
            if (success) success(statistics);
        } else if (fail) {
            fail(failure);
        }
    });
}

void FakeBackend::UpdatePlayerStatistics(const std::vector<StatisticValue>& stats,
                                         std::function<void()> success, Failure fail) {
    calls.push_back("UpdatePlayerStatistics");
    // The request is only recorded: `statistics` stays as the test set it, so a later
    // GetPlayerStatistics does not return these values.
    updates.push_back(stats);
    Deliver(update, [this, success, fail](Outcome o) {
        if (o == Outcome::Succeed) {
            if (success) success();
        } else if (fail) {
            fail(failure);
        }
    });
}

// ---- FakeSocialSignIn ----

void FakeSocialSignIn::Init(std::function<void()> onInitComplete, std::function<void(bool)> hide) {
    calls.push_back("Init");
    onHideGame = std::move(hide);
    // The outcome is ignored: initWorks decides whether initialisation worked, and onInitComplete
    // runs either way, after the flag is set.
    Deliver(init, [this, onInitComplete](Outcome) {
        initialized_ = initWorks;
        if (onInitComplete) onInitComplete();
    });
}

void FakeSocialSignIn::LogInWithReadPermissions(
    const std::vector<std::string>& permissions,
    std::function<void(const SocialLoginResult&)> done) {
    std::string joined;
    for (const auto& p : permissions)
        joined += (joined.empty() ? "" : ",") + p;
    calls.push_back("LogIn " + joined);
    // Success grants exactly the requested permissions. A cancelled or failed sign-in leaves an
    // earlier token in place.
    Deliver(signIn, [this, permissions, done](Outcome o) {
        SocialLoginResult r;
        if (o == Outcome::Succeed)
            token_ = AccessToken{tokenOnSignIn, "fake-social-user", permissions};
        else if (o == Outcome::Cancel)
            r.Cancelled = true;
        else
            r.Error = signIn.error;
        if (done) done(r);
    });
}

void FakeSocialSignIn::API(const std::string& query, std::function<void(const GraphResult&)> done) {
    calls.push_back("API " + query);
    Deliver(graph, [query, done](Outcome o) {
        GraphResult r;
        // Cancel counts as a failure here, as the result has no separate field for it.
        if (o != Outcome::Succeed) {
            r.Error = "fake failure";
        } else if (query.find("picture") != std::string::npos) {
            // Any query containing "picture" gets a uniform image of 128 * 128 * 4 = 65536 bytes,
            // each 200, alpha included; other queries get the fixed JSON text.
            r.texture = Texture{128, 128, std::vector<std::uint8_t>(128 * 128 * 4, 200)};
        } else {
            r.RawResult = R"({"id":"fake-social-user","name":"Fake Player"})";
        }
        if (done) done(r);
    });
}

}  // namespace services
