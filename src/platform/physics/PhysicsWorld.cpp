#include "platform/physics/PhysicsWorld.h"

#include "platform/app/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/SceneObject.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace Platform {

using namespace PhysicsDetail;

namespace {

ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
}

std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& s) {
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        // Bullet keeps the margin inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, 0.2f * smallest));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule:
        if (s.halfSegment <= 1e-5f) return std::make_unique<btSphereShape>(s.radius);
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
        return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
    }
    return nullptr;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

// Pose of a collider's shape centre from its transform.
btTransform ColliderWorld(const ScaledShape& s, const Vector3& pos, const Quaternion& rot) {
    return ToBt(pos + rot * s.center, rot);
}

bool IsKinematic(const Rigidbody* rb);

// Static, or on a kinematic body.
bool IsFixed(const Collider* c);

} // namespace

ScaledShape PhysicsDetail::Scale(const ColliderShape& shape, const Vector3& lossyScale) {
    ScaledShape s;
    const Vector3 a = glm::abs(lossyScale);
    s.kind = shape.kind;
    s.center = shape.center * lossyScale;
    constexpr float tiny = 1e-4f;
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        s.halfExtents = glm::max(glm::abs(shape.size) * a * 0.5f, Vector3(tiny));
        s.volume = 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        break;
    case ColliderShape::Kind::Sphere:
        s.radius = std::max(std::fabs(shape.radius) * std::max({a.x, a.y, a.z}), tiny);
        s.volume = 4.0f / 3.0f * Mathf::PI * s.radius * s.radius * s.radius;
        break;
    case ColliderShape::Kind::Capsule: {
        s.axis = std::clamp(shape.direction, 0, 2);
        const float along = a[s.axis];
        const float across = std::max(a[(s.axis + 1) % 3], a[(s.axis + 2) % 3]);
        s.radius = std::max(std::fabs(shape.radius) * across, tiny);
        s.halfSegment = std::max(0.0f, std::fabs(shape.height) * along * 0.5f - s.radius);
        s.volume = Mathf::PI * s.radius * s.radius * (2.0f * s.halfSegment + 4.0f / 3.0f * s.radius);
        break;
    }
    }
    return s;
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    // Statics get their boxes refreshed when they move; only active objects need it each step.
    world.setForceUpdateAllAabbs(false);
    collides.fill(0xFFFFFFFFu);
    // Joints correct their drift faster than Bullet's default; a ragdoll under load sags less.
    world.getSolverInfo().m_erp = 0.6f;
}

PhysicsWorld::Impl::~Impl() {
    // Components unregister when the scene is cleared, before the engine drops its modules; any
    // still here lose their world.
    for (Joint* j : joints)
        if (j->_state) {
            RemoveConstraint(*j);
            j->_state->world = nullptr;
        }
    for (Collider* c : colliders) {
        RemovePresence(*c);
        c->_state->world = nullptr;
    }
    for (Rigidbody* rb : bodies) {
        RemoveBodyFromWorld(*rb);
        rb->_state->world = nullptr;
    }
}

namespace {
bool IsKinematic(const Rigidbody* rb) {
    return rb && Access::State(*rb) && Access::State(*rb)->kinematic;
}
bool IsFixed(const Collider* c) {
    const Rigidbody* rb = Access::State(*c)->body;
    return !rb || IsKinematic(rb);
}
} // namespace

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
    const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && impl->ShouldPair(*a, *b);
}

bool PhysicsWorld::Impl::ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
    if (a.body && a.body == b.body) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    const bool ta = a.kind == ObjectKind::Trigger, tb = b.kind == ObjectKind::Trigger;
    // A trigger reports only what moves: one side must belong to a body.
    if (ta || tb) return a.body || b.body;
    const bool da = a.kind == ObjectKind::Body && !IsKinematic(a.body);
    const bool db = b.kind == ObjectKind::Body && !IsKinematic(b.body);
    return da || db;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Impl::Register(Collider& c) {
    if (!c._state) c._state = std::make_unique<ColliderState>();
    ColliderState& st = *c._state;
    if (st.world == this) return;
    st.world = this;
    st.dirty = true;
    colliders.push_back(&c);
    structureDirty = true;
}

void PhysicsWorld::Impl::Unregister(Collider& c, bool notify) {
    if (!c._state || c._state->world != this) return;
    RemovePresence(c);
    c._state->world = nullptr;
    c._state->body = nullptr;
    std::erase(colliders, &c);
    // Pairs end with the collider; a trigger's partners hear of it now, while it still exists.
    std::vector<Pair> removed;
    const uint64_t id = c.GetInstanceID();
    std::erase_if(pairs, [&](const Pair& p) {
        if (p.lo != id && p.hi != id) return false;
        if (p.trigger) removed.push_back(p);
        return true;
    });
    if (notify && !removed.empty()) DeliverExits(removed);
}

