/*
 * Forwards each static physics call to the world that PhysicsWorld::Get() returns at that moment,
 * and keeps no state of its own. Gravity, the trigger default and the layer matrix therefore live
 * in that world, and so do the query results until they are handed back. The three Raycast forms
 * meet in one world method that takes a pointer for the hit, and the two OverlapSphere forms meet
 * in the one that fills a vector.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

#include <LinearMath/btScalar.h>

namespace Platform {

// Bullet packs its version into one integer, major times 100 plus minor: 324 splits into 3 and 24
// and reads "3.24".
std::string Physics::LibraryVersion() {
    const int v = btGetVersion();
    return std::to_string(v / 100) + "." + std::to_string(v % 100);
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Get().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Get().SetQueriesHitTriggers(hit);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b);
}

// On a miss `hit` keeps whatever the caller had in it, so read it only when this returns true.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(ray, &hit, maxDistance, mask, triggers);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(ray, nullptr, maxDistance, mask, triggers);
}
// The direction may have any length but zero: the world normalises it, so distances stay in
// metres.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(Ray(origin, direction), &hit, maxDistance, mask, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(ray, maxDistance, mask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& centre, float radius, LayerMask mask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<Ref<Collider>> out;
    PhysicsWorld::Get().OverlapSphere(centre, radius, out, mask, triggers);
    return out;
}
// Reusing one vector across calls saves allocations, since clearing keeps its capacity.
int Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Ref<Collider>>& results,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(centre, radius, results, mask, triggers);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

} // namespace Platform
