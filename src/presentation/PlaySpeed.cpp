/*
 * Turns the stored speed into the timings the table waits by, and advances and saves the player's
 * choice. Nothing is cached: each query reads the store again, so a change counts from the next
 * read.
 */
#include "presentation/PlaySpeed.h"

#include <string>

#include "platform/engine/engine.h"

namespace presentation {

namespace {

constexpr const char* kSpeedKey = "PlaySpeed";
constexpr const char* kLegacyFastKey = "FastPlay";

}  // namespace

PlaySpeed CurrentPlaySpeed() {
    auto& prefs = engine::Prefs();
    if (!prefs.HasKey(kSpeedKey))
        return prefs.GetInt(kLegacyFastKey, 0) != 0 ? PlaySpeed::Fast : PlaySpeed::Normal;
    const std::int32_t v = prefs.GetInt(kSpeedKey, 0);
    // Checked before the cast because Timings indexes its table with the result unchecked; a
    // stored 3 falls back to Normal.
    if (v < 0 || v >= kPlaySpeedCount) {
        engine::LogWarning("The stored play speed " + std::to_string(v) +
                           " is not one the game knows; playing at Normal");
        return PlaySpeed::Normal;
    }
    return static_cast<PlaySpeed>(v);
}

void SetPlaySpeed(PlaySpeed speed) {
    auto& prefs = engine::Prefs();
    prefs.SetInt(kSpeedKey, static_cast<std::int32_t>(speed));
    // The old switch is read only while no speed is stored.
    prefs.DeleteKey(kLegacyFastKey);
    prefs.Save();
}

PlaySpeed NextPlaySpeed(PlaySpeed speed) {
    // From Turbo, (2 + 1) % 3 wraps to 0, Normal.
    return static_cast<PlaySpeed>((static_cast<int>(speed) + 1) % kPlaySpeedCount);
}

const SpeedTimings& Timings(PlaySpeed speed) {
    return kSpeedTimings[static_cast<int>(speed)];
}

const SpeedTimings& CurrentTimings() {
    return Timings(CurrentPlaySpeed());
}

}  // namespace presentation