void PhysicsWorld::Impl::Register(Rigidbody& rb) {
    if (!rb._state) rb._state = std::make_unique<BodyState>();
    BodyState& st = *rb._state;
    if (st.world == this) return;
    st.world = this;
    st.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, st.compound.get(), btVector3(0, 0, 0));
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = 0.15f;
    info.m_angularSleepingThreshold = 0.2f;
    st.body = std::make_unique<btRigidBody>(info);
    st.info = ObjectInfo{ObjectKind::Body, nullptr, &rb, rb.sceneObject().layer()};
    st.body->setUserPointer(&st.info);
    st.body->setFlags(st.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    st.principal.setIdentity();
    st.colliders.clear();
    st.compoundDirty = true;
    st.hasLast = false;
    st.movePosition.reset();
    st.moveRotation.reset();
    st.layer = st.info.layer;
    st.kinematic = rb._isKinematic;
    Teleport(rb, rb.transform().position(), rb.transform().rotation(), false);
    bodies.push_back(&rb);
    ApplyBodySettings(rb);
    AddBodyToWorld(rb);
    attachmentsDirty = true;
    structureDirty = true;
    for (Joint* j : joints)
        MarkDirty(*j);
}

void PhysicsWorld::Impl::Unregister(Rigidbody& rb) {
    if (!rb._state || rb._state->world != this) return;
    BodyState& st = *rb._state;
    for (Joint* j : joints)
        if (j->_state && (j->_state->a == &rb || j->_state->b == &rb)) {
            RemoveConstraint(*j);
            MarkDirty(*j);
        }
    for (Collider* c : colliders) {
        ColliderState& cs = *c->_state;
        if (cs.body != &rb) continue;
        if (cs.inCompound) cs.inCompound = false; // the compound goes with the body
        cs.body = nullptr;
        cs.info.body = nullptr;
        cs.dirty = true;
    }
    RemoveBodyFromWorld(rb);
    st.body.reset();
    st.compound.reset();
    st.colliders.clear();
    st.world = nullptr;
    std::erase(bodies, &rb);
    structureDirty = true;
}

void PhysicsWorld::Impl::Register(Joint& j) {
    if (!j._state) j._state = std::make_unique<JointState>();
    if (j._state->world == this) return;
    j._state->world = this;
    joints.push_back(&j);
    MarkDirty(j);
}

void PhysicsWorld::Impl::Unregister(Joint& j) {
    if (!j._state || j._state->world != this) return;
    RemoveConstraint(j);
    j._state->world = nullptr;
    std::erase(joints, &j);
}

