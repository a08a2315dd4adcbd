/*
 * Searches the current engine's world for a balance screen by scene name; the first match wins,
 * nullptr without one.
 */
#include "player/BalanceScreen.h"

#include "platform/engine/engine.h"

namespace quorl::VideoPoker {

BalanceScreen* FindBalanceScreen(std::string_view scene) {
    for (BalanceScreen* screen :
         engine::Engine::Current().world().FindObjectsOfType<BalanceScreen>())
        if (screen->BalanceScene() == scene) return screen;
    return nullptr;
}

}  // namespace quorl::VideoPoker
