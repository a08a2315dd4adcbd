#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/GameMode.h"

namespace app {

struct ScreenSize {
    int width = 0, height = 0;
};

// What the command line asked for.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<quorl::VideoPoker::GameMode> mode;
    std::optional<std::string> screenshot;
    bool window = false;
    bool fresh = false;
    bool verbose = false;
    std::string culture = "en-US";
    // Another content file than the one shipped beside the game.
    std::optional<std::string> content;
    // The videopoker-server to keep the cloud record and the account on (http://HOST:PORT).
    std::optional<std::string> cloud;
    // A screen of this many pixels: the window opens at that size, a headless run lays the
    // scenes out for it (and its screenshot is of that shape).
    std::optional<ScreenSize> screen;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

// Parses argv[1..]. Options take their value as the next argument or after '='; each may be
// given once.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string Usage();

// The text of the script a command line names. False, saying why, when it is missing, is a
// folder or cannot be read: a bad command line, not an empty script.
bool ReadScript(const std::string& file, std::string& text, std::string& error);

}  // namespace app
