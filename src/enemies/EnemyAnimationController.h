#pragma once
// Eases the enemy's animation speed down when slow motion starts and back up when it ends.
#include "core/IPauseable.h"
#include "core/IStoppable.h"
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Enemy {

class EnemyAnimationController : public Platform::Component, public IPauseable, public IStoppable {
    BOWMAN_CONTENT(EnemyAnimationController);

public:
    static const int AnimSpeed;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Pause() override;
    // A dead enemy stays still.
    void Resume() override;
    // The transitions go on after death; only Resume looks at it.
    void Stop() override { _isDead = true; }

    const Platform::Tween& transition() const { return _smTransitionTween; }

private:
    void OnSlowMotionStart();
    void OnSlowMotionEnd();
    void Transition(float to, float delay);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionEnd;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionTransitionTime;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionValue;
    float _slowMotionDelay = 0.0f; // seconds of scaled time

    bool _isDead = false;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Tween _smTransitionTween;
};

} // namespace Norvane::Game::Enemy
