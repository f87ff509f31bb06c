#include "enemies/EnemiesTypes.h"

#include "enemies/Bullet.h"
#include "enemies/EnemyAim.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyDamageHandler.h"
#include "enemies/EnemyExplodeController.h"
#include "enemies/EnemyMeleeAttack.h"
#include "enemies/EnemyPhone.h"
#include "enemies/EnemyRagdollActivator.h"
#include "enemies/EnemyShooting.h"
#include "enemies/EnemyShootingAlert.h"
#include "enemies/EnemyTimeScaleController.h"
#include "enemies/EnemyWeaponEnable.h"
#include "enemies/RagdollCollision.h"
#include "enemies/RagdollCollisionHandler.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

void RegisterEnemiesTypes() {
    using namespace Norvane::Game::Enemy;
    using Platform::TypeRegistry;
    TypeRegistry::Register<Bullet>("Bullet");
    TypeRegistry::Register<EnemyAim>("EnemyAim");
    TypeRegistry::Register<EnemyController>("EnemyController");
    TypeRegistry::Register<EnemyDamageHandler>("EnemyDamageHandler");
    TypeRegistry::Register<EnemyExplodeController>("EnemyExplodeController");
    TypeRegistry::Register<EnemyMeleeAttack>("EnemyMeleeAttack");
    TypeRegistry::Register<EnemyMeleeBlowRelay>("EnemyMeleeBlowRelay");
    TypeRegistry::Register<EnemyPhone>("EnemyPhone");
    TypeRegistry::Register<EnemyRagdollActivator>("EnemyRagdollActivator");
    TypeRegistry::Register<EnemyShooting>("EnemyShooting");
    TypeRegistry::Register<EnemyShootingAlert>("EnemyShootingAlert");
    TypeRegistry::Register<EnemyTimeScaleController>("EnemyTimeScaleController");
    TypeRegistry::Register<EnemyWeaponEnable>("EnemyWeaponEnable");
    TypeRegistry::Register<RagdollCollision>("RagdollCollision");
    TypeRegistry::Register<RagdollCollisionHandler>("RagdollCollisionHandler");
}

} // namespace Bowman
