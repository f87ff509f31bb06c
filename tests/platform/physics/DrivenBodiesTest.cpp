// Bodies that game code moves (tweens on the transform, MovePosition): swept for what they pass,
// solved as kinematic for their joints, and kinematic pairs that ask for contacts.
#include "PhysicsTestSupport.h"
#include "platform/physics/BodyTweens.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace Platform;
using namespace PhysicsTest;

namespace {

enum class Projectile { Arrow, Bullet };
enum class Target { Head, Finger, PlayerVolume };

struct Flight {
    Projectile projectile;
    Target target;
    float speed;     // metres per second of real time
    float timeScale; // the game's; the flight runs on real time, the physics on game time
    int fps;
    float start; // z where the flight starts; the target sits at z = 0
    bool beside; // passes the target with 1 cm between the surfaces
};

std::string Describe(const Flight& f) {
    const char* projectiles[] = {"arrow", "bullet"};
    const char* targets[] = {"head", "finger", "player volume"};
    return std::string(projectiles[int(f.projectile)]) + " at " + targets[int(f.target)] + " " +
           std::to_string(int(f.speed)) + " m/s, scale " + std::to_string(f.timeScale) + ", " +
           std::to_string(f.fps) + " fps, from z " + std::to_string(f.start) + (f.beside ? ", beside" : "");
}

// Flies a tween-driven body along +z past a small target; the target's recorder hears it.
Recorder& Fly(Engine& engine, const Flight& f) {
    float targetRadius = 0.0f;
    SceneObject& target = Make("Target", Vector3(0.0f));
    switch (f.target) {
    case Target::Head: // a live enemy's head: a kinematic limb
        AddSphere(target, 0.1f);
        AddBody(target, 1.0f, false, true);
        targetRadius = 0.1f;
        break;
    case Target::Finger: {
        auto& c = target.AddComponent<CapsuleCollider>();
        c.SetRadius(0.01f);
        c.SetHeight(0.08f);
        targetRadius = 0.01f;
        break;
    }
    case Target::PlayerVolume: { // the player's trigger volume on its kinematic body
        auto& c = target.AddComponent<CapsuleCollider>();
        c.SetRadius(0.15f);
        c.SetHeight(1.8f);
        c.SetIsTrigger(true);
        AddBody(target, 1.0f, false, true);
        targetRadius = 0.15f;
        break;
    }
    }
    Recorder& log = target.AddComponent<Recorder>();

    const float halfWidth = f.projectile == Projectile::Arrow ? 0.01f : 0.05f;
    const float x = f.beside ? targetRadius + halfWidth + 0.01f : 0.0f;
    SceneObject& shot = Make("Shot", {x, 0.0f, f.start});
    if (f.projectile == Projectile::Arrow)
        AddBox(shot, {0.02f, 0.02f, 0.7f});
    else
        AddSphere(shot, 0.05f);
    AddBody(shot, 0.05f, false);

    Time::SetTimeScale(f.timeScale);
    const float end = 8.0f;
    Tweens::Move(shot.transform(), {x, 0.0f, end}, (end - f.start) / f.speed)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    const float frame = 1.0f / float(f.fps);
    // The flight, then long enough in game time for the last steps.
    const int frames = int((end - f.start) / f.speed / frame) + int(0.1f / f.timeScale / frame) + 4;
    for (int i = 0; i < frames; ++i)
        engine.Tick(frame);
    EXPECT_NEAR(shot.transform().position().z, end, 1e-3f) << Describe(f);
    return log;
}

} // namespace

TEST(DrivenBodies, FastFlightsHitSmallTargetsAndMissByACentimetre) {
    for (Projectile projectile : {Projectile::Arrow, Projectile::Bullet})
        for (Target target : {Target::Head, Target::Finger, Target::PlayerVolume})
            for (float speed : {10.0f, 40.0f, 120.0f})
                for (float timeScale : {1.0f, 0.2f})
                    for (int fps : {30, 60})
                        for (float start : {-12.0f, -12.37f, -12.71f})
                            for (bool beside : {false, true}) {
                                const Flight f{projectile, target, speed, timeScale, fps, start, beside};
                                Engine engine;
                                const Recorder& log = Fly(engine, f);
                                const bool trigger = target == Target::PlayerVolume;
                                const int hits = log.Count(trigger ? "enter Shot" : "hit Shot");
                                EXPECT_EQ(hits, beside ? 0 : 1) << Describe(f);
                                if (trigger) {
                                    EXPECT_EQ(log.Count("exit Shot"), hits) << Describe(f);
                                }
                            }
}

