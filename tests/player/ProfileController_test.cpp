/*
 * Runs the profile controller in a bare engine with three named scenes and checks what it sends to
 * the back end, which scene it leaves open and what ends up in its fields. A test sets the
 * doubles' answers, calls the controller or loads a scene, steps some frames so the answers
 * arrive, then reads the recorded calls, the log and the fields. The controller is reached through
 * a static instance and the services are installed for the whole process, so setup and teardown
 * must bracket their use. The last test uses local services over a scratch directory and starts
 * the game twice on the same data.
 */
#include "player/ProfileController.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/services/local_services.h"
#include "platform/services/test_doubles.h"
#include "player/Login.h"
#include "support/scratch_dir.h"
#include "support/service_backing.h"

namespace {

using services::Outcome;

// The back end and the social network are doubles here: these tests steer their answers
// (failures, cancels, the order of completions). The contract suite runs the real ones.
class ProfileControllerTest : public ::testing::Test {
  protected:
    // The services and the device id go in before a scene can build a controller, because a
    // controller logs in as soon as it starts.
    void SetUp() override {
        services::InstallBackend(backend);
        services::InstallSocialSignIn(social);
        services::InstallDeviceId("device-1");
        auto& world = eng.world();
        world.RegisterScene("Splash", [](engine::World&) {});
        // The builder runs again on a later load, so menuBuilds tells a reloaded menu from one
        // left alone. With withController off, a test can place the controller itself and the menu
        // won't bring a second one.
        world.RegisterScene("VideoPokerMainMenu", [this](engine::World& w) {
            ++menuBuilds;
            if (withController) w.CreateRoot("ProfileController").AddComponent<ProfileController>();
        });
        world.RegisterScene("GamePlayVideoPoker", [](engine::World&) {});
        world.LoadSceneNow("Splash");
    }
    // The engine goes first, while the services its objects call are still installed. The services
    // and the device id belong to the process rather than to the fixture, so they are reset here
    // before the next test.
    void TearDown() override {
        eng.Shutdown();
        services::UninstallAll();
        services::InstallDeviceId("");
    }
    // Answers and scene loads take effect as frames are stepped, so a check made straight after a
    // call would come too early. Three frames cover a login answer and the menu load that follows
    // it.
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i)
            eng.Step(1.0f / 60);
    }
    // The controller as the menu's first opening makes it.
    ProfileController& OpenMenu() {
        eng.world().LoadScene("VideoPokerMainMenu");
        Frames(2);  // loaded at the end of the first, started in the second
        EXPECT_NE(ProfileController::instance, nullptr);
        return *ProfileController::instance;
    }
    // Matches a part of a line. Pass the line count taken before a step as from, so that a message
    // left by an earlier step can't satisfy the check.
    bool Logged(const std::string& part, size_t from = 0) {
        const auto& lines = eng.log().lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return true;
        return false;
    }

    engine::Engine eng{{.seed = 1}};
    std::shared_ptr<services::FakeBackend> backend = std::make_shared<services::FakeBackend>();
    std::shared_ptr<services::FakeSocialSignIn> social =
        std::make_shared<services::FakeSocialSignIn>();
    int menuBuilds = 0;
    bool withController = true;
};

// With no title set, the controller puts in 42 before it logs in; a title already there, A1B2, is
// kept and goes out with the request.
TEST_F(ProfileControllerTest, EveryStartLogsInByDeviceUnderTitle42WhenNoneIsSet) {
    struct Case {
        std::string title, sent;
    };
    for (const Case& c : {Case{"", "42"}, Case{"A1B2", "A1B2"}}) {
        SCOPED_TRACE(c.title);
        backend->calls.clear();
        backend->SetTitleId(c.title);
        // The held login gets no answer, so the case ends at the first request: no statistics are
        // read and no scene change is asked for.
        backend->login.hold = true;
        auto& pc = OpenMenu();
        EXPECT_EQ(backend->TitleId(), c.sent);
        ASSERT_FALSE(backend->calls.empty());
        EXPECT_EQ(backend->calls[0], "LoginWithAndroidDeviceID device-1 true title " + c.sent)
            << "the title is set before the first request";
        // The unanswered login is dropped before its controller goes, so no completion can reach a
        // destroyed object. The frame then carries out the destruction; without it the next case's
        // controller would find this one in place and remove itself as a duplicate.
        backend->DropHeld();
        engine::Destroy(&pc.element());
        Frames(1);
    }
}

