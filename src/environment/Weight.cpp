#include "environment/Weight.h"

#include "enemies/EnemyDamageHandler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

void Weight::DescribeContent(Platform::TypeBuilder<Weight>&) {}

void Weight::OnTriggerEnter(Platform::Collider& other) {
    // Only the enemy's root collider counts: limbs carry the tag but not the handler, a dead
    // enemy's root collider is off (so it is not met twice), and its awareness volume, wide
    // and on the same object, would crush it metres away.
    if (other.isTrigger() || !other.sceneObject().CompareTag("Target")) return;
    if (auto* handler = other.sceneObject().GetComponent<Enemy::EnemyDamageHandler>()) handler->TakeDamage();
}

} // namespace Norvane::Game::Environment
