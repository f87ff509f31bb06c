// Trigger and collision callbacks on real Bullet: once per pair, after the step, to both sides
// (and to the body's object for child colliders), and safe to change the world from.
#include "PhysicsTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace Platform;
using namespace PhysicsTest;

TEST(Contacts, LandingRaisesOneCollisionEnterWithPointsAndRelativeVelocity) {
    Engine engine;
    SceneObject& ground = Ground();
    auto& groundLog = ground.AddComponent<Recorder>();
    SceneObject& ball = Make("Ball", {0.0f, 3.0f, 0.0f});
    AddSphere(ball, 0.5f);
    Rigidbody& rb = AddBody(ball);
    auto& ballLog = ball.AddComponent<Recorder>();

    // The fall takes about 0.7 s, so the ball then lies on the ground for over two seconds. That
    // lasting contact must not add further entries.
    engine.Advance(3.0f);
    // Stops the test on failure, as the first recorded collision is read below.
    ASSERT_EQ(ballLog.log, std::vector<std::string>{"hit Ground"});
    ASSERT_EQ(groundLog.log, std::vector<std::string>{"hit Ball"});

    const Collision& seenByBall = ballLog.collisions[0];
    ASSERT_GE(seenByBall.contactCount(), 1);
    const ContactPoint& p = seenByBall.GetContact(0);
    EXPECT_NEAR(p.point.y, 0.0f, 0.02f); // on the ground's top face
    EXPECT_NEAR(p.point.x, 0.0f, 0.02f);
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f); // from the ground towards the ball
    // Fell 2.5 m: about 7 m/s; the ground is still, so relative to the ball it comes up.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 2.5f), 0.35f);
    // The ground has no Rigidbody, so this is null while the object itself can still be reached.
    EXPECT_EQ(seenByBall.rigidbody.Get(), nullptr);
    EXPECT_EQ(seenByBall.sceneObject(), &ground);
    EXPECT_EQ(seenByBall.thisCollider.Get(), ball.GetComponent<Collider>());

    // Each side gets the collision from its own point of view: normal and relative velocity are
    // reversed, and the other party is now the ball with its body.
    const Collision& seenByGround = groundLog.collisions[0];
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -seenByBall.relativeVelocity.y, 1e-4f);
    EXPECT_EQ(seenByGround.rigidbody.Get(), &rb);
    EXPECT_EQ(seenByGround.transform(), &ball.transform());
}

TEST(Contacts, BounceAwayAndBackEntersAgain) {
    Engine engine;
    Ground();
    SceneObject& ball = Make("Ball", {0.0f, 0.5f, 0.0f});
    AddSphere(ball, 0.5f);
    Rigidbody& rb = AddBody(ball);
    auto& log = ball.AddComponent<Recorder>();
    engine.Advance(0.5f);
    // The ball starts out touching the ground, and that counts as an enter too.
    EXPECT_EQ(log.Count("hit Ground"), 1);
    // At 4 m/s the ball rises about 0.8 m and is back after about 0.8 s. It has to leave the
    // ground for the pair to count as new.
    rb.SetVelocity({0.0f, 4.0f, 0.0f});
    engine.Advance(2.0f);
    EXPECT_EQ(log.Count("hit Ground"), 2);
}

namespace {

// A sensor volume at the origin and a ball that flies through it along +z.
struct TriggerScene {
    // Declared first, so it is built before the constructor body makes any objects and is
    // destroyed after the other members.
    Engine engine;
    // These pointers do not own anything. Once a test destroys an object, the pointers to it and
    // its components must not be used.
    SceneObject* volume;
    SceneObject* ball;
    Recorder* volumeLog;
    Recorder* ballLog;
    Collider* volumeCollider;

    // Without a body the ball is a static collider that stays at z = -3 until a test moves it.
    explicit TriggerScene(bool ballHasBody = true) {
        volume = &Make("Volume", {0.0f, 0.0f, 0.0f});
        // Spans z = -1 to 1. A ball of radius 0.25 at 5 m/s touches it after 0.35 s, is at its
        // middle after 0.6 s and is clear of it after 0.85 s.
        volumeCollider = &AddBox(*volume, {2.0f, 2.0f, 2.0f}, true);
        volumeLog = &volume->AddComponent<Recorder>();
        ball = &Make("Ball", {0.0f, 0.0f, -3.0f});
        AddSphere(*ball, 0.25f);
        if (ballHasBody) AddBody(*ball, 1.0f, false).SetVelocity({0.0f, 0.0f, 5.0f});
        ballLog = &ball->AddComponent<Recorder>();
    }
};

} // namespace