TEST_F(ProfileControllerTest, TheDeviceLoginReadsStatisticsAndTheMenuLoadsOnce) {
    backend->statistics = {{"PlayerCoins", 1200}, {"PlayerLevel", 4}};
    OpenMenu();
    Frames();
    EXPECT_TRUE(Logged("Congratulations, you made your first successful API call!"));
    // Entry 0 is the device login; the statistics are asked for by its success, so they come right
    // after it.
    EXPECT_EQ(backend->calls.at(1), "GetPlayerStatistics");
    EXPECT_EQ(menuBuilds, 1) << "the login found the menu open and left it";
    EXPECT_EQ(ProfileController::instance->playerCoins, 1200);
    EXPECT_EQ(ProfileController::instance->playerLevel, 4);
    EXPECT_TRUE(Logged("Received the following Statistics:"));

    // A login that completes later, wherever the player has gone, leaves them there.
    for (const char* scene : {"GamePlayVideoPoker", "Splash"}) {
        SCOPED_TRACE(scene);
        eng.world().LoadSceneNow(scene);
        // The controller outlives the menu that built it, so instance still works after the scene
        // has been replaced, and the guest button can log in from there.
        ProfileController::instance->OnClickGuestLogin();
        Frames();
        EXPECT_EQ(eng.world().activeSceneName(), scene);
    }
    EXPECT_EQ(menuBuilds, 1);
}

// The first login finishes with Splash active and loads the menu. The second finishes in the same
// situation but leaves the scene alone, so menuBuilds stays at 1: the opening happens once for a
// controller, not once for a login.
TEST_F(ProfileControllerTest, AControllerStartedBeforeTheMenuOpensItOnce) {
    withController = false;
    eng.world().CreateRoot("ProfileController").AddComponent<ProfileController>();
    Frames();
    EXPECT_EQ(eng.world().activeSceneName(), "VideoPokerMainMenu");
    eng.world().LoadSceneNow("Splash");
    ProfileController::instance->OnClickGuestLogin();
    Frames();
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_EQ(eng.world().activeSceneName(), "Splash");
}

TEST_F(ProfileControllerTest, AFailedLoginIsLoggedAndNothingElseHappens) {
    withController = false;  // the menu is there already; the controller comes on its own
    eng.world().LoadSceneNow("Splash");
    backend->login.outcome = Outcome::Fail;
    backend->failure = {"AccountNotFound", "no such account"};
    eng.world().CreateRoot("ProfileController").AddComponent<ProfileController>();
    Frames();
    const auto& lines = eng.log().lines();
    const auto warn =
        std::find(lines.begin(), lines.end(), "Something went wrong with your first API call.  :(");
    ASSERT_NE(warn, lines.end());
    // The failure is logged as three consecutive lines. This makes sure two more follow the first,
    // so that warn[1] and warn[2] stay inside the log.
    ASSERT_GE(lines.end() - warn, 3);
    EXPECT_EQ(warn[1], "Here's some debug information:");
    EXPECT_EQ(warn[2], "AccountNotFound: no such account");
    EXPECT_EQ(backend->calls.size(), 1u) << "no retry, no statistics";
    EXPECT_EQ(eng.world().activeSceneName(), "Splash");
    EXPECT_EQ(menuBuilds, 0);
}

