// The aim constraint through its rig builder: weights, offsets, building, and its order after
// the animator.
#include "platform/animation/Rig.h"

#include "AnimationTestSupport.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/RigBuilder.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace AnimationTest;

namespace {

float Pitch(const Transform& t) {
    const Vector3 f = t.forward();
    return std::asin(Mathf::Clamp(f.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// Character > Rig > Aim constraining the spine, aiming at a target object.
struct Aimed : Character {
    SceneObject* target;
    Rig* rig;
    MultiAimConstraint* aim;
    RigBuilder* builder;
    explicit Aimed(const Vector3& targetAt) {
        target = &engine.scene().CreateObject("Target");
        target->transform().SetPosition(targetAt);
        SceneObject& rigObject = engine.scene().CreateObject("Rig", &root->transform());
        rig = &rigObject.AddComponent<Rig>();
        SceneObject& aimObject = engine.scene().CreateObject("Aim", &rigObject.transform());
        aim = &aimObject.AddComponent<MultiAimConstraint>();
        aim->constrainedObject = spine;
        aim->sourceObjects = {WeightedTransform(&target->transform(), 1.0f)};
        builder = &root->AddComponent<RigBuilder>();
        builder->layers = {{rig, true}};
    }
};

} // namespace

TEST(Rig, AimTurnsTheBoneByTheProductOfTheWeightsWithTheOffset) {
    struct Case {
        Vector3 target;
        float rigWeight, aimWeight, sourceWeight;
        Vector3 offset;
        float yaw, pitch;
    } cases[] = {
        {{5, 1.2f, 0}, 1.0f, 1.0f, 1.0f, {0, 0, 0}, 90.0f, 0.0f},
        {{5, 1.2f, 0}, 1.0f, 0.5f, 1.0f, {0, 0, 0}, 45.0f, 0.0f},
        {{5, 1.2f, 0}, 0.5f, 1.0f, 1.0f, {0, 0, 0}, 45.0f, 0.0f},
        {{5, 1.2f, 0}, 0.5f, 0.5f, 1.0f, {0, 0, 0}, 22.5f, 0.0f},
        {{5, 1.2f, 0}, 1.0f, 1.0f, 0.5f, {0, 0, 0}, 45.0f, 0.0f},
        {{5, 1.2f, 0}, 0.0f, 1.0f, 1.0f, {0, 0, 0}, 0.0f, 0.0f},
        {{5, 1.2f, 0}, 1.0f, 0.0f, 1.0f, {0, 0, 0}, 0.0f, 0.0f},
        {{5, 1.2f, 0}, 1.0f, 1.0f, 1.0f, {0, -75, 0}, 15.0f, 0.0f},
        {{-5, 1.2f, 0}, 1.0f, 1.0f, 1.0f, {0, 75, 0}, -15.0f, 0.0f},
        {{0, 6.2f, 5}, 1.0f, 1.0f, 1.0f, {0, 0, 0}, 0.0f, 45.0f},
        {{0, 6.2f, 5}, 1.0f, 0.5f, 1.0f, {0, 0, 0}, 0.0f, 22.5f},
    };
    for (const Case& k : cases) {
        Aimed c(k.target);
        c.rig->weight = k.rigWeight;
        c.aim->weight = k.aimWeight;
        c.aim->sourceObjects[0].weight = k.sourceWeight;
        c.aim->offset = k.offset;
        c.engine.AdvanceFrames(3); // steady: the constraint does not build on itself
        const Transform& spine = c.spine->transform();
        EXPECT_NEAR(Yaw(spine), k.yaw, 0.05f) << k.rigWeight << " " << k.aimWeight << " " << k.offset.y;
        EXPECT_NEAR(Pitch(spine), k.pitch, 0.05f) << k.target.y;
        EXPECT_NEAR(spine.up().x * spine.forward().z - spine.up().z * spine.forward().x, 0.0f, 1e-4f)
            << "no roll";
    }
}

TEST(Rig, AimsInWorldSpaceWhateverTheCharactersHeading) {
    Aimed c({5, 1.2f, 0});
    c.root->transform().SetEulerAngles({0, 180, 0});
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(Yaw(c.spine->transform()), 90.0f, 0.05f);
    // And the head, a child of the bone, comes along.
    EXPECT_NEAR(c.head->transform().position().x, 0.0f, 1e-4f);
}

TEST(Rig, SourcesChangeOnlyWithBuildAndAWeightOfNothingRestoresThePose) {
    Aimed c({5, 1.2f, 0});
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(Yaw(c.spine->transform()), 90.0f, 0.05f);

    SceneObject& other = c.engine.scene().CreateObject("Other");
    other.transform().SetPosition({-5, 1.2f, 0});
    c.aim->sourceObjects[0] = WeightedTransform(&other.transform(), 1.0f);
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(Yaw(c.spine->transform()), 90.0f, 0.05f) << "not rebuilt yet";
    c.builder->Build();
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(Yaw(c.spine->transform()), -90.0f, 0.05f);

    // The bone is not animated: at weight 0 it goes back to how it was, not stays bent.
    c.rig->weight = 0.0f;
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(Yaw(c.spine->transform()), 0.0f, 0.05f);
    c.rig->weight = 1.0f;
    c.aim->sourceObjects[0] = WeightedTransform(nullptr, 1.0f);
    c.builder->Build();
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(Yaw(c.spine->transform()), 0.0f, 0.05f) << "an empty slot aims nowhere";
}

TEST(Rig, BendsTheAnimatedPoseAndRestsWithADisabledAnimator) {
    Aimed c({5, 1.2f, 0});
    AnimatorController& g = c.Own<AnimatorController>("G");
    // The animation pitches the spine forward by 30 degrees and the aim turns it by half.
    AnimationClip& clip = c.Own<AnimationClip>("Bow");
    clip.loop = true;
    BoneCurve curve;
    curve.bone = "Spine";
    curve.rotation.Add(0.0f, {30, 0, 0});
    clip.curves.push_back(curve);
    g.states = {State("S", &clip)};
    Animator& animator = c.AddAnimator(g);
    c.engine.AdvanceFrames(2);
    const Vector3 toTarget = Normalized(Vector3(5, 1.2f, 0) - c.spine->transform().position());
    EXPECT_GT(glm::dot(c.spine->transform().forward(), toTarget), 0.99999f);
    c.aim->weight = 0.5f;
    c.engine.AdvanceFrames(5);
    // Half-way from the animated pose each frame, not from last frame's bent one.
    const Quaternion animated = Euler(30, 0, 0);
    const Quaternion full = c.aim->AimedLocalRotation(QuaternionIdentity, animated,
                                                      c.spine->transform().position(), {5, 1.2f, 0});
    EXPECT_LT(Angle(c.spine->transform().localRotation(), Slerp(animated, full, 0.5f)), 0.05f);

    // The death sequence disables the animator: neither it nor the rig moves the bones.
    animator.SetEnabled(false);
    c.spine->transform().SetLocalRotation(QuaternionIdentity);
    c.engine.AdvanceFrames(2);
    EXPECT_LT(Angle(c.spine->transform().localRotation(), QuaternionIdentity), 1e-3f);
}
