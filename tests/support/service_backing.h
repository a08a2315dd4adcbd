#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/services/local_services.h"

namespace vptest {

// What a set of services stands on: the embedded files, or a server the remote services
// speak to. Each test makes its own "devices" (data directories) on it.
class ServiceBacking {
  public:
    virtual ~ServiceBacking() = default;
    // Empty when the backing can be used; otherwise why not (the test then fails with it).
    virtual std::string problem() const { return ""; }
    // The services of one device, as the game makes them for its data directory.
    virtual services::ServiceSet Make(const std::filesystem::path& dataDir,
                                      engine::MainThreadQueue& mainThread) = 0;
};

class EmbeddedBacking final : public ServiceBacking {
  public:
    services::ServiceSet Make(const std::filesystem::path& dataDir,
                              engine::MainThreadQueue& mainThread) override {
        return services::MakeLocalServices(dataDir, mainThread);
    }
};

// Steps the engine until `done` holds, for at most `seconds` of real time (completions of
// services with threads of their own come when they come). False when it never held.
inline bool PumpUntil(engine::Engine& eng, const std::function<bool()>& done, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        eng.Step(1.0f / 60);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace vptest