TEST(Contacts, TriggerEntersAndExitsOncePerPair) {
    using Log = std::vector<std::string>;
    // Leaving by flight, by disabling or by destruction reads the same to the side that remains:
    // one exit, with no second one later.
    const Log both = {"enter Ball", "exit Ball"};
    const Log ballBoth = {"enter Volume", "exit Volume"};
    struct Case {
        const char* name;
        std::function<void(TriggerScene&)> whileInside;
        std::optional<Log> volume; // nothing: the volume's recorder is gone
        std::optional<Log> ball;
    } cases[] = {
        {"passes through", [](TriggerScene&) {}, both, ballBoth},
        {"volume disabled", [](TriggerScene& s) { s.volumeCollider->SetEnabled(false); }, both, ballBoth},
        {"volume destroyed", [](TriggerScene& s) { Scene::Current().Destroy(*s.volume); }, std::nullopt,
         ballBoth},
        // An inactive object hears nothing.
        {"ball deactivated", [](TriggerScene& s) { s.ball->SetActive(false); }, both, Log{"enter Volume"}},
        {"ball destroyed at once", [](TriggerScene& s) { Scene::Current().DestroyImmediate(*s.ball); }, both,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // A new scene per case, because some of the actions destroy part of it.
        TriggerScene s;
        s.engine.Advance(0.6f); // the ball reaches z = 0
        ASSERT_EQ(s.volumeLog->log, Log{"enter Ball"}) << c.name;
        ASSERT_EQ(s.ballLog->log, Log{"enter Volume"}) << c.name;
        c.whileInside(s);
        s.engine.Advance(1.5f); // out the other side
        // Guards the pointer as well as the expectation: with no log expected, the recorder went
        // with its object.
        if (c.volume) {
            EXPECT_EQ(s.volumeLog->log, *c.volume) << c.name;
        }
        if (c.ball) {
            EXPECT_EQ(s.ballLog->log, *c.ball) << c.name;
        }
    }
}

// An enemy's reach: a trigger on a kinematic body, with a crate asleep inside it.
TEST(Contacts, WhatSleepsInATriggerStaysInsideUntilOneOfThemMoves) {
    Engine engine;
    Ground();
    SceneObject& reach = Make("Reach", {0.0f, 1.0f, 0.0f});
    // The sphere goes down to y = -2 and so also overlaps the ground, not only the crate.
    AddSphere(reach, 3.0f, true);
    AddBody(reach, 1.0f, false, true);
    const Recorder& log = reach.AddComponent<Recorder>();
    SceneObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
    AddBox(crate, {1.0f, 1.0f, 1.0f});
    Rigidbody& rb = AddBody(crate);
    // Keeps only the crate's lines, in order, so that what the log says about other objects does
    // not matter.
    auto crateLog = [&] {
        std::vector<std::string> lines;
        for (const std::string& l : log.log)
            if (l.ends_with(" Crate")) lines.push_back(l);
        return lines;
    };
    engine.Advance(4.0f);
    ASSERT_TRUE(rb.IsSleeping());
    EXPECT_EQ(crateLog(), (std::vector<std::string>{"enter Crate"}));
    // The reach leaves what sleeps and comes back to it.
    reach.transform().SetPosition({10.0f, 1.0f, 0.0f});
    engine.Advance(0.1f);
    EXPECT_EQ(crateLog(), (std::vector<std::string>{"enter Crate", "exit Crate"}));
    reach.transform().SetPosition({0.0f, 1.0f, 0.0f});
    engine.Advance(0.1f);
    EXPECT_EQ(crateLog(), (std::vector<std::string>{"enter Crate", "exit Crate", "enter Crate"}));
    // The exit and the new enter were noticed without waking the crate: the move of the reach
    // alone is enough.
    EXPECT_TRUE(rb.IsSleeping());
    // The crate, thrown, leaves the still reach.
    rb.AddForce({0.0f, 0.0f, 20.0f}, ForceMode::VelocityChange);
    // At 20 m/s the crate needs only a fraction of this time to get out of the 3 m radius.
    engine.Advance(0.5f);
    EXPECT_EQ(crateLog(),
              (std::vector<std::string>{"enter Crate", "exit Crate", "enter Crate", "exit Crate"}));
}

// The world re-reads a collider only when its transform's change count moves; a parent's move
// or scale must reach a static trigger whose own transform is never touched.
TEST(Contacts, StaticTriggerFollowsItsParentsMovesAndScale) {
    Engine engine;
    Ground();
    SceneObject& holder = Make("Holder", {0.0f, 0.0f, 0.0f});
    SceneObject& volume = Make("Volume", {0.0f, 1.0f, 0.0f}, &holder.transform());
    AddBox(volume, {2.0f, 2.0f, 2.0f}, true);
    const Recorder& log = volume.AddComponent<Recorder>();
    std::vector<Rigidbody*> crates;
    // The volume spans x = -1 to 1. The first crate stands in its middle; the second covers x = 2
    // to 3 and is out of reach until the volume is widened to -3..3.
    for (const auto& [name, x] : {std::pair{"Crate", 0.0f}, std::pair{"Far", 2.5f}}) {
        SceneObject& crate = Make(name, {x, 0.5f, 0.0f});
        AddBox(crate, {1.0f, 1.0f, 1.0f});
        crates.push_back(&AddBody(crate));
    }
    engine.Advance(3.0f);
    // With both crates asleep, nothing but the parent's change can bring about the events that
    // follow.
    ASSERT_TRUE(crates[0]->IsSleeping() && crates[1]->IsSleeping());
    using Log = std::vector<std::string>;
    EXPECT_EQ(log.log, Log{"enter Crate"});
    holder.transform().SetPosition({10.0f, 0.0f, 0.0f});
    engine.Advance(0.1f);
    EXPECT_EQ(log.log, (Log{"enter Crate", "exit Crate"}));
    holder.transform().SetPosition({0.0f, 0.0f, 0.0f});
    engine.Advance(0.1f);
    EXPECT_EQ(log.log, (Log{"enter Crate", "exit Crate", "enter Crate"}));
    // Three times as wide, the volume reaches the far crate.
    holder.transform().SetLocalScale({3.0f, 1.0f, 1.0f});
    engine.Advance(0.1f);
    EXPECT_EQ(log.log, (Log{"enter Crate", "exit Crate", "enter Crate", "enter Far"}));
    // A trigger has to report sleeping bodies without disturbing them.
    EXPECT_TRUE(crates[0]->IsSleeping() && crates[1]->IsSleeping());
}

TEST(Contacts, StaticColliderInAStaticTriggerRaisesNothing) {
    TriggerScene s(false);
    // Puts the ball in the middle of the volume. The overlap is real, but neither side has a body,
    // so no event is due.
    s.ball->transform().SetPosition(Vector3(0.0f));
    s.engine.Advance(0.5f);
    EXPECT_TRUE(s.volumeLog->log.empty());
    EXPECT_TRUE(s.ballLog->log.empty());
}

TEST(Contacts, ReenabledTriggerEntersAgain) {
    TriggerScene s;
    s.engine.Advance(0.6f);
    s.volumeCollider->SetEnabled(false);
    // These frames let the exit be raised while the collider is off.
    s.engine.AdvanceFrames(2);
    s.volumeCollider->SetEnabled(true);
    // From z = 0 the ball needs another 0.25 s to leave, so it is still inside when the volume
    // returns and must enter anew.
    s.engine.AdvanceFrames(2);
    EXPECT_EQ(s.ballLog->log, (std::vector<std::string>{"enter Volume", "exit Volume", "enter Volume"}));
}

TEST(Contacts, ChildCollidersCompoundOntoTheParentBody) {
    Engine engine;
    Ground();
    // The cart has no collider of its own; its shape comes entirely from the two children.
    SceneObject& cart = Make("Cart", {0.0f, 2.0f, 0.0f});
    auto& cartLog = cart.AddComponent<Recorder>();
    SceneObject& left = Make("Left", {-1.0f, 2.0f, 0.0f}, &cart.transform());
    SceneObject& right = Make("Right", {1.0f, 2.0f, 0.0f}, &cart.transform());
    AddBox(left, {0.5f, 0.5f, 0.5f});
    auto& leftLog = left.AddComponent<Recorder>();
    AddBox(right, {0.5f, 0.5f, 0.5f});
    // The body comes after its colliders: they move onto it.
    Rigidbody& rb = AddBody(cart, 2.0f);
    EXPECT_EQ(left.GetComponent<Collider>()->attachedRigidbody(), &rb);

    engine.Advance(2.0f);
    // Rests level on both boxes; the children move with their parent.
    EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(Angle(cart.transform().rotation(), QuaternionIdentity), 1.0f);
    EXPECT_NEAR(left.transform().position().x, -1.0f, 0.01f);
    // Two equal boxes at x = -1 and 1 balance around the middle.
    EXPECT_NEAR(rb.worldCenterOfMass().x, 0.0f, 0.01f);

    EXPECT_EQ(leftLog.Count("hit Ground"), 1);
    // The body's object hears each of its colliders.
    EXPECT_EQ(cartLog.Count("hit Ground"), 2);
    ASSERT_EQ(cartLog.collisions.size(), 2u);
    // The order of the two reports is not fixed, so the test looks for each collider in the pair.
    std::vector<Collider*> touched = {cartLog.collisions[0].thisCollider.Get(),
                                      cartLog.collisions[1].thisCollider.Get()};
    EXPECT_NE(std::find(touched.begin(), touched.end(), left.GetComponent<Collider>()), touched.end());
    EXPECT_NE(std::find(touched.begin(), touched.end(), right.GetComponent<Collider>()), touched.end());

    // A body of its own takes a child off the compound.
    Rigidbody& own = AddBody(right, 1.0f);
    EXPECT_EQ(right.GetComponent<Collider>()->attachedRigidbody(), &own);
    // Destroys the body component only, not the object. The collider then has to go back to the
    // nearest body above it, the cart's.
    Scene::Current().DestroyImmediate(own);
    EXPECT_EQ(right.GetComponent<Collider>()->attachedRigidbody(), &rb);
}

TEST(Contacts, IgnoredLayersPassThroughSilently) {
    Engine engine;
    SceneObject& ground = Ground();
    ground.SetLayer(9);
    auto& groundLog = ground.AddComponent<Recorder>();
    SceneObject& ball = Make("Ball", {0.0f, 1.0f, 0.0f});
    ball.SetLayer(8);
    AddSphere(ball, 0.5f);
    AddBody(ball);
    // Set after both objects exist, so the rule has to reach colliders that are already in the
    // world. It holds in both directions, hence the swapped arguments below.
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    engine.Advance(1.0f);
    // The ground's bottom is at y = -1. One second of free fall from 1 m ends near -3.9, so the
    // ball went right through.
    EXPECT_LT(ball.transform().position().y, -1.0f);
    EXPECT_TRUE(groundLog.log.empty());

    // Moving the ball to another layer at run time makes it collide again.
    ball.transform().SetPosition({0.0f, 1.0f, 0.0f});
    // Clears the speed gained in the fall, nearly 10 m/s, so that the second drop starts from
    // rest.
    ball.GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f));
    ball.SetLayer(0);
    engine.Advance(1.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // A single entry also shows that the earlier pass left nothing behind to be reported later.
    EXPECT_EQ(groundLog.log, std::vector<std::string>{"hit Ball"});
}

