#pragma once

#include <deque>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

class Element;
class World;

// Shows an element and its children only inside the rectangle of `view`: what a scroll moved
// out of its view is neither drawn nor touched.
class ClipToView : public Component {
  public:
    Ref<Element> view;
};

// A list that scrolls vertically, as on a phone: a finger drags it, and on release it glides
// on with the finger's speed, slowing down, and stops at either end. The component sits on the
// view (the visible window of the list); its items are moved by the offset from where they
// were added, whoever their parent is, so their paths stay what they were.
class ScrollView : public Component {
  public:
    // Set by the scene: how far the items reach below the view's bottom at offset 0, in canvas
    // units (the largest offset), and how the glide behaves.
    float maxOffset = 0;
    float friction = 4;           // per second: the speed falls to 1/e in 1/friction seconds
    float stopSpeed = 20;         // canvas units per second below which the glide stops
    float maxSpeed = 6000;        // a flick never glides faster than this
    float velocityWindow = 0.1f;  // seconds of the last moves that give the release speed
    float wheelStep = 120;        // one notch of a mouse wheel
    float lineStep = 425;         // an arrow key
    float pageStep = 760;         // Page Up / Page Down

    // Adds an item to move with the scroll, clipped to the view.
    void Add(Element& item);
    // Forgets every item and goes back to the top: a scene about to lay its list out again.
    void Clear();

    // 0 at the top; maxOffset at the bottom. Positive moves the items up.
    float offset() const { return offset_; }
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    bool gliding() const { return velocity_ != 0; }

    // A finger's drag: began, moved by dy canvas units (up is positive), lifted.
    void BeginDrag();
    void DragBy(float dy);
    void EndDrag();
    // A wheel notch or a key: jumps by dy, within the ends, stopping any glide.
    void ScrollBy(float dy);
    void ScrollTo(float offset);

    void Update() override;

  private:
    struct Item {
        Ref<Element> element;
        Vector3 rest;
    };
    struct Sample {
        double time;
        float offset;
    };
    void Apply();
    double Now() const;

    std::vector<Item> items_;
    std::deque<Sample> samples_;
    float offset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
};

// The scroll view a touch at canvasPoint would drag: that of the touched element (an item of
// it, or the view itself), looking up through its parents; nullptr when none.
ScrollView* ScrollTarget(const World& world, Vector3 canvasPoint);

// The topmost scroll view a finger could reach at the centre of its view: the one the arrow and
// page keys move. nullptr when none is shown or a pop-up covers it.
ScrollView* KeyScrollTarget(const World& world);

}  // namespace engine
