/*
 * Finds contact points between a sphere or capsule and a box by clamping points to the box in the
 * box's own frame, and plugs that into Bullet's dispatcher. Registration installs two creators,
 * one for each order of the pair. The algorithm they build reduces the round shape to a segment
 * and a radius, asks RoundBoxContacts for its points and passes them to the manifold result. The
 * contact maths knows nothing of manifolds or pair order, so all the swapping is done in the
 * algorithm.
 */
#include "platform/physics/RoundBoxCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <new>

namespace Platform::PhysicsDetail {

namespace {

// A point against the box, in the box's frame: distance to the surface (negative inside), the
// nearest surface point and the outward normal there.
RoundBoxContact PointAgainstBox(const btVector3& p, const btVector3& half) {
    // Clamping gives the nearest box point when p is outside. A point inside comes back unchanged,
    // which makes `out` zero and sends it to the face search.
    btVector3 q = p;
    q.setMax(-half);
    q.setMin(half);
    const btVector3 out = p - q;
    const btScalar outside2 = out.length2();
    // This compares squares, so anything within 1e-6 of the box takes the face branch, where the
    // normal needs no division by a tiny length.
    if (outside2 > btScalar(1e-12)) {
        const btScalar d = btSqrt(outside2);
        return {out / d, q, d};
    }
    // Inside: out through the nearest face.
    int axis = 0;
    // With half (1, 2, 3) and p (0.5, 0, 0) the gaps are 0.5, 2 and 3, so x wins: normal (1, 0,
    // 0), surface point (1, 0, 0), distance -0.5. On a tie the earlier axis stays.
    btScalar gap = half[0] - btFabs(p[0]);
    for (int i = 1; i < 3; ++i)
        if (half[i] - btFabs(p[i]) < gap) {
            gap = half[i] - btFabs(p[i]);
            axis = i;
        }
    btVector3 normal(0, 0, 0);
    // Zero counts as positive, so a point at the box's centre still gets a unit normal.
    normal[axis] = p[axis] < 0 ? btScalar(-1) : btScalar(1);
    btVector3 onFace = p;
    onFace[axis] = normal[axis] * half[axis];
    return {normal, onFace, -gap};
}

class RoundBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    RoundBoxAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, w0, w1), _manifold(shared), _swapped(swapped) {
        // A manifold passed in belongs to the caller. Otherwise one is taken from the dispatcher
        // and owned here, unless the pair is filtered out; then it stays null and processCollision
        // does nothing.
        if (!_manifold && m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject())) {
            _manifold = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
            _ownManifold = true;
        }
    }
    ~RoundBoxAlgorithm() override {
        if (_ownManifold && _manifold) m_dispatcher->releaseManifold(_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!_manifold) return;
        result->setPersistentManifold(_manifold);
        const btCollisionObjectWrapper* round = _swapped ? w1 : w0;
        const btCollisionObjectWrapper* box = _swapped ? w0 : w1;
        const btCollisionShape* shape = round->getCollisionShape();
        const btTransform& pose = round->getWorldTransform();
        // A sphere leaves both ends at its centre, which RoundBoxContacts treats as a single
        // point.
        btVector3 end0 = pose.getOrigin(), end1 = end0;
        btScalar radius;
        if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            // Bullet's half height leaves out the caps, so the ends are the centres of the two cap
            // spheres.
            const btVector3 half = pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
            end0 -= half;
            end1 += half;
            radius = capsule->getRadius();
        } else {
            radius = static_cast<const btSphereShape*>(shape)->getRadius();
        }
        const btVector3 half =
            static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
        // Points still apart by less than this are reported too, so the solver has contacts before
        // the shapes touch.
        const btScalar threshold =
            _manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
        RoundBoxContact contacts[3];
        const int count =
            RoundBoxContacts(end0, end1, radius, box->getWorldTransform(), half, threshold, contacts);
        // Bullet's points lie on the second object, with the normal pointing from it to the first.
        for (int i = 0; i < count; ++i) {
            // When swapped, the round shape is the second object, so the normal flips and the
            // point moves to the round surface. A sphere of radius 0.5 centred 0.4 above a face at
            // y = 1 has distance -0.1, and its point goes from y = 1 to y = 0.9.
            const RoundBoxContact& c = contacts[i];
            if (_swapped)
                result->addContactPoint(-c.normal, c.onBox + c.normal * c.distance, c.distance);
            else
                result->addContactPoint(c.normal, c.onBox, c.distance);
        }
        // Refreshing drops old points that have drifted apart; a shared manifold is left for its
        // owner to refresh.
        if (_ownManifold) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1); // the world's sweeps and Bullet's swept spheres handle fast bodies
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // Only an owned manifold is listed, as a shared one is its owner's to report.
        if (_manifold && _ownManifold) manifolds.push_back(_manifold);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RoundBoxAlgorithm));
            return new (memory) RoundBoxAlgorithm(ci.m_manifold, ci, w0, w1, m_swapped);
        }
    };

