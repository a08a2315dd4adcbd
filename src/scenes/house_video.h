#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/services/services.h"

namespace scenes {

// The game's own rewarded videos, used when no advertising network is installed: a short
// promotion of one variant drawn above everything under the root "RewardedVideo", with a
// countdown and a "Close" button that reports the video skipped before the end and finished
// after it. The placement is ready 1 s after initialising and 2 s after each show ends.
class HouseVideos : public engine::Component, public services::RewardedVideo {
  public:
    static constexpr const char* kRoot = "RewardedVideo";
    static constexpr float kFirstReadyDelay = 1.0f;
    static constexpr float kReadyAfterShowDelay = 2.0f;

    // Seconds a video runs before it counts as watched.
    float videoLength = 5.0f;
    // False: no video to show (no fill).
    bool available = true;
    // QA: ready or not whatever the clock says, until cleared.
    std::optional<bool> forcedReady;

    void Update() override;
    void OnDestroy() override;

    void SetListener(services::RewardedVideoListener* l) override { listener_ = l; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;

    bool Showing() const { return overlay_ && !overlay_->IsDestroyed(); }
    int showCount() const { return shows_; }

    // The overlay's "Close": ends the show, skipped or finished.
    void Close();

  private:
    void Tell(std::function<void(services::RewardedVideoListener&)> fn);
    void Build();

    services::RewardedVideoListener* listener_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    double readyAt_ = 0;  // game time
    int shows_ = 0;
    std::string placement_;
    engine::Ref<engine::Element> overlay_;
    float played_ = 0;
};

}  // namespace scenes
