/*
 * Switches the world's gravity with slow motion. The start event applies the configured strength;
 * the end event restores the normal one and hands the return of the time scale to the time scaling
 * system. A level spawn takes the same path as the end event, so a new level does not inherit
 * altered gravity.
 */
#include "gameflow/GravityController.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Physics.h"

namespace Norvane::Game {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void GravityController::DescribeContent(Platform::TypeBuilder<GravityController>& t) {
    t.Field("_timeScalingSystem", &GravityController::_timeScalingSystem);
    t.Field("_onSlowMotionStart", &GravityController::_onSlowMotionStart);
    t.Field("_onSlowMotionEnd", &GravityController::_onSlowMotionEnd);
    t.Field("_onLevelSpawned", &GravityController::_onLevelSpawned);
    t.Field("_gravity", &GravityController::_gravity);
}

void GravityController::OnEnable() {
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Subscribe(Action<>::Of(this, &GravityController::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Subscribe(Action<>::Of(this, &GravityController::OnSlowMotionEnd));
    // Deliberately the end handler: spawning also settles time, even if no slow motion was
    // running.
    if (SimpleEvent* c = _onLevelSpawned.Get())
        c->Subscribe(Action<>::Of(this, &GravityController::OnSlowMotionEnd));
}

void GravityController::OnDisable() {
    if (SimpleEvent* c = _onSlowMotionStart.Get())
        c->Unsubscribe(Action<>::Of(this, &GravityController::OnSlowMotionStart));
    if (SimpleEvent* c = _onSlowMotionEnd.Get())
        c->Unsubscribe(Action<>::Of(this, &GravityController::OnSlowMotionEnd));
    // Has to name the same handler as the subscription above, not one of its own.
    if (SimpleEvent* c = _onLevelSpawned.Get())
        c->Unsubscribe(Action<>::Of(this, &GravityController::OnSlowMotionEnd));
}

void GravityController::OnSlowMotionStart() {
    // Replaces the whole vector: `_gravity` is the y component, so a downward pull needs a
    // negative value.
    Platform::Physics::SetGravity({0.0f, _gravity, 0.0f});
}

void GravityController::OnSlowMotionEnd() {
    if (TimeScalingSystem* system = _timeScalingSystem.Get()) {
        // The settling scale is set first, then the return from it is scheduled.
        system->SlowMotion(SettleScale, 0.0f);
        // Held by the system, so that the next kill's slow motion cancels the return.
        system->ResetAfter(SettleDelay, SettleDuration);
    } else {
        Log::Error("no time scaling system to settle time with", name());
    }
    // Outside the branch, so gravity recovers even when no time scaling system is set.
    Platform::Physics::SetGravity({0.0f, NormalGravity, 0.0f});
}

} // namespace Norvane::Game
