#pragma once
// On each ragdoll limb: reports arrows that strike it, at most one per 0.2 s of game time.
#include "core/MulticastAction.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

namespace Platform {
class Transform;
}

namespace Norvane::Game::Enemy {

class RagdollCollision : public Platform::Component {
    BOWMAN_CONTENT(RagdollCollision);

public:
    static constexpr float ThudInterval = 0.2f; // seconds of scaled time

    // This limb, then the arrow.
    MulticastAction<Platform::Transform*, Platform::Transform*> onCollision;
    // Set on the limbs of an enemy that hangs on a wall: arrows carry it instead of sticking.
    bool hangable = false;

    void Update() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    float _timeSinceLastThud = 0.0f;
};

} // namespace Norvane::Game::Enemy
