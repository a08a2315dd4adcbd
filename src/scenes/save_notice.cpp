#include "scenes/save_notice.h"

#include "presentation/SaveProblemNotice.h"
#include "scenes/ui_build.h"

namespace scenes {

void AddSaveProblemNotice(engine::World& world) {
    engine::Element& root = world.CreateRoot("SaveProblemNotice");
    // Just below the top bar, clear of its buttons; its picture takes no touches.
    engine::Element& strip = ui::Node(root, "Notice", {0, 745}, {620, 60});
    strip.SetAnchor(engine::Anchor::Top);
    strip.AddComponent<engine::Image>().sprite = {"panel_dark"};
    ui::Label(strip, "Text", kSaveProblemText, {}, {600, 56}, 32, ui::kGold).bold = true;
    strip.SetActive(false);
    root.AddComponent<SaveProblemNotice>().notice = &strip;
}

}  // namespace scenes
