#pragma once
// Switches the ragdoll limbs between posed by the animation and thrown by physics; the limbs
// fall when the enemy dies, and once they have lain still a moment they are put to sleep, so that
// a body on the ground costs the simulation nothing until something hits it.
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
    void FixedUpdate() override;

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
    Platform::Rigidbody* Limb(const Platform::Ref<Platform::Rigidbody>& ref) const;

    std::vector<Platform::Ref<Platform::Rigidbody>> _rigidbodies;
    std::vector<Platform::Ref<Platform::Collider>> _colliders;
    Platform::Ref<EnemyController> _enemyController;
    bool _falling = false;
    float _sinceFall = 0.0f; // seconds since the limbs were let go
    float _awakeFor = 0.0f;  // seconds since then or since they were last woken
    float _stillFor = 0.0f;  // seconds every awake limb has moved slower than RestSpeed
    float _fallOutY = 0.0f;  // height below which the body has fallen off the level
};

} // namespace Norvane::Game::Enemy
