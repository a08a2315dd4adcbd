#include "presentation/CoroutineUtility.h"

#include "platform/engine/engine.h"

namespace quorl::Utils {

using engine::Ref;
using engine::Routine;
using engine::Vector3;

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
    double elapsed = 0;  // double: float sums of frame times fall just short of the duration
    while (elapsed < seconds) {
        element->localPosition = engine::Lerp(start, end, static_cast<float>(elapsed / seconds));
        elapsed += engine::Time().deltaTime();
        co_await engine::EndOfFrame{};
        if (!element) co_return;
    }
    element->localPosition = end;
}

Routine CoroutineUtility::ScaleMaxMinAndFit(Ref<engine::Element> element, float maxScale) {
    if (!element) co_return;
    const Vector3 start = element->localScale;
    const Vector3 peak = Vector3::Uniform(maxScale + 0.2f);
    double elapsed = 0;
    while (elapsed < 0.25) {
        elapsed += engine::Time().deltaTime();
        element->localScale = engine::Lerp(start, peak, static_cast<float>(elapsed / 0.25));
        co_await engine::NextFrame{};
        if (!element) co_return;
    }
    // Settle from wherever the scale is now, not from a fixed start.
    elapsed = 0;
    const Vector3 target = Vector3::Uniform(maxScale);
    while (elapsed < 0.1) {
        elapsed += engine::Time().deltaTime();
        element->localScale =
            engine::Lerp(element->localScale, target, static_cast<float>(elapsed / 0.1));
        co_await engine::NextFrame{};
        if (!element) co_return;
    }
}

Routine CoroutineUtility::CloseAnimation(Ref<engine::Element> element, float seconds) {
    if (!element) co_return;
    const Vector3 start = element->localScale;
    const Vector3 small = Vector3::Uniform(0.1f);
    double elapsed = 0;
    while (seconds > elapsed) {
        elapsed += engine::Time().deltaTime();
        element->localScale = engine::Lerp(start, small, static_cast<float>(elapsed / seconds));
        co_await engine::NextFrame{};
        if (!element) co_return;
    }
}

Routine ScaleBetween(Ref<engine::Element> element, float from, float to, float seconds) {
    const double start = engine::Time().time();
    while (element && engine::Time().time() - start < seconds) {
        const float t = static_cast<float>((engine::Time().time() - start) / seconds);
        element->localScale = Vector3::Uniform(engine::Lerp(from, to, t));
        co_await engine::NextFrame{};
    }
    if (element) element->localScale = Vector3::Uniform(to);
}

}  // namespace quorl::Utils

using engine::Routine;
using engine::Vector3;

void UpDownAnimation::Awake() {
    StartRoutine(UpAnim());
}

Routine UpDownAnimation::UpAnim() {
    for (;;) {
        co_await Tween(Vector3::Uniform(1.1f));
        co_await Tween(Vector3::One());
    }
}

Routine UpDownAnimation::Tween(Vector3 target) {
    const Vector3 source = element().localScale;
    const double start = engine::Time().time();
    while (engine::Time().time() < start + 1) {
        element().localScale =
            engine::Lerp(source, target, static_cast<float>(engine::Time().time() - start));
        co_await engine::NextFrame{};
    }
    element().localScale = target;
}

void RotateObject::Update() {
    element().localRotation.z -= speed * engine::Time().deltaTime();
}
