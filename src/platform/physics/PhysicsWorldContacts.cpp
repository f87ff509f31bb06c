// Contacts: gathered from Bullet's manifolds after the step, compared with the last step's
// pairs, and delivered to the components once the world is consistent again.
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/ShapeTests.h"
#include "platform/scene/SceneObject.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace Platform {

using namespace PhysicsDetail;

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

namespace {

PhysicsWorld::Impl::Pair MakePair(Collider* c0, Collider* c1, bool trigger, bool& swapped) {
    PhysicsWorld::Impl::Pair pair;
    const uint64_t id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
    swapped = id1 < id0;
    pair.lo = swapped ? id1 : id0;
    pair.hi = swapped ? id0 : id1;
    pair.a = swapped ? c1 : c0;
    pair.b = swapped ? c0 : c1;
    pair.trigger = trigger;
    return pair;
}

float Thinnest(const ScaledShape& s) {
    return s.kind == ColliderShape::Kind::Box ? std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z})
                                              : s.radius;
}

// Every collider the swept shape meets on its way, each at the first place it touches.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    Collider& self;
    const ObjectInfo& selfInfo;
    std::vector<PhysicsWorld::Impl::RawContact>& out;
    // A trigger's end pose: what it still overlaps there needs no sweep, only the pair.
    std::optional<WorldShape> triggerAtEnd;

    SweepCallback(const PhysicsWorld::Impl& i, Collider& c, const ObjectInfo& info,
                  std::vector<PhysicsWorld::Impl::RawContact>& o)
        : impl(i), self(c), selfInfo(info), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectInfo* other = InfoOf(object);
        if (!other || other == &selfInfo || !impl.ShouldPair(selfInfo, *other)) return false;
        if (!triggerAtEnd || object->getCollisionShape()->isCompound() || !other->collider) return true;
        Collider& c = *other->collider;
        if (&c == &self ||
            !ShapesOverlap(*triggerAtEnd, ShapeInWorld(*Access::State(c), object->getWorldTransform())))
            return true;
        bool swapped = false;
        PhysicsWorld::Impl::RawContact rc;
        rc.pair = MakePair(&self, &c, true, swapped);
        rc.swept = true;
        rc.order = 1.0f;
        out.push_back(rc);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* other = PhysicsWorld::Impl::ColliderOf(r.m_hitCollisionObject, child);
        if (!other || other == &self) return m_closestHitFraction;
        bool swapped = false;
        PhysicsWorld::Impl::RawContact rc;
        rc.pair =
            MakePair(&self, other, Access::State(self)->trigger || Access::State(*other)->trigger, swapped);
        rc.point.point = FromBt(r.m_hitPointLocal);
        // Bullet's normal faces the swept shape.
        const Vector3 n = FromBt(r.m_hitNormalLocal);
        rc.point.normal = swapped ? -n : n;
        rc.swept = true;
        rc.order = r.m_hitFraction;
        out.push_back(rc);
        // Not lowered: every collider on the way counts, not only the nearest.
        return m_closestHitFraction;
    }
};

// The objects whose boxes meet a box.
struct BoxCandidates : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& out;
    explicit BoxCandidates(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

} // namespace

// A trigger needs only what it passed, not where: its shape is tested at poses along the way no
// further apart than its own half-thickness, as the step tests it at its end pose. That leaves
// nothing it could jump past, and costs a few exact overlap tests instead of a convex cast.
void PhysicsWorld::Impl::SweepTrigger(const SweepJob& job, float spacing) {
    ColliderState& st = *job.collider->_state;
    const btVector3 from = job.from.getOrigin(), to = job.to.getOrigin();
    const btQuaternion turnFrom = job.from.getRotation(), turnTo = job.to.getRotation();
    const int samples = static_cast<int>(std::ceil((to - from).length() / spacing));
    btVector3 min, max, min1, max1;
    st.shape->getAabb(job.from, min, max);
    st.shape->getAabb(job.to, min1, max1);
    min.setMin(min1);
    max.setMax(max1);
    queryScratch.clear();
    BoxCandidates candidates(queryScratch);
    world.getBroadphase()->aabbTest(min, max, candidates);
    for (const btCollisionObject* object : queryScratch) {
        const ObjectInfo* other = InfoOf(object);
        if (!other || other == &st.info || !ShouldPair(st.info, *other)) continue;
        ForEachCollider(object, [&](Collider& c, const btTransform& pose) {
            if (&c == job.collider) return;
            const WorldShape shape = ShapeInWorld(*c._state, pose);
            for (int k = 1; k < samples; ++k) {
                const float f = static_cast<float>(k) / static_cast<float>(samples);
                const btTransform at(slerp(turnFrom, turnTo, f), from.lerp(to, f));
                if (!ShapesOverlap(ShapeInWorld(st, at), shape)) continue;
                RawContact rc;
                bool swapped = false;
                rc.pair = MakePair(job.collider, &c, true, swapped);
                rc.swept = true;
                rc.order = f;
                raw.push_back(rc);
                return;
            }
        });
    }
}

