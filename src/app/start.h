#pragma once

#include <memory>
#include <string>

#include "app/game.h"
#include "app/options.h"

namespace app {

// Starts the game the command line asks for (its data directory made ready, --fresh applied):
// nullptr and why when it cannot start.
std::unique_ptr<Game> StartGame(const Options& o, std::string& error);

}  // namespace app
