#pragma once
// A stabber: once the player is noticed it turns to follow him in its ready stance and strikes
// when he comes within reach; the blow lands on the attack animation's event.
#include "core/IStartable.h"
#include "core/IStoppable.h"
#include "core/SimpleEvent.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class EnemyMeleeAttack : public Platform::Component, public IStoppable, public IStartable {
    BOWMAN_CONTENT(EnemyMeleeAttack);

public:
    static constexpr float BlowPower = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    void Stop() override;
    void Run() override { _isDead = false; }
    void Attack();

    bool isDead() const { return _isDead; }

private:
    void OnLevelFailed();
    static Platform::Routine LookAtTarget(Platform::Ref<EnemyMeleeAttack> self);
    static Platform::Routine WaitToAttack(Platform::Ref<EnemyMeleeAttack> self);

    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelFailed;
    Platform::Ref<Platform::Collider> _triggerCollider;
    float _minDistance = 1.0f;

    static int Aiming();
    Platform::RoutineHandle _lookAtRoutine;
    Platform::RoutineHandle _waitToAttackRoutine;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::SceneObject> _target;
    bool _isDead = false;
};

// On the animated model: hands the attack clip's "Attack" event to the root's melee attack.
class EnemyMeleeBlowRelay : public Platform::Component {
    BOWMAN_CONTENT(EnemyMeleeBlowRelay);

public:
    void Attack();

private:
    Platform::Ref<EnemyMeleeAttack> _attack;
};

} // namespace Norvane::Game::Enemy
