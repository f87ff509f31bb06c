#pragma once
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

// Shows the weapon; bound by content, for example to an animation event.
class EnemyWeaponEnable : public Platform::Component {
    BOWMAN_CONTENT(EnemyWeaponEnable);

public:
    void ActivateWeapon();

private:
    Platform::Ref<Platform::SceneObject> _weapon;
};

} // namespace Norvane::Game::Enemy
