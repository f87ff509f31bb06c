#include "enemies/EnemiesTypes.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyDamageHandler.h"
#include "enemies/EnemyExplodeController.h"
#include "enemies/EnemyRagdollActivator.h"
#include "enemies/EnemyTimeScaleController.h"
#include "enemies/RagdollCollision.h"
#include "enemies/RagdollCollisionHandler.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

void RegisterEnemiesTypes() {
    using namespace Norvane::Game::Enemy;
    using Platform::TypeRegistry;
    TypeRegistry::Register<EnemyController>("EnemyController");
    TypeRegistry::Register<EnemyDamageHandler>("EnemyDamageHandler");
    TypeRegistry::Register<EnemyExplodeController>("EnemyExplodeController");
    TypeRegistry::Register<EnemyRagdollActivator>("EnemyRagdollActivator");
    TypeRegistry::Register<EnemyTimeScaleController>("EnemyTimeScaleController");
    TypeRegistry::Register<RagdollCollision>("RagdollCollision");
    TypeRegistry::Register<RagdollCollisionHandler>("RagdollCollisionHandler");
}

} // namespace Bowman
