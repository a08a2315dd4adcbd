#pragma once

#include <functional>

// The process-wide objects (the player state, the sound manager, the consent panel, ...)
// keep themselves in statics that their destroy hooks clear. A kill runs no hook, so each
// registers here how to forget itself, and the kill forgets them all, as a real end would.
namespace common {

// Adds what forgetting one object takes; kept for the life of the process.
bool RegisterProcessObject(std::function<void()> forget);

// The common case: a static pointer to the one instance, cleared.
template <class T>
bool RegisterProcessInstance(T*& instance) {
    return RegisterProcessObject([&instance] { instance = nullptr; });
}

// Forgets every registered object.
void ForgetProcessObjects();

}  // namespace common
