#pragma once

#include <filesystem>
#include <string>

namespace app {

// The content file the game ships: assets/content.json beside the executable (the build
// tree), else share/videopoker/content.json beside its bin directory (an installed copy),
// else that of the source tree it was built from.
std::filesystem::path DefaultContentFile();

// Reads and checks the content file and makes it the content the scenes use. On failure the
// content stays as it was and `error` names the file, the field and the rule it breaks.
bool LoadContentFile(const std::filesystem::path& file, std::string& error);

}  // namespace app
