#pragma once
// Static entry to the physics world of the current engine: gravity, the layer collision matrix
// and scene queries.
#include "platform/math/Math.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"

#include <limits>
#include <string>
#include <vector>

namespace Platform {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
// Tappable: only the triggers that ask to be tapped (Collider::tappable), as scene taps do.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide, Tappable };

struct RaycastHit {
    Vector3 point{0.0f};
    // Surface normal of the collider hit, facing the ray.
    Vector3 normal{0.0f};
    // Metres from the ray's origin.
    float distance = 0.0f;
    Ref<Collider> collider;
    // The body the collider belongs to; empty for a static collider.
    Ref<Rigidbody> rigidbody;
    // The body's transform when there is one, else the collider's; null once destroyed.
    Transform* transform() const;
};

class Physics {
public:
    // The physics library's version ("3.24").
    static std::string LibraryVersion();

    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Every layer except "Ignore Raycast" (layer 2).
    static constexpr LayerMask DefaultRaycastLayers{~(1u << 2)};

    // Metres per second squared.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Colliders on layers a and b pass through each other and raise no callbacks.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // The nearest collider along the ray within maxDistance metres. A ray that starts inside a
    // collider does not hit that collider.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(const Ray& ray, float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the sphere, in the world's order.
    static std::vector<Ref<Collider>>
    OverlapSphere(const Vector3& centre, float radius, LayerMask mask = LayerMask::Everything(),
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `results` (cleared first); returns the count.
    static int OverlapSphere(const Vector3& centre, float radius, std::vector<Ref<Collider>>& results,
                             LayerMask mask = LayerMask::Everything(),
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes moved transforms into the world now. Queries do this once per frame by themselves.
    static void SyncTransforms();
};

} // namespace Platform
