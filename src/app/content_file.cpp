#include "app/content_file.h"

#include <fstream>
#include <sstream>

#include "scenes/content.h"

namespace app {

std::filesystem::path DefaultContentFile() {
    return std::filesystem::path(VP_ASSETS_DIR) / "content.json";
}

bool LoadContentFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto content = scenes::ParseContent(text.str(), why);
    if (!content) {
        error = file.string() + ": " + why;
        return false;
    }
    scenes::SetContent(std::move(*content));
    return true;
}

}  // namespace app
