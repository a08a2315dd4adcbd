#pragma once

#include <cstdint>
#include <string_view>

namespace quorl::VideoPoker {

// A screen that shows the balance and the chest bar: the main menu and the table, which live
// above the player state. A reward paid while one is open (a video's, the chest's) redraws it.
class BalanceScreen {
  public:
    virtual ~BalanceScreen() = default;

    // The scene the screen belongs to.
    virtual std::string_view BalanceScene() const = 0;
    virtual void UpdateCash() = 0;
    virtual void FillChestBar(int amt) = 0;
    virtual void ShowCoinReceivedPop(std::int64_t coin) = 0;
};

// The open screen of that scene, if any.
BalanceScreen* FindBalanceScreen(std::string_view scene);

}  // namespace quorl::VideoPoker