// A hand's trigger swung 2 m in one step past a small post: it hears the post it passed, and
// nothing of one a centimetre beside its path.
TEST(DrivenBodies, ATriggerCarriedPastAPostInOneStepHearsItOnce) {
    for (bool beside : {false, true}) {
        Engine engine;
        SceneObject& post = Make("Post", {beside ? 0.1f + 0.025f + 0.01f : 0.0f, 1.0f, 0.0f});
        AddBox(post, {0.05f, 0.05f, 0.05f});
        SceneObject& hand = Make("Hand", {0.0f, 1.0f, -1.0f});
        AddSphere(hand, 0.1f, true);
        AddBody(hand, 1.0f, false, true);
        const Recorder& log = hand.AddComponent<Recorder>();
        engine.Advance(0.1f);
        hand.transform().SetPosition({0.0f, 1.0f, 1.0f});
        engine.Advance(0.1f);
        const std::vector<std::string> heard =
            beside ? std::vector<std::string>{} : std::vector<std::string>{"enter Post", "exit Post"};
        EXPECT_EQ(log.log, heard) << (beside ? "beside" : "through");
    }
}

TEST(DrivenBodies, SweptHitReportsWhereAndHowFast) {
    Engine engine;
    const Flight f{Projectile::Bullet, Target::Head, 40.0f, 1.0f, 60, -12.0f, false};
    const Recorder& log = Fly(engine, f);
    ASSERT_EQ(log.collisions.size(), 1u);
    const Collision& c = log.collisions[0];
    EXPECT_EQ(c.sceneObject()->name(), "Shot");
    ASSERT_EQ(c.contactCount(), 1);
    // On the head's face towards the shot; the normal from the shot towards the head.
    EXPECT_NEAR(glm::length(c.GetContact(0).point), 0.1f, 0.005f);
    EXPECT_LT(c.GetContact(0).point.z, -0.09f);
    EXPECT_GT(c.GetContact(0).normal.z, 0.99f);
    // The shot came at the head along +z at the speed its steps imply.
    EXPECT_GT(Normalized(c.relativeVelocity).z, 0.99f);
    EXPECT_GT(glm::length(c.relativeVelocity), 0.5f * f.speed);
    EXPECT_LT(glm::length(c.relativeVelocity), 4.0f * f.speed);
}

namespace {

enum class Drive { TransformTween, BodyMove, KinematicArrow };

// The wall hang: a limb (and the body behind it) pinned by a locked hinge to an arrow that a
// tween flies on at 8 m/s. Returns the worst gap between the pin and the limb over the flight.
float PinnedLimbGap(Drive drive, float limbMass) {
    Engine engine;
    SceneObject& arrow = Make("Arrow", {0.0f, 1.0f, 0.0f});
    AddBox(arrow, {0.02f, 0.02f, 0.7f});
    Rigidbody& arrowBody = AddBody(arrow, 0.05f, false, drive == Drive::KinematicArrow);
    SceneObject& limb = Make("Limb", {0.0f, 1.0f, 0.3f});
    auto& capsule = limb.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.06f);
    capsule.SetHeight(0.4f);
    Rigidbody& limbBody = AddBody(limb, limbMass, false);
    SceneObject& torso = Make("Torso", {0.0f, 0.6f, 0.3f});
    AddBox(torso, {0.4f, 0.5f, 0.2f});
    AddBody(torso, 4.0f * limbMass, false);
    auto& shoulder = torso.AddComponent<HingeJoint>();
    shoulder.SetAnchor({0.0f, 0.25f, 0.0f});
    shoulder.SetConnectedBody(&limbBody);

    auto& pin = arrow.AddComponent<HingeJoint>();
    pin.SetUseSpring(true);
    pin.SetSpring({std::numeric_limits<float>::max(), 0.0f, 0.0f});
    pin.SetAnchor({0.0f, 0.0f, 0.3f});
    pin.SetAutoConfigureConnectedAnchor(false);
    pin.SetConnectedAnchor(Vector3(0.0f));
    pin.SetConnectedBody(&limbBody);
    engine.AdvanceFrames(3);

    const Vector3 end{0.0f, 1.0f, 4.0f};
    Tween flight = drive == Drive::BodyMove ? Tweens::BodyMove(arrowBody, end, 0.5f)
                                            : Tweens::Move(arrow.transform(), end, 0.5f);
    // It stops in a wall.
    flight.SetEase(Ease::Linear).OnComplete([&arrowBody] { arrowBody.SetIsKinematic(true); });
    // One step a frame: the arrow goes where the last frame sent it, and the limb with it.
    auto sentTo = [&] {
        return drive == Drive::BodyMove ? arrowBody.position() : arrow.transform().position();
    };
    float gap = 0.0f;
    for (int i = 0; i < 40; ++i) {
        const Vector3 pin = sentTo() + Vector3(0.0f, 0.0f, 0.3f);
        engine.Tick(Time::fixedDeltaTime());
        gap = std::max(gap, Distance(pin, limb.transform().position()));
    }
    EXPECT_NEAR(limb.transform().position().z, 4.3f, 0.01f);
    return gap;
}

} // namespace

