#pragma once
// The bowman's walking animation: turns round and sets off at the level start, halts and walks
// on with the walk, and slows its stride with slow motion.
#include "core/IPauseable.h"
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "core/SlowMotionComponent.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Norvane::Game::Player {

class PlayerAnimationController : public Platform::Component, public SlowMotionComponent, public IPauseable {
    BOWMAN_CONTENT(PlayerAnimationController);

public:
    static constexpr float VaultResumeDelay = 2.5f; // seconds of game time
    static constexpr const char* TurnState = "180TurnInPlace";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnSlowMotionStart() override;
    void OnSlowMotionEnd() override;
    void Pause() override;
    void Resume() override;
    void PauseMove();

private:
    void OnStart();
    void OnVaultOpen();
    void OnStartMoving();
    void EaseMoveSpeed(float target);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionStart;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onSlowMotionEnd;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onVaultOpen;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onStartMoving;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionSpeedMultiplier;
    // Seconds of real time.
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _slowMotionTransitionTime;

    Platform::Tween _smTransitionTime;
    Platform::RoutineHandle _vaultRoutine;
    Platform::Ref<Platform::Animator> _animator;

    static int Started();
    static int MoveSpeed();
};

} // namespace Norvane::Game::Player
