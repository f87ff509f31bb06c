// The physics module: the Bullet world, registration of the components and the fixed step.
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RoundBoxCollision.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>
#include <string>

namespace Platform {

using namespace PhysicsDetail;

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    filter.impl = this;
    RegisterRoundBoxCollision(dispatcher);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    world.setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar dt) { static_cast<Impl*>(w->getWorldUserInfo())->BeginDrives(dt); },
        this, true);
    // Statics get their boxes refreshed when they move; only active objects need it each step.
    world.setForceUpdateAllAabbs(false);
    collides.fill(0xFFFFFFFFu);
    // Joints correct their drift faster than Bullet's default; a ragdoll under load sags less.
    world.getSolverInfo().m_erp = 0.6f;
    // Two passes fewer than Bullet's default: with that drift correction a falling ragdoll looks
    // the same, and the solver is most of what a fall costs. Joints that hold a dynamic body to
    // a driven one keep their own, higher count.
    world.getSolverInfo().m_numIterations = 8;
    // Room for a busy encounter (dozens of ragdolls on the ground), so a fight's first falls do
    // not grow the per-step lists mid-frame; larger scenes grow them once and keep the room.
    constexpr size_t Contacts = 2048, Pairs = 512;
    raw.reserve(Contacts);
    triggerTouches.reserve(Contacts);
    for (EventList* list : {&events, &delivered}) {
        list->events.reserve(Pairs);
        list->contacts.reserve(Contacts);
    }
    pairs.reserve(Pairs);
    currentPairs.reserve(Pairs);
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
    if (da || db) return true;
    // Two fixed colliders meet only where a kinematic body asks to hear of it.
    auto asks = [](const ObjectInfo& o) { return o.kind == ObjectKind::Body && o.body->_kinematicContacts; };
    return asks(a) || asks(b);
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Impl::Register(Collider& c) {
    if (!c._state) c._state = std::make_unique<ColliderState>();
    ColliderState& st = *c._state;
    if (st.world == this) return;
    assert(!st.world && "a collider is in one world at a time");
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
    assert(!st.world && "a body is in one world at a time");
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
    // Joints waiting for this body build now; the built ones are left alone (rebuilding them
    // would wake every sleeping ragdoll whenever an arrow is shot).
    for (Joint* j : joints)
        if (!j->_state->constraint) MarkDirty(*j);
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
    assert(!j._state->world && "a joint is in one world at a time");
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

// ---------------------------------------------------------------------------------------------
// The step

// What this folder's own code keeps true between steps; a break is a bug here, not in content.
void PhysicsWorld::Impl::CheckInvariants() const {
#ifndef NDEBUG
    for (const Collider* c : colliders) {
        const ColliderState& st = *c->_state;
        assert(st.world == this);
        assert(!(st.inCompound && st.object) && "a collider is in its body's compound or on its own object");
        assert((!st.inCompound || (st.body && st.body->_state->world == this)) &&
               "compounds belong to live bodies");
        assert((!st.object || st.object->getUserPointer() == &st.info) && "own objects point at their info");
    }
    for (const Rigidbody* rb : bodies) {
        const BodyState& st = *rb->_state;
        assert(st.world == this && st.body && st.compound);
        assert(st.body->getUserPointer() == &st.info);
        assert(!st.driven && "drives end with their step");
        assert(st.kinematic == st.body->isKinematicObject() && "a driven body is kinematic only in its step");
    }
    for (const Joint* j : joints) {
        const JointState& st = *j->_state;
        assert(st.world == this);
        assert((!st.constraint || (st.a && st.a->_state->world == this)) && "constraints join live bodies");
        assert((!st.b || !st.constraint || st.b->_state->world == this) && "constraints join live bodies");
    }
    assert(driven.empty() && sweeps.empty());
    assert(std::adjacent_find(pairs.begin(), pairs.end(),
                              [](const Pair& x, const Pair& y) { return !(x < y); }) == pairs.end() &&
           "touching pairs are sorted and unique");
    assert(notifyScratch.empty() || delivering);
#endif
}

void PhysicsWorld::Impl::Step(float dt) {
    if (dt <= 0.0f || stepping) return;
    stepping = true;
    DetectChanges();
    SyncStructure();
    SyncPoses(dt);
    PreStepJoints();
    world.stepSimulation(dt, 0, dt);
    DropStaleTriggerCaches();
    FinishDrives();
    ++steps;
    simulated += dt;
    WriteBack();
    StopLostBodies();
    events.clear();
    Gather(events);
    CheckInvariants();
    stepping = false;
    // Callbacks may change the world (and even step it): they read the list apart from the one
    // the next step fills. Both keep their capacity; only a step inside a callback needs a third.
    if (delivering) {
        EventList nested;
        std::swap(nested, events);
        Deliver(nested);
        return;
    }
    delivering = true;
    std::swap(delivered, events);
    Deliver(delivered);
    delivered.clear();
    delivering = false;
}

// A body that has lost its colliders (a broken prop's pieces, let fall through the floor) and has
// fallen far below everything else can neither be seen nor meet anything again: it stops where
// it is instead of falling for the rest of the level.
void PhysicsWorld::Impl::StopLostBodies() {
    constexpr float Depth = 100.0f; // metres below the lowest collider
    std::optional<float> lowest;
    for (Rigidbody* rb : bodies) {
        BodyState& st = *rb->_state;
        btRigidBody& b = *st.body;
        if (st.kinematic || !st.colliders.empty() || !b.isActive()) continue;
        if (!lowest) {
            lowest = std::numeric_limits<float>::max();
            for (const Collider* c : colliders)
                if (const btCollisionObject* o = c->_state->object.get()) {
                    btVector3 min, max;
                    o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
                    lowest = std::min(*lowest, static_cast<float>(min.y()));
                }
        }
        if (b.getWorldTransform().getOrigin().y() > *lowest - Depth) continue;
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setActivationState(ISLAND_SLEEPING);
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
