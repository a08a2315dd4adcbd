#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/service_backing.h"
#if VP_THREADS
#include "platform/services/remote_services.h"
#include "support/server_process.h"
#endif

namespace vptest {

#if VP_THREADS
// The remote services on a real videopoker-server, on SQLite or on PostgreSQL.
class RemoteBacking final : public ServiceBacking {
  public:
    explicit RemoteBacking(bool postgres, services::RemoteDatabase::Options writer = {})
        : writer_(writer) {
        try {
            server_ = postgres ? ServerProcess::Postgres() : ServerProcess::Sqlite();
        } catch (const std::exception& e) {
            problem_ = std::string("the server did not start: ") + e.what();
        }
    }
    std::string problem() const override { return problem_; }
    services::ServiceSet Make(const std::filesystem::path& dataDir,
                              engine::MainThreadQueue& mainThread) override {
        std::string error;
        const auto url = services::ParseCloudUrl(server_->Url(), error);
        if (!url) throw std::runtime_error(error);
        return services::MakeRemoteServices(*url, dataDir, mainThread, writer_);
    }
    ServerProcess& server() { return *server_; }

  private:
    std::unique_ptr<ServerProcess> server_;
    std::string problem_;
    services::RemoteDatabase::Options writer_;
};
#endif

// The implementations every service contract runs against, by name.
inline std::vector<std::string> ContractBackingNames() {
#if VP_THREADS
    return {"embedded", "remote_sqlite", "remote_postgresql"};
#else
    return {"embedded"};
#endif
}

// One backing per name for the whole test run (a server is started once, on first use).
inline std::shared_ptr<ServiceBacking> ContractBacking(const std::string& name) {
    static auto* made = new std::map<std::string, std::shared_ptr<ServiceBacking>>;
    auto& b = (*made)[name];
    if (b) return b;
    if (name == "embedded") b = std::make_shared<EmbeddedBacking>();
#if VP_THREADS
    if (name == "remote_sqlite" || name == "remote_postgresql") {
        b = std::make_shared<RemoteBacking>(name == "remote_postgresql");
        // Stopped before the shared PostgreSQL cluster, which was made after the map.
        static bool once = [] { return std::atexit([] { made->clear(); }) == 0; }();
        (void)once;
    }
#endif
    return b;
}

}  // namespace vptest
