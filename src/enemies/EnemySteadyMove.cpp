/*
 * Moves an enemy by one endless relative tween, with the direction supplied by a subclass through
 * Step. The player's entry creates the tween, and the slow-motion events change that tween's own
 * time scale, at once or after ModifierDelay. Subscriptions follow enable and disable, while Stop
 * kills the tween and blocks new entries.
 */
#include "enemies/EnemySteadyMove.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Enemy {

using Systems::Core::Events::SimpleEvent;

// The inherited fields are listed in each concrete type and named through it, because C++ lets a
// derived class form pointers to protected base members only that way.
void EnemyForwardMove::DescribeContent(Platform::TypeBuilder<EnemyForwardMove>& t) {
    t.Field("_onSlowMotionStart", &EnemyForwardMove::_onSlowMotionStart);
    t.Field("_onSlowMotionEnd", &EnemyForwardMove::_onSlowMotionEnd);
    t.Field("_slowMotionModifier", &EnemyForwardMove::_slowMotionModifier);
    t.Field("_delay", &EnemyForwardMove::_delay);
    t.Field("_slowMotionDelay", &EnemyForwardMove::_slowMotionDelay);
    t.Field("_speed", &EnemyForwardMove::_speed);
}

void EnemyDownMove::DescribeContent(Platform::TypeBuilder<EnemyDownMove>& t) {
    t.Field("_onSlowMotionStart", &EnemyDownMove::_onSlowMotionStart);
    t.Field("_onSlowMotionEnd", &EnemyDownMove::_onSlowMotionEnd);
    t.Field("_slowMotionModifier", &EnemyDownMove::_slowMotionModifier);
    t.Field("_delay", &EnemyDownMove::_delay);
    t.Field("_speed", &EnemyDownMove::_speed);
}

Platform::Vector3 EnemyForwardMove::Step() const {
    return transform().forward();
}

Platform::Vector3 EnemyDownMove::Step() const {
    return -transform().up();
}

void EnemySteadyMove::OnEnable() {
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Subscribe(Action<>::Of(this, &EnemySteadyMove::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Subscribe(Action<>::Of(this, &EnemySteadyMove::OnSlowMotionEnd));
}

void EnemySteadyMove::OnDisable() {
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Unsubscribe(Action<>::Of(this, &EnemySteadyMove::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Unsubscribe(Action<>::Of(this, &EnemySteadyMove::OnSlowMotionEnd));
}

// A repeated entry replaces the tween, so the start delay runs again and the direction is read
// afresh. Turning the enemy in between does not bend a move already under way.
void EnemySteadyMove::OnTriggerEnter(Platform::Collider& other) {
    if (_isDead || !other.sceneObject().CompareTag("Player")) return;
    _moveTween.Kill();
    // Step is an offset, not a destination, because of SetRelative. SetSpeedBased makes _speed a
    // rate: at 2, a one-unit loop takes half a second. Incremental loops add the offset each time,
    // where a plain restart would snap the enemy back.
    _moveTween = Platform::Tweens::Move(transform(), Step(), _speed)
                     .SetRelative()
                     .SetSpeedBased()
                     .SetDelay(_delay)
                     .SetLoops(-1, Platform::LoopType::Incremental)
                     .SetLink(sceneObject());
}

void EnemySteadyMove::OnSlowMotionStart() {
    // An enemy not yet triggered ignores the event, so a move begun later in the same slow motion
    // runs at factor 1.
    if (!_moveTween.IsActive()) return;
    const float delay = ModifierDelay();
    if (delay <= 0.0f) {
        ApplyModifier();
        return;
    }
    _modifierCall.Kill();
    // Replaces a call still waiting, so two start events in a row apply the modifier once, timed
    // from the second.
    _modifierCall = Platform::Routines::CallDelayed(delay, [self = Platform::Ref<EnemySteadyMove>(this)] {
                        if (self) self->ApplyModifier();
                    }).CancelWith(sceneObject());
}

void EnemySteadyMove::ApplyModifier() {
    // The factor multiplies the global time scale: at a time scale of 0.2, a value of 5 keeps the
    // normal pace and 0.5 slows the enemy to a tenth. With no variable assigned the factor is left
    // alone.
    if (const auto* m = _slowMotionModifier.Get()) _moveTween.SetTimeScale(m->Value());
}

void EnemySteadyMove::OnSlowMotionEnd() {
    // A modifier still waiting would otherwise land after the end and keep the enemy slowed.
    _modifierCall.Kill();
    // Sets the factor back to 1 whatever the modifier was, so the variable is not read again here.
    _moveTween.SetTimeScale(1.0f);
}

void EnemySteadyMove::Stop() {
    _isDead = true;
    _moveTween.Kill();
}

} // namespace Norvane::Game::Enemy
