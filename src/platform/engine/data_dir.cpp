/*
 * Picks the data directory from the command line or the environment, then creates it and checks
 * it, so a returned path was a directory at that moment. The one-argument form only supplies the
 * process environment to the other.
 */
#include "platform/engine/data_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {

std::filesystem::path ResolveDataDir(std::optional<std::string> cliDir) {
    return ResolveDataDir(std::move(cliDir), [](const char* name) { return std::getenv(name); });
}

std::filesystem::path ResolveDataDir(std::optional<std::string> cliDir,
                                     const std::function<const char*(const char*)>& getenv) {
    std::filesystem::path dir;
    if (cliDir) {
        // An empty argument is an error and does not fall back to the environment.
        if (cliDir->empty()) throw std::runtime_error("--data-dir needs a directory");
        dir = *cliDir;
    } else {
        // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
        const char* xdg = getenv("XDG_DATA_HOME");
        if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
            dir = std::filesystem::path(xdg) / "videopoker";
        } else {
            // A variable that is set but empty counts as unset, here and for XDG_DATA_HOME.
            const char* home = getenv("HOME");
            if (!home || !*home)
                throw std::runtime_error("no data directory: HOME is not set; pass --data-dir DIR");
            dir = std::filesystem::path(home) / ".local" / "share" / "videopoker";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An existing directory is no error for create_directories; the second test catches a path
    // that exists as something else, where ec may be clear and the message needs its own text.
    if (ec || !std::filesystem::is_directory(dir, ec))
        throw std::runtime_error("cannot use data directory " + dir.string() + ": " +
                                 (ec ? ec.message() : std::string("not a directory")));
    return dir;
}

}  // namespace engine