void PhysicsWorld::Impl::Sweep() {
    for (const SweepJob& job : sweeps) {
        ColliderState& st = *job.collider->_state;
        // Moves shorter than the collider's own half-thickness cannot jump past anything.
        const float thinnest = Thinnest(st.scaled);
        if ((job.to.getOrigin() - job.from.getOrigin()).length() <= thinnest) continue;
        if (st.trigger && st.object) {
            SweepTrigger(job, thinnest);
            continue;
        }
        const ObjectInfo& info = st.object ? st.info : st.body->_state->info;
        SweepCallback cb(*this, *job.collider, info, raw);
        if (st.trigger) cb.triggerAtEnd = ShapeInWorld(st, job.to);
        world.convexSweepTest(static_cast<const btConvexShape*>(st.shape.get()), job.from, job.to, cb);
    }
    sweeps.clear();
}

PhysicsWorld::Impl::Dispatcher::Dispatcher(Impl& i, btCollisionConfiguration* c)
    : btCollisionDispatcher(c), impl(i) {
    setNearCallback([](btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // Only trigger objects carry the flag; it is on the objects Bullet has at hand, so the
        // many solid pairs need no look at the world's own records.
        const bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                              btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        const ObjectInfo* i0 = trigger ? InfoOf(o0) : nullptr;
        const ObjectInfo* i1 = trigger ? InfoOf(o1) : nullptr;
        if (i0 && i1 && (i0->kind == ObjectKind::Trigger || i1->kind == ObjectKind::Trigger)) {
            // Not Bullet's test, which skips pairs where both sides sleep: an overlap with what
            // sleeps still holds, and comes from the cache.
            if (o0->checkCollideWith(o1) && o1->checkCollideWith(o0))
                static_cast<Dispatcher&>(d).impl.TouchTriggers(pair, o0, o1);
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    });
}

PhysicsWorld::Impl::TriggerPairCache& PhysicsWorld::Impl::TriggerCacheOf(btBroadphasePair& pair,
                                                                         const btCollisionObject* o0,
                                                                         const btCollisionObject* o1) {
    // A pair starts with 0 in the field; a cache that belongs to another pair (or to none any
    // more) is never taken over.
    const int index = pair.m_internalTmpValue - 1;
    if (index >= 0 && index < static_cast<int>(triggerCaches.size())) {
        TriggerPairCache& c = triggerCaches[static_cast<size_t>(index)];
        if (c.live && c.o0 == o0 && c.o1 == o1) return c;
    }
    int fresh;
    if (!freeTriggerCaches.empty()) {
        fresh = freeTriggerCaches.back();
        freeTriggerCaches.pop_back();
    } else {
        fresh = static_cast<int>(triggerCaches.size());
        triggerCaches.emplace_back();
    }
    TriggerPairCache& c = triggerCaches[static_cast<size_t>(fresh)];
    c.o0 = o0;
    c.o1 = o1;
    c.live = true;
    c.seen = -1;
    ++liveTriggerCaches;
    c.touching.clear();
    pair.m_internalTmpValue = fresh + 1;
    return c;
}

void PhysicsWorld::Impl::TouchTriggers(btBroadphasePair& pair, const btCollisionObject* o0,
                                       const btCollisionObject* o1) {
    TriggerPairCache& cache = TriggerCacheOf(pair, o0, o1);
    const uint32_t v0 = InfoOf(o0)->version, v1 = InfoOf(o1)->version;
    if (cache.seen < 0 || cache.version0 != v0 || cache.version1 != v1) {
        cache.version0 = v0;
        cache.version1 = v1;
        // The new answer goes after the old one, to be compared without a second list.
        std::vector<Pair>& touching = cache.touching;
        const auto old = static_cast<std::ptrdiff_t>(touching.size());
        ForEachCollider(o0, [&](Collider& c0, const btTransform& pose0) {
            const ColliderState& s0 = *c0._state;
            ForEachCollider(o1, [&](Collider& c1, const btTransform& pose1) {
                const ColliderState& s1 = *c1._state;
                if (&c0 == &c1 || !(s0.trigger || s1.trigger)) return;
                if (!ShapesOverlap(ShapeInWorld(s0, pose0), ShapeInWorld(s1, pose1))) return;
                bool swapped = false;
                touching.push_back(MakePair(&c0, &c1, true, swapped));
            });
        });
        const auto now = static_cast<std::ptrdiff_t>(touching.size()) - old;
        if (now != old || !std::equal(touching.begin(), touching.begin() + old, touching.begin() + old))
            triggerTouchesChanged = true;
        touching.erase(touching.begin(), touching.begin() + old);
    }
    if (cache.seen != collisionPasses) ++triggerCachesSeen;
    cache.seen = collisionPasses;
}

void PhysicsWorld::Impl::DropStaleTriggerCaches() {
    // Every live cache met this pass: no pair went away.
    const bool stale = triggerCachesSeen != liveTriggerCaches;
    triggerCachesSeen = 0;
    for (size_t i = 0; stale && i < triggerCaches.size(); ++i) {
        TriggerPairCache& c = triggerCaches[i];
        if (!c.live || c.seen == collisionPasses) continue;
        c.live = false;
        --liveTriggerCaches;
        if (!c.touching.empty()) triggerTouchesChanged = true;
        c.touching.clear();
        freeTriggerCaches.push_back(static_cast<int>(i));
    }
    // Most steps change no trigger overlap; the sorted list is kept until one does.
    if (!triggerTouchesChanged) return;
    triggerTouchesChanged = false;
    triggerTouches.clear();
    for (const TriggerPairCache& c : triggerCaches)
        if (c.live) triggerTouches.insert(triggerTouches.end(), c.touching.begin(), c.touching.end());
    std::sort(triggerTouches.begin(), triggerTouches.end());
}

void PhysicsWorld::Impl::CountMoves() {
    ++collisionPasses;
    // Static and trigger objects count their own moves when SyncPoses places them.
    for (Rigidbody* rb : bodies) {
        BodyState& st = *rb->_state;
        const btRigidBody& b = *st.body;
        const bool awake = b.isActive();
        // Only what is awake moves (a move wakes what it moves); one that just fell asleep
        // may still have moved in its last step.
        if (!awake && !st.countedAwake) continue;
        st.countedAwake = awake;
        if (b.getWorldTransform() == st.info.seenPose) continue;
        st.info.seenPose = b.getWorldTransform();
        ++st.info.version;
    }
}

void PhysicsWorld::Impl::Gather(EventList& out) {
    raw.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const Pair* known = nullptr; // the touching pair this manifold last gave a key for
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            Collider* c0 = ColliderOf(o0, p.m_index0);
            Collider* c1 = ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->_state->trigger || c1->_state->trigger;
            if (p.getDistance() > (trigger ? 0.0f : ContactOffset)) continue;
            RawContact rc;
            bool swap = false;
            rc.pair = MakePair(c0, c1, trigger, swap);
            // A pair that was touching already raises nothing and needs no points, only its key
            // once: resting bodies then cost one entry each in the sort below, not four.
            if (known && *known == rc.pair) continue;
            const auto seen = std::lower_bound(pairs.begin(), pairs.end(), rc.pair);
            if (seen != pairs.end() && *seen == rc.pair) {
                known = &*seen;
                raw.push_back(rc);
                continue;
            }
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
            rc.order = static_cast<float>(i);
            raw.push_back(rc);
        }
    }
    Sweep();
    // The trigger pairs of the overlap tests, already sorted, are merged with the points below.
    // Manifold points come before swept ones, each kind in its own order; a total order, so no
    // stable sort (and its buffer) is needed.
    std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
        if (!(x.pair == y.pair)) return x.pair < y.pair;
        if (x.swept != y.swept) return !x.swept;
        if (x.order != y.order) return x.order < y.order;
        return x.point.point.x < y.point.point.x;
    });

    std::vector<Pair>& current = currentPairs;
    current.clear();
    auto velocityOf = [](Collider* c) {
        Rigidbody* rb = c->_state->body;
        return rb && rb->_state ? rb->_state->preVelocity : Vector3(0.0f);
    };
    size_t prev = 0;
    for (size_t i = 0, t = 0; i < raw.size() || t < triggerTouches.size();) {
        const bool fromRaw =
            t == triggerTouches.size() || (i < raw.size() && !(triggerTouches[t] < raw[i].pair));
        const Pair p = fromRaw ? raw[i].pair : triggerTouches[t];
        size_t end = i;
        while (end < raw.size() && raw[end].pair == p)
            ++end;
        while (t < triggerTouches.size() && triggerTouches[t] == p)
            ++t;
        current.push_back(p);
        while (prev < pairs.size() && pairs[prev] < p) {
            if (pairs[prev].trigger)
                out.events.push_back(Event{true, false, pairs[prev], pairs[prev].a, pairs[prev].b});
            ++prev;
        }
        if (prev < pairs.size() && pairs[prev] == p) {
            ++prev;
        } else {
            Event e{p.trigger, true, p, p.a, p.b};
            if (!p.trigger) {
                e.firstContact = static_cast<uint32_t>(out.contacts.size());
                // A pair that only a sweep found touches where the sweep first met it.
                for (size_t k = i; k < end && (k == i || !raw[k].swept); ++k)
                    out.contacts.push_back(raw[k].point);
                e.contactCount = static_cast<uint32_t>(out.contacts.size()) - e.firstContact;
                e.velocityA = velocityOf(p.a);
                e.velocityB = velocityOf(p.b);
            }
            out.events.push_back(e);
        }
        i = end;
    }
    for (; prev < pairs.size(); ++prev)
        if (pairs[prev].trigger)
            out.events.push_back(Event{true, false, pairs[prev], pairs[prev].a, pairs[prev].b});
    pairs.swap(current);
}

