#pragma once
// Exact tests on the three collider shapes placed in the world: the queries' and the trigger
// overlaps' (a trigger needs only yes or no, which costs far less than Bullet's contact points).
#include "platform/physics/PhysicsInternal.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace Platform::PhysicsDetail {

struct WorldShape {
    const ScaledShape* s;
    Vector3 centre;
    glm::mat3 axes; // columns: the shape's local axes in world space
};

WorldShape ShapeInWorld(const ColliderState& st, const btTransform& pose);
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
bool SphereOverlaps(const Vector3& c, float r, const WorldShape& w);
// Touching counts as overlapping.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Calls fn(collider, pose) for each collider of a Bullet object: its own, or each child of a
// body's compound.
template <class Fn> void ForEachCollider(const btCollisionObject* object, Fn&& fn) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) return;
    if (info->kind != ObjectKind::Body || !object->getCollisionShape()->isCompound()) {
        if (info->collider) fn(*info->collider, object->getWorldTransform());
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (auto* c = static_cast<Collider*>(compound->getChildShape(i)->getUserPointer()))
            fn(*c, object->getWorldTransform() * compound->getChildTransform(i));
}

} // namespace Platform::PhysicsDetail
