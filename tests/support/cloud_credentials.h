#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/remote_services.h"
#include "support/scratch_dir.h"

namespace vptest {

// The credentials file of a player this device knows on `serverUrl` (a made-up uid and token,
// which the server may not know), as the game keeps it in its data folder.
inline void WriteKnownPlayer(const std::filesystem::path& dataDir, const std::string& serverUrl) {
    WriteText(services::CloudCredentialsFile(dataDir),
              nlohmann::json{
                  {"format", "videopoker-cloud"},
                  {"version", 1},
                  {"servers",
                   {{serverUrl, {{"uid", std::string(32, 'a')}, {"token", std::string(64, 'b')}}}}}}
                  .dump());
}

}  // namespace vptest
