/*
 * Drives the fake sign-in service and the fake database against an engine stepped by hand, and
 * checks when their answers arrive, in what order and with which status. Each test makes calls
 * whose callbacks write into locals, then moves game time on with Step or Run and compares those
 * locals. Two kinds of answer do not wait for game time: the dependency check replies on a thread
 * of its own, and held answers stay put until the test releases or drops them.
 */
#include "platform/services/test_doubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/engine.h"

namespace {

using services::Answer;
using services::DbValue;
using services::FakeAuth;
using services::FakeDatabase;
using services::Outcome;
using services::TaskStatus;

// A new fixture is built for each test, so no game time or queued answer carries over. The engine
// also outlives the doubles, which are locals of the test bodies.
class TestDoublesTest : public ::testing::Test {
  protected:
    engine::Engine eng{{.seed = 1}};
};

TEST_F(TestDoublesTest, SignInAnswersAsToldOnTheMainThread) {
    struct Case {
        Outcome outcome;
        TaskStatus status;
        const char* error;
        bool signedIn;
    };
    // The same error text is set for all three outcomes below, but only Fail is expected to pass
    // it on; success and cancellation report an empty string.
    const Case cases[] = {{Outcome::Succeed, TaskStatus::Completed, "", true},
                          {Outcome::Fail, TaskStatus::Faulted, "no network", false},
                          {Outcome::Cancel, TaskStatus::Cancelled, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        FakeAuth auth;
        auth.signIn = {.outcome = c.outcome, .error = "no network"};
        // Stays empty until the callback runs, which tells "no answer yet" apart from every real
        // status.
        std::optional<TaskStatus> status;
        std::string error;
        auth.SignInAnonymously([&](TaskStatus s, const std::string& e) {
            status = s;
            error = e;
        });
        EXPECT_FALSE(status) << "answers through the main-thread queue";
        eng.Step(0.016f);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(auth.CurrentUserId().has_value(), c.signedIn);
        EXPECT_EQ(auth.CallCount("SignInAnonymously"), 1);
    }
}

TEST_F(TestDoublesTest, DependencyCheckAnswersOnItsOwnThread) {
    FakeAuth auth;
    auth.dependenciesAvailable = false;
    // Atomic because the callback writes them from another thread. `available` starts true so that
    // reading false proves the callback stored its answer.
    std::atomic<bool> answered = false, elsewhere = false, available = true;
    const auto main = std::this_thread::get_id();
    auth.CheckDependencies([&](bool ok) {
        available = ok;
        elsewhere = std::this_thread::get_id() != main;
        answered = true;
        auth.SignInAnonymously({});  // what the start-up screen does from there
    });
    // Has to come before the expectations: nothing else here waits for the callback, which also
    // refers to this test's locals.
    auth.JoinChecks();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(elsewhere);
    EXPECT_FALSE(available);
    auth.FixDependencies({});
    EXPECT_EQ(auth.calls(), (std::vector<std::string>{"CheckDependencies", "SignInAnonymously",
                                                      "FixDependencies"}));
    // The sign-in was requested from the other thread, yet it is the engine's step on this one
    // that completes it.
    eng.Step(0.016f);
    EXPECT_EQ(auth.CurrentUserId(), "fake-user-1");
}

TEST_F(TestDoublesTest, DelayedAnswersWaitForGameTime) {
    FakeDatabase db;
    db.write.delay = 0.5f;
    std::optional<TaskStatus> done;
    db.Write("users/u/credits", std::int64_t{7}, [&](TaskStatus s) { done = s; });
    // 0.45 s stops one 0.05 s step short of the 0.5 s delay; the later 0.1 s brings the total to
    // 0.55 s, one step past it.
    eng.Run(0.45, 0.05f);
    EXPECT_FALSE(done);
    EXPECT_EQ(db.ValueAt("users/u/credits"), DbValue{});  // not landed yet
    eng.Run(0.1, 0.05f);
    EXPECT_EQ(done, TaskStatus::Completed);
    EXPECT_EQ(db.ValueAt("users/u/credits"), DbValue{std::int64_t{7}});
}

TEST_F(TestDoublesTest, HeldAnswersComeOnDemandInOrder) {
    FakeDatabase db;
    db.write.hold = true;
    db.read.hold = true;
    db.values["users/u/credits"] = std::int64_t{100};
    std::vector<std::string> trace;
    db.Write("users/u/credits", std::int64_t{1},
             [&](TaskStatus s) { trace.push_back("w1:" + std::to_string(int(s))); });
    db.Write("users/u/credits", std::int64_t{2},
             [&](TaskStatus s) { trace.push_back("w2:" + std::to_string(int(s))); });
    db.Read("users/u/credits", [&](TaskStatus s, const DbValue& v) {
        trace.push_back("r:" + std::to_string(int(s)) + ":" + services::ToText(v));
    });
    // Game time alone must not release a held answer, however much of it passes.
    eng.Run(5);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(db.HeldCount(), 3u);
    // The first write fails when released; the record keeps its value.
    EXPECT_TRUE(db.ReleaseNext(Outcome::Fail));
    EXPECT_EQ(db.ValueAt("users/u/credits"), DbValue{std::int64_t{100}});
    EXPECT_EQ(db.ReleaseAll(), 2u);
    EXPECT_FALSE(db.ReleaseNext());
    // The number after each name is the status as an integer: 1 for the failed write, 0 for
    // completed. The read ends in 2, not the 100 stored when it was asked for, because its value
    // is taken on release, after the second write has landed.
    EXPECT_EQ(trace, (std::vector<std::string>{"w1:1", "w2:0", "r:0:2"}));
    // The failed write is listed too: this records what was asked for, not what landed.
    EXPECT_EQ(db.writes,
              (std::vector<FakeDatabase::WriteCall>{{"users/u/credits", std::int64_t{1}},
                                                    {"users/u/credits", std::int64_t{2}}}));
    EXPECT_EQ(db.reads, std::vector<std::string>{"users/u/credits"});
}

TEST_F(TestDoublesTest, FailedAndCancelledReadsGiveNoValue) {
    FakeDatabase db;
    db.values["users/u/credits"] = std::int64_t{5};
    for (Outcome o : {Outcome::Fail, Outcome::Cancel}) {
        db.read.outcome = o;
        std::optional<TaskStatus> status;
        // A value no read should give, so an empty one afterwards shows that the callback
        // overwrote it.
        DbValue value = std::int64_t{-1};
        db.Read("users/u/credits", [&](TaskStatus s, const DbValue& v) {
            status = s;
            value = v;
        });
        eng.Step(0.016f);
        EXPECT_EQ(status, services::StatusOf(o));
        EXPECT_EQ(value, DbValue{});
    }
}

TEST_F(TestDoublesTest, CompletionsOfAGoneDoubleNeverRun) {
    bool ran = false;
    {
        FakeDatabase db;
        db.Write("users/u/credits", std::int64_t{1}, [&](TaskStatus) { ran = true; });
        auto auth = std::make_unique<FakeAuth>();
        auth->signIn.delay = 1;
        auth->SignInAnonymously([&](TaskStatus, const std::string&) { ran = true; });
        eng.Step(0.016f);  // the sign-in is waiting out its delay
        auth.reset();
        FakeDatabase held;
        held.write.hold = true;
        held.Write("users/u/credits", std::int64_t{1}, [&](TaskStatus) { ran = true; });
        held.DropHeld();
        EXPECT_EQ(held.HeldCount(), 0u);
        // The first write has neither delay nor hold, so the step above may have run its callback.
        // Clearing the flag leaves only the destroyed sign-in and the dropped write to be caught.
        ran = false;
    }
    // Two seconds outlast the sign-in's delay of 1, so a callback that survived its double would
    // fire here.
    eng.Run(2);
    EXPECT_FALSE(ran);
}

}  // namespace