namespace {
// Destroys what it hits at once and drops a new body in its place.
struct Smasher : Component {
    // Counts each call, including those for the ground and debris that are then left alone.
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        SceneObject* other = c.sceneObject();
        // Debris is spared because smashing it would drop new debris without end. The ground is
        // spared because the scene stands on it.
        if (!other || other->name() == "Ground" || other->name() == "Debris") return;
        // Copied before the object goes, since other must not be used after DestroyImmediate.
        const Vector3 at = other->transform().position();
        Scene::Current().DestroyImmediate(*other);
        SceneObject& debris = Make("Debris", at + Vector3(0.0f, 2.0f, 0.0f));
        AddSphere(debris, 0.2f);
        AddBody(debris);
    }
};
} // namespace

TEST(Contacts, CallbacksMayDestroyAndCreateBodies) {
    Engine engine;
    Ground();
    SceneObject& anvil = Make("Anvil", {0.0f, 0.5f, 0.0f});
    AddBox(anvil, {1.0f, 1.0f, 1.0f});
    auto& smasher = anvil.AddComponent<Smasher>();
    // The balls start overlapping, 0.1 m apart with a radius of 0.3 m, so they also touch each
    // other. Their recorders listen to the same contacts the Smasher acts on, so a receiver may be
    // destroyed while callbacks are being handed out.
    for (int i = 0; i < 3; ++i) {
        SceneObject& ball = Make("Ball", {0.0f, 2.0f + i * 0.1f, 0.0f});
        AddSphere(ball, 0.3f);
        AddBody(ball);
        ball.AddComponent<Recorder>();
    }
    engine.Advance(3.0f);
    EXPECT_EQ(Scene::Current().Find("Ball"), nullptr);
    const auto debris = Scene::Current().FindObjectsOfType<Rigidbody>();
    // The anvil and the ground have no Rigidbody, so this finds the debris alone. Three pieces
    // mean each ball was smashed exactly once.
    ASSERT_EQ(debris.size(), 3u);
    for (Rigidbody* d : debris) {
        EXPECT_EQ(d->sceneObject().name(), "Debris");
        // A broken contact could leave NaN in the position.
        EXPECT_TRUE(Finite(d->transform().position()));
        EXPECT_GT(d->transform().position().y, 0.15f); // on the anvil or the ground, not through
    }
    // A lower limit, because debris that lands on the anvil counts as well.
    EXPECT_GE(smasher.hits, 3);
}

