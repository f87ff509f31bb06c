/*
 * Breaks props into pieces and checks the result as geometry, as scene objects and as physics
 * bodies. Each test makes a prop, adds a Shatter, sets its fields and then calls Initialize, which
 * cuts with the settings it finds at that moment. The pieces become children of the prop, each
 * with its own mesh, collider and body, and the tests reach them through ShatterPiece or
 * pieceObjects. Volume is the main measure: the pieces together have to make up the whole. Other
 * tests cover repeatable cuts, movement after a blast, a prop with no mesh and loading from
 * content.
 */
#include "platform/effects/Shatter.h"

#include "platform/content/AssetDatabase.h"
#include "platform/effects/MeshCutter.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>
#include <string>

using namespace Platform;

namespace {

class ShatterTest : public ::testing::Test {
protected:
    // Makes a prop with a mesh and the wood material but no collider or Shatter, so each test adds
    // the ones it needs.
    SceneObject& MakeProp(const std::string& name, PrimitiveType shape, const Vector3& position = {0, 1, 0},
                          const Vector3& scale = {1, 1, 1}) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        o.AddComponent<MeshFilter>().primitive = shape;
        o.AddComponent<MeshRenderer>().sharedMaterials = {Ref<Material>(&wood)};
        return o;
    }
    // Measures a mesh in its own space, before any object scale. The tests take a result above
    // zero as the sign that a piece is closed and faces outwards.
    static float VolumeOf(const Mesh& m) { return MeshCutting::Volume(MeshCutting::FromMesh(m)); }

    // The renderers refer to these materials by address. Members are destroyed in reverse order,
    // so declaring them before the engine keeps them alive until the scene is gone.
    Material wood{"Wood"};
    Material splinters{"Splinters"};
    Engine engine;
};

TEST_F(ShatterTest, PiecesAreClosedChildrenWithTheirOwnMeshColliderAndBodyThatFillTheWhole) {
    struct Case {
        const char* what;
        PrimitiveType shape;
        int pieces;
        ShatterCut cut;
        Vector3 axis;
        // Whether the cut faces get a material of their own, which adds one more submesh to the
        // pieces.
        bool inside;
    };
    const Case cases[] = {
        {"a box in random chunks", PrimitiveType::Box, 8, ShatterCut::Random, {0, 0, 1}, false},
        {"a box in slices", PrimitiveType::Box, 4, ShatterCut::Slices, {1, 0, 0}, false},
        {"a round shield in wedges", PrimitiveType::Cylinder, 6, ShatterCut::Radial, {0, 1, 0}, true},
        {"a sphere in two", PrimitiveType::Sphere, 2, ShatterCut::Radial, {0, 0, 1}, false},
        {"a barrel in many chunks", PrimitiveType::Barrel, 12, ShatterCut::Random, {0, 0, 1}, true},
        {"one piece", PrimitiveType::Box, 1, ShatterCut::Random, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The place off the origin and the uneven scale would show up a piece that mixes local and
        // world space.
        SceneObject& prop = MakeProp(c.what, c.shape, {2, 1, 0}, {1.5f, 1, 0.4f});
        auto& solid = prop.AddComponent<BoxCollider>();
        auto& trigger = prop.AddComponent<BoxCollider>();
        // One solid collider and one trigger on the same prop: breaking has to switch off the
        // first, so that it does not block the pieces, and leave the second working.
        trigger.SetIsTrigger(true);
        auto& shatter = prop.AddComponent<Shatter>();
        shatter.pieces = c.pieces;
        shatter.cut = c.cut;
        shatter.axis = c.axis;
        shatter.mass = 3.0f;
        if (c.inside) shatter.insideMaterial = &splinters;
        const Mesh& whole = *prop.GetComponent<MeshFilter>()->sharedMesh();
        // Taken while the prop is still whole, because Initialize disables this renderer.
        const Bounds worldBounds = prop.GetComponent<MeshRenderer>()->bounds();

        shatter.Initialize();
        shatter.Initialize(); // once only
        const auto parts = prop.GetComponentsInChildren<ShatterPiece>();
        ASSERT_EQ(parts.size(), static_cast<size_t>(c.pieces));
        ASSERT_EQ(shatter.pieceObjects().size(), parts.size());
        EXPECT_FALSE(prop.GetComponent<MeshRenderer>()->enabled());
        EXPECT_FALSE(solid.enabled());
        EXPECT_TRUE(trigger.enabled());

        float volume = 0.0f, mass = 0.0f;
        for (ShatterPiece* p : parts) {
            SceneObject& o = p->sceneObject();
            EXPECT_EQ(o.transform().parent(), &prop.transform());
            auto* body = o.GetComponent<Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FALSE(body->useGravity());
            EXPECT_FALSE(body->isKinematic());
            mass += body->mass();
            auto* box = o.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->enabled() && !box->isTrigger());
            ASSERT_EQ(o.GetComponent<MeshFilter>()->sharedMesh(), p->mesh());
            const Mesh& m = *p->mesh();
            EXPECT_TRUE(o.GetComponent<MeshRenderer>()->enabled());
            // Pieces keep a slot for each submesh of the whole, and an inside material adds one at
            // the end. That is why the cut faces are looked up with back() just below.
            EXPECT_EQ(o.GetComponent<MeshRenderer>()->materialCount(),
                      whole.submeshCount() + (c.inside ? 1 : 0));
            // A single piece is never cut, so it has no cut faces to count.
            if (c.inside && c.pieces > 1) {
                EXPECT_GT(m.submeshes.back().count, 0u) << "cut faces";
            }
            const float v = VolumeOf(m);
            EXPECT_GT(v, 0.0f) << o.name() << " is closed and faces out";
            volume += v;
            // Its mesh sits around its own pivot, and the piece where it was in the whole.
            EXPECT_LT(glm::length(m.bounds().center), 1e-3f);
            const Vector3 centre = o.transform().position();
            // The box is made a thousandth larger in total so that rounding cannot push a centre
            // on the border outside.
            EXPECT_TRUE(Bounds(worldBounds.center, worldBounds.size() + Vector3(1e-3f)).Contains(centre));
        }
        // Both sides are unscaled mesh volumes: a unit box counts as 1 here although the prop's
        // scale makes it 0.6 in the world. The pieces take that scale from their parent. The
        // tolerance is a thousandth of the whole.
        EXPECT_NEAR(volume, VolumeOf(whole), 1e-3f * VolumeOf(whole));
        // The mass set on the Shatter is the total shared out among the pieces, not the mass of
        // each.
        EXPECT_NEAR(mass, 3.0f, 1e-3f);
    }
}

