#pragma once

#include "platform/engine/component.h"
#include "platform/engine/element.h"

// The store panel's video part: a rewarded video for store chips, twice, then a two-hour rest.
// The count rises on every press, whether or not a video follows.
class Store : public engine::Component {
  public:
    engine::Element* videoBtn = nullptr;
    // Says why the button rests, if it does (optional).
    engine::Element* videoStatus = nullptr;

    void Start() override;
    void Update() override;

    void CheckIsAdReadyToShow();
    void OnClickVideoAdBtn();
};
