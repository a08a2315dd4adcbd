/*
 * Makes random hex strings, quotes text for log lines, checks ids, and moves or writes the
 * services' files. The filesystem calls here take an error_code, so their failures come back as
 * text or through an error string and not as exceptions. PostLog hands its line to the main-thread
 * queue, so the logging itself happens when that queue runs it.
 */
#include "platform/services/service_files.h"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/file_io.h"
#include "platform/engine/random.h"

namespace services {

std::string RandomHex(engine::Random& rng, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < digits; ++i)
        s += kHex[rng.Range(0, 16)];
    return s;
}

std::string Quoted(std::string_view s) {
    // The replace handler turns invalid UTF-8 into U+FFFD where dump would otherwise throw; the
    // result includes the surrounding quotes.
    return nlohmann::json(std::string(s))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PostLog(engine::MainThreadQueue& q, engine::LogLevel level, std::string line) {
    q.Post([level, line = std::move(line)] { engine::LogLine(level, line); });
}

std::string SetAside(const std::filesystem::path& file) {
    const auto aside = engine::WithSuffix(file, ".damaged");
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return "it could not be set aside (" + ec.message() + ")";
    return "set aside as " + aside.string();
}

bool WritePrivateFile(const std::filesystem::path& file, std::string_view data,
                      std::string* error) {
    // A temporary file left by an older build may be readable by others: start it afresh.
    std::error_code gone;
    std::filesystem::remove(engine::WithSuffix(file, ".tmp"), gone);
    if (!engine::WriteFileAtomically(file, data, error)) return false;
    // The temporary file is made 0600; a file left by an older build may not be.
    std::error_code ec;
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
    // By now the new content is in place, so false here can mean written but with the permissions
    // unchanged.
    if (ec && error) *error = "could not make " + file.string() + " private: " + ec.message();
    return !ec;
}

bool ValidId(std::string_view id, size_t max) {
    if (id.empty() || id.size() > max) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    return true;
}

}  // namespace services
