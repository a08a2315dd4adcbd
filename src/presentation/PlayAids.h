#pragma once

namespace quorl::VideoPoker {

// The player's table aids, kept in the settings store: the hint that lights the best hold
// after each deal, the trainer that warns on a hold giving up value, and fast play, which
// halves the table's own waits, and auto hold, which holds the best hold for the player after
// each deal. All off by default.
struct PlayAids {
    static constexpr const char* kHintKey = "HoldHint";
    static constexpr const char* kTrainerKey = "HoldTrainer";
    static constexpr const char* kFastKey = "FastPlay";
    static constexpr const char* kAutoHoldKey = "AutoHold";

    static bool Hint();
    static bool Trainer();
    static bool Fast();
    static bool AutoHold();
    // Each change is saved at once.
    static void SetHint(bool on);
    static void SetTrainer(bool on);
    static void SetFast(bool on);
    static void SetAutoHold(bool on);
    // The factor of the table's waits: 1 at the normal pace, 0.5 fast.
    static float Pace();
};

}  // namespace quorl::VideoPoker
