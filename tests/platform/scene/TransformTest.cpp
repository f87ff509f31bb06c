/*
 * Checks the transform hierarchy by building small chains of objects, changing local or world
 * poses, and comparing the world values read back with ones worked out by hand. World poses are
 * cached, so several tests read first, change an ancestor and read again to catch a stale value.
 * The tests hold plain references into the fixture engine's scene, and these must stay valid while
 * further objects are created.
 */
#include "platform/engine/Engine.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // Declared before scene, which is bound from engine.scene() during construction; in the other
    // order it would be read from an engine that is not yet built.
    Engine engine;
    Scene& scene = engine.scene();
};

TEST_F(TransformTest, ChildWorldPoseFollowsParentChain) {
    Transform& a = scene.CreateObject("A").transform();
    Transform& b = scene.CreateObject("B", &a).transform();
    Transform& c = scene.CreateObject("C", &b).transform();
    a.SetLocalPosition({1, 0, 0});
    a.SetLocalRotation(Euler(0, 90, 0));
    b.SetLocalPosition({0, 0, 2}); // 2 forward of A, which faces +X
    b.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 1, 0});
    ExpectNear(b.position(), {3, 0, 0});
    // B's scale doubles C's offset of 1, so C sits 2 above B.
    ExpectNear(c.position(), {3, 2, 0});
    ExpectNear(c.forward(), {1, 0, 0});

    // Moving the root after the children were read must refresh their cached poses.
    a.SetPosition({0, 5, 0});
    ExpectNear(c.position(), {2, 7, 0});
    ExpectNear(c.InverseTransformPoint(c.position()), {0, 0, 0});
    // B is now at (2, 5, 0); one local unit forward, doubled by B's scale, adds 2 along +X.
    ExpectNear(b.TransformPoint({0, 0, 1}), {4, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    Transform& p = scene.CreateObject("P").transform();
    p.SetPositionAndRotation({10, 0, 0}, Euler(0, 180, 0));
    p.SetLocalScale({2, 2, 2});

    Transform& kept = scene.CreateObject("Kept").transform();
    kept.SetPosition({1, 2, 3});
    // Keeping the world pose means new local values: under P's scale of 2, Kept needs a local
    // scale of 0.5 to stay at (1, 1, 1).
    kept.SetParent(&p, true);
    ExpectNear(kept.position(), {1, 2, 3});
    ExpectNear(kept.lossyScale(), {1, 1, 1});

    Transform& local = scene.CreateObject("Local").transform();
    local.SetPosition({1, 0, 0});
    local.SetParent(&p, false);
    ExpectNear(local.localPosition(), {1, 0, 0});
    // P doubles the local offset of 1 and its half turn points it along -X, so x is 10 - 2 = 8.
    ExpectNear(local.position(), {8, 0, 0});

    // The default for the second argument keeps the world pose, and P is left with Local as its
    // one child.
    kept.SetParent(nullptr);
    ExpectNear(kept.position(), {1, 2, 3});
    EXPECT_EQ(p.childCount(), 1);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Transform& a = scene.CreateObject("A").transform();
    Transform& b = scene.CreateObject("B", &a).transform();
    // Accepting this would close a loop, and a walk up the parents, like the one in the change
    // count test, would never end. Both links must stay as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

// A system that keeps copies of world poses (physics) re-reads a transform only when its count
// moved: every change up the chain must move it, and reading must not.
TEST_F(TransformTest, ChangeCountMovesWithEveryWorldChangeAndCachedScaleFollows) {
    Transform& root = scene.CreateObject("Root").transform();
    Transform& mid = scene.CreateObject("Mid", &root).transform();
    Transform& leaf = scene.CreateObject("Leaf", &mid).transform();
    Transform& other = scene.CreateObject("Other").transform();
    other.SetLocalScale({3, 3, 3});
    // The cases run in order on the same four objects, so their changes add up.
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"root moved",
         [&] {
             root.SetLocalPosition({1, 2, 3});
         }},
        {"root turned", [&] { root.SetLocalRotation(Euler(0, 45, 0)); }},
        {"mid scaled",
         [&] {
             mid.SetLocalScale({2, 1, 1});
         }},
        {"mid moved twice before a read",
         [&] {
             // The second change comes while Leaf's cached pose is already out of date; the count
             // must still differ from its value at the last read.
             mid.SetLocalPosition({0, 1, 0});
             mid.SetLocalPosition({0, 2, 0});
         }},
        {"leaf moved",
         [&] {
             leaf.SetPosition({4, 0, 0});
         }},
        {"mid reparented", [&] { mid.SetParent(&other, false); }},
    };
    for (const Case& c : cases) {
        (void)leaf.position(); // read: the count is taken from here on
        const uint32_t before = leaf.changeCount();
        (void)leaf.rotation();
        (void)leaf.lossyScale();
        EXPECT_EQ(leaf.changeCount(), before) << c.change << ": reading is no change";
        c.apply();
        EXPECT_NE(leaf.changeCount(), before) << c.change;
        // The cached scale is the product up the chain, as computed afresh.
        Vector3 product = leaf.localScale();
        for (const Transform* p = leaf.parent(); p; p = p->parent())
            product *= p->localScale();
        ExpectNear(leaf.lossyScale(), product);
    }
    // Other's 3 times Mid's (2, 1, 1) times Leaf's 1; Root is no longer in the chain.
    ExpectNear(leaf.lossyScale(), {6, 3, 3});
}

TEST_F(TransformTest, LookAtAndRotateAround) {
    Transform& t = scene.CreateObject("T").transform();
    t.LookAt(Vector3{0, 0, -5});
    ExpectNear(t.forward(), {0, 0, -1});
    t.SetPosition({1, 0, 0});
    // A positive turn about up takes +X to -Z, the same sense in which Euler(0, 90, 0) takes +Z to
    // +X.
    t.RotateAround({0, 0, 0}, Vectors::up, 90);
    ExpectNear(t.position(), {0, 0, -1});
}

} // namespace
