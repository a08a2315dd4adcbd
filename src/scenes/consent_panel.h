#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/services/services.h"

namespace engine {
class World;
}

namespace scenes {

// The social sign-in's consent panel: the read permissions the game asks for, with Allow
// and Cancel. It lies over every scene while it waits for the player.
class ConsentPanel : public engine::Component, public services::ConsentPrompt {
  public:
    static ConsentPanel* Instance;
    static constexpr const char* kRoot = "ConsentPanel";

    void Awake() override;
    void OnDestroy() override;
    void Ask(const std::vector<std::string>& permissions,
             std::function<void(bool allowed)> done) override;
    void Answer(bool allowed);
    bool open() const { return panel_ != nullptr; }

  private:
    engine::Element* panel_ = nullptr;
    std::function<void(bool)> done_;
};

// The process-wide holder of the consent panel; a later copy destroys itself.
void AddConsentPanel(engine::World& world);

}  // namespace scenes