TEST_F(ShatterTest, SlicesAreEvenAndTheSameSeedCutsTheSameWay) {
    SceneObject& sliced = MakeProp("Plank", PrimitiveType::Box);
    auto& slicer = sliced.AddComponent<Shatter>();
    slicer.pieces = 5;
    slicer.cut = ShatterCut::Slices;
    slicer.axis = {0, 1, 0};
    slicer.Initialize();
    for (ShatterPiece* p : sliced.GetComponentsInChildren<ShatterPiece>()) {
        // A unit box cut in five along y gives slabs 0.2 high with a volume of 0.2. The mass was
        // left unset, so 0.2 for each piece also shows a default total of 1.
        EXPECT_NEAR(VolumeOf(*p->mesh()), 0.2f, 1e-4f);
        EXPECT_NEAR(p->mesh()->bounds().size().y, 0.2f, 1e-4f);
        EXPECT_NEAR(p->GetComponent<Rigidbody>()->mass(), 0.2f, 1e-4f);
    }

    // Breaks a fresh crate with the given seed and returns where its pieces sit. Only the seed
    // varies; the number of pieces and the kind of cut stay at their defaults.
    const auto centres = [&](int seed) {
        SceneObject& o = MakeProp("Crate", PrimitiveType::Box);
        auto& s = o.AddComponent<Shatter>();
        s.seed = seed;
        s.Initialize();
        std::vector<Vector3> out;
        for (const auto& p : s.pieceObjects())
            out.push_back(p->transform().localPosition());
        return out;
    };
    // Compared without a tolerance: the same seed has to repeat the cut exactly, in the same order
    // of pieces.
    EXPECT_EQ(centres(7), centres(7));
    EXPECT_NE(centres(7), centres(8));
}

// Breakables of one kind share their cut: each still gets pieces of its own, and a change of
// any setting cuts anew.
TEST_F(ShatterTest, CopiesBreakTheSameWayIntoPiecesOfTheirOwn) {
    // The props stay in the scene after the call, so the returned piece pointers can still be
    // compared later.
    const auto breakOne = [&](int pieces, const Vector3& axis) {
        SceneObject& o = MakeProp("Shield", PrimitiveType::Box);
        auto& s = o.AddComponent<Shatter>();
        s.pieces = pieces;
        s.cut = ShatterCut::Slices;
        s.axis = axis;
        s.Initialize();
        return o.GetComponentsInChildren<ShatterPiece>();
    };
    const auto first = breakOne(4, {0, 1, 0});
    const auto second = breakOne(4, {0, 1, 0});
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    for (size_t i = 0; i < first.size(); ++i) {
        // Different mesh objects with equal vertices: the cut may be shared, but the mesh a piece
        // holds may not be.
        EXPECT_NE(first[i]->mesh(), second[i]->mesh());
        EXPECT_EQ(first[i]->mesh()->vertices, second[i]->mesh()->vertices);
        EXPECT_EQ(first[i]->transform().localPosition(), second[i]->transform().localPosition());
    }
    EXPECT_EQ(breakOne(3, {0, 1, 0}).size(), 3u);
    const auto across = breakOne(4, {1, 0, 0});
    // Four slices of a unit box along x are 0.25 wide. Pieces reused from the earlier cut along y
    // would still measure 1 here.
    EXPECT_NEAR(across[0]->mesh()->bounds().size().x, 0.25f, 1e-4f) << "cut along the new axis";
}