void PhysicsWorld::Impl::MarkDirty(Collider& c) {
    if (!c._state) return;
    c._state->dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::MarkDirty(Joint& j) {
    j._state->dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::AddBodyToWorld(Rigidbody& rb) {
    BodyState& st = *rb._state;
    if (st.inWorld) return;
    world.addRigidBody(st.body.get());
    st.inWorld = true;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(Rigidbody& rb) {
    BodyState& st = *rb._state;
    if (!st.inWorld) return;
    world.removeRigidBody(st.body.get());
    st.inWorld = false;
}

// Mass, kinematic state, gravity and frozen axes onto the Bullet body.
void PhysicsWorld::Impl::ApplyBodySettings(Rigidbody& rb) {
    BodyState& st = *rb._state;
    btRigidBody& b = *st.body;
    const bool wasKinematic = st.kinematic;
    const bool wasInWorld = st.inWorld;
    // Flags decide the broadphase pairs; a changed body is put back in.
    if (wasInWorld && wasKinematic != rb._isKinematic) RemoveBodyFromWorld(rb);
    st.kinematic = rb._isKinematic;
    if (st.kinematic) {
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(std::max(rb._mass, 1e-6f), st.inertia);
        if (wasKinematic) {
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.forceActivationState(ACTIVE_TAG);
            st.hasLast = false;
        }
        b.activate(true);
    }
    b.updateInertiaTensor();
    b.setGravity(rb._useGravity && !st.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    const int c = static_cast<int>(rb._constraints);
    b.setLinearFactor(btVector3((c & 2) ? 0 : 1, (c & 4) ? 0 : 1, (c & 8) ? 0 : 1));
    b.setAngularFactor(btVector3((c & 16) ? 0 : 1, (c & 32) ? 0 : 1, (c & 64) ? 0 : 1));
    b.setDamping(0.0f, 0.0f);
    if (wasInWorld && !st.inWorld) AddBodyToWorld(rb);
}

// ---------------------------------------------------------------------------------------------
// Structure: which collider lives where

Rigidbody* PhysicsWorld::Impl::ResolveBody(Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->sceneObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->_state && rb->_state->world == this) return rb;
    return nullptr;
}

void PhysicsWorld::Impl::RemovePresence(Collider& c) {
    ColliderState& st = *c._state;
    if (st.inCompound && st.body && st.body->_state && st.body->_state->compound) {
        BodyState& bs = *st.body->_state;
        // The body may use this shape itself; it must never point at a shape that is going.
        if (bs.body->getCollisionShape() == st.shape.get()) {
            bs.body->setCollisionShape(bs.compound.get());
            bs.info.collider = nullptr;
        }
        bs.compound->removeChildShape(st.shape.get());
        std::erase(bs.colliders, &c);
        bs.compoundDirty = true;
        structureDirty = true;
    }
    st.inCompound = false;
    if (st.object) {
        world.removeCollisionObject(st.object.get());
        st.object.reset();
    }
}

void PhysicsWorld::Impl::Rebuild(Collider& c, Rigidbody* body) {
    ColliderState& st = *c._state;
    RemovePresence(c);
    const Transform& t = c.transform();
    st.scale = t.lossyScale();
    st.scaled = Scale(c.shape(), st.scale);
    st.shape = MakeShape(st.scaled);
    st.shape->setUserPointer(&c);
    st.trigger = c._isTrigger;
    st.layer = c.sceneObject().layer();
    st.body = body;
    st.dirty = false;
    if (body && !st.trigger) {
        BodyState& bs = *body->_state;
        bs.colliders.push_back(&c);
        bs.compoundDirty = true;
        st.inCompound = true;
        return;
    }
    st.info = ObjectInfo{st.trigger ? ObjectKind::Trigger : ObjectKind::Static, &c, body, st.layer};
    st.object = std::make_unique<btCollisionObject>();
    st.object->setCollisionShape(st.shape.get());
    st.object->setUserPointer(&st.info);
    st.object->setFriction(0.6f);
    st.position = t.position();
    st.rotation = t.rotation();
    st.object->setWorldTransform(ColliderWorld(st.scaled, st.position, st.rotation));
    if (st.trigger) {
        st.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        st.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        st.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        st.object->forceActivationState(ISLAND_SLEEPING);
    }
    world.addCollisionObject(st.object.get());
}

void PhysicsWorld::Impl::RebuildMass(Rigidbody& rb) {
    BodyState& bs = *rb._state;
    bs.compoundDirty = false;
    btCompoundShape& compound = *bs.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

    const Transform& bt = rb.transform();
    const Vector3 bodyPos = bt.position();
    const Quaternion bodyRot = bt.rotation();
    const btTransform bodyInv = ToBt(bodyPos, bodyRot).inverse();
    btRigidBody& b = *bs.body;
    std::vector<btScalar> masses;
    float totalVolume = 0.0f;
    for (Collider* c : bs.colliders)
        totalVolume += c->_state->scaled.volume;
    for (Collider* c : bs.colliders) {
        const ColliderState& cs = *c->_state;
        const Transform& ct = c->transform();
        const btTransform local = bodyInv * ColliderWorld(cs.scaled, ct.position(), ct.rotation());
        compound.addChildShape(local, cs.shape.get());
        masses.push_back(totalVolume > 0.0f ? rb._mass * cs.scaled.volume / totalVolume : 0.0f);
    }

    const btTransform oldPrincipal = bs.principal;
    btTransform principal;
    principal.setIdentity();
    btVector3 inertia(0, 0, 0);
    const float mass = std::max(rb._mass, 1e-6f);
    btCollisionShape* shape = &compound;
    bs.info.collider = nullptr;
    if (bs.colliders.size() == 1) {
        // One shape: the body uses it directly (Bullet's cheaper convex paths), its centre
        // being the centre of mass.
        shape = bs.colliders[0]->_state->shape.get();
        principal = compound.getChildTransform(0);
        shape->calculateLocalInertia(mass, inertia);
        compound.removeChildShapeByIndex(0);
        bs.info.collider = bs.colliders[0];
    } else if (!bs.colliders.empty() && totalVolume > 0.0f) {
        compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // Children are kept relative to the centre of mass, which is Bullet's body origin.
        const btTransform inv = principal.inverse();
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            compound.updateChildTransform(i, inv * compound.getChildTransform(i), false);
        compound.recalculateLocalAabb();
    } else {
        // No solid shape: a ball of half a metre.
        const float i = 0.4f * mass * 0.25f;
        inertia.setValue(i, i, i);
    }
    // Stop a degenerate shape from spinning without bound.
    const float floorInertia = 1e-4f * mass;
    inertia.setValue(std::max(inertia.x(), floorInertia), std::max(inertia.y(), floorInertia),
                     std::max(inertia.z(), floorInertia));
    bs.principal = principal;
    bs.principalInverse = principal.inverse();
    bs.inertia = inertia;

    // A body moving more than twice its thinnest part in a step sweeps a sphere that wide, so
    // that it neither tunnels nor sinks deep into what it lands on.
    float thinnest = std::numeric_limits<float>::max();
    for (Collider* c : bs.colliders) {
        const ScaledShape& s = c->_state->scaled;
        thinnest = std::min(thinnest, s.kind == ColliderShape::Kind::Box
                                          ? std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z})
                                          : s.radius);
    }
    if (bs.colliders.empty()) thinnest = 0.0f;
    bs.body->setCcdMotionThreshold(2.0f * thinnest);
    bs.body->setCcdSweptSphereRadius(0.95f * thinnest);

    b.setCollisionShape(shape);
    const btTransform pose = ToBt(bodyPos, bodyRot) * principal;
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    bs.lastPosition = bodyPos;
    bs.lastRotation = bodyRot;
    bs.hasLast = true;
    ApplyBodySettings(rb);
    if (bs.inWorld) {
        // The cached pairs hold algorithms for the old shape.
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.getBroadphaseHandle(),
                                                                              &dispatcher);
        world.updateSingleAabb(&b);
    }
    if (!(oldPrincipal == principal))
        for (Joint* j : joints)
            if (j->_state && (j->_state->a == &rb || j->_state->b == &rb)) MarkDirty(*j);
}

