/*
 * Drives the simulation speed of a particle system from two events. While enabled, the component
 * listens to both; the start event eases the speed to a configured multiplier and the end event
 * eases it back to 1. Both go through EaseTo, which owns the single tween, so the latest event
 * decides where the speed is heading.
 */
#include "environment/ParticleSlowMotionController.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Environment {

using namespace Platform;
using Systems::Utility::Log;

void ParticleSlowMotionController::DescribeContent(TypeBuilder<ParticleSlowMotionController>& t) {
    t.Field("_onSlowMotionStart", &ParticleSlowMotionController::_onSlowMotionStart);
    t.Field("_onSlowMotionEnd", &ParticleSlowMotionController::_onSlowMotionEnd);
    t.Field("_slowMotionMultiplier", &ParticleSlowMotionController::_slowMotionMultiplier);
    t.Field("_slowMotionTransitionTime", &ParticleSlowMotionController::_slowMotionTransitionTime);
}

void ParticleSlowMotionController::Awake() {
    _particleSystem = GetComponent<ParticleSystem>();
}

void ParticleSlowMotionController::OnEnable() {
    // Either channel may be left unset; the other still works.
    if (_onSlowMotionStart)
        _onSlowMotionStart->Subscribe(Action<>::Of<&ParticleSlowMotionController::OnSlowMotionStart>(this));
    if (_onSlowMotionEnd)
        _onSlowMotionEnd->Subscribe(Action<>::Of<&ParticleSlowMotionController::OnSlowMotionEnd>(this));
}

void ParticleSlowMotionController::OnDisable() {
    // Mirrors OnEnable: the same method and object have to be named for the subscription to be
    // matched.
    if (_onSlowMotionStart)
        _onSlowMotionStart->Unsubscribe(Action<>::Of<&ParticleSlowMotionController::OnSlowMotionStart>(this));
    if (_onSlowMotionEnd)
        _onSlowMotionEnd->Unsubscribe(Action<>::Of<&ParticleSlowMotionController::OnSlowMotionEnd>(this));
}

void ParticleSlowMotionController::OnSlowMotionStart() {
    if (!_slowMotionMultiplier) {
        Log::Warning("no slow-motion multiplier", sceneObject().name());
        return;
    }
    EaseTo(_slowMotionMultiplier->Value());
}

void ParticleSlowMotionController::OnSlowMotionEnd() {
    // Returns to 1, not to whatever speed the emitter had before.
    EaseTo(1.0f);
}

void ParticleSlowMotionController::EaseTo(float speed) {
    // The previous ease goes first, or two tweens would write the same speed when slow motion ends
    // mid-transition.
    _timeScaleTween.Kill();
    ParticleSystem* particles = _particleSystem.Get();
    if (!particles) return;
    // Read at each event, so a changed variable counts from the next ease; unset means a duration
    // of zero.
    const float duration = _slowMotionTransitionTime ? _slowMotionTransitionTime->Value() : 0.0f;
    _timeScaleTween = Tweens::Property(*particles, particles->simulationSpeed, speed, duration);
}

} // namespace Norvane::Game::Environment
