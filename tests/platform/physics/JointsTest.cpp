// Hinge and character joints on real Bullet: limits, the spring (up to the largest float),
// explicit connected anchors and a ragdoll chain.
#include "PhysicsTestSupport.h"
#include "platform/log/EngineLog.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Platform;
using namespace PhysicsTest;

namespace {

// A 1 m bar along +x whose left end (its pivot) is at `at`, hinged to the world about z.
HingeJoint& HingedBar(const Vector3& at, Rigidbody** body = nullptr) {
    SceneObject& bar = Make("Bar", at);
    auto& box = AddBox(bar, {1.0f, 0.1f, 0.1f});
    box.SetCenter({0.5f, 0.0f, 0.0f});
    Rigidbody& rb = AddBody(bar);
    if (body) *body = &rb;
    auto& hinge = bar.AddComponent<HingeJoint>();
    hinge.SetAxis({0.0f, 0.0f, 1.0f});
    return hinge;
}

} // namespace

TEST(Joints, HingeTurnsAboutItsAxisWithinItsLimits) {
    struct Case {
        bool limits;
        float min, max;
        float lowest;  // the angle it must not go below while swinging down (a stop is met one
                       // step late, so it may overshoot by the step's turn)
        float reaches; // an angle it must get below
    } cases[] = {
        {false, 0.0f, 0.0f, -200.0f, -80.0f},
        {true, -45.0f, 30.0f, -52.0f, -44.0f},
        {true, -10.0f, 10.0f, -14.0f, -9.0f},
    };
    for (const Case& c : cases) {
        Engine engine;
        HingeJoint& hinge = HingedBar({0.0f, 2.0f, 0.0f});
        if (c.limits) {
            hinge.SetUseLimits(true);
            hinge.SetLimits({c.min, c.max});
        }
        float lowest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            engine.AdvanceFrames(1);
            lowest = std::min(lowest, hinge.angle());
            // The pivot stays put (give or take the solver's give when the bar hits its stop).
            ASSERT_LT(Distance(hinge.transform().position(), {0.0f, 2.0f, 0.0f}), 0.03f)
                << i << " case " << c.min;
        }
        EXPECT_LT(Distance(hinge.transform().position(), {0.0f, 2.0f, 0.0f}), 0.005f) << c.min;
        EXPECT_GT(lowest, c.lowest) << c.limits << " " << c.min;
        EXPECT_LT(lowest, c.reaches) << c.limits << " " << c.min;
        if (c.limits) {
            EXPECT_NEAR(hinge.angle(), c.min, 1.5f) << c.min; // resting on its stop
        }
        // Turning clockwise about +z (the bar's free end falls) reads as a negative angle.
        EXPECT_LT(hinge.transform().TransformPoint({1.0f, 0.0f, 0.0f}).y, 2.0f);
    }
}