// A statistic missing from the answer leaves its field as it was. The cases share one controller
// and depend on their order: 10 and 2, then the level alone becomes 7, then the coins become -3
// while Gems is passed over, and the failed read leaves -3 and 7 although its answer would have
// held 1.
TEST_F(ProfileControllerTest, StatisticsSetOnlyTheFieldsTheyHold) {
    auto& pc = OpenMenu();
    Frames();
    struct Case {
        const char* name;
        std::vector<services::StatisticValue> stats;
        Outcome outcome;
        std::int32_t coins, level;
    };
    const Case cases[] = {
        {"both", {{"PlayerCoins", 10}, {"PlayerLevel", 2}}, Outcome::Succeed, 10, 2},
        {"only the level", {{"PlayerLevel", 7}}, Outcome::Succeed, 10, 7},
        {"other names ignored", {{"Gems", 99}, {"PlayerCoins", -3}}, Outcome::Succeed, -3, 7},
        {"a failed read keeps both", {{"PlayerCoins", 1}}, Outcome::Fail, -3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->statistics = c.stats;
        backend->read.outcome = c.outcome;
        const size_t from = eng.log().lines().size();
        pc.GetStasdata();
        Frames();
        EXPECT_EQ(pc.playerCoins, c.coins);
        EXPECT_EQ(pc.playerLevel, c.level);
        EXPECT_EQ(Logged("ServiceUnavailable", from), c.outcome == Outcome::Fail);
    }
}

// Both values travel in one request, coins first, taken from the fields as they stand at the call.
// A failed update sends the same pair and differs just in what is logged.
TEST_F(ProfileControllerTest, ShowStatsDataWritesBothInOneUpdate) {
    auto& pc = OpenMenu();
    Frames();
    pc.playerCoins = 300;
    pc.playerLevel = 5;
    for (Outcome o : {Outcome::Succeed, Outcome::Fail}) {
        backend->update.outcome = o;
        const size_t from = eng.log().lines().size();
        pc.ShowStatsData();
        Frames();
        ASSERT_FALSE(backend->updates.empty());
        const auto& u = backend->updates.back();
        ASSERT_EQ(u.size(), 2u);
        EXPECT_EQ(u[0].StatisticName, "PlayerCoins");
        EXPECT_EQ(u[0].Value, 300);
        EXPECT_EQ(u[1].StatisticName, "PlayerLevel");
        EXPECT_EQ(u[1].Value, 5);
        EXPECT_EQ(Logged("User statistics updated", from), o == Outcome::Succeed);
        EXPECT_EQ(Logged("fake failure", from), o == Outcome::Fail);
    }
    // Two calls made two requests, so the failed one was not sent again.
    EXPECT_EQ(backend->updates.size(), 2u);
}

TEST_F(ProfileControllerTest, ASecondControllerDestroysItselfAndTheFirstStays) {
    auto& first = OpenMenu();
    Frames();
    // A value that came from no service: finding 9 afterwards shows the first controller's state
    // was neither reset nor replaced by the copy's.
    first.playerLevel = 9;
    eng.world().LoadSceneNow("Splash");
    eng.world().LoadScene("VideoPokerMainMenu");  // its builder makes another controller
    Frames();
    EXPECT_EQ(ProfileController::instance, &first);
    EXPECT_EQ(eng.world().FindObjectsOfType<ProfileController>().size(), 1u);
    EXPECT_EQ(first.playerLevel, 9);
    // The single login is the first controller's own. The copy has to give way before it reaches
    // its login, or the count would be 2.
    EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(),
                         "LoginWithAndroidDeviceID device-1 true title 42"),
              1)
        << "the copy logged nothing in";
}

