// Ray casts and sphere overlaps: Bullet's broadphase finds the candidates, exact tests on the
// three shapes decide (so distances do not depend on the ray's length).
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/ShapeTests.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Platform {

using namespace PhysicsDetail;

namespace {

// Far enough for any level; the broadphase needs a finite segment.
constexpr float BroadphaseReach = 1e5f;

// `t` is the distance along the ray in metres, which holds only because CastRay passes a unit
// direction to the shape tests.
struct RayHit {
    float t;
    Vector3 normal;
};

// Solves t*t + 2*b*t + cc = 0 for the nearer root; the missing leading factor relies on `d` being
// unit length. From (0,0,-5) along +z to a unit sphere at the origin, b = -5, cc = 24 and disc =
// 1, so t = 5 - 1 = 4 with normal (0,0,-1).
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, RayHit& hit) {
    const Vector3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc < 0.0f) return false; // starts inside
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f) return false;
    hit.t = t;
    hit.normal = Normalized(o + d * t - c);
    return true;
}

// Slab test in the box's own frame: the ray is inside the box where its intervals between the
// three face pairs overlap, so the latest entry is the hit. The transpose serves as the inverse
// because the axes are orthonormal. With half extents 1, a local origin (-3,0,0) and direction +x,
// the x slab gives 2 to 4, so t = 2 through the -x face.
bool RayBox(const Vector3& o, const Vector3& d, const WorldShape& w, RayHit& hit) {
    const Vector3 lo = glm::transpose(w.axes) * (o - w.centre);
    const Vector3 ld = glm::transpose(w.axes) * d;
    const Vector3& h = w.s->halfExtents;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, dividing would give infinities or NaN. The ray either
        // runs outside the slab and misses, or this axis sets no limit.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - lo[i]) / ld[i];
        float t2 = (h[i] - lo[i]) / ld[i];
        float s = -1.0f; // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0.0f) return false; // starts inside (or behind)
    hit.t = tmin;
    hit.normal = w.axes[axis] * sign;
    return true;
}

// Takes the nearest of three hits: the side of the cylinder and the two cap spheres. Cap surface
// hidden within the cylinder cannot win wrongly, as a ray from outside meets the side first.
bool RayCapsule(const Vector3& o, const Vector3& d, const WorldShape& w, RayHit& hit) {
    const Vector3 axis = w.axes[w.s->axis];
    const Vector3 a = w.centre - axis * w.s->halfSegment;
    const Vector3 b = w.centre + axis * w.s->halfSegment;
    const float r = w.s->radius;
    if (glm::length(o - ClosestOnSegment(o, a, b)) < r) return false; // starts inside
    float best = std::numeric_limits<float>::infinity();
    // The side: distance to the axis line equals r, between the caps.
    const Vector3 ba = b - a, oa = o - a;
    const float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    // The squared segment length times the squared sine of the angle between ray and axis. It
    // nears zero for a ray along the axis or a capsule with no straight part, where only the caps
    // can be hit.
    const float k2 = baba - bard * bard;
    if (k2 > 1e-10f) {
        const float k1 = baba * glm::dot(oa, d) - baoa * bard;
        const float k0 = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
        const float disc = k1 * k1 - k2 * k0;
        if (disc >= 0.0f) {
            const float t = (-k1 - std::sqrt(disc)) / k2;
            // `y` is the position along the segment scaled by its squared length, so 0 and `baba`
            // are the cap centres. For a segment from (0,-1,0) to (0,1,0), r = 0.5 and a ray from
            // (-3,0,0) along +x: k2 = 4, k1 = -12, k0 = 35, so t = 2.5 and y = 2 of 4, halfway.
            const float y = baoa + t * bard;
            if (t >= 0.0f && y > 0.0f && y < baba) best = t;
        }
    }
    RayHit cap;
    if (RaySphere(o, d, a, r, cap)) best = std::min(best, cap.t);
    if (RaySphere(o, d, b, r, cap)) best = std::min(best, cap.t);
    if (!std::isfinite(best)) return false;
    const Vector3 p = o + d * best;
    hit.t = best;
    // Measuring from the closest segment point gives the right normal for side and caps alike.
    hit.normal = Normalized(p - ClosestOnSegment(p, a, b));
    return true;
}

bool RayShape(const Vector3& o, const Vector3& d, const WorldShape& w, RayHit& hit) {
    switch (w.s->kind) {
    case ColliderShape::Kind::Box:
        return RayBox(o, d, w, hit);
    case ColliderShape::Kind::Sphere:
        return RaySphere(o, d, w.centre, w.s->radius, hit);
    case ColliderShape::Kind::Capsule:
        return RayCapsule(o, d, w, hit);
    }
    return false;
}

