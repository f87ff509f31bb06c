/*
 * Drives the animator's AnimSpeed parameter from two slow-motion channels, which it hears while
 * enabled. Both handlers go through Transition, which replaces the running tween, so one at a time
 * writes the parameter. Pause and Resume work apart from this by switching the whole animator, and
 * Resume is barred once Stop has marked the enemy dead.
 */
#include "enemies/EnemyAnimationController.h"

#include "platform/animation/AnimationTweens.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

using Systems::Core::Events::SimpleEvent;

const int EnemyAnimationController::AnimSpeed = Platform::Animator::StringToHash("AnimSpeed");

void EnemyAnimationController::DescribeContent(Platform::TypeBuilder<EnemyAnimationController>& t) {
    t.Field("_onSlowMotionStart", &EnemyAnimationController::_onSlowMotionStart);
    t.Field("_onSlowMotionEnd", &EnemyAnimationController::_onSlowMotionEnd);
    t.Field("_slowMotionTransitionTime", &EnemyAnimationController::_slowMotionTransitionTime);
    t.Field("_slowMotionValue", &EnemyAnimationController::_slowMotionValue);
    t.Field("_slowMotionDelay", &EnemyAnimationController::_slowMotionDelay);
}

void EnemyAnimationController::Awake() {
    _animator = GetComponentInChildren<Platform::Animator>(true);
}

void EnemyAnimationController::OnEnable() {
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Subscribe(Action<>::Of(this, &EnemyAnimationController::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Subscribe(Action<>::Of(this, &EnemyAnimationController::OnSlowMotionEnd));
}

void EnemyAnimationController::OnDisable() {
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Unsubscribe(Action<>::Of(this, &EnemyAnimationController::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Unsubscribe(Action<>::Of(this, &EnemyAnimationController::OnSlowMotionEnd));
}

void EnemyAnimationController::OnSlowMotionStart() {
    // Without a value asset the target is 1, normal speed, and the slow motion leaves the
    // animation as it is.
    Transition(_slowMotionValue ? _slowMotionValue->Value() : 1.0f, _slowMotionDelay);
}

void EnemyAnimationController::OnSlowMotionEnd() {
    // No delay on the way back; an end that comes during the start's delay cancels the slowdown
    // before it begins.
    Transition(1.0f, 0.0f);
}

void EnemyAnimationController::Transition(float to, float delay) {
    _smTransitionTween.Kill();
    Platform::Animator* animator = _animator.Get();
    if (!animator) return;
    // A missing time gives 0, a change without easing. With 0.5 and a target of 0.2, the parameter
    // reaches 0.2 half a second after the delay.
    const float duration = _slowMotionTransitionTime ? _slowMotionTransitionTime->Value() : 0.0f;
    _smTransitionTween = Platform::Tweens::AnimatorFloat(*animator, AnimSpeed, to, duration).SetDelay(delay);
}

void EnemyAnimationController::Pause() {
    if (Platform::Animator* a = _animator.Get()) a->SetEnabled(false);
}

void EnemyAnimationController::Resume() {
    if (Platform::Animator* a = _animator.Get(); a && !_isDead) a->SetEnabled(true);
}

} // namespace Norvane::Game::Enemy
