/*
 * Lets content switch on a weapon object by calling a bound method.
 */
#include "enemies/EnemyWeaponEnable.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

void EnemyWeaponEnable::DescribeContent(Platform::TypeBuilder<EnemyWeaponEnable>& t) {
    t.Field("_weapon", &EnemyWeaponEnable::_weapon);
    t.Method("ActivateWeapon", &EnemyWeaponEnable::ActivateWeapon);
}

void EnemyWeaponEnable::ActivateWeapon() {
    // Without a live weapon object the call does nothing.
    if (Platform::SceneObject* weapon = _weapon.Get()) weapon->SetActive(true);
}

} // namespace Norvane::Game::Enemy
