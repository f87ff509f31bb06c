#pragma once
// A shooter's attack: once the player is noticed, the enemy turns to him, shows an alert over its
// head, takes aim and fires a homing bullet every period, all on real time so slow motion does
// not spare the player. Death stops it for good and sends its bullets in flight straight on; a
// failed level or the tutorial only pauses it.
#include "core/IPauseable.h"
#include "core/IStartable.h"
#include "core/IStoppable.h"
#include "core/MulticastAction.h"
#include "core/SimpleEvent.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class EnemyShooting : public Platform::Component, public IStoppable, public IStartable, public IPauseable {
    BOWMAN_CONTENT(EnemyShooting);

public:
    static constexpr float AlertLead = 1.1f;   // seconds the alert comes before a shot, at most
    static constexpr float AlertHeight = 0.7f; // above the head
    static constexpr const char* HeadBone = "mixamorig:Head";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    // Starts the attack on `other`.
    void TriggerShooting(Platform::SceneObject& other);
    void Stop() override;
    void Run() override;
    void Pause() override;
    void Resume() override;

    bool isDead() const { return _isDead; }
    Platform::SceneObject* alertInstance() const { return _alertInstance.Get(); }
    // Fills _head with the first bone of that name below the enemy.
    void GetReferences();

private:
    void StartShooting();
    void ShowAlert();
    void StartAiming();
    void Shoot();
    static Platform::Routine LookAtTarget(Platform::Ref<EnemyShooting> self);
    static Platform::Routine ShootEvery(Platform::Ref<EnemyShooting> self, float period);

    Platform::Ref<Platform::SceneObject> _shootingAlert;
    Platform::Ref<Platform::SceneObject> _bulletTemplate;
    Platform::Ref<Platform::SceneObject> _bulletOrigin;
    Platform::Ref<Platform::SceneObject> _head;
    Platform::Ref<Platform::Collider> _triggerCollider;
    float _shootDelay = 1.0f;          // seconds of real time between shots
    float _animationStartDelay = 0.0f; // seconds of real time from the trigger to aiming
    bool _lockRotation = false;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelFailed;

    static int Aiming();
    Platform::RoutineHandle _lookAtRoutine;
    Platform::RoutineHandle _shootingRoutine;
    Platform::RoutineHandle _animationDelayRoutine;
    Platform::RoutineHandle _alertRoutine;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::SceneObject> _target;
    bool _isDead = false;
    MulticastAction<> _onDie;
    Platform::Ref<Platform::SceneObject> _alertInstance;
};

} // namespace Norvane::Game::Enemy
