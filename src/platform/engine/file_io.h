#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe writes for the stores that keep data on disk.

// What reading a whole file found: its bytes, or that it is not there, or why it could not be
// read. A file that exists but cannot be read (another user's, a directory in its place) is not
// a missing one: the caller must not write over it as if it were new.
struct FileRead {
    std::optional<std::string> text;
    bool missing = false;
    std::string error;  // set when the file exists but could not be read
};
FileRead ReadFile(const std::filesystem::path& file);

// The file's bytes, nullopt when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Writes data to file (created or truncated) and syncs it to the disk. On failure returns false
// and, when error is given, says why. Each sync asked of the disk adds one to *syncs.
bool WriteDurably(const std::filesystem::path& file, std::string_view data,
                  std::string* error = nullptr, int* syncs = nullptr);

// Makes renames inside dir durable.
void SyncDirectory(const std::filesystem::path& dir, int* syncs = nullptr);

// Replaces file with data so that a crash at any moment leaves either the old or the new
// content: a durable temporary file beside it (file + ".tmp"), then a rename over it.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string* error = nullptr, int* syncs = nullptr);
// How many SyncDirectory calls this process has made. Every durable save ends with one: a
// platform whose disk is a copy in memory (the browser's) stores it again when this moves.
std::uint64_t DirectorySyncsDone();

// file + suffix, e.g. "settings.json" + ".bak".
inline std::filesystem::path WithSuffix(const std::filesystem::path& file,
                                        std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

}  // namespace engine
