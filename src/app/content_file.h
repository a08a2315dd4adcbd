#pragma once

#include <filesystem>
#include <string>

namespace app {

// The content file the game ships: assets/content.json of the source tree.
std::filesystem::path DefaultContentFile();

// Reads and checks the content file and makes it the content the scenes use. On failure the
// content stays as it was and `error` names the file, the field and the rule it breaks.
bool LoadContentFile(const std::filesystem::path& file, std::string& error);

}  // namespace app
