#include "common/process_objects.h"

#include <utility>
#include <vector>

namespace common {

namespace {

// Filled while statics are initialised, so a local static: it exists before its first use.
std::vector<std::function<void()>>& Registered() {
    static std::vector<std::function<void()>> forgets;
    return forgets;
}

}  // namespace

bool RegisterProcessObject(std::function<void()> forget) {
    Registered().push_back(std::move(forget));
    return true;
}

void ForgetProcessObjects() {
    for (const auto& forget : Registered())
        forget();
}

}  // namespace common
