/*
 * Hangs a struck enemy on the arrow that carries it. The collision handler's two events supply the
 * parts: OnHit remembers the limb's body, and OnCarried joins that body to the arrow with a hinge.
 * OnHit therefore has to run before OnCarried for the joint to have a limb. Ragdoll gravity is off
 * during the flight and returns in Hang, when the carrier reports that it has stopped.
 */
#include "enemies/EnemyWallHang.h"

#include "enemies/IHangCarrier.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Joint.h"
#include "platform/scene/SceneObject.h"

#include <limits>

namespace Norvane::Game::Enemy {

void EnemyWallHang::DescribeContent(Platform::TypeBuilder<EnemyWallHang>&) {}

void EnemyWallHang::Awake() {
    _ragdollCollisionHandler = GetComponent<RagdollCollisionHandler>();
    _enemyRagdollActivator = GetComponent<EnemyRagdollActivator>();
    _rigidbody = GetComponent<Platform::Rigidbody>();
    // Arrows fly on through the limbs, carrying the first one they strike.
    for (RagdollCollision* limb : GetComponentsInChildren<RagdollCollision>(true)) limb->hangable = true;
}

void EnemyWallHang::OnEnable() {
    if (RagdollCollisionHandler* h = _ragdollCollisionHandler.Get()) {
        h->onCollisionWith +=
            Action<Platform::Transform*, Platform::Transform*>::Of(this, &EnemyWallHang::OnHit);
        h->onCollision += Action<Platform::Transform*>::Of(this, &EnemyWallHang::OnCarried);
    }
}

void EnemyWallHang::OnDisable() {
    if (RagdollCollisionHandler* h = _ragdollCollisionHandler.Get()) {
        h->onCollisionWith -=
            Action<Platform::Transform*, Platform::Transform*>::Of(this, &EnemyWallHang::OnHit);
        h->onCollision -= Action<Platform::Transform*>::Of(this, &EnemyWallHang::OnCarried);
    }
}

void EnemyWallHang::OnHit(Platform::Transform* limb, Platform::Transform*) {
    // A later hit overwrites the remembered limb, but a joint already made keeps the body it was
    // given.
    _hangPart = limb ? limb->sceneObject().GetComponent<Platform::Rigidbody>() : nullptr;
}

void EnemyWallHang::OnCarried(Platform::Transform* arrow) {
    // One arrow carries the enemy; later ones are ignored. A null arrow returns before _used is
    // set, so it does not use up the chance.
    if (_used || !arrow) return;
    _used = true;
    if (EnemyRagdollActivator* ragdoll = _enemyRagdollActivator.Get()) ragdoll->DeactivateGravity();
    // A kinematic root body is not moved by forces, so it does not pull against the limbs the
    // arrow drags along.
    if (Platform::Rigidbody* rb = _rigidbody.Get()) rb->SetIsKinematic(true);
    Platform::SceneObject& carrierObject = arrow->sceneObject();
    if (IHangCarrier* carrier = carrierObject.GetComponent<IHangCarrier>()) {
        // Subscribed before UpdateSpeed, so a stop reported from within that call would still
        // reach Hang. An arrow without a carrier gets the joint, but nothing here then calls Hang.
        carrier->stopped() += Action<>::Of(this, &EnemyWallHang::Hang);
        carrier->UpdateSpeed();
    }
    auto& joint = carrierObject.AddComponent<Platform::HingeJoint>();
    joint.SetUseSpring(true);
    // The largest float as stiffness, with no damping and a target angle of 0, makes the hinge
    // hold its angle almost rigidly.
    joint.SetSpring({std::numeric_limits<float>::max(), 0.0f, 0.0f});
    joint.SetAnchor(joint.anchor() + Platform::Vectors::forward * AnchorOffset);
    // Automatic configuration is turned off so that the zero anchor set next holds: the arrow
    // grips the limb at its body's origin, not where the two happened to touch.
    joint.SetAutoConfigureConnectedAnchor(false);
    joint.SetConnectedAnchor(Platform::Vector3(0.0f));
    joint.SetConnectedBody(_hangPart.Get());
}

void EnemyWallHang::Hang() {
    _move.Kill();
    if (EnemyRagdollActivator* ragdoll = _enemyRagdollActivator.Get()) ragdoll->ActivateGravity();
}

} // namespace Norvane::Game::Enemy
