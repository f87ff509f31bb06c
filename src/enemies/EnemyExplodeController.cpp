/*
 * Answers a blast by killing the enemy and then throwing one body part. Explode runs the death
 * through the EnemyDamageHandler found in Awake, and only then spawns blood at the spine and
 * pushes it away from the blast's centre.
 */
#include "enemies/EnemyExplodeController.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"

namespace Norvane::Game::Enemy {

void EnemyExplodeController::DescribeContent(Platform::TypeBuilder<EnemyExplodeController>& t) {
    t.Field("_spine", &EnemyExplodeController::_spine);
    t.Field("_bloodParticles", &EnemyExplodeController::_bloodParticles);
    t.Field("_explosionForce", &EnemyExplodeController::_explosionForce);
}

void EnemyExplodeController::Awake() {
    _enemyDamageHandler = GetComponent<EnemyDamageHandler>();
}

void EnemyExplodeController::Explode(Platform::Transform& origin) {
    // Death comes before the push because a body still held kinematic ignores forces.
    if (EnemyDamageHandler* damage = _enemyDamageHandler.Get())
        damage->Die(1.0f, EnemyDamageHandler::WeightPush);
    Platform::Rigidbody* spine = _spine.Get();
    // Without a spine the enemy still dies, but there is neither blood nor push.
    if (!spine) return;
    if (const Platform::SceneObject* blood = _bloodParticles.Get())
        sceneObject().scene().Instantiate(*blood, spine->transform().position(),
                                          Platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), transform().parent());
    spine->AddExplosionForce(_explosionForce, origin.position(), BlastRadius);
}

} // namespace Norvane::Game::Enemy