namespace {

// Calls fn on every component of the collider's object and, when different, of its body's
// object, while both colliders live. Inactive objects hear nothing.
template <class Fn>
void Notify(std::vector<Ref<Component>>& scratch, Collider& self, const Ref<Collider>& selfRef,
            const Ref<Collider>& otherRef, Fn&& fn) {
    Ref<SceneObject> targets[2] = {Ref<SceneObject>(&self.sceneObject()), {}};
    if (Rigidbody* rb = self.attachedRigidbody())
        if (&rb->sceneObject() != &self.sceneObject()) targets[1] = Ref<SceneObject>(&rb->sceneObject());
    for (const Ref<SceneObject>& target : targets) {
        SceneObject* o = target.Get();
        if (!o || !o->activeInHierarchy()) continue;
        // A handler may add or remove components, or notify in turn (stacking above this
        // list's end): walk a snapshot by index.
        const size_t base = scratch.size();
        for (const auto& c : o->components())
            scratch.emplace_back(c.get());
        const size_t end = scratch.size();
        for (size_t i = base; i < end; ++i) {
            if (!selfRef || !otherRef) break;
            if (Component* c = scratch[i].Get()) fn(*c);
        }
        scratch.resize(base);
        if (!selfRef || !otherRef) return;
    }
}

// Refills a kept collision; assigning the points reuses the list's capacity.
void FillCollision(Collision& col, Collider& self, Collider& other, const ContactPoint* contacts,
                   size_t count, bool flip, const Vector3& selfVelocity, const Vector3& otherVelocity) {
    col.collider = Ref<Collider>(&other);
    col.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
    col.thisCollider = Ref<Collider>(&self);
    col.relativeVelocity = otherVelocity - selfVelocity;
    col.contacts.assign(contacts, contacts + count);
    if (flip)
        for (ContactPoint& p : col.contacts)
            p.normal = -p.normal;
}

} // namespace

