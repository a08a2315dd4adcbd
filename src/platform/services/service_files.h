#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class MainThreadQueue;
class Random;
enum class LogLevel;
}  // namespace engine

namespace services {

// Helpers the services share for their files and their log lines.

// `digits` random lowercase hex digits.
std::string RandomHex(engine::Random& rng, int digits);
// A text for a log line that shows control characters and quotes as escapes.
std::string Quoted(std::string_view s);
void PostLog(engine::MainThreadQueue& q, engine::LogLevel level, std::string line);
// Sets a damaged file aside so that it can be looked at, and says where it went.
std::string SetAside(const std::filesystem::path& file);
// Writes a file that holds secrets: atomically, readable and writable by its owner alone.
bool WritePrivateFile(const std::filesystem::path& file, std::string_view data, std::string* error);
// 1 to `max` characters of [A-Za-z0-9_-].
bool ValidId(std::string_view id, size_t max);

}  // namespace services
