#include "platform/draw/input.h"

#include "platform/engine/element.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"

namespace draw {

void TapTracker::Down(const engine::World& world, Pointer id, engine::Vector3 p) {
    engine::NoteInput();
    downs_[id] = engine::HitTest(world, p);
}

bool TapTracker::Up(const engine::World& world, Pointer id, engine::Vector3 p) {
    auto it = downs_.find(id);
    if (it == downs_.end()) return false;
    engine::Element* began = it->second.get();
    downs_.erase(it);
    // Checked again on release: the button may have been locked or covered meanwhile.
    engine::Element* now = engine::HitTest(world, p);
    if (!began || began != now) return false;
    now->GetComponent<engine::Button>()->Press();
    return true;
}

}  // namespace draw
