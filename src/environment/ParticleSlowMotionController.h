#pragma once
// Eases its object's particle emitter into and out of slow motion with the slow-motion channels.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Environment {

class ParticleSlowMotionController : public Platform::Component {
    BOWMAN_CONTENT(ParticleSlowMotionController);

public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSlowMotionStart();
    void OnSlowMotionEnd();
    void EaseTo(float speed);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionEnd;
    // The simulation speed during slow motion, and the seconds of scaled time to reach it.
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionMultiplier;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionTransitionTime;
    Platform::Ref<Platform::ParticleSystem> _particleSystem;
    Platform::Tween _timeScaleTween;
};

} // namespace Norvane::Game::Environment
