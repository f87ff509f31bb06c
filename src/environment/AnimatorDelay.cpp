/*
 * Switches the animator off in Awake, draws a random delay, and switches it on again from a
 * delayed call made in Start.
 */
#include "environment/AnimatorDelay.h"

#include "platform/animation/Animator.h"
#include "platform/content/FieldCodecs.h"
#include "platform/math/Random.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void AnimatorDelay::DescribeContent(TypeBuilder<AnimatorDelay>&) {}

void AnimatorDelay::Awake() {
    _animator = GetComponent<Animator>();
    if (_animator) _animator->SetEnabled(false);
    _delay = Random::Range(0.0f, MAX_DELAY);
}

void AnimatorDelay::Start() {
    // The call holds a reference to the animator, not this component, and is dropped with the
    // object.
    Routines::CallDelayed(_delay, [animator = _animator] {
        if (Animator* a = animator.Get()) a->SetEnabled(true);
    }).CancelWith(sceneObject());
}

} // namespace Norvane::Game::Environment
