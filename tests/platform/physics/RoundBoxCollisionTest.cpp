// Sphere and capsule contacts against boxes in closed form: the same deepest point as Bullet's
// general convex test, both ends of a limb lying flat, and limbs that land and lie still.
#include "platform/physics/RoundBoxCollision.h"

#include "PhysicsTestSupport.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

using namespace Platform;
using namespace PhysicsTest;
using Platform::PhysicsDetail::RoundBoxContact;
using Platform::PhysicsDetail::RoundBoxContacts;

namespace {

// The round shape is a segment through the centre, thickened by the radius. The box is given by
// its transform and half sizes, as Bullet's box shape takes them.
struct Case {
    const char* name;
    btVector3 centre;
    btQuaternion rotation; // the capsule's axis is its local Y
    float halfSegment;     // 0: a sphere
    float radius;
    btTransform box;
    btVector3 half;
};

btTransform At(float x, float y, float z, const btQuaternion& q = btQuaternion::getIdentity()) {
    return btTransform(q, btVector3(x, y, z));
}

// Bullet's GJK and EPA on the same pair: distance and normal from the box towards the round shape.
btPointCollector Reference(const Case& c) {
    btSphereShape sphere(c.radius);
    // Bullet's capsule height is the distance between the cap centres, without the caps, hence
    // twice the half segment.
    btCapsuleShape capsule(c.radius, 2.0f * c.halfSegment);
    btBoxShape box(c.half);
    box.setMargin(0.0f); // Bullet's margin rounds a box's edges; the closed form keeps them sharp
    const btConvexShape* round = c.halfSegment > 0.0f ? static_cast<btConvexShape*>(&capsule) : &sphere;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    // GJK measures the distance while the segment or point inside the round shape stays outside
    // the box. Once that core itself is inside, as with the limb deep in the block, the EPA solver
    // supplies the depth.
    btGjkPairDetector gjk(round, &box, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    // The round shape goes in as A and the box as B, so the normal on B points away from the box,
    // the same way as the contacts it is compared with.
    input.m_transformA = btTransform(c.rotation, c.centre);
    input.m_transformB = c.box;
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    return out;
}

} // namespace

// Every case is solved twice, in closed form and by Bullet, and the first contact is compared with
// Bullet's single closest point. Distances are signed, negative when sunk in: a sphere of radius
// 0.1 centred 0.07 above the floor gives -0.03, and one at 0.12 gives 0.02.
TEST(RoundBoxCollision, DeepestPointMatchesBulletsConvexTest) {
    const btQuaternion flat(btVector3(0, 0, 1), SIMD_HALF_PI); // axis along X
    const btQuaternion tilted(btVector3(0, 0, 1), 0.5f);
    const btQuaternion turned(btVector3(0, 1, 0), 0.7f);
    const btVector3 floor(5.0f, 0.5f, 5.0f);
    // With a half height of 0.5 the centre at -0.5 puts the floor's top face at y = 0, so a
    // centre's y is also its height above the floor.
    const btTransform floorAt = At(0, -0.5f, 0);
    const Case cases[] = {
        {"sphere above a face",
         {0.3f, 0.12f, -0.2f},
         btQuaternion::getIdentity(),
         0.0f,
         0.1f,
         floorAt,
         floor},
        {"sphere sunk into a face",
         {0.3f, 0.07f, -0.2f},
         btQuaternion::getIdentity(),
         0.0f,
         0.1f,
         floorAt,
         floor},
        {"sphere off an edge", {5.05f, 0.06f, 0.0f}, btQuaternion::getIdentity(), 0.0f, 0.1f, floorAt, floor},
        {"sphere off a corner",
         {5.04f, 0.05f, 5.03f},
         btQuaternion::getIdentity(),
         0.0f,
         0.1f,
         floorAt,
         floor},
        {"limb flat, sunk 1 cm", {0.0f, 0.06f, 0.0f}, flat, 0.2f, 0.07f, floorAt, floor},
        {"limb tilted on one end", {0.0f, 0.3f, 0.0f}, tilted, 0.25f, 0.05f, floorAt, floor},
        {"limb across an edge", {5.0f, 0.09f, 1.0f}, turned * flat, 0.3f, 0.1f, floorAt, floor},
        {"limb against a turned wall",
         {1.2f, 1.0f, 0.3f},
         btQuaternion::getIdentity(),
         0.3f,
         0.08f,
         At(2.0f, 1.0f, 0.0f, btQuaternion(btVector3(0, 1, 0), 0.4f)),
         btVector3(0.75f, 1.0f, 0.75f)},
        {"limb deep in a thick block",
         {0.0f, -0.3f, 0.0f},
         btQuaternion::getIdentity(),
         0.1f,
         0.05f,
         floorAt,
         floor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half the segment as a vector, so centre minus and plus it are the two ends. With a half
        // segment of 0 the ends coincide and the shape is a sphere.
        const btVector3 axis = quatRotate(c.rotation, btVector3(0, 1, 0)) * c.halfSegment;
        RoundBoxContact found[3];
        const int n =
            RoundBoxContacts(c.centre - axis, c.centre + axis, c.radius, c.box, c.half, 0.05f, found);
        const btPointCollector ref = Reference(c);
        ASSERT_TRUE(ref.m_hasResult);
        // The checks below read the first contact, so the test has to stop here if there is none.
        ASSERT_GE(n, 1);
        // The tolerance of 2 mm leaves room for the iterative reference. The dot product above
        // 0.99 keeps the two normals within about 8 degrees.
        EXPECT_NEAR(found[0].distance, ref.m_distance, 2e-3f);
        EXPECT_GT(found[0].normal.dot(ref.m_normalOnBInWorld), 0.99f);
        // The point lies on the box's surface, under the round shape.
        const btVector3 local = c.box.inverse()(found[0].onBox);
        // Checked in the box's own frame, so the same bounds hold for the turned wall as for the
        // level floor.
        const btVector3 slack = c.half + btVector3(1e-4f, 1e-4f, 1e-4f);
        EXPECT_TRUE(btFabs(local.x()) <= slack.x() && btFabs(local.y()) <= slack.y() &&
                    btFabs(local.z()) <= slack.z());
        // Contacts come deepest first. That order is what allows the first one to be compared with
        // the reference.
        for (int i = 1; i < n; ++i)
            EXPECT_LE(found[i - 1].distance, found[i].distance);
    }
}

// A level limb needs a contact under each end, as a single one would leave it free to tip. Here
// both ends are 0.06 up with radius 0.07, so each contact is 0.01 deep.
TEST(RoundBoxCollision, LimbLyingFlatTouchesAtBothEndsAndAFarOneNotAtAll) {
    const btTransform floorAt = At(0, -0.5f, 0);
    const btVector3 floor(5.0f, 0.5f, 5.0f);
    RoundBoxContact found[3];
    ASSERT_EQ(
        RoundBoxContacts({-0.2f, 0.06f, 0.0f}, {0.2f, 0.06f, 0.0f}, 0.07f, floorAt, floor, 0.02f, found), 2);
    for (const RoundBoxContact& c : {found[0], found[1]}) {
        EXPECT_NEAR(c.distance, -0.01f, 1e-5f);
        EXPECT_NEAR(c.normal.y(), 1.0f, 1e-5f);
        // The order of the two ends is left open, so only the size of x is checked.
        EXPECT_NEAR(btFabs(c.onBox.x()), 0.2f, 1e-5f);
        EXPECT_NEAR(c.onBox.y(), 0.0f, 1e-5f);
    }
    // At height 0.2 the gap is 0.2 - 0.07 = 0.13, well beyond the 0.02 passed as the limit, so
    // nothing is reported.
    EXPECT_EQ(RoundBoxContacts({-0.2f, 0.2f, 0.0f}, {0.2f, 0.2f, 0.0f}, 0.07f, floorAt, floor, 0.02f, found),
              0);
}

// Runs the contacts through the whole simulation. The tilted capsule first lands on one end and
// has to topple until it lies flat, so it ends in the same state as the one dropped level.
TEST(RoundBoxCollision, DroppedLimbsLandAndLieStillOnTheFloor) {
    struct Drop {
        const char* name;
        Quaternion rotation;
        // The height here is the collider's full height with both caps, unlike the half segment
        // used in the table above.
        float radius, height; // height 0: a sphere
    };
    const Drop drops[] = {
        {"capsule flat", glm::angleAxis(Mathf::PI / 2, Vector3(0, 0, 1)), 0.07f, 0.6f},
        {"capsule tilted", glm::angleAxis(0.6f, Vector3(0, 0, 1)), 0.05f, 0.45f},
        {"ball", Quaternion(1, 0, 0, 0), 0.1f, 0.0f},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.name);
        // A new engine per drop gives each limb its own scene, so an earlier one cannot be in the
        // way.
        Engine engine;
        Ground();
        SceneObject& limb = Make("Limb", {0.0f, 1.0f, 0.0f});
        limb.transform().SetRotation(d.rotation);
        if (d.height > 0.0f) {
            auto& c = limb.AddComponent<CapsuleCollider>();
            c.SetRadius(d.radius);
            c.SetHeight(d.height);
        } else {
            AddSphere(limb, d.radius);
        }
        Rigidbody& rb = AddBody(limb);
        // Long enough for the fall, the settling and the rest that a body needs before it goes to
        // sleep.
        engine.Advance(5.0f);
        EXPECT_TRUE(rb.IsSleeping());
        EXPECT_LT(glm::length(rb.velocity()), 0.05f);
        // Lying on the floor: the centre one radius up (a capsule ends flat), not sunk into it.
        EXPECT_NEAR(limb.transform().position().y, d.radius, 0.01f);
        const Vector3 axis = limb.transform().rotation() * Vector3(0, 1, 0);
        if (d.height > 0.0f) {
            // The axis has length 1, so a y below 0.05 means it is within about 3 degrees of
            // level. A ball has no axis to check.
            EXPECT_LT(std::fabs(axis.y), 0.05f);
        }
    }
}
