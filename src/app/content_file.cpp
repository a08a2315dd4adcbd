/*
 * Finds the game's content file and loads it, parsing the whole text before the content in use is
 * replaced.
 */
#include "app/content_file.h"

#include <fstream>
#include <sstream>

#include "scenes/content.h"

namespace app {

std::filesystem::path DefaultContentFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        // For a program in /usr/bin the second candidate becomes
        // /usr/share/videopoker/content.json.
        for (const fs::path& candidate : {dir / "assets" / "content.json",
                                          dir / ".." / "share" / "videopoker" / "content.json"})
            if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal();
    }
    // Returned without a check that it exists; a missing file shows up as the error from
    // LoadContentFile.
    return fs::path(VP_ASSETS_DIR) / "content.json";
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