TEST(Joints, HingeSpringPullsTowardsItsTarget) {
    struct Case {
        float spring, damper, target;
        float tolerance; // degrees from the target after settling
    } cases[] = {
        {200.0f, 20.0f, 30.0f, 3.0f},
        {std::numeric_limits<float>::max(), 0.0f, 0.0f, 1.0f},
        {std::numeric_limits<float>::max(), 10.0f, 20.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Engine engine;
        Rigidbody* rb = nullptr;
        HingeJoint& hinge = HingedBar({0.0f, 2.0f, 0.0f}, &rb);
        hinge.SetUseSpring(true);
        hinge.SetSpring({c.spring, c.damper, c.target});
        engine.Advance(3.0f);
        // A spring of finite strength sags under the bar's weight: 1 kg at 0.5 m is 4.9 N m.
        const float sag = c.spring < 1e6f ? 4.905f / c.spring * Mathf::Rad2Deg : 0.0f;
        EXPECT_NEAR(hinge.angle(), c.target - sag, c.tolerance) << c.spring;
        EXPECT_LT(glm::length(rb->angularVelocity()), 0.05f) << c.spring;
        EXPECT_TRUE(Finite(rb->transform().position())) << c.spring;
    }
}

TEST(Joints, RigidSpringWithExplicitConnectedAnchorCarriesAPinnedBody) {
    // The wall hang: a kinematic carrier whose hinge, anchored ahead of it, pins a limb's origin
    // with a spring of the largest float.
    Engine engine;
    SceneObject& carrier = Make("Carrier", {0.0f, 3.0f, 0.0f});
    AddBox(carrier, {0.05f, 0.05f, 0.6f});
    Rigidbody& carrierBody = AddBody(carrier, 0.1f, false, true);
    SceneObject& limb = Make("Limb", {0.2f, 2.6f, 0.1f});
    auto& capsule = limb.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.08f);
    capsule.SetHeight(0.6f);
    capsule.SetCenter({0.0f, -0.3f, 0.0f});
    Rigidbody& limbBody = AddBody(limb, 3.0f);

    auto& hinge = carrier.AddComponent<HingeJoint>();
    hinge.SetUseSpring(true);
    hinge.SetSpring({std::numeric_limits<float>::max(), 0.0f, 0.0f});
    hinge.SetAnchor(hinge.anchor() + Vector3(0.0f, 0.0f, 0.3f));
    hinge.SetAutoConfigureConnectedAnchor(false);
    hinge.SetConnectedAnchor(Vector3(0.0f));
    hinge.SetConnectedBody(&limbBody);
    (void)carrierBody;

    engine.Advance(1.0f);
    const Vector3 tip = carrier.transform().TransformPoint({0.0f, 0.0f, 0.3f});
    EXPECT_LT(Distance(limb.transform().position(), tip), 0.02f);
    const Quaternion held = limb.transform().rotation();
    // Carried along without swinging.
    for (int i = 0; i < 60; ++i) {
        carrier.transform().Translate({0.0f, 0.0f, 0.02f}, Space::World);
        engine.AdvanceFrames(1);
    }
    const Vector3 tipNow = carrier.transform().TransformPoint({0.0f, 0.0f, 0.3f});
    EXPECT_LT(Distance(limb.transform().position(), tipNow), 0.03f);
    EXPECT_LT(Angle(limb.transform().rotation(), held), 3.0f);
    EXPECT_TRUE(Finite(limbBody.velocity()));
}

TEST(Joints, RagdollChainFallsAndSettlesWithoutExploding) {
    Engine engine;
    Ground();
    std::vector<SceneObject*> links;
    Rigidbody* previous = nullptr;
    Transform* parent = nullptr;
    for (int i = 0; i < 5; ++i) {
        // Hanging down from 3 m, each link 0.4 m, a child of the one above as bones are.
        SceneObject& link = Make("Link" + std::to_string(i), {0.1f * i, 3.0f - 0.4f * i, 0.0f}, parent);
        auto& capsule = link.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.07f);
        capsule.SetHeight(0.4f);
        capsule.SetCenter({0.0f, -0.2f, 0.0f});
        Rigidbody& rb = AddBody(link, 2.0f, true, true);
        if (previous) {
            auto& joint = link.AddComponent<CharacterJoint>();
            joint.SetAxis({0.0f, 1.0f, 0.0f});
            joint.SetSwingAxis({1.0f, 0.0f, 0.0f});
            joint.SetTwistLimits(-20.0f, 30.0f);
            joint.SetSwingLimits(40.0f, 30.0f);
            joint.SetConnectedBody(previous);
        }
        links.push_back(&link);
        previous = &rb;
        parent = &link.transform();
    }
    engine.AdvanceFrames(2); // kinematic, as while animated: nothing moves
    EXPECT_NEAR(links[4]->transform().position().y, 3.0f - 1.6f, 1e-4f);

    for (SceneObject* l : links)
        l->GetComponent<Rigidbody>()->SetIsKinematic(false);
    links[0]->GetComponent<Rigidbody>()->AddForce({2.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    float fastest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        engine.AdvanceFrames(1);
        for (SceneObject* l : links) {
            fastest = std::max(fastest, glm::length(l->GetComponent<Rigidbody>()->velocity()));
            ASSERT_TRUE(Finite(l->transform().position())) << i;
        }
    }
    EXPECT_LT(fastest, 15.0f); // falling 3 m gives under 8 m/s; an explosion gives far more
    for (size_t i = 0; i < links.size(); ++i) {
        Rigidbody* rb = links[i]->GetComponent<Rigidbody>();
        EXPECT_LT(glm::length(rb->velocity()), 0.2f) << i;
        EXPECT_GT(links[i]->transform().position().y, 0.0f) << i;
        EXPECT_LT(links[i]->transform().position().y, 0.5f) << i;
        if (i > 0) {
            // Each joint holds: the link's pivot stays where it was on the link above.
            const Vector3 anchor = links[i]->GetComponent<CharacterJoint>()->connectedAnchor();
            EXPECT_LT(Distance(anchor, {0.1f, -0.4f, 0.0f}), 1e-4f) << i;
            const Vector3 above = links[i - 1]->transform().TransformPoint(anchor);
            EXPECT_LT(Distance(links[i]->transform().position(), above), 0.05f) << i;
        }
    }
}

