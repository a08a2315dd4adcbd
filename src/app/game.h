#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content_file.h"
#include "app/script_runner.h"
#include "common/GameMode.h"
#include "platform/engine/engine.h"

namespace app {

struct GameOptions {
    std::filesystem::path dataDir{};
    std::optional<std::uint64_t> seed{};  // default: from the OS
    const engine::Culture* culture = nullptr;
    // Open the table in this variant instead of the start-up flow.
    std::optional<quorl::VideoPoker::GameMode> mode{};
    // The content values; empty keeps the built-in ones.
    std::filesystem::path contentFile = DefaultContentFile();
    // Every log line to stderr; otherwise only warnings and errors. All go to the log file.
    bool verbose = false;
    // The server of the cloud services; empty takes the content's cloudURL, and when that is
    // empty too the embedded services play offline.
    std::string cloud{};
    // The settings store and the embedded services work on threads of their own where the
    // platform has them; false does their work on the main thread between frames, as a
    // platform without threads does, so a seed replays a run exactly (the play tests).
    bool threads = engine::kThreadsByDefault;
    // The pixels of the screen the scenes lay out for; empty: the plain 1080 x 1920 canvas.
    std::optional<engine::Vector2> screen{};
};

// The files the game itself writes in its data directory.
std::vector<std::filesystem::path> GameFiles(const std::filesystem::path& dataDir);

// Removes the game's own files from the data directory, and nothing else: not the directory,
// not other files, not what a symbolic link points to. False with `error` when one could not
// be removed.
bool RemoveGameFiles(const std::filesystem::path& dataDir, std::string& error);

// One run of the game: the engine with its settings file, the services and the scenes.
class Game {
  public:
    // Nullptr with `error` when the data directory cannot be used.
    static std::unique_ptr<Game> Create(GameOptions options, std::string& error);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& engine() { return *engine_; }
    const GameOptions& options() const { return options_; }

    // Registers the scenes and loads the first one (and the table when asked for).
    void Start();
    // Runs the start-up screen until it has signed in and opened the main menu (at most 20 s
    // of real time for the sign-in), as a script's starting point.
    void SettleStartUp();
    // Blocks until every settings save so far is on disk.
    void Flush();
    // Ends the game as SIGKILL would: no destroy hooks, no shutdown saves, and the saves not
    // yet written are lost. The game is gone afterwards.
    void Kill();

  private:
    explicit Game(GameOptions options);
    GameOptions options_;
    std::unique_ptr<engine::LogFile> logFile_;  // outlives the engine, whose shutdown logs
    std::unique_ptr<engine::Engine> engine_;
};

// The script host of a game run: restart ends the game and starts a new one on the same
// data directory, as quitting and opening the game again would.
class GameHost : public ScriptHost {
  public:
    explicit GameHost(std::unique_ptr<Game> game, bool canRestart = true)
        : game_(std::move(game)), canRestart_(canRestart) {}
    engine::Engine& engine() override { return game_->engine(); }
    bool Restart(std::string& error) override;
    bool Kill(std::string& error) override;
    // False after a restart that could not start the game again.
    bool HasGame() const { return game_ != nullptr; }
    Game& game() { return *game_; }

  private:
    // Starts the game again on the same options after the old one has gone.
    bool StartAgain(GameOptions options, std::string& error);
    std::unique_ptr<Game> game_;
    bool canRestart_;
};

}  // namespace app
