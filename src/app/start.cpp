/*
 * Turns parsed options into a running game in a fixed order: resolve the data directory, clear it
 * if asked, fill in the game's options, then create and start the game.
 */
#include "app/start.h"

#include <exception>
#include <filesystem>

#include "platform/engine/data_dir.h"

namespace app {

std::unique_ptr<Game> StartGame(const Options& o, std::string& error) {
    std::filesystem::path dir;
    try {
        dir = engine::ResolveDataDir(o.dataDir);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // Must come before Game::Create, or the game could open on files that are about to be removed.
    if (o.fresh && !RemoveGameFiles(dir, error)) {
        error = "--fresh: " + error;
        return nullptr;
    }
    GameOptions go;
    go.dataDir = dir;
    go.seed = o.seed;
    go.culture = engine::Culture::Find(o.culture);
    go.mode = o.mode;
    go.verbose = o.verbose;
    // Options left unset keep GameOptions' own defaults.
    if (o.screen)
        go.screen = engine::Vector2{static_cast<float>(o.screen->width),
                                    static_cast<float>(o.screen->height)};
    if (o.content) go.contentFile = *o.content;
    if (o.cloud) go.cloud = *o.cloud;
    auto game = Game::Create(std::move(go), error);
    if (!game) return nullptr;
    game->Start();
    return game;
}

}  // namespace app