TEST(Contacts, InstantiatedCopiesHaveBodiesOfTheirOwn) {
    Engine engine;
    Ground();
    SceneObject& original = Make("Crate", {0.0f, 3.0f, 0.0f});
    AddBox(original, {1.0f, 1.0f, 1.0f});
    AddBody(original, 3.0f);
    // The lid has a collider but no body, so it belongs to the crate's.
    SceneObject& lid = Make("Lid", {0.0f, 3.6f, 0.0f}, &original.transform());
    AddBox(lid, {1.0f, 0.2f, 1.0f});
    SceneObject& copy = Scene::Current().Instantiate(original, {4.0f, 6.0f, 0.0f}, QuaternionIdentity);

    auto* copyBody = copy.GetComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_FLOAT_EQ(copyBody->mass(), 3.0f);
    // The copied lid must attach to the copied body. Tied to the original's, it would shift with
    // the wrong crate.
    EXPECT_EQ(copy.transform().GetChild(0)->sceneObject().GetComponent<Collider>()->attachedRigidbody(),
              copyBody);
    engine.Advance(3.0f);
    EXPECT_NEAR(original.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.03f);
    // Both crates land at their own x, so neither body drives the other's transform.
    EXPECT_NEAR(copy.transform().position().x, 4.0f, 0.01f);
}

