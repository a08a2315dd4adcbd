#pragma once

namespace quorl::VideoPoker {

// The player's table aids, kept in the settings store: the hint that lights the best hold
// after each deal, the trainer that warns on a hold giving up value and auto hold, which holds
// the best hold for the player after each deal. All off by default.
// The pace of play is a setting of its own (PlaySpeed.h).
struct PlayAids {
    static constexpr const char* kHintKey = "HoldHint";
    static constexpr const char* kTrainerKey = "HoldTrainer";
    static constexpr const char* kAutoHoldKey = "AutoHold";

    static bool Hint();
    static bool Trainer();
    static bool AutoHold();
    // Each change is saved at once.
    static void SetHint(bool on);
    static void SetTrainer(bool on);
    static void SetAutoHold(bool on);
};

}  // namespace quorl::VideoPoker