TEST_F(ShatterTest, PiecesHangStillUntilPushedAndFallOnceTheGameTurnsGravityOn) {
    SceneObject& shield = MakeProp("Shield", PrimitiveType::Cylinder, {0, 2, 0}, {1, 0.05f, 1});
    // The cylinder is flat along its y axis. A quarter turn about x stands the disc upright, so
    // its wedges spread out in the x-y plane.
    shield.transform().SetEulerAngles({90, 0, 0});
    auto& shatter = shield.AddComponent<Shatter>();
    shatter.pieces = 6;
    shatter.cut = ShatterCut::Radial;
    shatter.axis = {0, 1, 0};
    shatter.Initialize();
    std::vector<Rigidbody*> bodies = shield.GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bodies.size(), 6u);
    std::vector<Vector3> start;
    for (Rigidbody* b : bodies)
        start.push_back(b->transform().position());

    // Under gravity a body would drop about 4.9 m in this second, so staying within a millimetre
    // shows that nothing pulls on the pieces.
    engine.Advance(1.0f);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_LT(Distance(bodies[i]->transform().position(), start[i]), 1e-3f) << i;

    // The blast from the shield's middle sends the wedges outwards, without falling.
    for (Rigidbody* b : bodies)
        b->AddExplosionForce(5.0f, Vector3(0, 2, 0), 1.0f);
    engine.Advance(0.5f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        // The direction from the blast's centre to where the piece started. The dot product counts
        // only movement along it, so sideways drift does not help a piece pass.
        const Vector3 out = Normalized(start[i] - Vector3(0, 2, 0));
        EXPECT_GT(glm::dot(bodies[i]->transform().position() - start[i], out), 0.1f) << i;
    }
    std::vector<float> rising;
    for (Rigidbody* b : bodies) {
        // The blast gave each wedge its own vertical speed, so it is noted before gravity comes on
        // and the check below compares the change: 9.81 × 0.5 = 4.905 m/s downwards.
        rising.push_back(b->velocity().y);
        b->SetUseGravity(true);
    }
    engine.Advance(0.5f);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->velocity().y, rising[i] - 9.81f * 0.5f, 0.5f) << i;
}

TEST_F(ShatterTest, AnObjectWithoutAMeshIsReportedAndLeftWhole) {
    // Has to exist before Initialize runs, or the message would be logged with nothing there to
    // catch it.
    LogCapture log;
    SceneObject& o = engine.scene().CreateObject("Ghost");
    auto& s = o.AddComponent<Shatter>();
    s.Initialize();
    EXPECT_TRUE(log.Contains("Shatter on \"Ghost\": no mesh to break"));
    EXPECT_EQ(o.transform().childCount(), 0);
}

TEST_F(ShatterTest, SettingsComeFromContent) {
    Content::AssetDatabase db;
    // Loaded before the scene so that "@Inside" has a material to refer to.
    ASSERT_TRUE(db.LoadText("content/mats.json", R"({"assets": [{"type": "Material", "name": "Inside"}]})"));
    ASSERT_TRUE(db.LoadSceneText("content/shield.json", R"({"objects": [
        {"name": "Shield", "components": [{"type": "MeshFilter", "primitive": "Cylinder"}, {"type": "MeshRenderer"},
          {"type": "Shatter", "pieces": 5, "cut": "Radial", "axis": [0, 1, 0], "mass": 2.5,
           "insideMaterial": "@Inside", "seed": 4}]}]})",
                                 engine.scene()));
    auto* s = engine.scene().Find("Shield")->GetComponent<Shatter>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pieces, 5);
    EXPECT_EQ(s->cut, ShatterCut::Radial);
    EXPECT_EQ(s->axis, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(s->mass, 2.5f);
    // The reference leads to the very object the database holds, not to a copy with the same name.
    EXPECT_EQ(s->insideMaterial.Get(), db.Find<Material>("Inside"));
    EXPECT_EQ(s->seed, 4);
    s->Initialize();
    EXPECT_EQ(s->pieceObjects().size(), 5u);

    Content::AssetDatabase bad;
    // A cut name that matches no kind fails the load instead of falling back to a default.
    EXPECT_FALSE(bad.LoadSceneText("content/bad.json", R"({"objects": [
        {"name": "X", "components": [{"type": "Shatter", "cut": "Shards"}]}]})",
                                   engine.scene()));
}

} // namespace
