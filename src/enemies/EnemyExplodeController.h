#pragma once
// The other answer to a blast: the enemy dies and its spine is thrown from the blast's centre.
#include "core/IExplodable.h"
#include "enemies/EnemyDamageHandler.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class EnemyExplodeController : public Platform::Component, public IExplodable {
    BOWMAN_CONTENT(EnemyExplodeController);

public:
    static constexpr float BlastRadius = 5.0f;

    void Awake() override;
    void Explode(Platform::Transform& origin) override;

private:
    Platform::Ref<Platform::Rigidbody> _spine;
    Platform::Ref<Platform::SceneObject> _bloodParticles;
    float _explosionForce = 0.0f;
    Platform::Ref<EnemyDamageHandler> _enemyDamageHandler;
};

} // namespace Norvane::Game::Enemy