TEST(DrivenBodies, LimbPinnedToADrivenArrowFollowsWithinACentimetre) {
    for (Drive drive : {Drive::TransformTween, Drive::BodyMove, Drive::KinematicArrow})
        for (float limbMass : {0.5f, 5.0f, 50.0f})
            EXPECT_LT(PinnedLimbGap(drive, limbMass), 0.01f) << int(drive) << " limb " << limbMass << " kg";
}

TEST(DrivenBodies, KinematicBodiesMeetFixedOnesOnlyWhenOneAsks) {
    struct Case {
        const char* name;
        bool otherHasBody; // a kinematic body, or a static collider
        bool asks;
        bool askLate; // after joining the world
    } cases[] = {
        {"kinematic pair, nobody asks", true, false, false},
        {"kinematic pair, the mover asks", true, true, false},
        {"kinematic pair, asked after joining", true, true, true},
        {"kinematic against static, nobody asks", false, false, false},
        {"kinematic against static, the mover asks", false, true, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& limb = Make("Limb", Vector3(0.0f));
        AddSphere(limb, 0.1f);
        if (c.otherHasBody) AddBody(limb, 1.0f, false, true);
        auto& limbLog = limb.AddComponent<Recorder>();
        SceneObject& arrow = Make("Arrow", {0.0f, 0.0f, -2.0f});
        AddBox(arrow, {0.02f, 0.02f, 0.7f});
        Rigidbody& body = AddBody(arrow, 0.05f, false, true);
        body.SetKinematicContacts(c.asks && !c.askLate);
        auto& arrowLog = arrow.AddComponent<Recorder>();
        engine.AdvanceFrames(2);
        body.SetKinematicContacts(c.asks);
        Tweens::Move(arrow.transform(), {0.0f, 0.0f, 2.0f}, 0.1f).SetEase(Ease::Linear).SetUpdate(true);
        engine.Advance(0.5f);
        EXPECT_EQ(limbLog.Count("hit Arrow"), c.asks ? 1 : 0) << c.name;
        EXPECT_EQ(arrowLog.Count("hit Limb"), c.asks ? 1 : 0) << c.name;
        if (c.asks && !arrowLog.collisions.empty()) {
            EXPECT_GT(arrowLog.collisions[0].relativeVelocity.z, -50.0f) << c.name;
            EXPECT_LT(arrowLog.collisions[0].relativeVelocity.z, -20.0f) << c.name; // the limb comes at it
        }
    }
}

TEST(DrivenBodies, BodyMoveIsAPhysicsMoveOnGameTime) {
    Engine engine;
    Ground();
    // A climber on a rope: a dynamic body under gravity, carried down by the tween.
    SceneObject& climber = Make("Climber", {0.0f, 5.0f, 0.0f});
    AddBox(climber, {0.4f, 1.0f, 0.4f});
    Rigidbody& body = AddBody(climber, 60.0f);
    // Something in the way at the foot of the rope.
    SceneObject& ball = Make("Ball", {0.0f, 0.3f, 0.1f});
    AddSphere(ball, 0.3f);
    AddBody(ball, 1.0f);
    auto& ballLog = ball.AddComponent<Recorder>();
    engine.AdvanceFrames(1);

    Time::SetTimeScale(0.5f);
    bool done = false;
    Tweens::BodyMove(body, {0.0f, 0.5f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Tweens::BodyRotate(body, {0.0f, 90.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    engine.Advance(1.0f); // half a second of game time
    // Where the tween had it a step ago (a frame to start, a step to get there).
    EXPECT_NEAR(climber.transform().position().y, 2.75f, 0.2f);
    EXPECT_FALSE(done);
    engine.Advance(1.1f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(climber.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(Angle(climber.transform().rotation(), Euler(0.0f, 90.0f, 0.0f)), 0.5f);
    // Pushed out of the way, not passed through: beside the climber once things settle.
    EXPECT_GE(ballLog.Count("hit Climber"), 1);
    Time::SetTimeScale(1.0f);
    engine.Advance(1.0f);
    const Vector3 offset = ball.transform().position() - climber.transform().position();
    EXPECT_GT(std::max(std::fabs(offset.x), std::fabs(offset.z)), 0.47f);

    // The tween dies with the body.
    Tween again = Tweens::BodyMove(body, {0.0f, 3.0f, 0.0f}, 1.0f);
    Scene::Current().DestroyImmediate(body);
    engine.Advance(0.2f);
    EXPECT_FALSE(again.IsActive());
}
