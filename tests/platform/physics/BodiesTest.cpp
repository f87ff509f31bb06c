// Bodies on real Bullet: falling and landing, forces, explosions, kinematic following, sleep
// and the fixed step under time scaling.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace PhysicsTest;

TEST(Bodies, FallingBodyLandsAndWritesItsTransform) {
    Engine engine;
    Ground();
    SceneObject& ball = Make("Ball", {0.0f, 3.0f, 0.0f});
    AddSphere(ball, 0.5f);
    Rigidbody& rb = AddBody(ball);

    engine.Advance(0.5f);
    // Free fall for 0.5 s from 3 m: about 1.23 m down (the first frame's step included).
    EXPECT_NEAR(ball.transform().position().y, 3.0f - 0.5f * 9.81f * 0.25f, 0.06f);
    // Half a second of gravity gives about -4.9 m/s; the limit leaves room for the stepping.
    EXPECT_LT(rb.velocity().y, -4.0f);

    engine.Advance(2.5f);
    // The ball rests with its centre one radius above the ground's top face at y = 0.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
    EXPECT_EQ(rb.position(), ball.transform().position());
}

TEST(Bodies, ChildBodyWritesItsWorldPoseUnderAMovedParent) {
    Engine engine;
    Ground();
    // The parent is moved, turned and scaled at once, so a world pose written as a local one would
    // show. Seen from the parent, the box's start (5, 2, 1) is (-0.5, 1, 0).
    SceneObject& parent = Make("Parent", {5.0f, 0.0f, 0.0f});
    parent.transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    parent.transform().SetLocalScale(Vector3(2.0f));
    SceneObject& box = Make("Box", {5.0f, 2.0f, 1.0f}, &parent.transform());
    AddBox(box, {0.5f, 0.5f, 0.5f});
    AddBody(box);
    engine.Advance(2.0f);
    // The box's own size is scaled by its parent: 1 m, so it rests with its centre at 0.5 m.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(box.transform().position().z, 1.0f, 0.01f);
}

