/*
 * Shows or hides a notice each frame to match whether the settings store's saves are failing. The
 * first copy to wake becomes Instance; later ones destroy themselves and leave the notice alone.
 */
#include "presentation/SaveProblemNotice.h"

#include "common/process_objects.h"
#include "platform/engine/engine.h"

SaveProblemNotice* SaveProblemNotice::Instance = nullptr;

namespace {
// A kill forgets it with the other process-wide objects.
[[maybe_unused]] const bool kRegistered =
    common::RegisterProcessInstance(SaveProblemNotice::Instance);
}  // namespace

void SaveProblemNotice::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&element());
        return;
    }
    Instance = this;
    engine::Scenes().MarkOnTop(element());
    Refresh();
}

void SaveProblemNotice::Update() {
    Refresh();
}

void SaveProblemNotice::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the live one.
    if (Instance == this) Instance = nullptr;
}

void SaveProblemNotice::Refresh() {
    if (Instance != this || !notice) return;
    const bool failing = engine::Prefs().SavesFailing();
    if (notice->activeSelf() != failing) notice->SetActive(failing);
}
