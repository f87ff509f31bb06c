/*
 * Checks the draws an outline adds by asking the render module for its draw items instead of
 * drawing an image. The fixture puts a camera ten metres in front of the origin, builds a view
 * from it and keeps the items whose renderer is an Outline. The tests then measure the hull mesh
 * in those items: its size, its winding and how it follows moved objects and bones. The last test
 * loads an outline from scene text and reads its settings back.
 */
#include "platform/effects/Outline.h"

#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class OutlineTest : public ::testing::Test {
protected:
    OutlineTest() {
        SceneObject& c = engine.scene().CreateObject("Main Camera");
        c.SetTag("MainCamera");
        c.transform().SetPosition({0, 0, -10});
        camera = &c.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
    }
    // Built anew from the camera on each call. At 100 by 100, an outline's width in pixels is also
    // its percentage of the view's height.
    RenderView View() const {
        RenderView v;
        v.camera = camera;
        v.position = camera->transform().position();
        v.rotation = camera->transform().rotation();
        v.view = camera->worldToCameraMatrix();
        v.projection = camera->projectionMatrix();
        v.width = 100;
        v.height = 100;
        return v;
    }
    SceneObject& Box(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        SceneObject& o = engine.scene().CreateObject(name, parent);
        o.transform().SetPosition(position);
        o.AddComponent<MeshFilter>().primitive = PrimitiveType::Box;
        o.AddComponent<MeshRenderer>();
        return o;
    }
    // Collects everything the view would draw and sorts out the outlines by the type of their
    // renderer. The result describes the scene at the time of the call, so a test that moves
    // something has to call this again.
    std::vector<DrawItem> OutlineDraws() {
        std::vector<DrawItem> all, outlines;
        RenderModule::Get().Collect(View(), all);
        for (const DrawItem& d : all)
            if (dynamic_cast<const Outline*>(d.renderer)) outlines.push_back(d);
        return outlines;
    }

    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(OutlineTest, EnabledItWrapsEachMeshByItsWidthInPixelsInsideOut) {
    SceneObject& enemy = Box("Enemy", {0, 0, 0});
    // A child object with its own renderer, to show that the outline on the parent reaches down
    // the hierarchy.
    Box("Helmet", {0, 2, 0}, &enemy.transform());
    enemy.AddComponent<ParticleSystem>(); // not outlined
    auto& outline = enemy.AddComponent<Outline>();
    outline.width = 10.0f;
    outline.color = Color(0, 1, 0, 1);
    outline.SetEnabled(false);
    EXPECT_TRUE(OutlineDraws().empty());

    outline.SetEnabled(true);
    const std::vector<DrawItem> draws = OutlineDraws();
    ASSERT_EQ(draws.size(), 2u); // the box and the helmet
    // 10 of 100 pixels of a 60 degree view, 10 m away: 0.2 × 10 × tan 30° metres.
    const float offset = 0.2f * 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    // At 10 m the view is 2 × 10 × tan 30° = 11.547 m high, so a tenth of it is 1.1547 m. The
    // box's half size of 0.5 therefore grows to about 1.655 on each axis.
    EXPECT_NEAR(outline.WorldWidth(View(), 10.0f), offset, 1e-5f);
    const Bounds b = draws[0].mesh->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f + offset, 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f + offset, 1e-4f);
    EXPECT_NEAR(b.extents.z, 0.5f + offset, 1e-4f);
    // The helmet's height shows in the mesh bounds themselves, so the hull's vertices already
    // include the child's offset from its parent.
    EXPECT_NEAR(draws[1].mesh->bounds().center.y, 2.0f, 1e-4f);
    EXPECT_EQ(draws[0].values.color, Color(0, 1, 0, 1));
    EXPECT_FALSE(draws[0].castShadows);
    // Every face of the hull turns towards the inside.
    const Mesh& hull = *draws[0].mesh;
    for (size_t i = 0; i + 2 < hull.indices.size(); i += 3) {
        const Vector3 a = hull.vertices[hull.indices[i]], bb = hull.vertices[hull.indices[i + 1]],
                      c = hull.vertices[hull.indices[i + 2]];
        // The box is centred on the origin, so a triangle's middle also serves as its outward
        // direction. A negative dot product means the normal from the winding points back at the
        // centre.
        EXPECT_LT(glm::dot(glm::cross(bb - a, c - a), (a + bb + c) / 3.0f), 0.0f) << i;
    }

    // Twice as far, twice the world width; the same pixels on screen.
    enemy.transform().SetPosition({0, 0, 10});
    // The camera is at z = -10, so the box is now 20 m away and the rim is 2.309 m wide in the
    // world.
    EXPECT_NEAR(OutlineDraws()[0].mesh->bounds().extents.x, 0.5f + 2.0f * offset, 1e-4f);
}

TEST_F(OutlineTest, ItFollowsASkinnedMeshAsItsBonesMove) {
    SceneObject& enemy = engine.scene().CreateObject("Enemy");
    SceneObject& arm = engine.scene().CreateObject("Arm", &enemy.transform());
    auto& skin = enemy.AddComponent<SkinnedMeshRenderer>();
    skin.bones = {Ref<SceneObject>(&arm)};
    SkinnedMeshPart part;
    // An index into the bones list above, here the arm, so moving the arm moves this part.
    part.bone = 0;
    skin.parts = {part};
    skin.Rebuild();
    enemy.AddComponent<Outline>();
    ASSERT_EQ(OutlineDraws().size(), 1u);
    // The arm still sits at the origin, which gives the starting point for the move that follows.
    EXPECT_NEAR(glm::length(OutlineDraws()[0].mesh->bounds().center), 0.0f, 1e-4f);
    arm.transform().SetLocalPosition({0, 1.5f, 0});
    arm.transform().SetLocalRotation(Euler(0, 0, 45));
    engine.AdvanceFrames(1); // the skin bends once a frame
    const Bounds moved = OutlineDraws()[0].mesh->bounds();
    EXPECT_NEAR(moved.center.y, 1.5f, 1e-4f);
    EXPECT_GT(moved.extents.x, 0.7f); // the turned box is wider, and so is its rim
}

TEST_F(OutlineTest, ColourAndWidthComeFromContent) {
    Content::AssetDatabase db;
    ASSERT_TRUE(db.LoadSceneText("content/outline.json", R"({"objects": [
        {"name": "Enemy", "components": [{"type": "MeshFilter", "primitive": "Capsule"}, {"type": "MeshRenderer"},
                                         {"type": "Outline", "enabled": false, "color": "#FF0000", "width": 6}]}]})",
                                 engine.scene()));
    auto* o = engine.scene().Find("Enemy")->GetComponent<Outline>();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->enabled());
    // The colour text has no alpha digits and is read as fully opaque.
    EXPECT_EQ(o->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(o->width, 6.0f);
    // Targets lists the mesh even though the outline was loaded disabled.
    EXPECT_EQ(o->Targets().size(), 1u);
}

} // namespace
