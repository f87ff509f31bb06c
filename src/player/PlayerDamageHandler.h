#pragma once
// The bowman's health: every enemy bullet that reaches him costs a point, a melee blow its power;
// at zero he stops, drops upright under gravity and the level fails a moment later.
#include "core/IDamageable.h"
#include "core/SimpleEvent.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Player {

class PlayerDamageHandler : public Platform::Component, public IDamageable {
    BOWMAN_CONTENT(PlayerDamageHandler);

public:
    static constexpr float BulletCost = 1.0f;
    static constexpr float FailDelay = 0.15f; // seconds of game time from the death to the failure

    void Awake() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    // The bowman's body is a trigger volume: bullets meet him here.
    void OnTriggerEnter(Platform::Collider& other) override;

    void TakeDamage(float power) override;

    bool isDead() const { return _isDead; }
    float health() const { return _health; }

private:
    void OnBullet(Platform::SceneObject& bullet, const Platform::Vector3& at);
    void Hurt(float cost, const char* by);
    void Die();
    static int IsDead();

    Platform::Ref<Platform::SceneObject> _bloodParticles;
    float _health = 1.0f;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onLevelFailed;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onPlayerDie;
    // Solid only once he falls: while he walks they would shove the bodies on the road along.
    Platform::Ref<Platform::SceneObject> _feet;

    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Ref<Platform::Animator> _animator;
    bool _isDead = false;
    Platform::Ref<Platform::SceneObject> _lastBullet;
    Platform::RoutineHandle _failRoutine;
};

} // namespace Norvane::Game::Player
