// The page's sound maker: runs in a worker beside the game, so that making the clips (the
// music takes longer than a frame) never holds up a frame.

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "art/recipes.h"

extern "C" {

// The clip's stereo samples; *frames is set to their count (0 for a clip that is not known).
EMSCRIPTEN_KEEPALIVE const std::int16_t* vp_synth(const char* name, int* frames) {
    static std::vector<std::int16_t> pcm;
    pcm = art::GameRecipes().Clip(name);
    *frames = static_cast<int>(pcm.size() / 2);
    return pcm.data();
}
}

int main() {
    return 0;
}
