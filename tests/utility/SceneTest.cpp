/*
 * Exercises the scene-object, transform, component and vector helpers against a real Engine and
 * its scene. GoogleTest builds a new fixture for each scene test, so hierarchies don't leak from
 * one test into the next. The tests build small named trees through Make and compare the names
 * read back from the transforms with the expected order. Destruction takes effect when the engine
 * advances a frame, so a test must step the engine before it checks that an object is gone.
 */
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "utility/CompExtensions.h"
#include "utility/SceneObjectExtensions.h"
#include "utility/TransformExtensions.h"
#include "utility/VectorExtensions.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace Norvane::Systems::Utility;
using namespace Platform;

namespace {

class Marker : public Component {};

class UtilityScene : public ::testing::Test {
protected:
    Engine engine;
    // Must stay declared after `engine`: members are initialised in declaration order, and this
    // reference is taken from the engine.
    Scene& scene = engine.scene();

    SceneObject& Make(const char* name, SceneObject* parent = nullptr) {
        return scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    static std::vector<std::string> Names(const std::vector<Transform*>& ts) {
        std::vector<std::string> out;
        for (const Transform* t : ts)
            out.push_back(t->sceneObject().name());
        return out;
    }
    static std::vector<std::string> ChildNames(const SceneObject& o) {
        return Names(o.transform().children());
    }
};

TEST_F(UtilityScene, HierarchyNamesFromTheTopmostAncestor) {
    SceneObject& r = Make("R");
    SceneObject& a = Make("A", &r);
    SceneObject& b = Make("B", &a);
    EXPECT_EQ(Hierarchy(b), "R -> A -> B");
    EXPECT_EQ(Hierarchy(r), "R");
}

TEST_F(UtilityScene, GetAllChildrenIsDepthFirst) {
    SceneObject& root = Make("root");
    SceneObject& a = Make("a", &root);
    Make("a1", &a);
    Make("a2", &a);
    SceneObject& b = Make("b", &root);
    Make("b1", &b);
    // Each parent comes before its own children and siblings keep their creation order; the
    // starting transform itself is left out.
    EXPECT_EQ(Names(GetAllChildren(root.transform())),
              (std::vector<std::string>{"a", "a1", "a2", "b", "b1"}));
    std::vector<Transform*> list{&root.transform()};
    // The overload with a list appends to it and returns that same list. The existing "root" entry
    // stays in front, and b1 is added without b.
    EXPECT_EQ(&GetAllChildren(b.transform(), list), &list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"root", "b1"}));
    // b's first child is b1, a leaf, so the result is empty rather than an error.
    EXPECT_TRUE(GetAllChildren(b.transform().GetChild(0)->sceneObject().transform()).empty());
}

TEST_F(UtilityScene, GetRandomChildLogsTheCountAndPicksADescendant) {
    SceneObject& root = Make("root");
    SceneObject& a = Make("a", &root);
    Make("a1", &a);
    LogCapture log;
    EngineLog::SetConsoleEnabled(false);
    std::set<std::string> picked;
    // Two descendants qualify, so with an even pick the chance that 60 draws miss one of them is
    // about 2 in 2^60. The test can therefore demand both names without fixing a seed.
    for (int i = 0; i < 60; ++i)
        picked.insert(GetRandomChild(root.transform()).sceneObject().name());
    EngineLog::SetConsoleEnabled(true);
    EXPECT_EQ(picked, (std::set<std::string>{"a", "a1"}));
    EXPECT_EQ(log.Count("2"), 60u);
    // A leaf has nothing to pick from and throws. This runs after the log count, so it can't
    // disturb the expected 60.
    EXPECT_THROW(GetRandomChild(a.transform().GetChild(0)->sceneObject().transform()), std::out_of_range);
}

TEST_F(UtilityScene, WorldPositionComponents) {
    SceneObject& parent = Make("parent");
    parent.transform().SetPosition({10, 0, 0});
    // The quarter turn about y puts the child's local z along the world x axis. A helper that
    // changed local instead of world coordinates would move the wrong axis and fail the checks
    // below.
    parent.transform().SetRotation(Euler(0, 90, 0));
    SceneObject& child = Make("child", &parent);
    child.transform().SetLocalPosition({0, 0, 1});
    const Vector3 start = child.transform().position();
    // The three changes touch different axes, so each must leave the other two as they were: y
    // becomes 4, x grows by 1 and z drops by 2.
    SetY(child.transform(), 4.0f);
    IncreaseX(child.transform(), 1.0f);
    IncreaseZ(child.transform(), -2.0f);
    const Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, start.x + 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    EXPECT_NEAR(p.z, start.z - 2.0f, 1e-5f);
    EXPECT_NEAR(GetX(child.transform()), p.x, 1e-6f);
    SetZ(child.transform(), 3.0f);
    SetX(child.transform(), -1.0f);
    EXPECT_NEAR(GetZ(child.transform()), 3.0f, 1e-5f);
    EXPECT_NEAR(GetX(child.transform()), -1.0f, 1e-5f);
    EXPECT_NEAR(GetY(child.transform()), 4.0f, 1e-5f);
}