TEST(Joints, ASleepingRagdollStaysAsleepWhenABodyJoinsTheWorld) {
    Engine engine;
    Ground();
    std::vector<Rigidbody*> links;
    for (int i = 0; i < 3; ++i) {
        // Lying on the ground along x, each 0.4 m, joined end to end.
        SceneObject& link = Make("Link" + std::to_string(i), {0.4f * float(i), 0.07f, 0.0f});
        auto& capsule = link.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.07f);
        capsule.SetHeight(0.4f);
        capsule.SetDirection(0);
        capsule.SetCenter({0.2f, 0.0f, 0.0f});
        Rigidbody& rb = AddBody(link, 2.0f);
        if (!links.empty()) link.AddComponent<CharacterJoint>().SetConnectedBody(links.back());
        links.push_back(&rb);
    }
    engine.Advance(0.5f);
    for (Rigidbody* rb : links)
        rb->Sleep();
    engine.AdvanceFrames(2);
    for (Rigidbody* rb : links)
        ASSERT_TRUE(rb->IsSleeping());
    // An arrow shot far away joins the world.
    SceneObject& arrow = Make("Arrow", {0.0f, 5.0f, 30.0f});
    AddBox(arrow, {0.02f, 0.02f, 0.7f});
    AddBody(arrow, 0.05f, false).SetVelocity({0.0f, 0.0f, 40.0f});
    engine.AdvanceFrames(2);
    for (size_t i = 0; i < links.size(); ++i)
        EXPECT_TRUE(links[i]->IsSleeping()) << i;
}

TEST(Joints, JointWithoutABodyIsReportedAndJoinsNothing) {
    Engine engine;
    LogCapture log;
    SceneObject& o = Make("Loose", Vector3(0.0f));
    o.AddComponent<HingeJoint>();
    engine.AdvanceFrames(2);
    EXPECT_EQ(log.Count("the joint on \"Loose\" needs a Rigidbody"), 1u);
}

TEST(Joints, JointWhosePartnerIsDestroyedLetsGo) {
    Engine engine;
    SceneObject& anchor = Make("Anchor", {0.0f, 3.0f, 0.0f});
    AddBox(anchor, {0.2f, 0.2f, 0.2f});
    Rigidbody& fixed = AddBody(anchor, 1.0f, false, true);
    SceneObject& weight = Make("Weight", {0.0f, 2.0f, 0.0f});
    AddSphere(weight, 0.2f);
    AddBody(weight);
    auto& joint = weight.AddComponent<CharacterJoint>();
    joint.SetAnchor({0.0f, 1.0f, 0.0f});
    joint.SetConnectedBody(&fixed);
    engine.Advance(0.5f);
    EXPECT_NEAR(weight.transform().position().y, 2.0f, 0.02f); // hangs
    Scene::Current().DestroyImmediate(anchor);
    EXPECT_EQ(joint.connectedBody(), nullptr);
    engine.Advance(0.5f);
    EXPECT_LT(weight.transform().position().y, 1.0f); // falls free, not pinned to the world
}
