// Body sync: which collider lives where (own objects, compounds, mass), and poses between the
// transforms and Bullet before and after each step.
#include "platform/log/EngineLog.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btTransformUtil.h>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace Platform {

using namespace PhysicsDetail;

namespace {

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

bool SaneShape(const ColliderShape& s) {
    auto sane = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    return sane(s.size.x) && sane(s.size.y) && sane(s.size.z) && sane(s.radius) && sane(s.height) &&
           std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) &&
           s.direction >= 0 && s.direction <= 2;
}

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
        // Mass first: Bullet marks a massless body static, and a static one is left out of the
        // world's list of bodies that may fall asleep.
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet lets a kinematic body that stands still fall asleep (no box refresh, no pair
        // tests against what sleeps); every move wakes it.
        if (!wasKinematic || b.getActivationState() == DISABLE_DEACTIVATION)
            b.forceActivationState(ACTIVE_TAG);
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
    st.scaleSeen = t.changeCount();
    const ColliderShape shape = c.shape();
    if (!st.warned && !SaneShape(shape)) {
        EngineLog::Warning("Physics: the collider on \"" + c.sceneObject().name() +
                           "\" has a negative or non-finite size (or a capsule direction outside 0..2); "
                           "it uses the nearest sane shape");
        st.warned = true;
    }
    st.scaled = Scale(shape, st.scale);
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
    st.poseSeen = t.changeCount();
    st.object->setWorldTransform(ColliderWorld(st.scaled, st.position, st.rotation));
    st.stepPose = st.object->getWorldTransform();
    if (st.trigger) {
        // Asleep to Bullet like a static: its box is refreshed when it moves, and the world tests
        // its pairs itself.
        st.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        st.object->forceActivationState(ISLAND_SLEEPING);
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
    ++bs.info.version; // its colliders changed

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
    bs.stepPose = pose;
    bs.movedBetween = false;
    bs.lastPosition = bodyPos;
    bs.lastRotation = bodyRot;
    bs.hasLast = true;
    bs.stepSeen = bt.changeCount();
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
        if (c->sceneObject().layer() != st.layer) {
            MarkDirty(*c);
            continue;
        }
        const Transform& t = c->transform();
        if (t.changeCount() == st.scaleSeen) continue;
        const Vector3 scale = t.lossyScale();
        st.scaleSeen = t.changeCount();
        if (scale != st.scale) MarkDirty(*c);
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

void PhysicsWorld::Impl::Place(Rigidbody& rb, const Vector3& position, const Quaternion& rotation,
                               bool updateAabb) {
    BodyState& st = *rb._state;
    const btTransform pose = ToBt(position, rotation) * st.principal;
    st.body->setWorldTransform(pose);
    st.body->setInterpolationWorldTransform(pose);
    st.lastPosition = position;
    st.lastRotation = rotation;
    st.hasLast = true;
    st.body->activate(true);
    if (updateAabb && st.inWorld) world.updateSingleAabb(st.body.get());
}

void PhysicsWorld::Impl::Teleport(Rigidbody& rb, const Vector3& position, const Quaternion& rotation,
                                  bool updateAabb) {
    Place(rb, position, rotation, updateAabb);
    rb._state->stepPose = rb._state->body->getWorldTransform();
    rb._state->movedBetween = false;
}

// A body that game code moves (a kinematic one by its transform, any by MovePosition, a dynamic
// one by its transform) is carried there over the step as a kinematic body: the solver sees it
// at its start with the velocity the move implies, so joints and contacts follow it, and what
// it passes on the way is swept for.
void PhysicsWorld::Impl::Drive(Rigidbody& rb, const btTransform& target, float dt) {
    BodyState& st = *rb._state;
    btRigidBody& b = *st.body;
    assert(!st.driven && "a body is driven once per step");
    st.driven = true;
    st.driveTo = target;
    st.drivenFrame = Time::frameCount();
    driven.push_back(&rb);
    st.preVelocity = FromBt((target.getOrigin() - st.stepPose.getOrigin()) / dt);
    b.activate(true);
    if (st.kinematic) return;
    st.keptVelocity = b.getLinearVelocity();
    st.keptAngularVelocity = b.getAngularVelocity();
    b.setMassProps(0.0f, btVector3(0, 0, 0));
    b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                        ~btCollisionObject::CF_STATIC_OBJECT);
    b.updateInertiaTensor();
    b.activate(true);
}

void PhysicsWorld::Impl::BeginDrives(float dt) {
    BoostDrivenJoints();
    for (Rigidbody* rb : driven) {
        BodyState& st = *rb->_state;
        btRigidBody& b = *st.body;
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(st.stepPose, st.driveTo, dt, linear, angular);
        b.setWorldTransform(st.stepPose);
        b.setInterpolationWorldTransform(st.stepPose);
        b.setLinearVelocity(linear);
        b.setAngularVelocity(angular);
    }
    CountMoves();
}

void PhysicsWorld::Impl::FinishDrives() {
    for (Rigidbody* rb : driven) {
        BodyState& st = *rb->_state;
        btRigidBody& b = *st.body;
        st.driven = false;
        b.setWorldTransform(st.driveTo);
        b.setInterpolationWorldTransform(st.driveTo);
        if (!st.kinematic) {
            ApplyBodySettings(*rb);
            b.setLinearVelocity(st.keptVelocity);
            b.setAngularVelocity(st.keptAngularVelocity);
        }
        if (st.inWorld) world.updateSingleAabb(&b);
        // One shape: the body is that collider; else each child of the compound.
        if (st.info.collider) {
            sweeps.push_back({st.info.collider, st.stepPose, st.driveTo});
            continue;
        }
        const btCompoundShape& compound = *st.compound;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (auto* c = static_cast<Collider*>(compound.getChildShape(i)->getUserPointer()))
                sweeps.push_back({c, st.stepPose * compound.getChildTransform(i),
                                  st.driveTo * compound.getChildTransform(i)});
    }
    driven.clear();
}

// Transforms into the world. `dt` > 0 inside a step (moves become drives, drag is applied);
// 0 for queries between steps, which only place things where the game put them.
void PhysicsWorld::Impl::SyncPoses(float dt) {
    const bool between = dt <= 0.0f;
    for (Collider* c : colliders) {
        ColliderState& st = *c->_state;
        if (!st.object) continue;
        const Transform& t = c->transform();
        if (t.changeCount() != st.poseSeen) {
            const Vector3 p = t.position();
            const Quaternion q = t.rotation();
            st.poseSeen = t.changeCount();
            if (p != st.position || q != st.rotation) {
                st.position = p;
                st.rotation = q;
                st.object->setWorldTransform(ColliderWorld(st.scaled, p, q));
                world.updateSingleAabb(st.object.get());
                ++st.info.version; // its trigger pairs test again
            }
        }
        if (between || !st.trigger || !st.body) continue;
        // A body's trigger moves with it: sweep it for what it passed since the last step.
        const btTransform& now = st.object->getWorldTransform();
        if (!(now == st.stepPose)) sweeps.push_back({c, st.stepPose, now});
        st.stepPose = now;
    }
    for (Rigidbody* rb : bodies) {
        BodyState& st = *rb->_state;
        btRigidBody& b = *st.body;
        const Transform& t = rb->transform();
        const bool moveAsked = !between && (st.movePosition || st.moveRotation);
        // Each path reads the transform only when it changed since that path last read it.
        uint32_t& seen = between ? st.querySeen : st.stepSeen;
        const bool fresh = moveAsked || st.movedBetween || !st.hasLast || t.changeCount() != seen;
        if (!fresh && st.kinematic) {
            // Where the last drive (or teleport) put it.
            if (!between) st.preVelocity = Vector3(0.0f);
            continue;
        }
        Vector3 p = st.lastPosition;
        Quaternion q = st.lastRotation;
        if (fresh) {
            p = moveAsked ? st.movePosition.value_or(t.position()) : t.position();
            q = moveAsked ? st.moveRotation.value_or(t.rotation()) : t.rotation();
            seen = t.changeCount();
        }
        if (st.kinematic) {
            const btTransform target = ToBt(p, q) * st.principal;
            if (between) {
                if (!(target == b.getWorldTransform())) {
                    b.setWorldTransform(target);
                    b.activate(true);
                    world.updateSingleAabb(&b);
                }
                continue;
            }
            st.preVelocity = Vector3(0.0f);
            if (!(target == st.stepPose)) Drive(*rb, target, dt);
            continue;
        }
        const bool moved = moveAsked || st.movedBetween || p != st.lastPosition || q != st.lastRotation;
        if (between) {
            if (st.hasLast && moved) {
                Place(*rb, p, q, true);
                st.movedBetween = true;
            } else if (!st.hasLast) {
                Teleport(*rb, p, q, true);
            }
            continue;
        }
        st.movePosition.reset();
        st.moveRotation.reset();
        st.movedBetween = false;
        if (!st.hasLast) {
            Teleport(*rb, p, q, false);
        } else if (moved) {
            st.lastPosition = p;
            st.lastRotation = q;
            Drive(*rb, ToBt(p, q) * st.principal, dt);
            continue;
        } else if (st.drivenFrame == Time::frameCount()) {
            Drive(*rb, st.stepPose, dt);
            continue;
        }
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
        // Asleep through the whole step: Bullet left it where the step started.
        if (!kinematicMove && !st.countedAwake && !st.body->isActive()) continue;
        st.stepPose = st.body->getWorldTransform();
        // Not just active ones: a body that fell asleep this step still moved in it.
        if (kinematicMove || (!st.kinematic && !(st.body->getWorldTransform() == st.lastBodyPose))) {
            st.depth = Depth(rb->transform());
            moved.push_back(rb);
        }
    }
    // Bodies join parent first, so the list is nearly in order: an insertion sort is stable, cheap
    // here and, unlike std::stable_sort, needs no buffer from the heap every step.
    for (std::size_t i = 1; i < moved.size(); ++i) {
        Rigidbody* rb = moved[i];
        std::size_t j = i;
        for (; j > 0 && moved[j - 1]->_state->depth > rb->_state->depth; --j)
            moved[j] = moved[j - 1];
        moved[j] = rb;
    }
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
        st.stepSeen = rb->transform().changeCount();
        st.hasLast = true;
    }
}

} // namespace Platform