TEST_F(UtilityScene, DestroyingChildrenWaitsForTheEndOfTheFrame) {
    // Both functions share one signature and are held to the same timing: the children live until
    // the frame ends, even for the one named immediate.
    for (auto destroy : {&DestroyAllChildren, &DestroyImmediateAllChildren}) {
        SceneObject& parent = Make("parent");
        // Held as Ref because it tests false once its object is destroyed; a plain reference would
        // dangle after the frame.
        Ref<SceneObject> a = Make("a", &parent), b = Make("b", &parent);
        destroy(parent);
        EXPECT_TRUE(a && b);
        engine.AdvanceFrames(1);
        EXPECT_FALSE(a || b);
        EXPECT_EQ(parent.transform().childCount(), 0);
        Ref<SceneObject> p = parent;
        // The parent follows the same rule as its children: its Ref stays true until the next
        // frame has run.
        DestroyImmediate(parent);
        EXPECT_TRUE(p);
        engine.AdvanceFrames(1);
        EXPECT_FALSE(p);
    }
}

TEST_F(UtilityScene, ShuffleChildrenKeepsEveryChild) {
    SceneObject& parent = Make("parent");
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("c" + std::to_string(i));
        Make(names.back().c_str(), &parent);
    }
    bool moved = false;
    for (int round = 0; round < 5; ++round) {
        ShuffleChildren(parent);
        auto now = ChildNames(parent);
        // Compared with the creation order, not with the previous round. One even shuffle of 12
        // children leaves that order with a chance of 1 in 12!, about 1 in 479 million, so five
        // such rounds in a row are practically impossible.
        moved = moved || now != names;
        // Sorting both sides leaves just the set of names to compare. The order is textual, with
        // "c10" before "c2", which is harmless because both lists are sorted alike.
        std::ranges::sort(now);
        auto sorted = names;
        std::ranges::sort(sorted);
        EXPECT_EQ(now, sorted);
    }
    EXPECT_TRUE(moved);
}

TEST_F(UtilityScene, GetOrAddComponentAddsOnce) {
    SceneObject& o = Make("o");
    Marker& first = o.AddComponent<Marker>();
    struct Other : Component {};
    // The lookup starts from a component, not from the object, and must reach the other components
    // on the same object. The second call has to return the one added here, which keeps the final
    // count at 2.
    Other& added = GetOrAddComponent<Other>(first);
    EXPECT_EQ(&GetOrAddComponent<Other>(first), &added);
    EXPECT_EQ(&GetOrAddComponent<Marker>(added), &first);
    EXPECT_EQ(o.components().size(), 2u);
}

TEST(Vectors, Helpers) {
    const Vector2 size{4, 2};
    const Vector2 coord{1, 2};
    // The expected value is the coordinate less half the size: 1 - 4/2 = -1 and 2 - 2/2 = 1. The
    // next check goes back the other way.
    EXPECT_EQ(TextureCoordToLocalPosition(coord, size), Vector2(-1, 1));
    EXPECT_EQ(LocalPositionToTextureCoord(TextureCoordToLocalPosition(coord, size), size), coord);
    EXPECT_EQ(SetY(Vector2(1, 2), 5), Vector2(1, 5));
    EXPECT_EQ(SetZ(Vector3(1, 2, 3), 5), Vector3(1, 2, 5));
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    EXPECT_EQ(ToVector3Int(Vector3(2.5f, 3.5f, -0.5f)), Vector3Int(2, 4, 0));
    for (int i = 0; i < 100; ++i) {
        const float f = Random(Vector2(2, 3));
        EXPECT_TRUE(f >= 2 && f <= 3);
        // Each component has its own range. Equal ends, as for y and z, must return exactly that
        // value.
        const Vector3 v = Random(Vector3(0, 10, -1), Vector3(1, 10, -1));
        EXPECT_TRUE(v.x >= 0 && v.x <= 1);
        EXPECT_EQ(v.y, 10);
        EXPECT_EQ(v.z, -1);
    }
}

} // namespace
