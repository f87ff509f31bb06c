#pragma once
// A shield that keeps an enemy from harm until an arrow or a blast breaks it: its pieces fly
// from the point of the break and drop half a second later.
#include "core/IExplodable.h"
#include "core/MulticastAction.h"
#include "enemies/EnemyDamageHandler.h"
#include "platform/content/ContentType.h"
#include "platform/effects/Shatter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Norvane::Game::Enemy {

class EnemyShield : public Platform::Component, public IExplodable {
    BOWMAN_CONTENT(EnemyShield);

public:
    static constexpr float BreakForce = 5.0f;
    static constexpr float BreakRadius = 1.0f;
    static constexpr float PieceFallDelay = 0.5f; // seconds of scaled time

    // Raised when the shield breaks, before its pieces fly.
    MulticastAction<> onDestroy;

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void Explode(Platform::Transform& origin) override;

    bool activated() const { return _activated; }

private:
    void Break(const Platform::Vector3& at);

    Platform::Ref<Platform::Shatter> _shatter;
    Platform::Ref<Platform::Collider> _collider;
    std::vector<Platform::Ref<Platform::Rigidbody>> _rbs;
    bool _activated = false;
};

// Holds the enemy's damage off while its shield stands.
class EnemyShieldController : public Platform::Component {
    BOWMAN_CONTENT(EnemyShieldController);

public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShieldDestroyed();

    Platform::Ref<EnemyShield> _enemyShield;
    Platform::Ref<EnemyDamageHandler> _enemyDamageHandler;
};

} // namespace Norvane::Game::Enemy
