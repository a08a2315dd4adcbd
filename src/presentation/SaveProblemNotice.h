#pragma once

#include "platform/engine/component.h"
#include "platform/engine/element.h"

// The small notice that the player's progress cannot be saved: shown while the settings
// store's saves fail (a full disk) or its file could not be read, gone once a save works
// again. One per process, above every scene; it takes no touches, so play goes on under it.
class SaveProblemNotice : public engine::Component {
  public:
    static SaveProblemNotice* Instance;

    // What shows; set up by the scene.
    engine::Element* notice = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Refresh();
};
