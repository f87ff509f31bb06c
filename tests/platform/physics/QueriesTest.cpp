// Ray casts and sphere overlaps: nearest hit, masks, the trigger rule and exact distances.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace PhysicsTest;

namespace {

// Along +z from the origin: a trigger at 2, a box at 5 (layer 8), a sphere at 10 (layer 9) and
// a capsule on a kinematic body at 15 (layer 10).
struct QueryScene {
    // Must stay the first member: members are initialised in declaration order, and the Make calls
    // below need the engine's scene.
    Engine engine;
    SceneObject& trigger = Make("Trigger", {0.0f, 0.0f, 2.0f});
    SceneObject& box = Make("Box", {0.0f, 0.0f, 5.0f});
    SceneObject& sphere = Make("Sphere", {0.0f, 0.0f, 10.0f});
    SceneObject& holder = Make("Holder", {0.0f, 0.0f, 15.0f});
    // The collider sits on a child while the body sits on the parent, so a hit can show that it
    // reports the body's object and not the collider's.
    SceneObject& capsule = Make("Capsule", {0.0f, 0.0f, 15.0f}, &holder.transform());
    Rigidbody* body = nullptr;

    QueryScene() {
        AddBox(trigger, {1.0f, 1.0f, 1.0f}, true);
        box.SetLayer(8);
        AddBox(box, {1.0f, 1.0f, 1.0f});
        sphere.SetLayer(9);
        AddSphere(sphere, 0.5f);
        capsule.SetLayer(10);
        auto& c = capsule.AddComponent<CapsuleCollider>();
        c.SetRadius(0.25f);
        // The height includes both caps. The capsule therefore spans z = 14 to 16, with cap
        // centres at 14.25 and 15.75.
        c.SetHeight(2.0f);
        c.SetDirection(2); // lies along the ray
        body = &AddBody(holder, 1.0f, false, true);
    }
};

// Sets one bit per listed layer: {0, 9, 10} gives 1 + 512 + 1024 = 1537. Layers must lie in 0 to
// 31, as a larger shift of a 32-bit value is undefined.
LayerMask MaskOf(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers)
        m.value |= 1u << l;
    return m;
}

} // namespace

// Each case fires the same ray along +z and varies only the mask and the trigger rule. An explicit
// Ignore or Collide must win over the global setting, which counts only under UseGlobal.
TEST(Queries, RaycastFindsTheNearestAcceptedCollider) {
    QueryScene s;
    const LayerMask all = LayerMask::Everything();
    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        bool hitTriggers; // the global setting
        const char* expected;
        // Measured to the near surface, not the centre: the box at 5 with half size 0.5 is met at
        // 4.5, the sphere at 10 with radius 0.5 at 9.5. Not read when no hit is expected.
        float distance;
    } cases[] = {
        {"nearest solid", all, QueryTriggerInteraction::UseGlobal, false, "Box", 4.5f},
        {"triggers by the global rule", all, QueryTriggerInteraction::UseGlobal, true, "Trigger", 1.5f},
        {"triggers ignored despite the global rule", all, QueryTriggerInteraction::Ignore, true, "Box", 4.5f},
        {"triggers asked for", all, QueryTriggerInteraction::Collide, false, "Trigger", 1.5f},
        {"mask skips the box", MaskOf({0, 9, 10}), QueryTriggerInteraction::Ignore, true, "Sphere", 9.5f},
        {"capsule end on", MaskOf({10}), QueryTriggerInteraction::Ignore, true, "Capsule", 14.0f},
        {"nothing on the mask", MaskOf({3}), QueryTriggerInteraction::Collide, true, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        // The setting is shared by all queries, so every case sets it itself and does not depend
        // on the case before.
        Physics::SetQueriesHitTriggers(c.hitTriggers);
        RaycastHit hit;
        const bool any =
            Physics::Raycast(Ray(Vector3(0.0f), Vectors::forward), hit, 100.0f, c.mask, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr) << c.name;
        // After a miss there is no collider to read, so the checks below must be skipped.
        if (!any) continue;
        EXPECT_EQ(hit.collider->sceneObject().name(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        // The ray starts at the origin and runs along +z, so the point's z equals the distance.
        // The surfaces are met head on, which makes the normal point straight back.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << c.name;
    }

    Physics::SetQueriesHitTriggers(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0.0f), Vectors::forward), hit, 100.0f, MaskOf({10})));
    // The capsule was hit, yet the hit names the body on its parent, and the hit's transform is
    // that of the body's object.
    EXPECT_EQ(hit.rigidbody.Get(), s.body);
    EXPECT_EQ(hit.transform(), &s.holder.transform());
    // Short of the box, and a miss beside everything.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0.0f), Vectors::forward), 4.0f, MaskOf({8})));
    // Nothing in the scene reaches further than 0.5 from the z axis, so a parallel ray at x = 3
    // passes it all.
    EXPECT_FALSE(Physics::Raycast(Ray({3.0f, 0.0f, 0.0f}, Vectors::forward), 100.0f));
}

