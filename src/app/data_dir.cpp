#include "app/data_dir.h"

#include <cstdlib>

namespace app {

std::string ResolveDataDir(const std::optional<std::string>& requested) {
    if (requested && !requested->empty()) return *requested;
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/videopoker";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + "/.local/share/videopoker";
    return {};
}

}  // namespace app
