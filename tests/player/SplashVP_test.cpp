/*
 * Runs the start-up screen frame by frame on doubles of the sign-in and database services, from
 * the sign-in through the read of the player's credits record to the menu scene. Each test sets
 * the device's settings and the doubles' answers first, then opens the start scene and lets
 * simulated time pass. The settings outlive a restart of the engine, so a second start in a test
 * shows what the first one left for it. The balance cases check which side wins: the device while
 * it holds unconfirmed chips, otherwise a readable record, from the next start on.
 */
#include "player/SplashVP.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/services/test_doubles.h"
#include "player/VideoPokerController.h"
#include "presentation/SoundManager.h"
#include "scenes/scenes.h"
#include "support/ledger_check.h"

namespace {

using quorl::VideoPoker::VideoPokerController;
using services::DbValue;
using services::Outcome;

// Simulated seconds per frame, so the 2 s before the menu are about 120 steps and no test waits in
// real time.
constexpr float kFrame = 1.0f / 60;

// The start-up screen on doubles of the hosted services: the tests choose when and how the
// sign-in and the read complete. The real services run in the contract suite and end to end.
class SplashTest : public ::testing::Test {
  protected:
    // The doubles go in before any scene loads, because the start scene begins its sign-in within
    // its first frames.
    void SetUp() override {
        auth->checkOnOwnThread = false;  // answered through the queue: a fixed order
        services::InstallAuth(auth);
        services::InstallDatabase(db);
        scenes::RegisterScenes(eng.world());
        // Leaving the start scene needs a menu scene to load. This bare one holds only the
        // process-wide objects, and is added only if RegisterScenes did not bring its own.
        if (!eng.world().HasScene("VideoPokerMainMenu"))
            eng.world().RegisterScene("VideoPokerMainMenu",
                                      [](engine::World& w) { scenes::AddProcessWideObjects(w); });
    }
    // The engine goes first, so whatever runs during its shutdown still finds the doubles
    // installed.
    void TearDown() override {
        eng.Shutdown();
        services::UninstallAll();
    }
    // Opens the game as a start does, the settings as they are.
    void Start() {
        // Ends the previous run but keeps its settings and log; the two-start tests depend on
        // both.
        eng.Shutdown();
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.Step(kFrame);
    }
    void Frames(float seconds) { eng.Run(seconds, kFrame); }
    std::string Scene() { return eng.world().activeSceneName(); }
    // Paths are relative to the root named Canvas. A wrong path throws, because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    engine::Element& At(const std::string& path) {
        engine::Element* e = eng.world().FindRoot("Canvas")->Find(path);
        if (!e) throw std::runtime_error("no element " + path);
        return *e;
    }
    // Takes the parents into account: an element that is itself active under an inactive parent
    // counts as not shown.
    bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
    // Goes through the hit test as a finger would, so a covered or inactive button fails with the
    // reason. A failed ASSERT leaves only this helper, not the test that called it.
    void Tap(const std::string& path) {
        std::string why;
        ASSERT_TRUE(engine::TapElement(eng.world(), At(path), why)) << why;
    }
    bool Logged(const std::string& part) {
        for (const auto& l : eng.log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::int64_t Balance() { return VideoPokerController::Instance->GetCoins(); }
    // Signs in now and returns once the completion has run.
    void SignInNow() {
        // Fails if no call is being held, so the test must set signIn.hold before the start.
        ASSERT_TRUE(auth->ReleaseNext());
        eng.Step(kFrame);
    }

    engine::Engine eng{{.seed = 1}};
    std::shared_ptr<services::FakeAuth> auth = std::make_shared<services::FakeAuth>();
    std::shared_ptr<services::FakeDatabase> db = std::make_shared<services::FakeDatabase>();
    // The path holds the id of the player the sign-in double signs in; a test that sets a
    // signed-in player itself must use the same id.
    const std::string credits = "users/fake-user-1/credits";
};

TEST_F(SplashTest, ANewPlayerKeeps500000AndSeesTheMenu2sAfterSigningIn) {
    // Keeps the sign-in pending until SignInNow, so the 2 s can be measured from its completion
    // and not from the start.
    auth->signIn.hold = true;
    Start();
    EXPECT_EQ(eng.recorder().CountPlayed("bgMusic"), 1) << "the music starts at once, once";
    EXPECT_TRUE(SoundManager::Instance->BgMusicSrc->isPlaying());
    EXPECT_TRUE(Shown("SplashElements"));
    EXPECT_FALSE(Shown("LoginElements"));
    Frames(0.1f);
    EXPECT_EQ(auth->calls(), (std::vector<std::string>{"CheckDependencies", "SignInAnonymously"}));
    EXPECT_TRUE(Logged("InitializeCloud"));
    Frames(5);  // the sign-in takes its time: nothing moves on
    EXPECT_EQ(Scene(), scenes::kStartScene);

    SignInNow();
    EXPECT_EQ(db->reads, std::vector<std::string>{credits});
    // SignInNow already used one frame, so this reaches about 1.97 s, just short of the 2 s; the
    // next 0.1 s passes it.
    Frames(1.95f);
    EXPECT_EQ(Scene(), scenes::kStartScene);
    Frames(0.1f);
    EXPECT_EQ(Scene(), "VideoPokerMainMenu");
    EXPECT_EQ(Balance(), 500000);
    EXPECT_EQ(eng.settings().GetString("coins"), "500000");
    EXPECT_FALSE(eng.settings().HasKey("coin")) << "no credits value, nothing written";
}

// With nothing unconfirmed on the device, a record that differs is the next start's balance,
// with its ledger line; this run's balance, "coins" and the ledger stay as they were.
TEST_F(SplashTest, TheCloudBalanceIsTheNextStartsBalance) {
    struct Case {
        const char* name;
        std::string device;  // "coins" before the start; empty: a fresh install
        DbValue record;
        // The balance during the run that reads the record, and the one after a restart. They
        // differ only where the record is a usable number other than the device's balance.
        std::int64_t thisRun, nextStart;
    };
    const Case cases[] = {
        {"a record of 12,345,678", "", DbValue{std::int64_t{12345678}}, 500000, 12345678},
        // The player state is made in the start-up scene, before the sign-in.
        {"device 900,000, record 800,000", "900000", DbValue{std::int64_t{800000}}, 900000, 800000},
        {"a record as text", "900000", DbValue{std::string(" 123 ")}, 900000, 123},
        {"a record that is no number", "900000", DbValue{std::string("lots")}, 900000, 900000},
        {"a negative record", "900000", DbValue{std::int64_t{-5}}, 900000, 900000},
        {"the same balance", "900000", DbValue{std::int64_t{900000}}, 900000, 900000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the ledger and the sequence number of the case before, which would
        // otherwise count as this device's own.
        eng.settings().DeleteAll();
        if (!c.device.empty()) eng.settings().SetString("coins", c.device);
        db->values[credits] = c.record;
        db->seqs[credits] = 7;
        Start();
        // Long enough for the sign-in, the read and the 2 s before the menu.
        Frames(3);
        EXPECT_EQ(Scene(), "VideoPokerMainMenu");
        EXPECT_EQ(Balance(), c.thisRun);
        EXPECT_EQ(eng.settings().GetString("coins"), std::to_string(c.thisRun));
        EXPECT_TRUE(vptest::LedgerHolds());
        EXPECT_EQ(VideoPokerController::Instance->CreditsSeq(), 7) << "the record's number";
        Start();  // the next start: no chips changed hands
        EXPECT_EQ(Balance(), c.nextStart);
        EXPECT_EQ(eng.settings().GetString("coins"), std::to_string(c.nextStart));
        EXPECT_TRUE(vptest::LedgerHolds());
        const auto& lines = VideoPokerController::Instance->ledger().lines();
        if (c.nextStart != c.thisRun) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().reason, "balance-loaded");
            // The line carries the difference, not the new balance: device 900,000 and record
            // 800,000 give -100,000, which keeps the ledger's sum equal to the balance.
            EXPECT_EQ(lines.back().amount, c.nextStart - c.thisRun);
            EXPECT_EQ(eng.settings().GetInt("coin"), c.nextStart) << "for older builds";
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // Never cleared between the cases, so one write in any of them fails this.
        EXPECT_TRUE(db->writes.empty()) << "the record is not written back";
    }
    // Checked after the loop, though the negative record was an earlier case: the log keeps its
    // lines across starts.
    EXPECT_TRUE(
        Logged("fetchUserDataFromCloud: the record's credits \"-5\" is outside the "
               "balance's range"));
}

// An offline session (a win of 25,000 the record never confirmed): the record's older
// 525,000 changes nothing on the device, and the device sends its balance above the record's
// number.
TEST_F(SplashTest, TheDeviceKeepsWhatTheRecordHasNotConfirmed) {
    struct Case {
        const char* name;
        DbValue record;
        std::int64_t recordSeq;
        // The numbers fit the larger of the device's own number, 5, and the record's plus one:
        // record 3 gives 5, record 9 gives 10.
        std::int64_t sentSeq;  // 0: nothing sent, the record confirms the device
    };
    const Case cases[] = {
        {"an older record", DbValue{std::int64_t{525000}}, 3, 5},
        {"a record numbered above the device", DbValue{std::int64_t{525000}}, 9, 10},
        {"no record yet", DbValue{}, 0, 5},
        {"a record that already holds it", DbValue{std::int64_t{550000}}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng.settings().DeleteAll();
        eng.settings().SetString("coins", "550000");
        // The ledger must open with the same amount as "coins", or LedgerHolds would fail at the
        // end of the case.
        eng.settings().SetString(VideoPokerController::LEDGER, "opening 550000\n");
        eng.settings().SetString(VideoPokerController::SEQ, "5");
        eng.settings().SetInt(VideoPokerController::UNCONFIRMED, 1);
        db->values.clear();
        db->seqs.clear();
        // A zero number or an empty value leaves the key out altogether, which is how the double
        // shows a record that does not exist.
        if (c.recordSeq) db->seqs[credits] = c.recordSeq;
        if (!std::holds_alternative<std::monostate>(c.record)) db->values[credits] = c.record;
        db->writes.clear();
        Start();
        Frames(3);
        EXPECT_EQ(Balance(), 550000);
        EXPECT_EQ(eng.settings().GetString("coins"), "550000");
        if (c.sentSeq) {
            ASSERT_EQ(db->writes.size(), 1u);
            EXPECT_EQ(db->writes[0], (services::FakeDatabase::WriteCall{
                                         credits, std::int64_t{550000}, c.sentSeq}));
        } else {
            EXPECT_TRUE(db->writes.empty());
        }
        // True in every case, either because the device just sent it or because the record already
        // held it.
        EXPECT_EQ(db->ValueAt(credits), DbValue{std::int64_t{550000}});
        EXPECT_FALSE(VideoPokerController::Instance->Unconfirmed()) << "the answer confirms it";
        // Confirmation removes the key instead of storing 0, so HasKey is the right check.
        EXPECT_FALSE(eng.settings().HasKey(VideoPokerController::UNCONFIRMED));
        EXPECT_FALSE(eng.settings().HasKey(VideoPokerController::FROM_CLOUD));
        Start();
        EXPECT_EQ(Balance(), 550000);
        EXPECT_TRUE(vptest::LedgerHolds());
    }
}

TEST_F(SplashTest, AnUnreadableRecordStillGetsTheUnconfirmedBalance) {
    eng.settings().SetString("coins", "550000");
    eng.settings().SetString(VideoPokerController::SEQ, "5");
    eng.settings().SetInt(VideoPokerController::UNCONFIRMED, 1);
    // With no answer there is no record number to go above, so the balance is sent under the
    // device's own number, 5.
    db->read = {Outcome::Fail};
    Start();
    Frames(3);
    EXPECT_TRUE(Logged("fetchUserDataFromCloud faulted"));
    EXPECT_EQ(db->writes,
              (std::vector<services::FakeDatabase::WriteCall>{{credits, std::int64_t{550000}, 5}}));
    EXPECT_FALSE(VideoPokerController::Instance->Unconfirmed());
}

TEST_F(SplashTest, AFetchThatComesAfterTheBalanceChangedWritesNothing) {
    eng.settings().SetString("coins", "900000");
    db->values[credits] = DbValue{std::int64_t{800000}};
    // Read and write are both held, so the balance can change while the fetch is still on its way.
    db->read.hold = true;  // a slow network
    db->write.hold = true;
    Start();
    Frames(3);
    EXPECT_EQ(Scene(), "VideoPokerMainMenu") << "the menu does not wait for the fetch";
    // 900,000 + 1,000 = 901,000, not yet confirmed by the record when the older 800,000 arrives.
    VideoPokerController::Instance->UpdateCoin(1000, "gift");
    ASSERT_TRUE(db->ReleaseNext());
    eng.Step(kFrame);
    EXPECT_EQ(eng.settings().GetString("coins"), "901000");
    EXPECT_TRUE(Logged("the device holds the balance 901000 the record has not confirmed"));
    db->ReleaseAll();
    // No sequence number was stored before the start, so this first change is sent as number 1.
    EXPECT_EQ(db->writes.back(),
              (services::FakeDatabase::WriteCall{credits, std::int64_t{901000}, 1}));
    EXPECT_EQ(db->ValueAt(credits), DbValue{std::int64_t{901000}});
    // The late 800,000 must not have been kept for the next start either.
    Start();
    EXPECT_EQ(Balance(), 901000);
}

TEST_F(SplashTest, ACancelledOrFailedSignInOpensTheLoginPanelToTryAgain) {
    struct Case {
        Outcome outcome;
        const char* log;
    };
    for (const Case& c : {Case{Outcome::Cancel, "SignInAnonymouslyAsync was canceled."},
                          Case{Outcome::Fail,
                               "SignInAnonymouslyAsync encountered an error: "
                               "fake failure"}}) {
        SCOPED_TRACE(c.log);
        // The first case ends with a successful guest sign-in; without this the second would start
        // with a player already signed in.
        auth->SetSignedIn(std::nullopt);
        auth->signIn = {c.outcome};
        db->reads.clear();
        Start();
        Frames(3);
        EXPECT_TRUE(Logged(c.log));
        EXPECT_TRUE(Logged("ShowLoginElements :: True"));
        EXPECT_TRUE(Shown("LoginElements"));
        EXPECT_FALSE(Shown("SplashElements"));
        EXPECT_EQ(Scene(), scenes::kStartScene) << "no automatic retry, no menu";
        // The path of the record needs a player id, so a failed sign-in must not lead to a read.
        EXPECT_TRUE(db->reads.empty());

        // The guest button signs in again; this time it works.
        auth->signIn = {};
        Tap("LoginElements/Image/Guest");
        EXPECT_EQ(eng.recorder().CountPlayed("buttonClickSound"), 1);
        EXPECT_TRUE(Shown("SplashElements"));
        EXPECT_FALSE(Shown("LoginElements"));
        Frames(2.1f);
        EXPECT_EQ(Scene(), "VideoPokerMainMenu");
        // Lets the next case expect exactly one click sound again.
        eng.recorder().played.clear();
    }
}

// The second provider cannot sign in here: the panel says so and stays, where a "Signing
// in..." with nothing behind it would stay for good; the guest button still works after it.
TEST_F(SplashTest, TheSecondProviderSaysItCannotSignInAndKeepsThePanel) {
    auth->signIn = {Outcome::Fail};
    Start();
    Frames(1);
    ASSERT_TRUE(Shown("LoginElements"));
    // The baseline for two checks: the second provider's button adds no call to the service, and
    // the guest button later adds exactly one, with no new dependency check.
    const size_t calls = auth->calls().size();
    const auto message = [&] {
        return eng.world().FindObjectOfType<SplashVP>()->loginMessage->text;
    };
    Tap("LoginElements/Image/Apple");
    // Longer than the 2 s before the menu, so a mistaken move to it would show.
    Frames(3);
    EXPECT_FALSE(Shown("SplashElements"));
    EXPECT_TRUE(Shown("LoginElements"));
    EXPECT_EQ(message(), SplashVP::kAppleUnavailable);
    EXPECT_TRUE(Logged(SplashVP::kAppleUnavailable));
    EXPECT_EQ(auth->calls().size(), calls);
    EXPECT_EQ(Scene(), scenes::kStartScene);
    auth->signIn = {};
    Tap("LoginElements/Image/Guest");
    EXPECT_EQ(message(), "");
    Frames(3);
    EXPECT_EQ(auth->calls().size(), calls + 1);
}

TEST_F(SplashTest, MissingDependenciesAreFixedAndTheSignInTriedAnyway) {
    // The check reports them missing; the expected calls show one repair and then the sign-in,
    // without a second check.
    auth->dependenciesAvailable = false;
    Start();
    Frames(3);
    EXPECT_EQ(auth->calls(), (std::vector<std::string>{"CheckDependencies", "FixDependencies",
                                                       "SignInAnonymously"}));
    EXPECT_EQ(Scene(), "VideoPokerMainMenu");
}

TEST_F(SplashTest, ASignedInPlayerOnTheLoginPanelGoesOnToTheMenu) {
    auth->signIn = {Outcome::Fail};
    Start();
    Frames(1);
    auth->SetSignedIn("fake-user-1");  // signed in meanwhile
    // Called directly while the panel is already open: finding a signed-in player, it takes the
    // way to the menu, with the same 2 s wait.
    eng.world().FindObjectOfType<SplashVP>()->ShowLoginElements();
    Frames(2.1f);
    EXPECT_EQ(Scene(), "VideoPokerMainMenu");
}

}  // namespace
