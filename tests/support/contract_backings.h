#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/service_backing.h"

namespace vptest {

// The implementations every service contract runs against, by name.
inline std::vector<std::string> ContractBackingNames() {
    return {"embedded"};
}

// One backing per name for the whole test run (a server is started once, on first use).
inline std::shared_ptr<ServiceBacking> ContractBacking(const std::string& name) {
    static std::map<std::string, std::shared_ptr<ServiceBacking>> made;
    auto& b = made[name];
    if (!b && name == "embedded") b = std::make_shared<EmbeddedBacking>();
    return b;
}

}  // namespace vptest
