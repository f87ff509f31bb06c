#pragma once
// Contacts between a round shape (sphere or capsule) and a box in closed form. Bullet sends these
// pairs through its general convex path (GJK), which costs a ragdoll's every limb on the floor
// and the walls several thousand instructions per step; here they cost a few clamps.
#include <btBulletCollisionCommon.h>

namespace Platform::PhysicsDetail {

// Sphere and capsule against box, both ways round, on the dispatcher.
void RegisterRoundBoxCollision(btCollisionDispatcher& dispatcher);

// The contacts of a segment of radius `radius` (a sphere when both ends meet) against a box of
// half extents `half` at `box`: up to three points, deepest first. `normal` points from the box
// towards the round shape, `onBox` lies on the box's surface and `distance` is negative when they
// overlap. Only points closer than `threshold` are kept.
struct RoundBoxContact {
    btVector3 normal, onBox;
    btScalar distance;
};
int RoundBoxContacts(const btVector3& end0, const btVector3& end1, btScalar radius, const btTransform& box,
                     const btVector3& half, btScalar threshold, RoundBoxContact out[3]);

} // namespace Platform::PhysicsDetail
