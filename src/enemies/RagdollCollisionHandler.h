#pragma once
// On the enemy root: gathers the arrow strikes of every limb into two notifications, and tags
// the limbs so that arrows stick in them.
#include "core/IStoppable.h"
#include "core/MulticastAction.h"
#include "enemies/RagdollCollision.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Norvane::Game::Enemy {

class RagdollCollisionHandler : public Platform::Component, public IStoppable {
    BOWMAN_CONTENT(RagdollCollisionHandler);

public:
    // The arrow.
    MulticastAction<Platform::Transform*> onCollision;
    // The limb struck, then the arrow; raised before onCollision.
    MulticastAction<Platform::Transform*, Platform::Transform*> onCollisionWith;

    void Awake() override;
    // Both end the forwarding for good: the limbs are attached once, when created.
    void OnDisable() override { Stop(); }
    void Stop() override;

    const std::vector<Platform::Ref<RagdollCollision>>& limbs() const { return _ragdollCollisions; }

private:
    void OnLimbCollision(Platform::Transform* limb, Platform::Transform* arrow);

    std::vector<Platform::Ref<RagdollCollision>> _ragdollCollisions;
};

} // namespace Norvane::Game::Enemy
