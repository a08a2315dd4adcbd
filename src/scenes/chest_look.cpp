/*
 * Builds the chest's two clips and stores them in an animator under fixed names.
 */
#include "scenes/chest_look.h"

namespace scenes {

namespace {

using engine::Vector3;

engine::AnimationClip WobbleClip() {
    engine::AnimationClip clip;
    clip.length = 1.2f;
    clip.loop = true;
    // Swings for 0.5 seconds, then stays upright for 0.7 before the loop restarts.
    clip.rotation = {{0, {0, 0, 0}},     {0.1f, {0, 0, 12}}, {0.2f, {0, 0, -12}}, {0.3f, {0, 0, 8}},
                     {0.4f, {0, 0, -8}}, {0.5f, {0, 0, 0}},  {1.2f, {0, 0, 0}}};
    clip.scale = {{0, Vector3::One()}, {0.25f, Vector3::Uniform(1.12f)}, {0.5f, Vector3::One()}};
    return clip;
}

engine::AnimationClip IdleClip() {
    engine::AnimationClip clip;
    clip.length = 0.01f;
    // Sets the same two tracks as the wobble, so neither tilt nor scale lingers.
    clip.rotation = {{0, {0, 0, 0}}};
    clip.scale = {{0, Vector3::One()}};
    return clip;
}

}  // namespace

void AddChestAnimations(engine::Animator& anim) {
    anim.clips["ChestAnim"] = WobbleClip();
    anim.clips["ChestIdle"] = IdleClip();
}

}  // namespace scenes
