/*
 * Reads and writes the table aids' on/off switches as integers in the settings store, with nothing
 * cached, so each getter sees the stored value.
 */
#include "presentation/PlayAids.h"

#include "platform/engine/engine.h"

namespace quorl::VideoPoker {

namespace {

bool Switch(const char* key) {
    // A key never stored reads as 0, which is off; any nonzero value counts as on.
    return engine::Prefs().GetInt(key, 0) != 0;
}

void SetSwitch(const char* key, bool on) {
    engine::Prefs().SetInt(key, on ? 1 : 0);
    engine::Prefs().Save();
}

}  // namespace

bool PlayAids::Hint() {
    return Switch(kHintKey);
}
bool PlayAids::Trainer() {
    return Switch(kTrainerKey);
}
bool PlayAids::AutoHold() {
    return Switch(kAutoHoldKey);
}
void PlayAids::SetAutoHold(bool on) {
    SetSwitch(kAutoHoldKey, on);
}
void PlayAids::SetHint(bool on) {
    SetSwitch(kHintKey, on);
}
void PlayAids::SetTrainer(bool on) {
    SetSwitch(kTrainerKey, on);
}

}  // namespace quorl::VideoPoker
