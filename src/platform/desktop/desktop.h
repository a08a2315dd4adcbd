#pragma once

#include <functional>
#include <string>

#include "platform/draw/recipes.h"
#include "platform/engine/engine.h"

// The desktop presentation of the game: window, drawing, sound and input on SDL2.
namespace desktop {

// False (and why) when no display can be opened.
bool DisplayAvailable(std::string& why);

struct WindowOptions {
    int width = 540;
    int height = 960;
    // Seconds of game time per frame, frames run as fast as they can (benchmarks of long
    // sessions); 0: frames follow the real clock.
    float fixedStep = 0;
};

// Opens the window (drawing, audio output, device hooks, input) and runs frames until the player
// quits or perFrame returns false. perFrame (optional) runs before each eng.Step(dt) with the
// real frame time; --window scripts use it. Returns the process exit code.
int RunWindow(engine::Engine& eng, const draw::Recipes& recipes, const WindowOptions& options,
              std::function<bool(engine::Engine&)> perFrame = {});

}  // namespace desktop