// Only collects objects; the exact tests run once the broadphase walk is over.
struct Candidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct BoxCandidates : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Judges by the trigger flag and layer the collider was built with. `hitTriggers` must already
// have UseGlobal resolved, and Tappable bypasses it to ask the collider itself. Solid colliders
// face only the mask.
bool Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers, bool hitTriggers) {
    const ColliderState& st = *Access::State(c);
    if (st.trigger && !(triggers == QueryTriggerInteraction::Tappable ? c.tappable() : hitTriggers))
        return false;
    return mask.Contains(st.layer);
}

} // namespace

namespace {

// Calls `onHit` for each accepted collider in broadphase order, not by distance. `onHit` must not
// start another query, which would clear the shared scratch list while it is being walked.
template <class Fn>
void CastRay(PhysicsWorld::Impl& impl, const Ray& ray, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers, Fn&& onHit) {
    impl.SyncForQuery();
    const Vector3 d = Normalized(ray.direction);
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (d == Vectors::zero || !(maxDistance > 0.0f)) return;
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                 ? impl.queriesHitTriggers
                                 : triggers == QueryTriggerInteraction::Collide;
    // Only the candidate search is capped; the exact hits are still compared with the caller's own
    // `maxDistance`.
    const float reach = std::min(maxDistance, BroadphaseReach);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + d * reach);

    std::vector<const btCollisionObject*>& found = impl.queryScratch;
    found.clear();
    Candidates cb;
    cb.out = &found;
    const btVector3 dir = ToBt(d);
    for (int i = 0; i < 3; ++i) {
        // Bullet's tree walk reads these precomputed values instead of the direction. A zero
        // component gets a huge inverse to avoid dividing by zero.
        cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    // `dir` is unit length, so this is the segment's length in metres.
    cb.m_lambda_max = dir.dot(to - from);
    impl.broadphase.rayTest(from, to, cb);

    for (const btCollisionObject* object : found)
        ForEachCollider(object, [&](Collider& c, const btTransform& pose) {
            if (!Accepts(c, mask, triggers, hitTriggers)) return;
            RayHit h;
            // A bounding box can begin within range while the surface lies beyond it, hence the
            // second distance check.
            if (!RayShape(ray.origin, d, ShapeInWorld(*Access::State(c), pose), h) || h.t > maxDistance)
                return;
            RaycastHit hit;
            hit.distance = h.t;
            hit.point = ray.origin + d * h.t;
            hit.normal = h.normal;
            hit.collider = Ref<Collider>(&c);
            hit.rigidbody = Ref<Rigidbody>(Access::State(c)->body);
            onHit(hit);
        });
}

} // namespace

// On equal distances the collider found first stays, because the comparison is strict.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    bool any = false;
    RaycastHit best;
    CastRay(*_impl, ray, maxDistance, mask, triggers, [&](const RaycastHit& h) {
        if (!any || h.distance < best.distance) best = h;
        any = true;
    });
    if (any && hit) *hit = best;
    return any;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    CastRay(*_impl, ray, maxDistance, mask, triggers, [&](const RaycastHit& h) { hits.push_back(h); });
    // A stable sort leaves hits at equal distance in the order the broadphase gave them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Ref<Collider>>& results,
                                LayerMask mask, QueryTriggerInteraction triggers) {
    results.clear();
    _impl->SyncForQuery();
    // Zero is allowed and tests a point; a negative or NaN radius leaves `results` empty.
    if (!(radius >= 0.0f)) return 0;
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                 ? _impl->queriesHitTriggers
                                 : triggers == QueryTriggerInteraction::Collide;
    std::vector<const btCollisionObject*>& found = _impl->queryScratch;
    found.clear();
    BoxCandidates cb;
    cb.out = &found;
    const btVector3 r(radius, radius, radius);
    // The search box is a cube around the sphere, so its corners lie 1.73 radii out;
    // SphereOverlaps then drops what only the corners touch.
    _impl->broadphase.aabbTest(ToBt(centre) - r, ToBt(centre) + r, cb);
    for (const btCollisionObject* object : found)
        ForEachCollider(object, [&](Collider& c, const btTransform& pose) {
            if (Accepts(c, mask, triggers, hitTriggers) &&
                SphereOverlaps(centre, radius, ShapeInWorld(*Access::State(c), pose)))
                results.emplace_back(&c);
        });
    return static_cast<int>(results.size());
}

} // namespace Platform