TEST(Contacts, ChildTriggerOfABodyReportsToTheBodysObjectToo) {
    Engine engine;
    SceneObject& enemy = Make("Enemy", {0.0f, 0.0f, 0.0f});
    // A kinematic body with no collider on its own object: what it hears can only come through the
    // child.
    AddBody(enemy, 1.0f, false, true);
    auto& enemyLog = enemy.AddComponent<Recorder>();
    SceneObject& sensor = Make("Sensor", {0.0f, 0.0f, 0.0f}, &enemy.transform());
    AddBox(sensor, {2.0f, 2.0f, 2.0f}, true);
    auto& sensorLog = sensor.AddComponent<Recorder>();
    SceneObject& player = Make("Player", {0.0f, 0.0f, -3.0f});
    // Two triggers still report each other here, since both sides have a body.
    AddSphere(player, 0.25f, true); // the player's own volume is a trigger too
    AddBody(player, 1.0f, false).SetVelocity({0.0f, 0.0f, 5.0f});

    // The link to the parent's body is what carries the sensor's events up to the enemy.
    EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidbody(), enemy.GetComponent<Rigidbody>());
    // The player touches the box after 0.35 s and leaves it after 0.85 s, so the checks at 0.6 s
    // and 1.6 s fall inside and well past it.
    engine.Advance(0.6f);
    EXPECT_EQ(sensorLog.log, std::vector<std::string>{"enter Player"});
    EXPECT_EQ(enemyLog.log, std::vector<std::string>{"enter Player"});
    engine.Advance(1.0f);
    EXPECT_EQ(enemyLog.log, (std::vector<std::string>{"enter Player", "exit Player"}));
}