TEST_F(ProfileControllerTest, ASocialSignInStopsTimeUntilItsTokenIsSent) {
    auto& pc = OpenMenu();
    Frames();
    backend->calls.clear();
    // Holding the answer keeps the sign-in dialog open, so the stopped clock can be seen before
    // the release.
    social->signIn.hold = true;
    pc.OnclickSocialLogin();
    Frames();
    // The network is initialised and activated before the login is asked for, and the three
    // permissions go out as one comma-separated list.
    EXPECT_EQ(social->calls, (std::vector<std::string>{"Init", "ActivateApp",
                                                       "LogIn public_profile,email,user_friends"}));
    EXPECT_EQ(eng.clock().timeScale(), 0) << "stopped while the dialog is up";
    // The network hides and shows the game as its screens come and go.
    social->onHideGame(true);
    // The flag says whether the game is shown: true sets the time scale back to 1, false stops it
    // at 0.
    EXPECT_EQ(eng.clock().timeScale(), 1);
    social->onHideGame(false);
    EXPECT_EQ(eng.clock().timeScale(), 0);

    // The completion runs inside this call. With no frame stepped in between, time must already
    // run again and the token must already be on its way to the back end; calls was cleared above,
    // so that request is entry 0.
    social->ReleaseAll();
    EXPECT_EQ(eng.clock().timeScale(), 1);
    EXPECT_EQ(backend->calls.at(0), "LoginWithSocial fake-social-token 42 true");
    for (const char* perm : {"public_profile", "email", "user_friends"})
        EXPECT_TRUE(Logged(perm));
    // The name and the picture are asked for after the token has been sent; the second run of
    // frames further down lets the picture arrive and become the icon.
    Frames();
    EXPECT_TRUE(std::find(social->calls.begin(), social->calls.end(), "API /me?fields=name") !=
                social->calls.end());
    EXPECT_TRUE(std::find(social->calls.begin(), social->calls.end(),
                          "API me/picture?type=square&height=128&width=128") !=
                social->calls.end());
    Frames();
    ASSERT_TRUE(pc.socialIcon.Valid());
    EXPECT_EQ(pc.socialIcon.texture->width, 128);
    // The icon covers the full 128 by 128 picture named in the request.
    EXPECT_EQ(pc.socialIcon.rect[2], 128);
    EXPECT_EQ(pc.socialIcon.rect[3], 128);
    EXPECT_EQ(pc.socialIcon.pivot[0], 0);
    // A social login goes on to read the statistics just as a device login does, and it too leaves
    // the open menu alone.
    EXPECT_EQ(backend->calls.back(), "GetPlayerStatistics");
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(ProfileControllerTest, ACancelledOrFailedSocialSignInLetsTimeRunAgain) {
    auto& pc = OpenMenu();
    Frames();
    for (Outcome o : {Outcome::Cancel, Outcome::Fail}) {
        SCOPED_TRACE(static_cast<int>(o));
        // Cleared for each outcome, so an empty list afterwards proves that this sign-in sent
        // nothing to the back end.
        backend->calls.clear();
        social->signIn.outcome = o;
        pc.OnclickSocialLogin();
        Frames();
        EXPECT_EQ(eng.clock().timeScale(), 1);
        EXPECT_TRUE(backend->calls.empty()) << "no token, no back-end login";
        EXPECT_FALSE(pc.socialIcon.Valid());
    }
    EXPECT_TRUE(Logged("Social sign-in cancelled"));
    EXPECT_TRUE(Logged("Social sign-in failed: fake failure"));

    // A network that does not initialise is logged and goes no further.
    social->initWorks = false;
    social->calls.clear();
    pc.OnclickSocialLogin();
    Frames();
    // The list ends at Init: neither the activation nor the login is tried, and time is still
    // running afterwards.
    EXPECT_EQ(social->calls, std::vector<std::string>{"Init"});
    EXPECT_EQ(eng.clock().timeScale(), 1);
    EXPECT_TRUE(Logged("Failed to Initialize"));
}

TEST_F(ProfileControllerTest, TheLoginPanelForwardsToTheController) {
    auto& panel = eng.world().CreateRoot("LoginPanel").AddComponent<Login>();
    panel.OnClickGuestLogin();  // no controller yet: logged, nothing sent
    EXPECT_TRUE(backend->calls.empty());
    EXPECT_TRUE(Logged("no ProfileController"));
    OpenMenu();
    Frames();
    auto& again = eng.world().CreateRoot("LoginPanel").AddComponent<Login>();
    again.OnClickGuestLogin();
    again.OnclickSocialLogon();
    Frames();
    // One login comes from the controller's own start and one from the panel's guest button. The
    // press made before the controller existed added none.
    EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(),
                         "LoginWithAndroidDeviceID device-1 true title 42"),
              2);
    EXPECT_EQ(social->calls.at(0), "Init");
}

}  // namespace