private:
    btPersistentManifold* _manifold = nullptr;
    bool _ownManifold = false;
    bool _swapped = false;
};

} // namespace

int RoundBoxContacts(const btVector3& end0, const btVector3& end1, btScalar radius, const btTransform& box,
                     const btVector3& half, btScalar threshold, RoundBoxContact out[3]) {
    // The inverse assumes a pose without scale, which also keeps distances the same in both
    // frames.
    const btTransform toBox = box.inverse();
    const btVector3 a = toBox(end0), b = toBox(end1);
    const btVector3 along = b - a;
    const btScalar length2 = along.length2();
    RoundBoxContact found[3];
    int candidates = 0;
    found[candidates++] = PointAgainstBox(a, half);
    if (length2 > btScalar(1e-12)) {
        found[candidates++] = PointAgainstBox(b, half);
        // The segment's point nearest the box, by projecting back and forth between the two
        // (both convex, so it converges): a capsule lying across an edge touches there, not at
        // its ends. Ends that lie on the box (a limb flat on the floor) need no third point.
        btScalar t = btScalar(0.5);
        // Take half extents of 1 and a segment from (0, 2.5, 0) to (2.5, 0, 0). The midpoint
        // (1.25, 1.25, 0) clamps to the edge (1, 1, 0), which projects back to t = 0.5. Its
        // distance is about 0.35, while both ends are 1.5 away.
        for (int i = 0; i < 8; ++i) {
            btVector3 q = a + along * t;
            q.setMax(-half);
            q.setMin(half);
            t = btClamped((q - a).dot(along) / length2, btScalar(0), btScalar(1));
        }
        constexpr btScalar EndZone = btScalar(0.02);
        if (t > EndZone && t < 1 - EndZone) {
            const RoundBoxContact middle = PointAgainstBox(a + along * t, half);
            constexpr btScalar Closer = btScalar(1e-3);
            // A capsule parallel to a face has equal distances all along, so the margin stops a
            // needless middle point there.
            if (middle.distance < std::min(found[0].distance, found[1].distance) - Closer)
                found[candidates++] = middle;
        }
    }
    int count = 0;
    for (int i = 0; i < candidates; ++i) {
        const RoundBoxContact& c = found[i];
        // Until here distances are measured from the core segment; taking off the radius turns
        // them into surface distances.
        const btScalar distance = c.distance - radius;
        if (distance >= threshold) continue;
        out[count++] = {box.getBasis() * c.normal, box(c.onBox), distance};
    }
    std::sort(out, out + count,
              [](const RoundBoxContact& x, const RoundBoxContact& y) { return x.distance < y.distance; });
    return count;
}

void RegisterRoundBoxCollision(btCollisionDispatcher& dispatcher) {
    // The dispatcher keeps only pointers to these, so they must outlive it; hence the statics.
    static RoundBoxAlgorithm::CreateFunc roundFirst(false), boxFirst(true);
    for (int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, &roundFirst);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, &boxFirst);
    }
}

} // namespace Platform::PhysicsDetail
