/*
 * Changes an element's position, scale or rotation a little per frame. The component's starters
 * check the element and launch a routine; that routine reads the starting value and awaits Tween,
 * which owns the timing and calls back a small function that sets the value for a given fraction.
 * The element may go away between frames, so routines hold it through a Ref that Tween tests again
 * after each wait. The endless pulse loops over the same Tween, while the rotation advances in its
 * own Update.
 */
#include "presentation/CoroutineUtility.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace quorl::Utils {

using engine::Ref;
using engine::Routine;
using engine::Vector3;

// With 0.125 s frames and a 0.25 s duration, FrameTime steps at 0.5 and 1, while
// FrameTimeAtEndOfFrame steps at 0, 0.5 and, after the loop, 1.
Routine Tween(Ref<engine::Element> holder, float seconds, Pace pace,
              std::function<void(engine::Element&, float)> step) {
    if (!holder) co_return;
    const double start = engine::Time().time();
    double elapsed = 0;  // double: float sums of frame times fall just short of the duration
    for (;;) {
        if (pace == Pace::GameClock) elapsed = engine::Time().time() - start;
        // Negated so that a NaN duration also ends the loop; a duration of zero or less ends it
        // before any wait.
        if (!(elapsed < seconds)) break;
        if (pace == Pace::FrameTime) elapsed += engine::Time().deltaTime();
        step(*holder, static_cast<float>(elapsed / seconds));
        if (pace == Pace::FrameTimeAtEndOfFrame) {
            elapsed += engine::Time().deltaTime();
            co_await engine::EndOfFrame{};
        } else {
            co_await engine::NextFrame{};
        }
        // The element can be destroyed during the wait, and both the next step and the final one
        // dereference it.
        if (!holder) co_return;
    }
    // The frame-time scalings already stepped with the time used up, or (no time) not at all.
    if (pace != Pace::FrameTime) step(*holder, 1);
}

engine::RoutineId CoroutineUtility::MoveOverTime(engine::Element* element, Vector3 end,
                                                 float second) {
    return element ? StartRoutine(MoveTime(element, end, second)) : engine::RoutineId{};
}

void CoroutineUtility::PopUpOpenEffect(engine::Element* element, float maxScale) {
    if (element) StartRoutine(ScaleMaxMinAndFit(element, maxScale));
}

void CoroutineUtility::ClosePopUpEffect(engine::Element* element, float second) {
    if (element) StartRoutine(CloseAnimation(element, second));
}

Routine CoroutineUtility::MoveTime(Ref<engine::Element> element, Vector3 end, float seconds) {
    if (!element) co_return;
    const Vector3 start = element->localPosition;
    co_await Tween(element, seconds, Pace::FrameTimeAtEndOfFrame,
                   [start, end](engine::Element& e, float t) {
                       e.localPosition = engine::Lerp(start, end, t);
                   });
}

Routine CoroutineUtility::ScaleMaxMinAndFit(Ref<engine::Element> element, float maxScale) {
    if (!element) co_return;
    const Vector3 start = element->localScale;
    // For maxScale 1 the scale overshoots to 1.2 in a quarter second, then settles back to 1.
    const Vector3 peak = Vector3::Uniform(maxScale + 0.2f);
    co_await Tween(element, 0.25f, Pace::FrameTime, [start, peak](engine::Element& e, float t) {
        e.localScale = engine::Lerp(start, peak, t);
    });
    // Settle from wherever the scale is now, not from a fixed start.
    const Vector3 target = Vector3::Uniform(maxScale);
    // Each step blends from the scale the last one left: with 0.05 s frames, 1.2 goes to 1.1 at
    // fraction 0.5 and to 1 at fraction 1.
    co_await Tween(element, 0.1f, Pace::FrameTime, [target](engine::Element& e, float t) {
        e.localScale = engine::Lerp(e.localScale, target, t);
    });
}

Routine CoroutineUtility::CloseAnimation(Ref<engine::Element> element, float seconds) {
    if (!element) co_return;
    const Vector3 start = element->localScale;
    co_await Tween(element, seconds, Pace::FrameTime, [start](engine::Element& e, float t) {
        e.localScale = engine::Lerp(start, Vector3::Uniform(0.1f), t);
    });
}

Routine ScaleBetween(Ref<engine::Element> element, float from, float to, float seconds) {
    co_await Tween(element, seconds, Pace::GameClock, [from, to](engine::Element& e, float t) {
        e.localScale = engine::Lerp(Vector3::Uniform(from), Vector3::Uniform(to), t);
    });
}

}  // namespace quorl::Utils

using engine::Routine;
using engine::Vector3;

void UpDownAnimation::Awake() {
    StartRoutine(UpAnim());
}

Routine UpDownAnimation::UpAnim() {
    const engine::Ref<engine::Element> self(&element());
    while (self) {
        // Tween's last step on the game clock sets the target itself, so each leg starts from
        // exactly where the other ended.
        for (const Vector3 target : {Vector3::Uniform(1.1f), Vector3::One()}) {
            // From the scale of the moment: the first rise starts wherever the element is.
            const Vector3 source = element().localScale;
            co_await quorl::Utils::Tween(self, 1.0f, quorl::Utils::Pace::GameClock,
                                         [source, target](engine::Element& e, float t) {
                                             e.localScale = engine::Lerp(source, target, t);
                                         });
        }
    }
}

void RotateObject::OnEnable() {
    started_ = engine::Time().unscaledTime();
}

void RotateObject::Update() {
    if (!engine::EndlessAnimationAwake(started_)) return;
    // Scaled by frame time: speed 10 over a 0.02 s frame turns 0.2 degrees.
    element().localRotation.z -= speed * engine::Time().deltaTime();
}