void PhysicsWorld::Impl::DetectChanges() {
    for (Collider* c : colliders) {
        ColliderState& st = *c->_state;
        if (st.dirty) continue;
        if (c->sceneObject().layer() != st.layer || c->transform().lossyScale() != st.scale) MarkDirty(*c);
    }
    for (Rigidbody* rb : bodies) {
        BodyState& st = *rb->_state;
        const int layer = rb->sceneObject().layer();
        if (layer != st.layer) {
            st.layer = layer;
            st.info.layer = layer;
            RemoveBodyFromWorld(*rb);
            AddBodyToWorld(*rb);
        }
    }
}

void PhysicsWorld::Impl::SyncStructure() {
    if (!structureDirty && !readdAll) return;
    structureDirty = false;
    // Rebuilding may dirty more (a compound losing a child); loop until settled.
    for (int pass = 0; pass < 4; ++pass) {
        for (Collider* c : colliders) {
            ColliderState& st = *c->_state;
            if (!st.dirty && !attachmentsDirty) continue;
            Rigidbody* body = ResolveBody(*c);
            if (st.dirty || body != st.body || (st.object == nullptr && !st.inCompound)) Rebuild(*c, body);
        }
        attachmentsDirty = false;
        for (Rigidbody* rb : bodies)
            if (rb->_state->compoundDirty) RebuildMass(*rb);
        if (!structureDirty) break;
        structureDirty = false;
    }
    if (readdAll) {
        readdAll = false;
        for (Rigidbody* rb : bodies) {
            RemoveBodyFromWorld(*rb);
            AddBodyToWorld(*rb);
        }
        for (Collider* c : colliders)
            if (c->_state->object) {
                world.removeCollisionObject(c->_state->object.get());
                world.addCollisionObject(c->_state->object.get());
            }
    }
    for (Joint* j : joints)
        if (j->_state->dirty) BuildJoint(*j);
}

void PhysicsWorld::Impl::Teleport(Rigidbody& rb, const Vector3& position, const Quaternion& rotation,
                                  bool updateAabb) {
    BodyState& st = *rb._state;
    const btTransform pose = ToBt(position, rotation) * st.principal;
    st.body->setWorldTransform(pose);
    st.body->setInterpolationWorldTransform(pose);
    st.lastPosition = position;
    st.lastRotation = rotation;
    st.hasLast = true;
    if (!st.kinematic) st.body->activate(true);
    if (updateAabb && st.inWorld) world.updateSingleAabb(st.body.get());
}

// Transforms into the world. `dt` > 0 inside a step (velocities are inferred and drag applied);
// 0 for queries between steps.
void PhysicsWorld::Impl::SyncPoses(float dt) {
    const bool between = dt <= 0.0f;
    for (Collider* c : colliders) {
        ColliderState& st = *c->_state;
        if (!st.object) continue;
        const Transform& t = c->transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        if (p == st.position && q == st.rotation) continue;
        st.position = p;
        st.rotation = q;
        st.object->setWorldTransform(ColliderWorld(st.scaled, p, q));
        // Triggers are active objects whose boxes the step refreshes; statics are not.
        if (!st.trigger || between) world.updateSingleAabb(st.object.get());
    }
    for (Rigidbody* rb : bodies) {
        BodyState& st = *rb->_state;
        btRigidBody& b = *st.body;
        const Transform& t = rb->transform();
        if (st.kinematic) {
            Vector3 p = t.position();
            Quaternion q = t.rotation();
            if (!between) {
                if (st.movePosition) p = *st.movePosition;
                if (st.moveRotation) q = *st.moveRotation;
            }
            const btTransform target = ToBt(p, q) * st.principal;
            if (!between)
                st.preVelocity =
                    FromBt((target.getOrigin() - b.getInterpolationWorldTransform().getOrigin()) / dt);
            if (!(target == b.getWorldTransform())) {
                // Bullet infers the kinematic velocity from the last step's pose to this one.
                b.setWorldTransform(target);
                if (between) world.updateSingleAabb(&b);
            }
            continue;
        }
        if (!between && (st.movePosition || st.moveRotation)) {
            Teleport(*rb, st.movePosition.value_or(t.position()), st.moveRotation.value_or(t.rotation()),
                     false);
            st.movePosition.reset();
            st.moveRotation.reset();
        } else {
            const Vector3 p = t.position();
            const Quaternion q = t.rotation();
            if (!st.hasLast || p != st.lastPosition || q != st.lastRotation) Teleport(*rb, p, q, between);
        }
        if (between) continue;
        if (b.isActive()) {
            // Implicit drag: stable for any drag and step.
            if (rb->_drag > 0.0f) b.setLinearVelocity(b.getLinearVelocity() / (1.0f + rb->_drag * dt));
            if (rb->_angularDrag > 0.0f)
                b.setAngularVelocity(b.getAngularVelocity() / (1.0f + rb->_angularDrag * dt));
        }
        st.preVelocity = FromBt(b.getLinearVelocity());
    }
}

