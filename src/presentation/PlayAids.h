#pragma once

namespace quorl::VideoPoker {

// The player's table aids, kept in the settings store: the hint that lights the best hold
// after each deal and the trainer that warns on a hold giving up value. Both off by default.
// The pace of play is a setting of its own (PlaySpeed.h).
struct PlayAids {
    static constexpr const char* kHintKey = "HoldHint";
    static constexpr const char* kTrainerKey = "HoldTrainer";

    static bool Hint();
    static bool Trainer();
    // Each change is saved at once.
    static void SetHint(bool on);
    static void SetTrainer(bool on);
};

}  // namespace quorl::VideoPoker
