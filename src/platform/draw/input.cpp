#include "platform/draw/input.h"

#include <cmath>

#include "platform/engine/element.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/scroll.h"
#include "platform/engine/ui.h"

namespace draw {

void TapTracker::Down(const engine::World& world, Pointer id, engine::Vector3 p) {
    engine::NoteInput();
    Touch t{engine::HitTest(world, p), engine::ScrollTarget(world, p), p, p};
    // A finger on a gliding list stops it, and that touch is no tap, as on a phone.
    if (engine::ScrollView* list = t.list.get(); list && list->gliding()) {
        list->BeginDrag();
        t.dragging = true;
    }
    downs_[id] = t;
}

void TapTracker::Move(const engine::World&, Pointer id, engine::Vector3 p) {
    auto it = downs_.find(id);
    if (it == downs_.end()) return;
    engine::NoteInput();
    Touch& t = it->second;
    engine::ScrollView* list = t.list.get();
    // Off a list a finger may wander over its button as before: the release decides.
    if (!list) return;
    if (!t.dragging) {
        if (std::hypot(p.x - t.start.x, p.y - t.start.y) <= kSlop) return;
        t.dragging = true;
        list->BeginDrag();
    }
    list->DragBy(p.y - t.last.y);
    t.last = p;
}

bool TapTracker::Up(const engine::World& world, Pointer id, engine::Vector3 p) {
    auto it = downs_.find(id);
    if (it == downs_.end()) return false;
    Move(world, id, p);
    const Touch t = it->second;
    downs_.erase(it);
    if (t.dragging) {  // a drag is no tap
        if (engine::ScrollView* list = t.list.get()) list->EndDrag();
        return false;
    }
    // Checked again on release: the button may have been locked or covered meanwhile.
    engine::Element* began = t.button.get();
    engine::Element* now = engine::HitTest(world, p);
    if (!began || began != now) return false;
    now->GetComponent<engine::Button>()->Press();
    return true;
}

void TapTracker::Cancel(Pointer id) {
    auto it = downs_.find(id);
    if (it == downs_.end()) return;
    if (it->second.dragging)
        if (engine::ScrollView* list = it->second.list.get()) list->EndDrag();
    downs_.erase(it);
}

bool TapTracker::Wheel(const engine::World& world, engine::Vector3 p, float notches) {
    engine::NoteInput();
    engine::ScrollView* list = engine::ScrollTarget(world, p);
    if (!list || notches == 0 || !std::isfinite(notches)) return false;
    list->ScrollBy(-notches * list->wheelStep);
    return true;
}

}  // namespace draw