// Colliders added, removed or changed are seen at once; moved transforms once per frame (or
// after SyncTransforms), so a burst of queries costs one pass.
void PhysicsWorld::Impl::SyncForQuery() {
    const int64_t frame = Time::frameCount();
    if (frame != querySyncFrame || steps != querySyncStep) DetectChanges();
    SyncStructure();
    if (frame == querySyncFrame && steps == querySyncStep) return;
    querySyncFrame = frame;
    querySyncStep = steps;
    SyncPoses(0.0f);
}

// Dynamic bodies (and kinematic ones moved by MovePosition) into their transforms, parents
// before children so that a child's world pose is written last.
void PhysicsWorld::Impl::WriteBack() {
    std::vector<Rigidbody*>& moved = writeList;
    moved.clear();
    for (Rigidbody* rb : bodies) {
        BodyState& st = *rb->_state;
        const bool kinematicMove = st.kinematic && (st.movePosition || st.moveRotation);
        // Not just active ones: a body that fell asleep this step still moved in it.
        if (kinematicMove || (!st.kinematic && !(st.body->getWorldTransform() == st.lastBodyPose))) {
            st.depth = Depth(rb->transform());
            moved.push_back(rb);
        }
    }
    // Bodies join parent first, so the list is nearly always in order already.
    auto shallower = [](const Rigidbody* x, const Rigidbody* y) {
        return x->_state->depth < y->_state->depth;
    };
    if (!std::is_sorted(moved.begin(), moved.end(), shallower))
        std::stable_sort(moved.begin(), moved.end(), shallower);
    for (Rigidbody* rb : moved) {
        BodyState& st = *rb->_state;
        Transform& t = rb->transform();
        if (st.kinematic) {
            t.SetPositionAndRotation(st.movePosition.value_or(t.position()),
                                     st.moveRotation.value_or(t.rotation()));
            st.movePosition.reset();
            st.moveRotation.reset();
            continue;
        }
        st.lastBodyPose = st.body->getWorldTransform();
        const btTransform pose = st.lastBodyPose * st.principalInverse;
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), glm::normalize(FromBt(pose.getRotation())));
    }
    // Read back what the transforms hold (a scaled parent may round it) to notice later moves.
    for (Rigidbody* rb : moved) {
        BodyState& st = *rb->_state;
        st.lastPosition = rb->transform().position();
        st.lastRotation = rb->transform().rotation();
        st.hasLast = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::Impl::RemoveConstraint(Joint& j) {
    JointState& st = *j._state;
    if (st.spring) {
        world.removeConstraint(st.spring.get());
        st.spring.reset();
    }
    if (st.constraint) {
        world.removeConstraint(st.constraint.get());
        st.constraint.reset();
    }
    st.a = nullptr;
    st.b = nullptr;
}

namespace {
// A basis whose `column` axis is `primary`, and whose next axis leans towards `secondary`.
btMatrix3x3 BasisFrom(const btVector3& primary, const btVector3& secondary, int column) {
    btVector3 p = primary.fuzzyZero() ? btVector3(1, 0, 0) : primary.normalized();
    btVector3 s = secondary - p * p.dot(secondary);
    if (s.length2() < 1e-8f) {
        btVector3 q, r;
        btPlaneSpace1(p, q, r);
        s = q;
    }
    s.normalize();
    const btVector3 third = p.cross(s);
    btVector3 axes[3];
    axes[column] = p;
    axes[(column + 1) % 3] = s;
    axes[(column + 2) % 3] = third;
    return btMatrix3x3(axes[0].x(), axes[1].x(), axes[2].x(), axes[0].y(), axes[1].y(), axes[2].y(),
                       axes[0].z(), axes[1].z(), axes[2].z());
}
} // namespace

void PhysicsWorld::Impl::BuildJoint(Joint& j) {
    JointState& st = *j._state;
    RemoveConstraint(j);
    st.dirty = false;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    if (!a) {
        if (!st.warned)
            EngineLog::Error("Physics: the joint on \"" + j.sceneObject().name() +
                             "\" needs a Rigidbody on the same object; it joins nothing");
        st.warned = true;
        return;
    }
    if (!a->_state || a->_state->world != this) return; // joins when the body does
    Rigidbody* b = j._connectedBody.Get();
    if (b == a) {
        if (!st.warned)
            EngineLog::Error("Physics: the joint on \"" + j.sceneObject().name() +
                             "\" is connected to its own body");
        st.warned = true;
        return;
    }
    if (!b && st.framesKnown && st.connectedWasSet) return; // its partner is gone
    if (b && (!b->_state || b->_state->world != this)) return;

    auto* hinge = j.kind() == Joint::Kind::Hinge ? static_cast<HingeJoint*>(&j) : nullptr;
    auto* character = j.kind() == Joint::Kind::Character ? static_cast<CharacterJoint*>(&j) : nullptr;
    st.hinge = hinge;
    if (!st.framesKnown) {
        const Transform& ta = a->transform();
        const Vector3 anchorWorld = ta.TransformPoint(j._anchor);
        const btVector3 axisWorld = ToBt(ta.rotation() * j._axis);
        btMatrix3x3 basis;
        if (character) {
            // Bullet's cone twist: twist about X, swing1 about Z, swing2 about Y.
            basis = BasisFrom(axisWorld, ToBt(ta.rotation() * character->_swingAxis), 0);
            btVector3 x = basis.getColumn(0), z = basis.getColumn(1);
            btVector3 y = z.cross(x);
            basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        } else {
            // Bullet's hinge turns about Z.
            btVector3 q, r;
            btPlaneSpace1(axisWorld.fuzzyZero() ? btVector3(1, 0, 0) : axisWorld.normalized(), q, r);
            basis = BasisFrom(axisWorld, q, 2);
        }
        const btTransform worldFrame(basis, ToBt(anchorWorld));
        st.frameA = ToBt(ta.position(), ta.rotation()).inverse() * worldFrame;
        Vector3 connectedWorld = anchorWorld;
        if (!j._autoConfigureConnectedAnchor)
            connectedWorld = b ? b->transform().TransformPoint(j._connectedAnchor) : j._connectedAnchor;
        const btTransform connectedFrame(basis, ToBt(connectedWorld));
        if (b) {
            const Transform& tb = b->transform();
            st.frameB = ToBt(tb.position(), tb.rotation()).inverse() * connectedFrame;
            st.resolvedConnectedAnchor = tb.InverseTransformPoint(connectedWorld);
        } else {
            st.frameB = connectedFrame;
            st.resolvedConnectedAnchor = connectedWorld;
        }
        st.framesKnown = true;
        st.connectedWasSet = b != nullptr;
    }

    btRigidBody& ra = *a->_state->body;
    btRigidBody& rb = b ? *b->_state->body : btTypedConstraint::getFixedBody();
    btTransform fa = a->_state->principal.inverse() * st.frameA;
    const btTransform fb = b ? b->_state->principal.inverse() * st.frameB : st.frameB;
    if (character) {
        const float low = character->_lowTwistLimit * Mathf::Deg2Rad;
        const float high = std::max(character->_highTwistLimit * Mathf::Deg2Rad, low);
        // The cone twist limit is symmetric; centre it between the two twist limits.
        btTransform centre(btQuaternion(btVector3(1, 0, 0), 0.5f * (low + high)));
        fa = fa * centre;
        auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, fa, fb);
        cone->setLimit(std::max(character->_swing1Limit, 0.0f) * Mathf::Deg2Rad,
                       std::max(character->_swing2Limit, 0.0f) * Mathf::Deg2Rad, 0.5f * (high - low), 0.9f,
                       0.3f, 1.0f);
        st.constraint = std::move(cone);
    } else {
        auto h = std::make_unique<btHingeConstraint>(ra, rb, fa, fb, false);
        if (hinge && hinge->_useLimits)
            h->setLimit(hinge->_limits.min * Mathf::Deg2Rad,
                        std::max(hinge->_limits.max, hinge->_limits.min) * Mathf::Deg2Rad);
        else
            h->setLimit(1.0f, -1.0f);
        // Only a sprung hinge carries the spring row.
        if (hinge && hinge->_useSpring) st.spring = std::make_unique<HingeSpring>(*h);
        st.constraint = std::move(h);
    }
    st.a = a;
    st.b = b;
    world.addConstraint(st.constraint.get(), !j._enableCollision);
    if (st.spring) world.addConstraint(st.spring.get(), !j._enableCollision);
    ra.activate(true);
    if (b) rb.activate(true);
}

