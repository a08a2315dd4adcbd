#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> mode;  // a GameMode name
    std::optional<std::string> screenshot;
    bool window = false;
    bool fresh = false;
    std::string culture = "en-US";
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

// Parses argv[1..]. Options take their value as the next argument or after '='.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string Usage();

// The four variant names in GameMode order; nullopt when the name is not one of them.
std::optional<int> GameModeIndex(const std::string& name);
const std::vector<std::string>& GameModeNames();

}  // namespace app