namespace {

// The same controller on the embedded back end and social network, as the game runs them.
TEST(ProfileControllerOnTheEmbeddedServices, StatisticsWrittenAreReadByTheNextStart) {
    // The directory is shared by both sets of services below, which is how the second start finds
    // the account and statistics of the first.
    vptest::ScratchDir dir;
    engine::Engine eng{{.seed = 1}};
    services::InstallServices(services::MakeLocalServices(dir.path(), eng.mainThread()));
    services::InstallDeviceId("device-7");
    eng.world().RegisterScene("VideoPokerMainMenu", [](engine::World& w) {
        w.CreateRoot("ProfileController").AddComponent<ProfileController>();
    });
    auto open = [&] {
        eng.world().LoadSceneNow("VideoPokerMainMenu");
        return ProfileController::instance;
    };
    auto* pc = open();
    // The number of frames these services need is not fixed, so the test steps until the result
    // shows instead of counting frames.
    ASSERT_TRUE(vptest::PumpUntil(eng, [&] {
        for (const auto& l : eng.log().lines())
            if (l == "Received the following Statistics:") return true;
        return false;
    }));
    EXPECT_EQ(services::DefaultBackend()->TitleId(), "42");
    EXPECT_EQ(pc->playerCoins, 0) << "a new account has none";
    pc->playerCoins = 250000;
    pc->playerLevel = 3;
    pc->ShowStatsData();
    ASSERT_TRUE(vptest::PumpUntil(eng, [&] {
        const auto& l = eng.log().lines();
        return std::find(l.begin(), l.end(), "User statistics updated") != l.end();
    }));

    // The next start: the same device, the statistics it wrote.
    eng.Shutdown();
    // The shutdown has to clear the static instance, or the next start would take its controller
    // for a duplicate. The services are then rebuilt over the same directory, so the values read
    // next come from what was stored there.
    ASSERT_EQ(ProfileController::instance, nullptr);
    services::UninstallAll();
    services::InstallServices(services::MakeLocalServices(dir.path(), eng.mainThread()));
    pc = open();
    ASSERT_TRUE(vptest::PumpUntil(eng, [&] { return pc->playerCoins == 250000; }));
    EXPECT_EQ(pc->playerLevel, 3);

    // The social sign-in asks its consent panel; Allow signs in and the picture arrives.
    struct Allow final : services::ConsentPrompt {
        // Consent is given inside the call itself, so the sign-in goes on without a panel or a
        // tap.
        void Ask(const std::vector<std::string>&, std::function<void(bool)> done) override {
            done(true);
        }
    } allow;
    services::SetConsentPrompt(&allow);
    pc->OnclickSocialLogin();
    ASSERT_TRUE(vptest::PumpUntil(eng, [&] { return pc->socialIcon.Valid(); }));
    EXPECT_EQ(eng.clock().timeScale(), 1);
    // The prompt was handed over as a plain pointer to a local object, so it is withdrawn before
    // that object goes out of scope.
    services::SetConsentPrompt(nullptr);
    eng.Shutdown();
    services::UninstallAll();
    services::InstallDeviceId("");
}

}  // namespace
