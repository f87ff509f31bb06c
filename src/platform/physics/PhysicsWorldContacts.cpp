// Contacts: gathered from Bullet's manifolds after the step, compared with the last step's
// pairs, and delivered to the components once the world is consistent again.
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/SceneObject.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <algorithm>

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

} // namespace Platform