HingeSpring::HingeSpring(btHingeConstraint& hinge)
    : btTypedConstraint(D6_SPRING_CONSTRAINT_TYPE, hinge.getRigidBodyA(), hinge.getRigidBodyB()),
      _hinge(hinge) {}

void HingeSpring::getInfo1(btConstraintInfo1* info) {
    const bool active = stiffness > 0.0f || damping > 0.0f;
    info->m_numConstraintRows = active ? 1 : 0;
    info->nub = active ? 1 : 0;
}

void HingeSpring::getInfo2(btConstraintInfo2* info) {
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const btVector3 axis = ta.getBasis() * _hinge.getAFrame().getBasis().getColumn(2);
    for (int i = 0; i < 3; ++i) {
        info->m_J1angularAxis[i] = axis[i];
        info->m_J2angularAxis[i] = -axis[i];
    }
    const double inv =
        axis.dot(m_rbA.getInvInertiaTensorWorld() * axis) + axis.dot(m_rbB.getInvInertiaTensorWorld() * axis);
    const double h = 1.0 / info->fps;
    const double k = std::min<double>(stiffness, std::numeric_limits<float>::max());
    const double c = std::min<double>(damping, std::numeric_limits<float>::max());
    const double soft = h * k + c;
    if (inv <= 0.0 || soft <= 0.0) {
        info->m_constraintError[0] = 0;
        info->cfm[0] = 0;
        info->m_lowerLimit[0] = 0;
        info->m_upperLimit[0] = 0;
        return;
    }
    const double error =
        std::remainder(static_cast<double>(_hinge.getHingeAngle(ta, tb)) - target, 2.0 * Mathf::PI);
    // Solved for v: the impulse is -h (k (C + h v) + c v); the solver's row reads v = v* - λ cfm / M.
    info->m_constraintError[0] = static_cast<btScalar>(-k * error / soft);
    info->cfm[0] = static_cast<btScalar>((1.0 / inv) / (h * soft));
    info->m_lowerLimit[0] = -SIMD_INFINITY;
    info->m_upperLimit[0] = SIMD_INFINITY;
}

