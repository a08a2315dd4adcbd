#include "app/game.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "common/process_objects.h"
#include "menu/BonusPayout.h"
#include "platform/engine/data_dir.h"
#include "platform/engine/file_io.h"
#include "platform/services/local_services.h"
#include "platform/services/remote_services.h"
#include "player/SplashVP.h"
#include "player/VideoPokerController.h"
#include "scenes/content.h"
#include "scenes/scenes.h"
#include "table/RoundState.h"

namespace app {

std::vector<std::filesystem::path> GameFiles(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> files;
    // Each store writes through a ".tmp" beside its file and sets a damaged one aside; the
    // settings also keep a ".bak".
    for (const auto& f : {engine::SettingsFile(dataDir), services::LocalUserFile(dataDir),
                          services::LocalDatabaseFile(dataDir), services::LocalBackendFile(dataDir),
                          services::LocalSocialFile(dataDir), services::DeviceIdFile(dataDir),
                          services::CloudCredentialsFile(dataDir)})
        for (const char* suffix : {"", ".bak", ".tmp", ".damaged"})
            files.push_back(engine::WithSuffix(f, suffix));
    const auto log = engine::LogFilePath(dataDir);
    files.push_back(log);
    files.push_back(engine::WithSuffix(log, ".1"));
    return files;
}

bool RemoveGameFiles(const std::filesystem::path& dataDir, std::string& error) {
    for (const auto& f : GameFiles(dataDir)) {
        std::error_code ec;
        const auto st = std::filesystem::symlink_status(f, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            error = "cannot look at " + f.string() + ": " + ec.message();
            return false;
        }
        if (ec || !std::filesystem::exists(st)) continue;
        // Only files (or links, which go without what they point to): a directory of the
        // same name is somebody else's.
        if (!std::filesystem::is_regular_file(st) && !std::filesystem::is_symlink(st)) {
            error = f.string() + " is not a file; left as it is";
            return false;
        }
        if (!std::filesystem::remove(f, ec) && ec) {
            error = "cannot remove " + f.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

Game::Game(GameOptions options) : options_(std::move(options)) {}

namespace {

// The embedded services, or the remote ones when a cloud server is named.
bool InstallServices(Game& game, std::string& error) {
    const auto& dir = game.options().dataDir;
    const scenes::Content& content = scenes::CurrentContent();
    const std::string cloud =
        game.options().cloud.empty() ? content.cloudURL : game.options().cloud;
    services::InstallLocalServices(dir, game.options().threads);
    if (!cloud.empty()) {
        std::string why;
        const auto url = services::ParseCloudUrl(cloud, why);
        if (url && !services::kRemoteServicesAvailable)
            why = "this build has no worker threads for it";
#if VP_THREADS || defined(__EMSCRIPTEN__)
        if (url) why = services::CloudRefused(*url);
#endif
        if (!url || !why.empty()) {
            error = "cloud server " + cloud + ": " + why;
            services::UninstallAll();
            return false;
        }
#if VP_THREADS || defined(__EMSCRIPTEN__)
        services::InstallServices(
            services::MakeRemoteServices(*url, dir, game.engine().mainThread()));
#endif
        game.engine().log().Write("Cloud: playing on " + url->text);
    }
    if (auto* backend = services::DefaultBackend()) backend->SetTitleId(content.backendTitleId);
    return true;
}

}  // namespace

std::unique_ptr<Game> Game::Create(GameOptions options, std::string& error) {
    // A bad content value stops the game before anything is built from it.
    if (!options.contentFile.empty() && !LoadContentFile(options.contentFile, error))
        return nullptr;
    const auto& dir = options.dataDir;
    if (dir.empty()) {
        error = "no data directory";
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        error = "cannot use data directory " + dir.string() + ": " +
                (ec ? ec.message() : "not a directory");
        return nullptr;
    }
    // Saves happen on a writer thread that cannot report back: refuse a directory where they
    // would all fail rather than play a session that is never kept.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "data directory " + dir.string() + " is not writable";
        return nullptr;
    }
    std::unique_ptr<Game> game(new Game(std::move(options)));
    const auto& where = game->options_.dataDir;
    engine::EngineOptions eo;
    eo.seed = game->options_.seed;
    eo.settings = std::make_unique<engine::FileSettingsStore>(
        engine::SettingsFile(where),
        engine::WriteBehind::Options{.threads = game->options_.threads});
    eo.culture = game->options_.culture;
    game->logFile_ = std::make_unique<engine::LogFile>(engine::LogFilePath(where));
    game->engine_ = std::make_unique<engine::Engine>(std::move(eo));
    // stdout is a script's: the log goes to stderr, and all of it to the file.
    game->engine_->log().SetEcho([file = game->logFile_.get(), verbose = game->options_.verbose](
                                     engine::LogLevel level, const std::string& line) {
        file->Write(level, line);
        if (verbose || level >= engine::LogLevel::Warning)
            std::fprintf(stderr, "videopoker: %s: %s\n", engine::LogLevelName(level), line.c_str());
    });
    if (!InstallServices(*game, error)) return nullptr;
    return game;
}

Game::~Game() {
    if (!engine_) return;
    engine_->Shutdown();
    // The services post to the engine's main-thread queue: they go before the engine.
    services::UninstallAll();
    Flush();
    engine_.reset();
}

void Game::Start() {
    using quorl::VideoPoker::VideoPokerController;
    auto& world = engine_->world();
    if (options_.screen) {
        const engine::ScreenFit fit = engine::FitScreen(options_.screen->x, options_.screen->y);
        world.SetCanvas(fit.canvas, fit.safe);
    }
    scenes::RegisterScenes(world);
    world.LoadSceneNow(scenes::kStartScene);
    // The round a closed game left is finished now; a dealt hand waits at the table.
    const auto reopen = quorl::VideoPoker::FinishSavedRound();
    // So is a bonus a closed game drew and did not pay.
    quorl::VideoPoker::BonusHold::PayAll();
    // The start-up screen signs in and opens the main menu; a hand left dealt, or --mode,
    // opens the table at once.
    const bool openTable = reopen || options_.mode || !world.HasScene(scenes::kMainMenuScene);
    if (!openTable) return;
    if (!world.HasScene(scenes::kTableScene)) {
        if (options_.mode)
            engine_->log().Write("The table scene is not available yet", engine::LogLevel::Warning);
        return;
    }
    if (auto* vpc = VideoPokerController::Instance)
        vpc->mode =
            reopen.value_or(options_.mode.value_or(quorl::VideoPoker::GameMode::JACKS_OR_BETTER));
    world.LoadSceneNow(scenes::kTableScene);
}

void Game::SettleStartUp() {
    auto& world = engine_->world();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (world.activeSceneName() == scenes::kStartScene &&
           world.HasScene(scenes::kMainMenuScene) && std::chrono::steady_clock::now() < end) {
        auto* splash = world.FindObjectOfType<SplashVP>();
        // A sign-in that did not work leaves the login panel up: that is where it stays.
        if (!splash || (splash->LoginElemets && splash->LoginElemets->activeSelf())) return;
        const bool signedIn = splash->IsInvoking("loadMainMenu");
        engine_->Step(1.0f / 60);
        // The services answer in real time; the 2 s to the menu are the game's own.
        if (!signedIn) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Game::Kill() {
    if (!engine_) return;
    engine_->Kill();
    services::UninstallAll();
    // The process-wide objects keep themselves in statics that a real end clears.
    common::ForgetProcessObjects();
    engine_.reset();
}

void Game::Flush() {
    if (auto* file = dynamic_cast<engine::FileSettingsStore*>(&engine_->settings())) file->Flush();
}

bool GameHost::Restart(std::string& error) {
    if (!canRestart_) {
        error = "not available in a window";
        return false;
    }
    GameOptions options = game_->options();
    game_.reset();  // one engine at a time: the old one goes first
    return StartAgain(std::move(options), error);
}

bool GameHost::Kill(std::string& error) {
    if (!canRestart_) {
        error = "not available in a window";
        return false;
    }
    GameOptions options = game_->options();
    game_->Kill();
    game_.reset();
    return StartAgain(std::move(options), error);
}

bool GameHost::StartAgain(GameOptions options, std::string& error) {
    game_ = Game::Create(std::move(options), error);
    if (!game_) return false;
    game_->Start();
    game_->SettleStartUp();
    return true;
}

}  // namespace app
