#pragma once
// Health, the hit rule and the death of an enemy: arrows reported by the limbs cost health
// (more above the neck); at zero the enemy greys out, its components stop, its ragdoll falls
// with a push on the head, time slows and the kill is announced.
#include "core/IExplodable.h"
#include "core/SimpleEvent.h"
#include "enemies/RagdollCollisionHandler.h"
#include "gameflow/ComboSystem.h"
#include "gameflow/TimeScalingSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class EnemyDamageHandler : public Platform::Component, public IExplodable {
    BOWMAN_CONTENT(EnemyDamageHandler);

public:
    static constexpr float HeadHitCost = 2.0f;
    static constexpr float BodyHitCost = 1.0f;
    static constexpr float DeathTimeScale = 0.2f; // at once
    static constexpr float DeathPulseIntensity = 1.2f;
    static constexpr float DeathPulseSharpness = 1.2f;
    static constexpr int DeathPulseMilliseconds = 80; // where the device takes a duration
    static constexpr float GreyOutSaturation = -2.0f;
    static constexpr float GreyOutDuration = 0.5f; // seconds of real time
    static constexpr float ArrowPush = 10.0f;
    static constexpr float WeightPush = 10.0f;
    static constexpr float BlastPush = 45.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // `height` decides the head-shot flag; `force` scales the push on the head.
    void Die(float height, float force);
    // A falling weight.
    void TakeDamage();
    void Explode(Platform::Transform& origin) override;
    // The head when `height` is at or above the neck, else the body's middle.
    Platform::Vector3 GetHitPoint(float height) const;

    bool isDead() const { return _isDead; }
    float health() const { return _health; }
    float neckHeight() const;
    // The block every dead enemy's body shows; null before the first death.
    static const Platform::MaterialPropertyBlock* sharedBlock() { return _mpb.get(); }

private:
    void OnArrowHit(Platform::Transform* arrow);
    void SpawnBlood(const Platform::Vector3& at) const;
    static Platform::Routine PushHead(Platform::Ref<EnemyDamageHandler> self, float force);
    static Platform::Routine ReportDeath(std::string name, bool headShoot);

    Platform::Ref<Platform::SceneObject> _neck;
    Platform::Ref<Platform::SceneObject> _head;
    Platform::Ref<Platform::SceneObject> _middle;
    Platform::Ref<TimeScalingSystem> _timeScalingSystem;
    Platform::Ref<Platform::SceneObject> _bloodParticles;
    Platform::Ref<ComboSystem> _comboSystem;
    float _health = 1.0f;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onEnemyKill;
    Platform::Ref<Platform::SkinnedMeshRenderer> _skinnedMeshRenderer;

    Platform::Ref<RagdollCollisionHandler> _ragdollCollision;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Ref<Platform::Collider> _collider;
    bool _isDead = false;

    inline static std::unique_ptr<Platform::MaterialPropertyBlock> _mpb;
    static int Saturation();
};

} // namespace Norvane::Game::Enemy