// The first ray starts at the box's centre. The box must not be reported, neither at distance 0
// nor at its far face, which leaves the sphere as the nearest hit.
TEST(Queries, RaycastFromInsideSkipsThatColliderAndHitsSidesExactly) {
    QueryScene s;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.0f, 0.0f, 5.0f}, Vectors::forward), hit, 100.0f,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Sphere");

    // Down onto the capsule's side and onto the sphere at an angle.
    ASSERT_TRUE(Physics::Raycast(Ray({0.0f, 5.0f, 15.3f}, Vectors::down), hit));
    // z = 15.3 lies between the cap centres, so the ray meets the straight side. Its top is at y =
    // 0.25, and 5 - 0.25 = 4.75.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // From (0, 10, 0) this diagonal runs through (0, 0, 10), the sphere's centre. The hit point
    // must then be exactly one radius, 0.5, from that centre.
    const Vector3 dir = Normalized(Vector3(0.0f, -1.0f, 1.0f));
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0.0f, 10.0f, 0.0f), dir), hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Sphere");
    EXPECT_NEAR(Distance(hit.point, s.sphere.transform().position()), 0.5f, 1e-4f);
}

TEST(Queries, RaycastAllListsHitsNearestFirstAndFollowsMovedColliders) {
    QueryScene s;
    auto hits = Physics::RaycastAll(Ray(Vector3(0.0f), Vectors::forward), 100.0f, LayerMask::Everything(),
                                    QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (const auto& h : hits)
        names.push_back(h.collider->sceneObject().name());
    // Compared without sorting, because the order from near to far is part of what is tested.
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Box", "Sphere", "Capsule"}));

    // A static collider moved by game code is found where it now is, within the same frame.
    s.box.transform().SetPosition({0.0f, 0.0f, 1.0f});
    // No physics step runs between the move and the ray, so the new position is handed over
    // explicitly. The box at z = 1 then has its near face at 0.5.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0.0f), Vectors::forward), hit, 100.0f, LayerMask::Everything(),
                                 QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
}

// Touching counts as overlap. A sphere at z = 3.5 with radius 1 just reaches the trigger's far
// face at 2.5 and the box's near face at 4.5, while radius 0.9 reaches neither. For the last two
// cases the capsule's surface is 0.6 - 0.25 = 0.35 away at z = 15.5, but about 0.40 away at z =
// 16, so radius 0.36 separates them.
TEST(Queries, OverlapSphereReturnsCollidersInRangeOnTheMask) {
    QueryScene s;
    struct Case {
        Vector3 centre;
        float radius;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    } cases[] = {
        {{0.0f, 0.0f, 3.5f},
         1.0f,
         LayerMask::Everything(),
         QueryTriggerInteraction::Collide,
         {"Trigger", "Box"}},
        {{0.0f, 0.0f, 3.5f}, 1.0f, LayerMask::Everything(), QueryTriggerInteraction::Ignore, {"Box"}},
        {{0.0f, 0.0f, 3.5f}, 0.9f, LayerMask::Everything(), QueryTriggerInteraction::Collide, {}},
        // The box's corner (0.5, 0.5, 4.5) is 0.866 from (1, 1, 4).
        {{1.0f, 1.0f, 4.0f}, 0.9f, LayerMask::Everything(), QueryTriggerInteraction::Ignore, {"Box"}},
        {{1.0f, 1.0f, 4.0f}, 0.85f, LayerMask::Everything(), QueryTriggerInteraction::Ignore, {}},
        {{0.0f, 0.0f, 12.0f},
         2.1f,
         LayerMask::Everything(),
         QueryTriggerInteraction::Ignore,
         {"Sphere", "Capsule"}},
        {{0.0f, 0.0f, 12.0f}, 2.1f, MaskOf({10}), QueryTriggerInteraction::Ignore, {"Capsule"}},
        // Beside the capsule's side (0.6 from its axis), then past its rounded end.
        {{0.0f, 0.6f, 15.5f}, 0.36f, MaskOf({10}), QueryTriggerInteraction::Ignore, {"Capsule"}},
        {{0.0f, 0.6f, 16.0f}, 0.36f, MaskOf({10}), QueryTriggerInteraction::Ignore, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const Ref<Collider>& r : Physics::OverlapSphere(c.centre, c.radius, c.mask, c.triggers))
            names.push_back(r->sceneObject().name());
        // Both lists are sorted before they are compared, so a case does not depend on the order
        // in which the overlap reports colliders.
        std::sort(names.begin(), names.end());
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.centre.x << " " << c.centre.y << " " << c.centre.z << " r "
                                   << c.radius;
    }
}

// No step runs anywhere in this test: each ray must already see the collider that was just added,
// disabled or enabled again.
TEST(Queries, NewAndDisabledCollidersAreSeenAtOnce) {
    Engine engine;
    SceneObject& wall = Make("Wall", {0.0f, 0.0f, 3.0f});
    BoxCollider& box = AddBox(wall, {4.0f, 4.0f, 0.2f});
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(0.0f), Vectors::forward)));
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0.0f), Vectors::forward)));
    // The layer changes while the collider is disabled, so enabling it must bring it back under
    // the new layer and not the old one.
    wall.SetLayer(2); // "Ignore Raycast" is left out of the default mask
    box.SetEnabled(true);
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0.0f), Vectors::forward)));
    // Finding the wall with every layer allowed shows that the collider is live again and that the
    // miss above came from the mask alone.
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(0.0f), Vectors::forward), 10.0f, LayerMask::Everything()));
}
