/*
 * Keeps one vertical offset for a list and places its items at their rest positions plus that
 * offset. Drags, jumps and the glide all clamp the offset to 0..maxOffset, then call Apply. A drag
 * also records timed samples, from which its release derives the velocity that Update spends frame
 * by frame in unscaled time.
 */
#include "platform/engine/scroll.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"

namespace engine {

// The item's present position becomes its rest position, so place it as for offset 0 before adding
// it.
void ScrollView::Add(Element& item) {
    items_.push_back({&item, item.localPosition});
    item.AddComponent<ClipToView>().view = &element();
    Apply();
}

void ScrollView::Clear() {
    items_.clear();
    samples_.clear();
    offset_ = velocity_ = 0;
    dragging_ = false;
}

double ScrollView::Now() const {
    return Time().unscaledTime();
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = 0;  // a finger on a gliding list stops it
    samples_.clear();
}

void ScrollView::DragBy(float dy) {
    if (!dragging_) BeginDrag();
    offset_ = std::clamp(offset_ + dy, 0.0f, maxOffset);
    const double now = Now();
    samples_.push_back({now, offset_});
    // Drops the oldest sample only once the next one has also left the window.
    while (samples_.size() > 2 && samples_[1].time < now - velocityWindow)
        samples_.pop_front();
    Apply();
}

void ScrollView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // The speed of the last moves: a finger that stopped before it lifted does not flick.
    const double now = Now();
    velocity_ = 0;
    for (const Sample& s : samples_) {
        if (s.time < now - velocityWindow) continue;
        // Speed runs from the oldest sample inside the window to now: 30 units in 0.05 s give 600
        // per second. A sample taken at this same instant gives none, which avoids dividing by
        // zero.
        if (now - s.time > 1e-6)
            velocity_ = std::clamp(static_cast<float>((offset_ - s.offset) / (now - s.time)),
                                   -maxSpeed, maxSpeed);
        break;
    }
    samples_.clear();
    if (std::fabs(velocity_) < stopSpeed) velocity_ = 0;
}

void ScrollView::ScrollBy(float dy) {
    ScrollTo(offset_ + dy);
}

void ScrollView::ScrollTo(float offset) {
    velocity_ = 0;
    offset_ = std::clamp(offset, 0.0f, maxOffset);
    Apply();
}

void ScrollView::Update() {
    if (dragging_ || velocity_ == 0) return;
    const float dt = Time().unscaledDeltaTime();
    offset_ += velocity_ * dt;
    // Exponential decay makes the slowdown independent of frame rate.
    velocity_ *= std::exp(-friction * dt);
    if (offset_ <= 0 || offset_ >= maxOffset || std::fabs(velocity_) < stopSpeed) velocity_ = 0;
    offset_ = std::clamp(offset_, 0.0f, maxOffset);
    Apply();
}

void ScrollView::Apply() {
    for (Item& item : items_)
        if (Element* e = item.element.get())
            e->localPosition = {item.rest.x, item.rest.y + offset_, item.rest.z};
}

// Items need not be children of their view, so each level is checked for a view of its own and
// then for the one that clips it. A disabled view is passed over and the climb goes on.
ScrollView* ScrollTarget(const World& world, Vector3 p) {
    for (Element* up = TouchedElement(world, p); up; up = up->parent()) {
        if (auto* view = up->GetComponent<ScrollView>(); view && view->enabled()) return view;
        if (auto* clip = up->GetComponent<ClipToView>(); clip && clip->view)
            if (auto* view = clip->view->GetComponent<ScrollView>(); view && view->enabled())
                return view;
    }
    return nullptr;
}

ScrollView* KeyScrollTarget(const World& world) {
    for (ScrollView* view : world.FindObjectsOfType<ScrollView>()) {
        if (!view->enabled() || !view->element().ActiveInHierarchy()) continue;
        if (ScrollTarget(world, view->element().WorldPosition()) == view) return view;
    }
    return nullptr;
}

}  // namespace engine
