#pragma once
// Switches the ragdoll limbs between posed by the animation and thrown by physics; the limbs
// fall when the enemy dies.
#include "enemies/EnemyController.h"
#include "platform/content/ContentType.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Norvane::Game::Enemy {

class EnemyRagdollActivator : public Platform::Component {
    BOWMAN_CONTENT(EnemyRagdollActivator);

public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Activate();
    void Deactivate();
    void ActivateGravity();
    void DeactivateGravity();
    void DeactivateColliders();

    // Editor operations: every body and collider below the root, the root's own left out.
    void GetRigidbodies();
    void GetColliders();

    const std::vector<Platform::Ref<Platform::Rigidbody>>& rigidbodies() const { return _rigidbodies; }

private:
    std::vector<Platform::Ref<Platform::Rigidbody>> _rigidbodies;
    std::vector<Platform::Ref<Platform::Collider>> _colliders;
    Platform::Ref<EnemyController> _enemyController;
};

} // namespace Norvane::Game::Enemy
