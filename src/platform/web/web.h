#pragma once

#include <functional>

#include "platform/draw/recipes.h"
#include "platform/engine/engine.h"

// The browser presentation of the game: the canvas, Web Audio, touch and the stored data
// directory of a page.
namespace web {

// Where the page keeps the data directory: a folder of the in-memory file system that is
// stored in IndexedDB (loaded before main runs, stored again after every durable save).
inline constexpr const char* kDataDir = "/data";

struct PageOptions {
    // The game's engine; another one after a script restarts the game, nullptr once it ends.
    std::function<engine::Engine*()> engine;
    // A QA script: runs before each frame, false once it has ended. Its frames run on the
    // virtual clock, as many as fit in an animation frame, each `step()` seconds long.
    std::function<bool(engine::Engine&)> perFrame{};
    std::function<float()> step{};
    // The script has ended (perFrame returned false): its exit code.
    std::function<int()> scriptEnded{};
    // The page is being hidden or closed: write every save held back, now.
    std::function<void()> flush{};
};

// Starts the frame loop on the browser's animation frames and returns; the page runs it from
// then on. Drawing, sound, input and device hooks follow the engine options.engine() returns.
void RunPage(const draw::Recipes& recipes, PageOptions options);

}  // namespace web