TEST(Bodies, ForceModesChangeVelocityByTheirRule) {
    // Force and Impulse divide by the mass; Force and Acceleration multiply by the step. The four
    // modes thus give 0.1, 0.2, 5 and 10 m/s.
    struct Case {
        ForceMode mode;
        float expected; // change of velocity over one 0.02 s step for a push of 10 on 2 kg
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& o = Make("Body", {0.0f, 0.0f, 0.0f});
        AddSphere(o, 0.5f);
        Rigidbody& rb = AddBody(o, 2.0f, false);
        // Stepped directly and not through frames, so that each push meets exactly one step of
        // 0.02 s.
        PhysicsWorld& world = PhysicsWorld::Get();
        world.Step(0.02f);
        rb.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        rb.AddTorque({0.0f, 0.0f, 1.0f}, c.mode);
        world.Step(0.02f);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // Only the sign is checked, because the amount depends on the sphere's inertia.
        EXPECT_GT(rb.angularVelocity().z, 0.0f) << static_cast<int>(c.mode);
        // A second step without a push keeps the velocity (no drag, no gravity).
        world.Step(0.02f);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(Bodies, FrozenAxesAndKinematicBodiesIgnorePushes) {
    Engine engine;
    SceneObject& a = Make("Frozen", {0.0f, 0.0f, 0.0f});
    AddSphere(a, 0.5f);
    Rigidbody& frozen = AddBody(a, 1.0f, false);
    // Y is left free, so the same push shows that freezing works axis by axis: x stays at 0 while
    // y covers 4 m/s * 0.5 s = 2 m.
    frozen.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    SceneObject& b = Make("Kinematic", {5.0f, 0.0f, 0.0f});
    AddSphere(b, 0.5f);
    // Gravity is on here, yet a kinematic body must ignore that as well as the push. Its position
    // is therefore compared exactly below.
    Rigidbody& kinematic = AddBody(b, 1.0f, true, true);

    frozen.AddForce({3.0f, 4.0f, 0.0f}, ForceMode::VelocityChange);
    frozen.AddTorque({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    kinematic.AddForce({3.0f, 4.0f, 0.0f}, ForceMode::VelocityChange);
    engine.Advance(0.5f);
    EXPECT_NEAR(a.transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(a.transform().position().y, 2.0f, 0.05f);
    EXPECT_LT(Angle(a.transform().rotation(), QuaternionIdentity), 0.01f);
    EXPECT_EQ(b.transform().position(), Vector3(5.0f, 0.0f, 0.0f));
}

TEST(Bodies, DragSlowsImplicitly) {
    Engine engine;
    SceneObject& o = Make("Body", {0.0f, 0.0f, 0.0f});
    AddSphere(o, 0.5f);
    Rigidbody& rb = AddBody(o, 1.0f, false);
    rb.SetDrag(50.0f); // far beyond 1/dt: must not flip or blow up
    rb.SetVelocity({10.0f, 0.0f, 0.0f});
    PhysicsWorld::Get().Step(0.02f);
    // Drag divides the velocity by 1 + drag * dt, here 2, so 10 becomes 5. Multiplying by 1 - drag
    // * dt would give 0 at once, and a negative speed for larger drags.
    EXPECT_NEAR(rb.velocity().x, 10.0f / (1.0f + 50.0f * 0.02f), 1e-3f);
    // Twenty more halvings leave about 5e-6 m/s: nearly nothing, but still with the original sign.
    for (int i = 0; i < 20; ++i)
        PhysicsWorld::Get().Step(0.02f);
    EXPECT_GT(rb.velocity().x, 0.0f);
    EXPECT_LT(rb.velocity().x, 1e-3f);
}

TEST(Bodies, ExplosionPushesAwayWithLinearFalloff) {
    Engine engine;
    const Vector3 centre(0.0f, 0.0f, 0.0f);
    // An impulse of 100 on 2 kg is 50 m/s at the centre. Over a radius of 5 it fades to 40 at 1 m
    // and 20 at 3 m, and a body at 6 m gets nothing. Distance is taken to the body's position, not
    // to its surface.
    struct Case {
        Vector3 position;
        float speed; // impulse 100 on 2 kg, radius 5
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, 50.0f * (1.0f - 1.0f / 5.0f)},
        {{0.0f, 0.0f, -3.0f}, 50.0f * (1.0f - 3.0f / 5.0f)},
        {{6.0f, 0.0f, 0.0f}, 0.0f},
    };
    // Kept in the order of the cases, since both are read with the same index below.
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        SceneObject& o = Make("Body", c.position);
        AddSphere(o, 0.25f);
        bodies.push_back(&AddBody(o, 2.0f, false));
    }
    PhysicsWorld::Get().Step(0.02f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->AddExplosionForce(100.0f, centre, 5.0f, 0.0f, ForceMode::Impulse);
        // Read without a step in between: an impulse shows in the velocity at once.
        const Vector3 v = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(v), cases[i].speed, 1e-3f) << i;
        // A body out of reach has zero velocity, so it has no direction to check.
        if (cases[i].speed > 0.0f) {
            EXPECT_GT(glm::dot(v, cases[i].position - centre), 0.0f) << i;
        }
    }

    // The upwards modifier lowers the centre for the direction, so a body level with it lifts.
    bodies[0]->SetVelocity(Vector3(0.0f));
    // The body is at (1, 0, 0) and the centre counts as (0, -1, 0), so the push points along (1,
    // 1, 0). Only this ratio is checked, not the strength.
    bodies[0]->AddExplosionForce(100.0f, centre, 5.0f, 1.0f, ForceMode::Impulse);
    const Vector3 v = bodies[0]->velocity();
    EXPECT_NEAR(v.y / v.x, 1.0f, 1e-3f);
}

TEST(Bodies, KinematicBodyFollowsItsTransformAndPushes) {
    Engine engine;
    Ground();
    SceneObject& pusher = Make("Pusher", {-2.0f, 0.5f, 0.0f});
    AddBox(pusher, {1.0f, 1.0f, 1.0f});
    Rigidbody& kinematic = AddBody(pusher, 1.0f, true, true);
    SceneObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
    AddBox(crate, {1.0f, 1.0f, 1.0f});
    AddBody(crate, 1.0f);
    // Lets the crate settle before the pusher starts to move.
    engine.Advance(0.2f);

    for (int frame = 0; frame < 60; ++frame) {
        // Sixty moves of 0.05 m take the pusher from x = -2 to x = 1. A frame runs after each one,
        // so physics sees a steady push and not a single jump.
        pusher.transform().Translate({0.05f, 0.0f, 0.0f}, Space::World);
        engine.AdvanceFrames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f); // game code, not physics, moves it
    EXPECT_NEAR(kinematic.position().x, 1.0f, 1e-4f);
    // Two half widths of 0.5 m put the crate's centre about 1 m ahead of the pusher, near x = 2.
    EXPECT_GT(crate.transform().position().x, 1.9f); // pushed ahead of it

    // MovePosition carries the transform along after the step.
    kinematic.MovePosition({1.0f, 0.5f, -3.0f});
    // The call only sets a target; the transform stays where it was until a step has run.
    EXPECT_NEAR(pusher.transform().position().z, 0.0f, 1e-5f);
    engine.AdvanceFrames(2);
    EXPECT_NEAR(pusher.transform().position().z, -3.0f, 1e-5f);
}

TEST(Bodies, RestingBodySleepsAndWakesOnAPush) {
    Engine engine;
    Ground();
    SceneObject& o = Make("Crate", {0.0f, 0.5f, 0.0f});
    AddBox(o, {1.0f, 1.0f, 1.0f});
    Rigidbody& rb = AddBody(o);
    engine.Advance(4.0f);
    EXPECT_TRUE(rb.IsSleeping());
    rb.AddForce({0.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    // The push itself wakes the body, before another frame runs.
    EXPECT_FALSE(rb.IsSleeping());
    engine.AdvanceFrames(3);
    // The crate rests at 0.5 m, so passing 0.6 m shows that the push was not lost on a sleeping
    // body.
    EXPECT_GT(o.transform().position().y, 0.6f);
}

TEST(Bodies, KinematicPlatformAtRestStillLiftsWhatSleepsOnIt) {
    Engine engine;
    // Its top face is at y = 0, where the crate's underside starts.
    SceneObject& platform = Make("Platform", {0.0f, -0.5f, 0.0f});
    AddBox(platform, {4.0f, 1.0f, 4.0f});
    AddBody(platform, 1.0f, false, true);
    SceneObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
    AddBox(crate, {1.0f, 1.0f, 1.0f});
    Rigidbody& rb = AddBody(crate);
    engine.Advance(6.0f); // the platform falls asleep, then the crate on it
    // Without a sleeping crate the rest of the test would prove nothing, so it ends here on
    // failure.
    ASSERT_TRUE(rb.IsSleeping());
    for (int i = 1; i <= 30; ++i) {
        // Only the transform is moved. The world has to notice that and wake the crate; otherwise
        // the platform would rise into a body that no longer reacts.
        platform.transform().SetPosition({0.0f, -0.5f + 0.02f * float(i), 0.0f});
        engine.AdvanceFrames(1);
    }
    EXPECT_FALSE(rb.IsSleeping());
    // The platform's top ends at 0.1 - (-0.5) = 0.6 m, which puts the crate's centre near 1.1 m.
    EXPECT_GT(crate.transform().position().y, 1.0f); // lifted with the platform's 0.6 m
}

TEST(Bodies, ABodyWithoutCollidersStopsFarBelowTheLevelOneWithCollidersFallsOn) {
    Engine engine;
    Ground(); // the lowest collider: its bottom at y = -1
    // Both objects start well to the side of the ground, so nothing catches them.
    SceneObject& piece = Make("Piece", {30.0f, 1.0f, 0.0f});
    Rigidbody& lost = AddBody(piece);
    SceneObject& rock = Make("Rock", {-30.0f, 1.0f, 0.0f});
    AddSphere(rock, 0.2f);
    Rigidbody& falling = AddBody(rock);
    engine.Advance(6.0f); // 176 m of free fall
    EXPECT_TRUE(lost.IsSleeping());
    const float stopped = piece.transform().position().y;
    // The body stops once it is about 100 m below the lowest collider: -1 - 100 = -101. By then it
    // falls at some 45 m/s, or 0.9 m per 0.02 s step, so it may overshoot the limit a little.
    EXPECT_LT(stopped, -101.0f);
    EXPECT_GT(stopped, -103.0f);
    engine.Advance(1.0f);
    // Compared exactly, since a sleeping body must not creep.
    EXPECT_EQ(piece.transform().position().y, stopped);
    EXPECT_FALSE(falling.IsSleeping());
    // The rock has a collider and could still hit something, so it goes on falling far past the
    // depth where the other stopped.
    EXPECT_LT(rock.transform().position().y, -150.0f);
}

TEST(Bodies, TeleportedDynamicBodyStartsFromItsNewTransform) {
    Engine engine;
    SceneObject& o = Make("Body", {0.0f, 0.0f, 0.0f});
    AddSphere(o, 0.5f);
    Rigidbody& rb = AddBody(o, 1.0f, false);
    rb.SetVelocity({1.0f, 0.0f, 0.0f});
    // Gives the body some travel along x first, so that a leftover of the old position would show
    // after the move.
    engine.AdvanceFrames(3);
    o.transform().SetPosition({0.0f, 10.0f, 0.0f});
    // The step after the move carries it there; the next goes on at its own velocity.
    engine.AdvanceFrames(1);
    EXPECT_NEAR(o.transform().position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-5f);
    engine.AdvanceFrames(1);
    EXPECT_NEAR(o.transform().position().y, 10.0f, 1e-5f);
    EXPECT_GT(o.transform().position().x, 0.0f);
    // The jump of 10 m must not be taken for motion: the velocity is still the one set before.
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST(Bodies, HalvingTheFixedStepKeepsTheTrajectory) {
    // Each run has an Engine of its own, and the samples are copied out before it goes. The two
    // runs share no bodies, only the step length differs.
    auto fall = [](float step) {
        Engine engine;
        Time::SetFixedDeltaTime(step);
        SceneObject& o = Make("Body", {0.0f, 10.0f, 0.0f});
        AddSphere(o, 0.5f);
        Rigidbody& rb = AddBody(o);
        rb.SetVelocity({2.0f, 0.0f, 0.0f});
        std::vector<Vector3> samples;
        for (int i = 0; i < 5; ++i) {
            engine.Advance(0.2f);
            samples.push_back(o.transform().position());
        }
        return samples;
    };
    // After one second the lead is about 0.098 m with the coarse step and 0.049 m with the fine
    // one, which leaves 0.049 m between them.
    const auto coarse = fall(0.02f);
    const auto fine = fall(0.01f);
    for (size_t i = 0; i < coarse.size(); ++i) {
        // Semi-implicit Euler leads by g·t·dt/2: under 5 cm apart after a second.
        EXPECT_LT(Distance(coarse[i], fine[i]), 0.05f) << i;
        // Nothing slows the body along x, so it covers 0.4 m per sample at 2 m/s.
        EXPECT_NEAR(fine[i].x, 2.0f * 0.2f * (i + 1), 0.03f) << i;
    }
}

TEST(Bodies, TimeScaleRunsFewerStepsAndScaledStepsKeepTheRate) {
    // At a scale of 0.25, one real second holds 0.25 s of game time. Steps of 0.02 s fit in 12
    // times and simulate 0.24 s, the rest staying unspent; steps of 0.005 s fit in 50 times.
    struct Case {
        float scale;
        float fixedStep;
        int steps;        // in one real second
        double simulated; // seconds of physics in that second
    } cases[] = {
        {1.0f, 0.02f, 50, 1.0},
        {0.25f, 0.02f, 12, 0.24},
        {0.25f, 0.005f, 50, 0.25},
    };
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& o = Make("Body", {0.0f, 0.0f, 0.0f});
        AddSphere(o, 0.5f);
        AddBody(o);
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.fixedStep);
        PhysicsWorld& world = PhysicsWorld::Get();
        engine.Advance(1.0f);
        EXPECT_NEAR(static_cast<double>(world.stepCount()), c.steps, 1.0) << c.scale << " " << c.fixedStep;
        // The tolerance is just over the longest step, since a step more or less may fall within
        // the second.
        EXPECT_NEAR(world.simulatedTime(), c.simulated, 0.021) << c.scale << " " << c.fixedStep;
    }
}