void PhysicsWorld::Impl::PreStepJoints() {
    for (Joint* j : joints) {
        JointState& st = *j->_state;
        HingeJoint* hinge = st.hinge;
        if (!hinge || !st.spring) continue;
        const bool on = hinge->_useSpring;
        const float k = on ? std::max(hinge->_spring.spring, 0.0f) : 0.0f;
        const float c = on ? std::max(hinge->_spring.damper, 0.0f) : 0.0f;
        const float target = hinge->_spring.targetPosition * Mathf::Deg2Rad;
        if (k != st.spring->stiffness || c != st.spring->damping || target != st.spring->target) {
            st.spring->stiffness = k;
            st.spring->damping = c;
            st.spring->target = target;
            st.spring->getRigidBodyA().activate();
            st.spring->getRigidBodyB().activate();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The step and its callbacks

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int index) {
    const ObjectInfo* info = InfoOf(object);
    if (!info) return nullptr;
    if (info->kind != ObjectKind::Body || !object->getCollisionShape()->isCompound()) return info->collider;
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
}

btTransform PhysicsWorld::Impl::WorldPose(const Collider& c) {
    const ColliderState& st = *c._state;
    if (st.object) return st.object->getWorldTransform();
    if (st.inCompound && st.body) {
        const BodyState& bs = *st.body->_state;
        if (bs.body->getCollisionShape() == st.shape.get()) return bs.body->getWorldTransform();
        const btCompoundShape& compound = *bs.compound;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i) == st.shape.get())
                return bs.body->getWorldTransform() * compound.getChildTransform(i);
    }
    return btTransform::getIdentity();
}

void PhysicsWorld::Impl::Step(float dt) {
    if (dt <= 0.0f || stepping) return;
    stepping = true;
    DetectChanges();
    SyncStructure();
    SyncPoses(dt);
    PreStepJoints();
    world.stepSimulation(dt, 0, dt);
    ++steps;
    simulated += dt;
    WriteBack();
    events.clear();
    Gather(events);
    stepping = false;
    // Callbacks may change the world (and even step it); they see their own copy of the list.
    std::vector<Event> delivering;
    delivering.swap(events);
    Deliver(delivering);
}

void PhysicsWorld::Impl::Gather(std::vector<Event>& out) {
    raw.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            Collider* c0 = ColliderOf(o0, p.m_index0);
            Collider* c1 = ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->_state->trigger || c1->_state->trigger;
            if (p.getDistance() > (trigger ? 0.0f : ContactOffset)) continue;
            RawContact rc;
            const uint64_t id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
            const bool swap = id1 < id0;
            rc.pair.lo = swap ? id1 : id0;
            rc.pair.hi = swap ? id0 : id1;
            rc.pair.a = swap ? c1 : c0;
            rc.pair.b = swap ? c0 : c1;
            rc.pair.trigger = trigger;
            // Where a moving body meets a fixed one, the fixed surface is where they touch;
            // between two moving bodies, halfway through the overlap.
            const bool fixed0 = IsFixed(c0), fixed1 = IsFixed(c1);
            const btVector3 at = fixed0 == fixed1 ? (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f
                                 : fixed0         ? p.getPositionWorldOnA()
                                                  : p.getPositionWorldOnB();
            rc.point.point = FromBt(at);
            // Bullet's normal points from body 1 to body 0.
            const Vector3 n0 = FromBt(p.m_normalWorldOnB);
            rc.point.normal = swap ? -n0 : n0;
            rc.point.separation = p.getDistance();
            raw.push_back(rc);
        }
    }
    std::stable_sort(raw.begin(), raw.end(),
                     [](const RawContact& x, const RawContact& y) { return x.pair < y.pair; });

    std::vector<Pair> current;
    current.reserve(raw.size());
    auto velocityOf = [](Collider* c) {
        Rigidbody* rb = c->_state->body;
        return rb && rb->_state ? rb->_state->preVelocity : Vector3(0.0f);
    };
    size_t prev = 0;
    for (size_t i = 0; i < raw.size();) {
        size_t end = i + 1;
        while (end < raw.size() && raw[end].pair == raw[i].pair)
            ++end;
        const Pair& p = raw[i].pair;
        current.push_back(p);
        while (prev < pairs.size() && pairs[prev] < p) {
            if (pairs[prev].trigger)
                out.push_back(Event{true, false, pairs[prev], pairs[prev].a, pairs[prev].b, {}, {}, {}});
            ++prev;
        }
        if (prev < pairs.size() && pairs[prev] == p) {
            ++prev;
        } else {
            Event e{p.trigger, true, p, p.a, p.b, {}, {}, {}};
            if (!p.trigger) {
                for (size_t k = i; k < end; ++k)
                    e.contacts.push_back(raw[k].point);
                e.velocityA = velocityOf(p.a);
                e.velocityB = velocityOf(p.b);
            }
            out.push_back(std::move(e));
        }
        i = end;
    }
    for (; prev < pairs.size(); ++prev)
        if (pairs[prev].trigger)
            out.push_back(Event{true, false, pairs[prev], pairs[prev].a, pairs[prev].b, {}, {}, {}});
    pairs.swap(current);
}

