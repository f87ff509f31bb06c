#include "enemies/EnemyRagdollActivator.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <limits>

namespace Norvane::Game::Enemy {

namespace {
// A limb's centre slower than this (metres per second) counts as lying still; a forearm rolling
// on its axis or a hand twitching at a joint limit stays under it.
constexpr float RestSpeed = 0.15f;
// How long every limb must lie still before the ragdoll sleeps, and how long after the fall the
// watch starts (so that a body thrown up is not caught at the top of its flight).
constexpr float RestSeconds = 0.5f;
constexpr float FirstCheckSeconds = 1.0f;
// A ragdoll that never comes to rest (a limb wedged in the floor, kicking against the solver) is
// stopped after this long: lying still looks better than twitching for the rest of the level.
constexpr float MaxAwakeSeconds = 4.0f;
// A body this far below where it was let go has fallen off the level: nothing is left for it to
// land on, and nobody sees it any more.
constexpr float FallOutDepth = 20.0f;
} // namespace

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

Platform::Rigidbody* EnemyRagdollActivator::Limb(const Platform::Ref<Platform::Rigidbody>& ref) const {
    // A carried prop let go of before the death (a broken shield) is no longer part of the body.
    Platform::Rigidbody* rb = ref.Get();
    return rb && rb->transform().IsChildOf(transform()) ? rb : nullptr;
}

void EnemyRagdollActivator::Activate() {
    _fallOutY = std::numeric_limits<float>::infinity();
    for (const auto& ref : _rigidbodies)
        if (Platform::Rigidbody* rb = Limb(ref)) {
            rb->SetUseGravity(true);
            rb->SetIsKinematic(false);
            _fallOutY = std::min(_fallOutY, rb->transform().position().y - FallOutDepth);
        }
    _falling = true;
    _sinceFall = _awakeFor = _stillFor = 0.0f;
}

// Bullet would put the ragdoll to sleep only once every limb also turns slowly, which a limb
// resting against its joint limit on the ground may never do.
void EnemyRagdollActivator::FixedUpdate() {
    if (!_falling) return;
    bool awake = false, still = true, fellOut = true;
    for (const auto& ref : _rigidbodies) {
        const Platform::Rigidbody* rb = Limb(ref);
        if (!rb || rb->isKinematic() || rb->IsSleeping()) continue;
        awake = true;
        if (glm::length(rb->velocity()) > RestSpeed) still = false;
        if (rb->transform().position().y > _fallOutY) fellOut = false;
    }
    const float dt = Platform::Time::fixedDeltaTime();
    _sinceFall += dt;
    if (!awake) {
        // Asleep; whatever wakes it (a hit, or a neighbour still moving) starts the watch over.
        _awakeFor = _stillFor = 0.0f;
        return;
    }
    _awakeFor += dt;
    _stillFor = still && _sinceFall >= FirstCheckSeconds ? _stillFor + dt : 0.0f;
    if (_stillFor < RestSeconds && _awakeFor < MaxAwakeSeconds && !fellOut) return;
    for (const auto& ref : _rigidbodies)
        if (Platform::Rigidbody* rb = Limb(ref)) rb->Sleep();
    _awakeFor = _stillFor = 0.0f;
}

void EnemyRagdollActivator::Deactivate() {
    _falling = false;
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
