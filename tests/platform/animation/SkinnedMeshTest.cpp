// Blend-shape weights and skinning of the primitive parts onto their bones.
#include "platform/animation/AnimationTweens.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A unit box on the bone "Bone" (at x = 2 under the renderer) whose "Push" shape moves its +X
// side outwards, and a small box on the renderer itself.
struct Skinned {
    // The engine owns the scene and everything created in it, so the raw pointers below stay valid
    // as long as this member lives.
    Engine engine;
    SceneObject* owner;
    SceneObject* bone;
    SkinnedMeshRenderer* renderer;
    Skinned() {
        owner = &engine.scene().CreateObject("Body");
        bone = &engine.scene().CreateObject("Bone", &owner->transform());
        bone->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        renderer = &owner->AddComponent<SkinnedMeshRenderer>();
        renderer->bones = {bone};
        // With the bone at x = 2 and half a unit of box on either side, this part spans x from 1.5
        // to 2.5 at rest.
        SkinnedMeshPart onBone;
        onBone.bone = 0;
        // No bone is set here, so the part rides the renderer. At a tenth of the size it reaches
        // 0.05 from the origin and does not disturb the largest x.
        SkinnedMeshPart onSelf;
        onSelf.scale = Vector3(0.1f);
        renderer->parts = {onBone, onSelf};
        BlendShape push;
        push.name = "Push";
        // The move is centred on the middle of the +X face with radius 1. Corners of the opposite
        // face lie sqrt(1.5), about 1.22, away and stay put, so the box stretches instead of
        // sliding.
        push.moves = {{0, {0.5f, 0.0f, 0.0f}, 1.0f, {1.0f, 0.0f, 0.0f}}};
        renderer->blendShapes = {push};
    }
    // The largest x of the skinned box on the bone.
    float RightmostX() const {
        // Starts below any real vertex. With no vertices the result would be this value, which
        // fails the comparisons instead of passing by luck.
        float x = -1e9f;
        for (const Vector3& v : renderer->skinnedMesh().vertices)
            x = std::max(x, v.x);
        return x;
    }
};

// A corner of the +X face is sqrt(0.5) from the move's centre: it moves 1 - 0.707 of the offset.
const float cornerShare = 1.0f - std::sqrt(0.5f);

} // namespace

TEST(SkinnedMesh, BlendShapeWeightsMoveTheVerticesAndClamp) {
    struct Case {
        float set, reads;
    } cases[] = {{0, 0}, {50, 50}, {100, 100}, {150, 100}, {-20, 0}};
    // Each case gets a fresh fixture, so no weight carries over from the one before.
    for (const Case& k : cases) {
        Skinned s;
        ASSERT_EQ(s.renderer->blendShapeCount(), 1);
        EXPECT_EQ(s.renderer->GetBlendShapeIndex("Push"), 0);
        s.renderer->SetBlendShapeWeight(0, k.set);
        EXPECT_EQ(s.renderer->GetBlendShapeWeight(0), k.reads);
        // The expected shift uses the clamped weight, not the one set: 150 gives the same 2.5 +
        // 0.293 = 2.793 as 100, and -20 leaves 2.5.
        EXPECT_NEAR(s.RightmostX(), 2.5f + cornerShare * k.reads / 100.0f, 1e-4f) << k.set;
    }
}

TEST(SkinnedMesh, PartsFollowTheirBones) {
    Skinned s;
    s.renderer->SetBlendShapeWeight(0, 100.0f);
    s.bone->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f}); // +X now points up
    s.engine.AdvanceFrames(1);
    const Mesh& m = s.renderer->skinnedMesh();
    float top = -1e9f;
    for (const Vector3& v : m.vertices)
        top = std::max(top, v.y);
    // The push turns with the bone: the stretched side reaches y = 0.5 + 0.293, while the sides
    // now facing along x keep the plain half width, hence 2 + 0.5 below.
    EXPECT_NEAR(top, 0.5f + cornerShare, 1e-4f);
    EXPECT_NEAR(s.RightmostX(), 2.5f, 1e-4f);
    // The small box rides the renderer's own object.
    s.owner->transform().SetPosition({0.0f, 0.0f, 10.0f});
    s.engine.AdvanceFrames(1);
    float nearest = 1e9f;
    for (const Vector3& v : s.renderer->skinnedMesh().vertices)
        nearest = std::min(nearest, v.z);
    // The nearest vertices belong to the large box, whose bone is a child of the moved object. The
    // vertices are thus in world space.
    EXPECT_NEAR(nearest, 10.0f - 0.5f, 1e-4f);
    // The centre of the small box lies outside the x range of the large one, so the bounds must
    // cover both parts.
    EXPECT_TRUE(s.renderer->bounds().Contains({0.0f, 0.0f, 10.0f}));
    // A point just under the pushed top, about y = 0.783. Bounds taken from the unshaped box would
    // end at 0.5.
    EXPECT_TRUE(s.renderer->bounds().Contains({2.0f, 0.5f + cornerShare - 0.01f, 10.0f}));
}

TEST(SkinnedMesh, MissingShapesAreReportedOnce) {
    Skinned s;
    LogCapture log;
    s.renderer->SetBlendShapeWeight(3, 50.0f);
    EXPECT_EQ(s.renderer->GetBlendShapeWeight(3), 0.0f);
    EXPECT_EQ(s.renderer->GetBlendShapeWeight(-1), 0.0f);
    // One bad write and two bad reads, on either side of the valid range, add up to a single line.
    EXPECT_EQ(log.Count("there is no blend shape"), 1u);
    // One offset for a mesh of two boxes is refused, with -1 in place of an index.
    EXPECT_EQ(s.renderer->AddBlendShape("Wrong", {Vector3(1.0f)}), -1);
}

TEST(SkinnedMesh, CopiesKeepTheirWeightsAndRideTheirOwnBones) {
    Skinned s;
    s.renderer->SetBlendShapeWeight(0, 100.0f);
    SceneObject& copy = s.engine.scene().Instantiate(*s.owner);
    copy.transform().SetPosition({0.0f, 5.0f, 0.0f});
    auto* r = copy.GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetBlendShapeWeight(0), 100.0f);
    ASSERT_EQ(r->bones.size(), 1u);
    // The reference must have been redirected to the child of the copy, not left on the original
    // bone.
    EXPECT_EQ(r->bones[0].Get(),
              copy.transform().Find("Bone") ? &copy.transform().Find("Bone")->sceneObject() : nullptr);
    float low = 1e9f;
    for (const Vector3& v : r->skinnedMesh().vertices)
        low = std::min(low, v.y);
    // The lowest corner is 5 - 0.5. Had the part still followed the original bone, it would be at
    // -0.5.
    EXPECT_NEAR(low, 4.5f, 1e-4f);
}

TEST(SkinnedMesh, TweensDrawTheWeight) {
    Skinned s;
    Tweens::BlendShapeWeight(*s.renderer, 0, 100.0f, 0.5f);
    // Runs past the half second of the tween, so the weight must have landed on its target
    // exactly.
    s.engine.Advance(0.6f);
    EXPECT_EQ(s.renderer->GetBlendShapeWeight(0), 100.0f);
    EXPECT_NEAR(s.RightmostX(), 2.5f + cornerShare, 1e-4f);
}