void PhysicsWorld::Impl::Deliver(EventList& list) {
    const size_t slot = 2 * deliverDepth;
    while (collisionSlots.size() < slot + 2)
        collisionSlots.emplace_back().contacts.reserve(16); // a pair rarely has more points
    Collision& forA = collisionSlots[slot];
    Collision& forB = collisionSlots[slot + 1];
    struct Depth {
        size_t& depth;
        explicit Depth(size_t& d) : depth(++d) {}
        ~Depth() { --depth; }
    } depth(deliverDepth);
    for (Event& e : list.events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.enter && !std::binary_search(pairs.begin(), pairs.end(), e.pair)) continue; // ended meanwhile
        if (e.trigger) {
            if (e.enter) {
                Notify(notifyScratch, *a, e.a, e.b, [&](Component& c) { c.OnTriggerEnter(*b); });
                if (e.a && e.b)
                    Notify(notifyScratch, *b, e.b, e.a, [&](Component& c) { c.OnTriggerEnter(*a); });
            } else {
                Notify(notifyScratch, *a, e.a, e.b, [&](Component& c) { c.OnTriggerExit(*b); });
                if (e.a && e.b)
                    Notify(notifyScratch, *b, e.b, e.a, [&](Component& c) { c.OnTriggerExit(*a); });
            }
            continue;
        }
        const ContactPoint* contacts = list.contacts.data() + e.firstContact;
        FillCollision(forA, *a, *b, contacts, e.contactCount, false, e.velocityA, e.velocityB);
        FillCollision(forB, *b, *a, contacts, e.contactCount, true, e.velocityB, e.velocityA);
        Notify(notifyScratch, *a, e.a, e.b, [&](Component& c) { c.OnCollisionEnter(forA); });
        if (e.a && e.b) Notify(notifyScratch, *b, e.b, e.a, [&](Component& c) { c.OnCollisionEnter(forB); });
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
        Notify(notifyScratch, *a, ra, rb, [&](Component& c) { c.OnTriggerExit(*b); });
        if (ra && rb) Notify(notifyScratch, *b, rb, ra, [&](Component& c) { c.OnTriggerExit(*a); });
    }
}

} // namespace Platform
