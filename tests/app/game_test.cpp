/*
 * Runs the whole game inside the test process on a scratch data directory and checks what the
 * player would find afterwards: the balance, the files on disk, the log and the notice about
 * failed saves. A test prepares files, creates and starts a game through the fixture, steps the
 * engine, then reads the state back through the scene tree, the controller's static Instance or
 * the settings file. Tests that check the disk after a session end the game first, by scope or
 * reset. The later tests feed a content file, which sets state shared by the whole process and so
 * needs its own cleanup.
 */
#include "app/game.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "scenes/content.h"
#include "table/NewPlayerDeal.h"

namespace fs = std::filesystem;

namespace {

using quorl::VideoPoker::VideoPokerController;

// A file that is missing or cannot be opened reads as an empty string, so a comparison with the
// expected text fails instead of throwing. Binary mode keeps the bytes exact for the damaged-file
// tests.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces what the file held. A failed write is not reported here, so the parent directory must
// exist beforehand.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The settings as the file on disk holds them.
engine::SettingsStore::Map OnDisk(const fs::path& dir) {
    // A file that does not parse fails the test but still yields an empty map, so the caller goes
    // on to its own check of the key.
    auto m = engine::SettingsStore::Deserialize(ReadFile(dir / "settings.json"));
    EXPECT_TRUE(m) << "settings.json does not read back";
    return m.value_or(engine::SettingsStore::Map{});
}

// Each test gets a directory of its own, so settings saved by one never become the starting state
// of another.
class GameTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the X's in place, which is why it gets the string's writable buffer and
        // why dir is set only after it succeeds.
        std::string tmpl = (fs::temp_directory_path() / "vp-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    // Runs after the test body has returned, so games held in its local variables are already
    // destroyed when their files are removed.
    void TearDown() override { fs::remove_all(dir); }

    // Creates and starts a game, by default in a "data" directory below the scratch one, which
    // need not exist yet. On failure it records the error and returns null, so callers assert on
    // the result before using it.
    std::unique_ptr<app::Game> Start(app::GameOptions o = {}) {
        if (o.dataDir.empty()) o.dataDir = dir / "data";
        std::string error;
        auto game = app::Game::Create(std::move(o), error);
        EXPECT_TRUE(game) << error;
        if (game) game->Start();
        return game;
    }
    // Matches a part of a line, so tests can name the telling words and leave out the rest of the
    // message.
    bool LogHas(app::Game& g, const std::string& text) {
        for (const auto& l : g.engine().log().lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(GameTest, AFreshInstallStartsWithTheSeededBalanceOnDisk) {
    {
        auto game = Start();
        ASSERT_TRUE(game);
        // The start-up screen first; it opens the menu once the player is signed in.
        EXPECT_EQ(game->engine().world().activeSceneName(), "Splash");
        game->SettleStartUp();
        EXPECT_EQ(game->engine().world().activeSceneName(), "VideoPokerMainMenu");
        ASSERT_NE(VideoPokerController::Instance, nullptr);
        EXPECT_EQ(VideoPokerController::Instance->GetCoins(), 500000);
    }
    EXPECT_EQ(VideoPokerController::Instance, nullptr);  // gone with its game
    // Read only after the scope above has destroyed the game: the test never flushes by itself, so
    // the seeded balance must have reached the disk by then.
    const auto saved = OnDisk(dir / "data");
    ASSERT_TRUE(saved.count("coins"));
    // The balance is stored as text, not as a number, hence the string alternative.
    EXPECT_EQ(std::get<std::string>(saved.at("coins")), "500000");
}

TEST_F(GameTest, TheBalanceSurvivesARestart) {
    auto first = Start();
    ASSERT_TRUE(first);
    // The host owns the game from here on and first is null, so the controller is reached through
    // Instance, looked up anew after the restart.
    app::GameHost host(std::move(first));
    // The argument is a signed change, not a new balance: 500000 - 1000 = 499000 is what the
    // restarted game must show.
    VideoPokerController::Instance->UpdateCoin(-1000);
    std::string error;
    ASSERT_TRUE(host.Restart(error)) << error;
    ASSERT_NE(VideoPokerController::Instance, nullptr);
    EXPECT_EQ(VideoPokerController::Instance->GetCoins(), 499000);
}

TEST_F(GameTest, ADamagedSettingsFileIsSetAsideAndTheLastGoodCopyUsed) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // Cut off in the middle, so it cannot parse. The backup holds 777 rather than the seeded
    // 500000, so the balance tells which source was used.
    WriteFile(data / "settings.json", "{\"entries\": garbage");
    WriteFile(data / "settings.json.bak",
              engine::SettingsStore::Serialize({{"coins", std::string("777")}}));
    auto game = Start();
    ASSERT_TRUE(game);
    EXPECT_EQ(VideoPokerController::Instance->GetCoins(), 777);
    EXPECT_TRUE(LogHas(*game, "is damaged"));
    // The damaged copy is kept for a look, not thrown away.
    EXPECT_EQ(ReadFile(data / "settings.json.damaged"), "{\"entries\": garbage");
    // Ends the game before the disk is read: settings.json itself must hold the recovered balance
    // again, not just the backup.
    game.reset();
    EXPECT_EQ(std::get<std::string>(OnDisk(data).at("coins")), "777");
}

TEST_F(GameTest, ADamagedSettingsFileWithoutABackupStartsOverButIsKept) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    WriteFile(data / "settings.json", "\x01\x02 not json");
    // With no backup beside the damaged file, the balance falls back to the seeded 500000.
    auto game = Start();
    ASSERT_TRUE(game);
    EXPECT_EQ(VideoPokerController::Instance->GetCoins(), 500000);
    EXPECT_TRUE(LogHas(*game, "no good copy"));
    EXPECT_EQ(ReadFile(data / "settings.json.damaged"), "\x01\x02 not json");
}

// The notice that progress cannot be saved, as the player sees it: shown or not, and its words.
struct Notice {
    bool shown = false;
    std::string text;
    bool onTop = false;  // the last root: drawn above the scene
};
// Without the notice's root the result is all defaults, that is, not shown. A root whose strip is
// inactive also counts as not shown, so callers need not tell the two apart.
Notice SaveNotice(app::Game& g) {
    auto& world = g.engine().world();
    const engine::Element* root = world.FindRoot("SaveProblemNotice");
    if (!root) return {};
    const engine::Element* strip = root->Find("Notice");
    const engine::Element* text = strip ? strip->Find("Text") : nullptr;
    return {
        strip && strip->ActiveInHierarchy(),
        text && text->GetComponent<engine::Text>() ? text->GetComponent<engine::Text>()->text : "",
        world.roots().back().get() == root};
}

// A full disk: the game plays on in memory, says so once in its log and shows the notice above
// every scene, without taking a touch; the notice goes once a save works again.
TEST_F(GameTest, WhileSavesFailTheGamePlaysOnAndShowsTheNotice) {
    const fs::path data = dir / "data";
    // A directory occupies the path of the temporary file that a save writes first, so opening it
    // for writing fails, even for root.
    fs::create_directories(data / "settings.json.tmp");  // no save can be written
    auto game = Start({.seed = 1, .mode = quorl::VideoPoker::GameMode::JACKS_OR_BETTER});
    ASSERT_TRUE(game);
    auto& eng = game->engine();
    // The flush forces a save attempt now instead of waiting for one; the frame after it lets the
    // notice appear.
    game->Flush();
    eng.Step(1.0f / 60);
    Notice n = SaveNotice(*game);
    EXPECT_TRUE(n.shown);
    EXPECT_EQ(n.text, "Progress cannot be saved");
    EXPECT_TRUE(n.onTop);

    // A deal goes through the hit test as a finger's would, notice or not. The new player's
    // gift, whose panel covers the table, is not what this is about.
    if (engine::Element* gift = eng.world().FindRoot("Canvas")->Find("NewPlayerBonus"))
        engine::Destroy(gift);
    // Destroy takes effect at the end of the frame, so the gift's panel would still catch the tap
    // without this step.
    eng.Step(1.0f / 60);
    auto* vpc = VideoPokerController::Instance;
    const std::int64_t before = vpc->GetCoins();
    engine::Element* deal = eng.world().FindRoot("Canvas")->Find("Deal");
    ASSERT_TRUE(deal);
    std::string why;
    ASSERT_TRUE(engine::TapElement(eng.world(), *deal, why)) << why;
    eng.Run(3);
    EXPECT_LT(vpc->GetCoins(), before);
    const engine::Element* strip = eng.world().FindRoot("SaveProblemNotice")->Find("Notice");
    // Touches the point where the strip's own origin lies in the world. The loop then climbs from
    // whatever was hit, since a hit on a child such as the text would also mean that the notice
    // takes touches. A touch that hits nothing passes.
    const engine::Element* touched =
        engine::TouchedElement(eng.world(), strip->WorldTransform().Apply({0, 0, 0}));
    for (const engine::Element* e = touched; e; e = e->parent())
        EXPECT_NE(e, strip) << "the notice takes touches";

    // It survives a scene load and stays above the new scene.
    eng.world().LoadSceneNow("GamePlayVideoPoker");
    eng.Step(1.0f / 60);
    n = SaveNotice(*game);
    EXPECT_TRUE(n.shown);
    EXPECT_TRUE(n.onTop);

    // Several saves were due by now, the first flush and the deal among them, yet the failure may
    // be logged only once.
    int failures = 0;
    for (const auto& l : eng.log().lines())
        failures += l.find("Settings could not be saved") != std::string::npos;
    EXPECT_EQ(failures, 1);

    // Clears the way for the temporary file. The coin change of zero leaves the balance alone, so
    // the value on disk must equal the one in memory, including the bet taken while saves were
    // failing.
    fs::remove(data / "settings.json.tmp");
    vpc->UpdateCoin(0);
    game->Flush();
    eng.Step(1.0f / 60);
    EXPECT_FALSE(SaveNotice(*game).shown);
    EXPECT_EQ(std::get<std::string>(OnDisk(data).at("coins")), std::to_string(vpc->GetCoins()));
}

// A settings file the game cannot read (left by a run with another user's rights) is not a
// fresh install: it is never written over, and the game plays on with the notice shown.
TEST_F(GameTest, ASettingsFileThatCannotBeReadIsKeptAndTheGamePlaysOn) {
    const fs::path data = dir / "data";
    const fs::path file = data / "settings.json";
    fs::create_directories(data);
    // Permissions do not stop root, so a run as root needs another kind of unreadable
    // settings.json.
    const bool root = ::geteuid() == 0;  // root reads any file: a directory stands in for one
    if (root) {
        fs::create_directory(file);
    } else {
        WriteFile(file, engine::SettingsStore::Serialize({{"coins", std::string("777")}}));
        // Taken away only after the content is written, as the test could not write it otherwise.
        fs::permissions(file, fs::perms::none);
    }
    {
        auto game = Start({.seed = 1});
        ASSERT_TRUE(game);
        int lines = 0;
        for (const auto& l : game->engine().log().lines())
            lines += l.find("Settings cannot be read") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(SaveNotice(*game).shown);
        // A changed balance and a flush give the game a reason to save; the notice must stay, and
        // the checks below show that no temporary file or backup was left behind.
        VideoPokerController::Instance->UpdateCoin(-1000);
        game->Flush();
        game->engine().Step(1.0f / 60);
        EXPECT_TRUE(SaveNotice(*game).shown);
    }
    EXPECT_FALSE(fs::exists(data / "settings.json.tmp"));
    EXPECT_FALSE(fs::exists(data / "settings.json.bak"));
    if (root) {
        EXPECT_TRUE(fs::is_directory(file));
        return;
    }
    // Once the file can be read again, the balance in it is the player's.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // A second session on the same directory. Reading 777 shows that the earlier session's change
    // of -1000 never reached the file.
    auto game = Start({.seed = 1});
    ASSERT_TRUE(game);
    EXPECT_EQ(VideoPokerController::Instance->GetCoins(), 777);
    EXPECT_FALSE(SaveNotice(*game).shown);
}

TEST_F(GameTest, RefusesADataDirectoryItCannotUse) {
    WriteFile(dir / "file", "x");
    std::string error;
    EXPECT_FALSE(app::Game::Create({.dataDir = dir / "file"}, error));
    EXPECT_NE(error.find("cannot use data directory"), std::string::npos) << error;
    // A path below a plain file cannot be created as a directory, which is a different failure
    // from the path being a file itself, but it gets the same message.
    EXPECT_FALSE(app::Game::Create({.dataDir = dir / "file" / "below"}, error));
    EXPECT_NE(error.find("cannot use data directory"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(dir / "file"), "x");
}

TEST_F(GameTest, AModeWithoutTheTableSceneStaysAtTheStartAndSaysSo) {
    auto game = Start({.mode = quorl::VideoPoker::GameMode::DEUCES_WILD});
    ASSERT_TRUE(game);
    if (game->engine().world().HasScene("GamePlayVideoPoker")) {
        EXPECT_EQ(game->engine().world().activeSceneName(), "GamePlayVideoPoker");
        EXPECT_EQ(VideoPokerController::Instance->mode, quorl::VideoPoker::GameMode::DEUCES_WILD);
    } else {
        // Until the main menu exists the game opens the table.
        EXPECT_EQ(game->engine().world().activeSceneName(), "GamePlayVideoPoker");
        EXPECT_TRUE(LogHas(*game, "The table scene is not available yet"));
    }
}

TEST_F(GameTest, FreshRemovesOnlyTheGamesOwnFiles) {
    const fs::path data = dir / "data";
    fs::create_directories(data / "saves");
    // The last five names are near misses that must stay: other suffixes, a higher log number, and
    // a settings.json one directory down.
    for (const char* f : {"settings.json", "settings.json.tmp", "settings.json.damaged", "user_id",
                          "database.json", "database.json.tmp", "database.json.damaged",
                          "videopoker.log", "videopoker.log.1", "notes.txt", "settings.json.old",
                          "database.json.bak2", "videopoker.log.2", "saves/settings.json"})
        WriteFile(data / f, "x");
    WriteFile(dir / "elsewhere", "keep");
    // The backup is a link here, to show that removal acts on the link and not on its target.
    fs::create_symlink(dir / "elsewhere", data / "settings.json.bak");

    std::string error;
    ASSERT_TRUE(app::RemoveGameFiles(data, error)) << error;
    // symlink_status looks at the link itself. A plain exists would follow it and miss a leftover
    // link whose target is gone.
    for (const char* gone :
         {"settings.json", "settings.json.bak", "settings.json.tmp", "settings.json.damaged",
          "user_id", "database.json", "database.json.tmp", "database.json.damaged",
          "videopoker.log", "videopoker.log.1"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / gone))) << gone;
    for (const char* kept : {"notes.txt", "settings.json.old", "database.json.bak2",
                             "videopoker.log.2", "saves/settings.json"})
        EXPECT_TRUE(fs::exists(data / kept)) << kept;
    EXPECT_EQ(ReadFile(dir / "elsewhere"), "keep");  // a link goes, not what it points to

    // Nothing to remove, or no directory at all: fine.
    EXPECT_TRUE(app::RemoveGameFiles(data, error)) << error;
    // A missing directory counts as success and must not be created along the way.
    EXPECT_TRUE(app::RemoveGameFiles(dir / "missing", error)) << error;
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(GameTest, FreshLeavesADirectoryInTheWayAndSaysSo) {
    const fs::path data = dir / "data";
    fs::create_directories(data / "settings.json");
    // The file inside makes the directory non-empty, so the test can also see that its contents
    // survive the refusal.
    WriteFile(data / "settings.json" / "inside", "x");
    std::string error;
    EXPECT_FALSE(app::RemoveGameFiles(data, error));
    EXPECT_EQ(error, (data / "settings.json").string() + " is not a file; left as it is");
    EXPECT_TRUE(fs::exists(data / "settings.json" / "inside"));
}

}  // namespace

namespace {

// For tests that load a content file. The content outlives the game that loaded it, so it is reset
// after each test, also after a failed one; otherwise the next test would start with these values.
class GameContentTest : public GameTest {
  protected:
    void TearDown() override {
        scenes::SetContent({});
        GameTest::TearDown();
    }
};

TEST_F(GameContentTest, TheContentFileFeedsTheScenes) {
    const fs::path file = dir / "content.json";
    WriteFile(file, R"({"newPlayerGift": 250000, "betAmtForJackorBetter": [500, 5000]})");
    auto game = Start({.mode = quorl::VideoPoker::GameMode::JACKS_OR_BETTER, .contentFile = file});
    ASSERT_TRUE(game);
    // Gives the scene a frame before its objects are looked up.
    game->engine().Step(1.0f / 60);
    EXPECT_EQ(VideoPokerController::Instance->betAmtForJackorBetter,
              (std::vector<std::int32_t>{500, 5000}));
    auto* gift = engine::FindObjectOfType<quorl::VideoPoker::NewPlayerDeal>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->dealAmt, 250000);
}

TEST_F(GameContentTest, ABadContentValueStopsTheStartNamingFieldAndRule) {
    const fs::path file = dir / "content.json";
    // Breaks the order rule: 1000 is not above the 2000 before it. The message must read as path,
    // field, then rule.
    WriteFile(file, R"({"betAmtForDucesWild": [2000, 1000]})");
    std::string error;
    auto game = app::Game::Create({.dataDir = dir / "data", .contentFile = file}, error);
    EXPECT_FALSE(game);
    EXPECT_EQ(error, file.string() +
                         ": betAmtForDucesWild: must be in ascending order, each level above "
                         "the last");
    EXPECT_FALSE(fs::exists(dir / "data"));  // nothing was started
    EXPECT_FALSE(
        app::Game::Create({.dataDir = dir / "data", .contentFile = dir / "none.json"}, error));
    // The same error string is used for both calls, so the exact match also shows that the second
    // message replaced the first.
    EXPECT_EQ(error, (dir / "none.json").string() + ": cannot be read");
}

// Loads the default content file without starting a game, then reads the multipliers back from the
// current content, so an edit to that table in the file has to be repeated here.
TEST(ShippedContent, TheDefaultContentFileLoads) {
    std::string error;
    EXPECT_TRUE(app::LoadContentFile(app::DefaultContentFile(), error)) << error;
    EXPECT_EQ(scenes::CurrentContent().payOutMultiplier,
              (std::vector<std::int32_t>{1, 2, 2, 4, 6, 8, 20, 50, 100, 200}));
}

}  // namespace
