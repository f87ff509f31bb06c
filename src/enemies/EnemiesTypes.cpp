/*
 * Enters the enemy components in the type registry, each under its class name without the
 * namespace. One function makes the calls in a row, sorted by that name and not by header, and
 * keeps no state of its own. The includes are needed because Register is a template that takes the
 * component class itself.
 */
#include "enemies/EnemiesTypes.h"

#include "enemies/ActionTrigger.h"
#include "enemies/Bullet.h"
#include "enemies/EnemyAim.h"
#include "enemies/EnemyAnimationController.h"
#include "enemies/EnemyCar.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyDamageHandler.h"
#include "enemies/EnemyExplodeController.h"
#include "enemies/EnemyMeleeAttack.h"
#include "enemies/EnemyPathMovement.h"
#include "enemies/EnemyPhone.h"
#include "enemies/EnemyRagdollActivator.h"
#include "enemies/EnemyReactions.h"
#include "enemies/EnemyRopeClimb.h"
#include "enemies/EnemyShield.h"
#include "enemies/EnemyShooting.h"
#include "enemies/EnemyShootingAlert.h"
#include "enemies/EnemySteadyMove.h"
#include "enemies/EnemyTimeScaleController.h"
#include "enemies/EnemyWallHang.h"
#include "enemies/EnemyWeaponEnable.h"
#include "enemies/RagdollCollision.h"
#include "enemies/RagdollCollisionHandler.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

// A new enemy component needs its header included above and a line here. The string carries no
// namespace, so two classes of one name in different namespaces would ask for the same entry.
void RegisterEnemiesTypes() {
    using namespace Norvane::Game::Enemy;
    using Platform::TypeRegistry;
    // Written out in full because ActionTrigger belongs to Norvane::Game, which the using
    // directive for the Enemy namespace inside it does not open.
    TypeRegistry::Register<Norvane::Game::ActionTrigger>("ActionTrigger");
    TypeRegistry::Register<AlarmedEnemy>("AlarmedEnemy");
    TypeRegistry::Register<BlendShapeRandomValue>("BlendShapeRandomValue");
    TypeRegistry::Register<Bullet>("Bullet");
    // Declared in EnemyCar.h together with EnemyCarAttack, EnemyCarDoor and EnemyCarMovement; each
    // of the four needs its own call.
    TypeRegistry::Register<CarForwardMoveOnEvent>("CarForwardMoveOnEvent");
    TypeRegistry::Register<EnemyAim>("EnemyAim");
    TypeRegistry::Register<EnemyAnimationController>("EnemyAnimationController");
    TypeRegistry::Register<EnemyCarAttack>("EnemyCarAttack");
    TypeRegistry::Register<EnemyCarDoor>("EnemyCarDoor");
    TypeRegistry::Register<EnemyCarMovement>("EnemyCarMovement");
    // Registered like the rest although its DescribeContent lists no fields.
    TypeRegistry::Register<EnemyController>("EnemyController");
    TypeRegistry::Register<EnemyDamageHandler>("EnemyDamageHandler");
    TypeRegistry::Register<EnemyDownMove>("EnemyDownMove");
    TypeRegistry::Register<EnemyExplodeController>("EnemyExplodeController");
    TypeRegistry::Register<EnemyForwardMove>("EnemyForwardMove");
    TypeRegistry::Register<EnemyMeleeAttack>("EnemyMeleeAttack");
    TypeRegistry::Register<EnemyMeleeBlowRelay>("EnemyMeleeBlowRelay");
    TypeRegistry::Register<EnemyOutlineController>("EnemyOutlineController");
    TypeRegistry::Register<EnemyPathMovement>("EnemyPathMovement");
    TypeRegistry::Register<EnemyPhone>("EnemyPhone");
    TypeRegistry::Register<EnemyRagdollActivator>("EnemyRagdollActivator");
    TypeRegistry::Register<EnemyRopeClimb>("EnemyRopeClimb");
    TypeRegistry::Register<EnemyShield>("EnemyShield");
    TypeRegistry::Register<EnemyShieldController>("EnemyShieldController");
    TypeRegistry::Register<EnemyShooting>("EnemyShooting");
    TypeRegistry::Register<EnemyShootingAlert>("EnemyShootingAlert");
    TypeRegistry::Register<EnemyTimeScaleController>("EnemyTimeScaleController");
    TypeRegistry::Register<EnemyWallHang>("EnemyWallHang");
    TypeRegistry::Register<EnemyWeaponEnable>("EnemyWeaponEnable");
    TypeRegistry::Register<RagdollCollision>("RagdollCollision");
    TypeRegistry::Register<RagdollCollisionHandler>("RagdollCollisionHandler");
}

} // namespace Bowman
