#pragma once
#include "platform/content/ContentType.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

// Puts the phone away and draws the gun when the player comes near.
class EnemyPhone : public Platform::Component {
    BOWMAN_CONTENT(EnemyPhone);

public:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Ref<Platform::SceneObject> _phone;
    Platform::Ref<Platform::SceneObject> _gun;
};

} // namespace Norvane::Game::Enemy
