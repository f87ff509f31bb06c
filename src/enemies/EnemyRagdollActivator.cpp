#include "enemies/EnemyRagdollActivator.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Enemy {

void EnemyRagdollActivator::DescribeContent(Platform::TypeBuilder<EnemyRagdollActivator>& t) {
    t.Field("_rigidbodies", &EnemyRagdollActivator::_rigidbodies);
    t.Field("_colliders", &EnemyRagdollActivator::_colliders);
    t.Method("GetRigidbodies", &EnemyRagdollActivator::GetRigidbodies);
    t.Method("GetColliders", &EnemyRagdollActivator::GetColliders);
    t.Method("Activate", &EnemyRagdollActivator::Activate);
    t.Method("Deactivate", &EnemyRagdollActivator::Deactivate);
    t.Method("DeactivateColliders", &EnemyRagdollActivator::DeactivateColliders);
}

void EnemyRagdollActivator::Awake() {
    _enemyController = GetComponent<EnemyController>();
    // Content without baked lists gets them now, as the editor operations would fill them.
    if (_rigidbodies.empty()) GetRigidbodies();
    if (_colliders.empty()) GetColliders();
}

void EnemyRagdollActivator::OnEnable() {
    if (EnemyController* c = _enemyController.Get())
        c->onDie += Action<>::Of(this, &EnemyRagdollActivator::Activate);
}

void EnemyRagdollActivator::OnDisable() {
    if (EnemyController* c = _enemyController.Get())
        c->onDie -= Action<>::Of(this, &EnemyRagdollActivator::Activate);
}

void EnemyRagdollActivator::Activate() {
    for (const auto& ref : _rigidbodies)
        if (Platform::Rigidbody* rb = ref.Get()) {
            rb->SetUseGravity(true);
            rb->SetIsKinematic(false);
        }
}

void EnemyRagdollActivator::Deactivate() {
    for (const auto& ref : _rigidbodies)
        if (Platform::Rigidbody* rb = ref.Get()) {
            rb->SetUseGravity(false);
            rb->SetIsKinematic(true);
        }
}

void EnemyRagdollActivator::ActivateGravity() {
    for (const auto& ref : _rigidbodies)
        if (Platform::Rigidbody* rb = ref.Get()) rb->SetUseGravity(true);
}

void EnemyRagdollActivator::DeactivateGravity() {
    for (const auto& ref : _rigidbodies)
        if (Platform::Rigidbody* rb = ref.Get()) rb->SetUseGravity(false);
}

void EnemyRagdollActivator::DeactivateColliders() {
    for (const auto& ref : _colliders)
        if (Platform::Collider* c = ref.Get()) c->SetEnabled(false);
}

void EnemyRagdollActivator::GetRigidbodies() {
    _rigidbodies.clear();
    const Platform::Rigidbody* own = GetComponent<Platform::Rigidbody>();
    for (Platform::Rigidbody* rb : GetComponentsInChildren<Platform::Rigidbody>(true))
        if (rb != own) _rigidbodies.emplace_back(rb);
}

void EnemyRagdollActivator::GetColliders() {
    _colliders.clear();
    for (Platform::Collider* c : GetComponentsInChildren<Platform::Collider>(true))
        if (&c->sceneObject() != &sceneObject()) _colliders.emplace_back(c);
}

} // namespace Norvane::Game::Enemy
