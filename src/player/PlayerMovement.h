#pragma once
// The bowman's walk: by himself along the level's waypoints at a steady speed on real time,
// eased down during slow motion through the walk's own time scale, halted and resumed where
// the level says so.
#include "core/IPauseable.h"
#include "core/IStoppable.h"
#include "core/ReactiveVariable.h"
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "core/SlowMotionComponent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Player {

class PlayerMovement : public Platform::Component,
                       public SlowMotionComponent,
                       public IStoppable,
                       public IPauseable {
    BOWMAN_CONTENT(PlayerMovement);

public:
    static constexpr float LookAhead = 0.01f;
    static constexpr float VaultResumeDelay = 2.5f; // seconds of real time

    void OnEnable() override;
    void OnDisable() override;

    void OnSlowMotionStart() override;
    void OnSlowMotionEnd() override;
    void Stop() override;
    void Pause() override { PauseMove(); }
    void Resume() override { ResumeMove(); }

    void PauseMove();
    void ResumeMove();

    const Platform::Tween& walk() const { return _moveTween; }

private:
    void StartMove();
    void StopMove();
    void OnVaultOpen();
    void EaseWalkTimeScale(float target);

    Platform::Ref<SharedReference> _waypoints;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionEnd;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onVaultOpen;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onStartMoving;
    // Despite the name, the speed: units per second of real time.
    float _duration = 0.0f;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionMultiplier;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionTransitionTime;
    float _delay = 0.0f;

    Platform::Tween _moveTween;
    Platform::Tween _timeScaleTween;
};

} // namespace Norvane::Game::Player
