#pragma once

#include <optional>
#include <string>

namespace app {

// The data directory: the one asked for, else $XDG_DATA_HOME/videopoker, else
// ~/.local/share/videopoker. Empty when none can be worked out (no HOME either).
std::string ResolveDataDir(const std::optional<std::string>& requested);

}  // namespace app
