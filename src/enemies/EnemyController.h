#pragma once
// The enemy's dead flag and the one notification its other components hear when it dies.
#include "core/IStoppable.h"
#include "core/MulticastAction.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::Enemy {

class EnemyController : public Platform::Component, public IStoppable {
    BOWMAN_CONTENT(EnemyController);

public:
    // Raised once, when the death stops this component.
    MulticastAction<> onDie;

    bool IsDead() const { return _isDead; }
    void Stop() override;

private:
    bool _isDead = false;
};

} // namespace Norvane::Game::Enemy
