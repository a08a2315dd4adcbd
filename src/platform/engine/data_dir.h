#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Where the game keeps its files: the directory given with --data-dir, else
// $XDG_DATA_HOME/videopoker, else ~/.local/share/videopoker. The directory is created when
// missing. Throws std::runtime_error with a clear message when no directory can be had.
std::filesystem::path ResolveDataDir(std::optional<std::string> cliDir);

// The same with the environment given (tests); getenv returns nullptr for an unset variable.
std::filesystem::path ResolveDataDir(std::optional<std::string> cliDir,
                                     const std::function<const char*(const char*)>& getenv);

// The settings store's file in the data directory (its backup is beside it, ".bak").
inline std::filesystem::path SettingsFile(const std::filesystem::path& dataDir) {
    return dataDir / "settings.json";
}

// The log kept in the data directory (the one before it is beside it, ".1").
inline std::filesystem::path LogFilePath(const std::filesystem::path& dataDir) {
    return dataDir / "videopoker.log";
}

}  // namespace engine
