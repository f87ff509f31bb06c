/*
 * Exposes one simulated body to game code by pairing stored settings with a Bullet body held in
 * _state. Registration with the physics world happens on enable and is undone on disable or
 * destruction. Setters write their field first, and several then have the world apply it to the
 * live body. Without a live body, pose calls fall back to the transform, velocities read as zero,
 * and forces do nothing. MovePosition and MoveRotation leave targets in _state, which the pose
 * getters return in preference to the simulated pose.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using namespace PhysicsDetail;

// Lists the settings only; velocities, pending moves and sleep belong to the running simulation
// and are left out.
void Rigidbody::DescribeContent(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::_mass);
    t.Field("drag", &Rigidbody::_drag);
    t.Field("angularDrag", &Rigidbody::_angularDrag);
    t.Field("useGravity", &Rigidbody::_useGravity);
    t.Field("isKinematic", &Rigidbody::_isKinematic);
    t.Field("kinematicContacts", &Rigidbody::_kinematicContacts);
    t.Field("constraints", &Rigidbody::_constraints);
}

Rigidbody::Rigidbody() = default;

// Defined here because the header only forward-declares BodyState, and unique_ptr needs the
// complete type to delete it. The world check skips a body that is not registered.
Rigidbody::~Rigidbody() {
    if (_state && _state->world) _state->world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get()._impl->Register(*this);
}

void Rigidbody::OnDisable() {
    if (_state && _state->world) _state->world->Unregister(*this);
}

namespace {
// Gives the Bullet body only while it belongs to a world. A state can exist without a world, so
// callers test this result and not _state alone.
btRigidBody* Live(const std::unique_ptr<BodyState>& st) {
    return st && st->world ? st->body.get() : nullptr;
}
} // namespace

void Rigidbody::SetMass(float kilograms) {
    // Bullet treats zero mass as a static body, so zero and negative input become 1e-6.
    _mass = std::max(kilograms, 1e-6f);
    if (_state && _state->world) {
        // The Bullet body keeps its current mass properties here; the change is only flagged, on
        // the body's state and on the world.
        _state->compoundDirty = true;
        _state->world->structureDirty = true;
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
}
void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (Live(_state)) {
        _state->world->ApplyBodySettings(*this);
        // A sleeping body would otherwise hang in place after gravity is turned on.
        if (use) _state->body->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Without this return, repeating SetIsKinematic(false) would teleport a body that is already
    // dynamic.
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (Live(_state)) {
        // A body set free starts from where its transform is.
        if (!kinematic) _state->world->Teleport(*this, transform().position(), transform().rotation(), true);
        _state->world->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetKinematicContacts(bool report) {
    if (_kinematicContacts == report) return;
    _kinematicContacts = report;
    // The broadphase decided its pairs when the body joined; it joins again.
    if (Live(_state)) {
        _state->world->RemoveBodyFromWorld(*this);
        _state->world->AddBodyToWorld(*this);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (Live(_state)) _state->world->ApplyBodySettings(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Clears all three rotation bits (112) and keeps the position bits. From 34 (X position, Y
    // rotation), freezing gives 2 | 112 = 114 and unfreezing gives 2, so a single-axis freeze is
    // not remembered.
    int c = static_cast<int>(_constraints) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
    if (freeze) c |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(c));
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = Live(_state);
    return b ? FromBt(b->getLinearVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (btRigidBody* b = Live(_state); b && !_isKinematic) {
        b->setLinearVelocity(ToBt(v));
        // Setting zero does not wake a sleeping body.
        if (v != Vectors::zero) b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = Live(_state);
    return b ? FromBt(b->getAngularVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (btRigidBody* b = Live(_state); b && !_isKinematic) {
        b->setAngularVelocity(ToBt(w));
        if (w != Vectors::zero) b->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    btRigidBody* b = Live(_state);
    if (!b) return Vector3(0.0f);
    // Bullet expects the offset from the centre of mass in world axes and returns linear velocity
    // plus angular velocity × offset.
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
    btRigidBody* b = Live(_state);
    if (!b) return transform().position();
    // A pending target wins, so a read straight after MovePosition returns the target before the
    // body has moved.
    if (_state->movePosition) return *_state->movePosition;
    // Bullet's transform sits at the centre of mass along the principal axes; principalInverse
    // leads back to the object's pivot.
    return FromBt((b->getWorldTransform() * _state->principalInverse).getOrigin());
}

Quaternion Rigidbody::rotation() const {
    btRigidBody* b = Live(_state);
    if (!b) return transform().rotation();
    if (_state->moveRotation) return *_state->moveRotation;
    return glm::normalize(FromBt((b->getWorldTransform() * _state->principalInverse).getRotation()));
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
    if (Live(_state)) {
        // Drops the earlier target, which position() would otherwise go on returning. A pending
        // rotation target is kept.
        _state->movePosition.reset();
        _state->world->Teleport(*this, p, transform().rotation(), true);
    }
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
    if (Live(_state)) {
        _state->moveRotation.reset();
        _state->world->Teleport(*this, transform().position(), q, true);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    btRigidBody* b = Live(_state);
    if (!b) return transform().position();
    return FromBt(b->getCenterOfMassPosition());
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!Live(_state)) {
        transform().SetPosition(p);
        return;
    }
    // Only stores the target; a second call before it is used replaces the first.
    _state->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!Live(_state)) {
        transform().SetRotation(q);
        return;
    }
    _state->moveRotation = glm::normalize(q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = Live(_state);
    if (!b || _isKinematic) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on 2 kg is applied as 6
        // N.
        b->applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Setting velocity directly bypasses the linear factor that Bullet applies to forces and
        // impulses, so it is multiplied in here to keep frozen axes still.
        b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
        break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    // rotation() prefers a pending MoveRotation target, so the force then follows that target's
    // axes.
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    btRigidBody* b = Live(_state);
    if (!b || _isKinematic) return;
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        b->applyForce(f * _mass, rel);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // The centre of mass changes velocity by f whatever the mass; the spin gained still
        // depends on the offset and the inertia.
        b->applyImpulse(f * _mass, rel);
        break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = Live(_state);
    if (!b || _isKinematic) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Acceleration: {
        // World inertia = R diag(I) Rᵀ.
        const btMatrix3x3& r = b->getWorldTransform().getBasis();
        // Inertia is diagonal only in the body's principal axes, so the torque is turned into
        // them, scaled per axis and turned back. With inertia 4 about an axis, asking for 3 rad/s²
        // applies 12 N·m.
        const btVector3 local = r.transpose() * t;
        b->applyTorque(r * (local * b->getLocalInertia()));
        break;
    }
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
        break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Live(_state) || _isKinematic) return;
    const Vector3 com = worldCenterOfMass();
    const float distance = Distance(com, centre);
    if (radius > 0.0f && distance > radius) return;
    // With force 100, radius 10 and distance 4, the falloff is 0.6 and 60 is applied. Distance
    // uses the true centre; only the direction uses the lowered one.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    Vector3 dir = Normalized(com - (centre - Vectors::up * upwardsModifier));
    // A body exactly at the lowered centre has no direction away from it, so it goes straight up.
    if (dir == Vectors::zero) dir = Vectors::up;
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(_state);
    return b && !_isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* b = Live(_state);
    if (!b || _isKinematic) return;
    // Velocities are cleared first so that old motion does not resume when the body wakes.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(_state); b && !_isKinematic) b->activate(true);
}

} // namespace Platform