namespace {

// Calls fn on every component of the collider's object and, when different, of its body's
// object, while both colliders live. Inactive objects hear nothing.
template <class Fn>
void Notify(Collider& self, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, Fn&& fn) {
    Ref<SceneObject> targets[2] = {Ref<SceneObject>(&self.sceneObject()), {}};
    if (Rigidbody* rb = self.attachedRigidbody())
        if (&rb->sceneObject() != &self.sceneObject()) targets[1] = Ref<SceneObject>(&rb->sceneObject());
    for (const Ref<SceneObject>& target : targets) {
        SceneObject* o = target.Get();
        if (!o || !o->activeInHierarchy()) continue;
        std::vector<Ref<Component>> list;
        list.reserve(o->components().size());
        for (const auto& c : o->components())
            list.emplace_back(c.get());
        for (const Ref<Component>& r : list) {
            if (!selfRef || !otherRef) return;
            if (Component* c = r.Get()) fn(*c);
        }
    }
}

Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& contacts, bool flip,
                        const Vector3& selfVelocity, const Vector3& otherVelocity) {
    Collision col;
    col.collider = Ref<Collider>(&other);
    col.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
    col.thisCollider = Ref<Collider>(&self);
    col.relativeVelocity = otherVelocity - selfVelocity;
    col.contacts = contacts;
    if (flip)
        for (ContactPoint& p : col.contacts)
            p.normal = -p.normal;
    return col;
}

} // namespace

void PhysicsWorld::Impl::Deliver(std::vector<Event>& list) {
    for (Event& e : list) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.enter && !std::binary_search(pairs.begin(), pairs.end(), e.pair)) continue; // ended meanwhile
        if (e.trigger) {
            if (e.enter) {
                Notify(*a, e.a, e.b, [&](Component& c) { c.OnTriggerEnter(*b); });
                if (e.a && e.b) Notify(*b, e.b, e.a, [&](Component& c) { c.OnTriggerEnter(*a); });
            } else {
                Notify(*a, e.a, e.b, [&](Component& c) { c.OnTriggerExit(*b); });
                if (e.a && e.b) Notify(*b, e.b, e.a, [&](Component& c) { c.OnTriggerExit(*a); });
            }
            continue;
        }
        const Collision forA = MakeCollision(*a, *b, e.contacts, false, e.velocityA, e.velocityB);
        const Collision forB = MakeCollision(*b, *a, e.contacts, true, e.velocityB, e.velocityA);
        Notify(*a, e.a, e.b, [&](Component& c) { c.OnCollisionEnter(forA); });
        if (e.a && e.b) Notify(*b, e.b, e.a, [&](Component& c) { c.OnCollisionEnter(forB); });
    }
}

void PhysicsWorld::Impl::DeliverExits(const std::vector<Pair>& removed) {
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ends;
    ends.reserve(removed.size());
    for (const Pair& p : removed)
        ends.emplace_back(Ref<Collider>(p.a), Ref<Collider>(p.b));
    for (auto& [ra, rb] : ends) {
        Collider* a = ra.Get();
        Collider* b = rb.Get();
        if (!a || !b) continue;
        Notify(*a, ra, rb, [&](Component& c) { c.OnTriggerExit(*b); });
        if (ra && rb) Notify(*b, rb, ra, [&](Component& c) { c.OnTriggerExit(*a); });
    }
}

// ---------------------------------------------------------------------------------------------
// The module

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    Engine& engine = Engine::Current();
    if (auto* w = engine.GetModule<PhysicsWorld>()) return *w;
    return engine.AddModule<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const {
    return _impl->gravity;
}
void PhysicsWorld::SetGravity(const Vector3& g) {
    _impl->gravity = g;
    _impl->world.setGravity(ToBt(g));
    // Sleeping bodies too, so they fall the new way once woken.
    for (Rigidbody* rb : _impl->bodies)
        if (!rb->_state->kinematic)
            rb->_state->body->setGravity(rb->_useGravity ? ToBt(g) : btVector3(0, 0, 0));
}
bool PhysicsWorld::queriesHitTriggers() const {
    return _impl->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    _impl->queriesHitTriggers = hit;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        EngineLog::Error("Physics: IgnoreLayerCollision with a layer outside 0..31 (" + std::to_string(a) +
                         ", " + std::to_string(b) + ")");
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            _impl->collides[x] &= ~(1u << y);
        else
            _impl->collides[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    _impl->readdAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !_impl->LayersCollide(a, b);
}

void PhysicsWorld::FixedStep(Engine&, float step) {
    _impl->Step(step);
}
void PhysicsWorld::Step(float seconds) {
    _impl->Step(seconds);
}
void PhysicsWorld::SyncTransforms() {
    _impl->DetectChanges();
    _impl->SyncStructure();
    _impl->SyncPoses(0.0f);
    _impl->querySyncFrame = Time::frameCount();
    _impl->querySyncStep = _impl->steps;
}

int64_t PhysicsWorld::stepCount() const {
    return _impl->steps;
}
double PhysicsWorld::simulatedTime() const {
    return _impl->simulated;
}

} // namespace Platform
