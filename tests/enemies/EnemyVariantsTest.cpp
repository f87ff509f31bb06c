// The enemy movement variants and reactions on the shipped templates and real Bullet: which
// clock drives each, what death ends, the wall hang's joint, the car's arrival, shields,
// outlines and the random look.
#include "enemies/ActionTrigger.h"
#include "enemies/EnemyAnimationController.h"
#include "enemies/EnemyCar.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyDamageHandler.h"
#include "enemies/EnemyPathMovement.h"
#include "enemies/EnemyReactions.h"
#include "enemies/EnemyRopeClimb.h"
#include "enemies/EnemyShield.h"
#include "enemies/EnemySteadyMove.h"
#include "enemies/EnemyWallHang.h"
#include "enemies/RagdollCollision.h"
#include "platform/animation/Animator.h"
#include "platform/effects/Outline.h"
#include "platform/math/Random.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "player/Arrow.h"
#include "support/CombatFixture.h"

#include <limits>

using namespace CombatTest;
using namespace Norvane::Game::Enemy;
using Norvane::Game::ActionTrigger;
using Norvane::Game::SharedReference;

namespace {

// Walkers whose three-and-four-unit route is a flat list or a chain of nested waypoints, and a
// truck that moves on the vault's channel.
const char* const VariantContent = R"({ "assets": [
  { "type": "Template", "name": "FlatWalker", "children": [
    { "name": "Route", "children": [ { "name": "A", "position": [0, 0, 3] }, { "name": "B", "position": [4, 0, 3] } ] },
    { "template": "@Enemy", "name": "Enemy", "components": [
      { "type": "EnemyPathMovement", "_waypointsParent": "#Route", "_speed": 3.5 } ] } ] },
  { "type": "Template", "name": "NestedWalker", "children": [
    { "name": "Route", "children": [ { "name": "A", "position": [0, 0, 3],
      "children": [ { "name": "B", "position": [4, 0, 0] } ] } ] },
    { "template": "@Enemy", "name": "Enemy", "components": [
      { "type": "EnemyPathMovement", "_waypointsParent": "#Route", "_speed": 3.5 } ] } ] },
  { "type": "Template", "name": "Truck", "components": [
    { "type": "CarForwardMoveOnEvent", "_event": "@OnVaultOpen", "_direction": [0, 0, 2], "_distance": 3, "_speed": 4 } ] }
] })";

class Variants : public Combat {
protected:
    Collider* probe = nullptr;

    void SetUp() override {
        Combat::SetUp();
        ASSERT_TRUE(db->LoadText("variants.json", VariantContent))
            << (db->errors().empty() ? "" : db->errors().back().ToString());
        // Stands in for the player's collider when a test enters a volume by hand.
        SceneObject& p = engine.scene().CreateObject("Player Probe");
        p.SetTag("Player");
        // Far below the level, so the probe touches no volume by itself and counts as entering
        // only through Enter.
        p.transform().SetPosition({0, -50, 0});
        auto& s = p.AddComponent<SphereCollider>();
        s.SetIsTrigger(true);
        probe = &s;
        engine.Tick(Engine::TestFrame);
    }
    // Returns a reference, so the check cannot be a fatal assertion, which needs a void function.
    // A missing component is reported first and then dereferenced, so ask only for components the
    // object must have.
    template <class T> T& Get(SceneObject& o) {
        T* c = o.GetComponent<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Calls the handler directly: no physics step is needed and the start time is exact, which the
    // timing tests build on.
    template <class T> void Enter(T& component) { component.OnTriggerEnter(*probe); }
    void Kill(SceneObject& enemy) { Get<EnemyDamageHandler>(enemy).Die(1.0f, 0.0f); }
    Animator& AnimatorOf(SceneObject& enemy) { return Get<Animator>(Child(enemy, "Model")); }
    // `arrow` reported against `limb`, as Bullet would report it.
    static void Report(SceneObject& limb, SceneObject& arrow) {
        Collision c;
        c.collider = arrow.GetComponent<Collider>();
        c.rigidbody = arrow.GetComponent<Rigidbody>();
        c.thisCollider = limb.GetComponent<Collider>();
        limb.GetComponent<RagdollCollision>()->OnCollisionEnter(c);
    }
    // The contact is declared, not computed: `from` only says where the arrow spawns, and the limb
    // counts as struck however far away that is. The arrow is returned for tests that go on to
    // look at it.
    SceneObject& Strike(SceneObject& limb, const Vector3& from) {
        SceneObject& arrow = Spawn("Arrow", from);
        Report(limb, arrow);
        return arrow;
    }
};

TEST_F(Variants, APathWalkTakesTheSameRealTimeInSlowMotionThroughNestedWaypointsAndThenTurnsOnItsTarget) {
    struct Case {
        const char* what;
        float timeScale;
        bool nested;
        // Destroyed after the walk has started, which must not stop the walk but must keep
        // onArrive silent.
        bool targetGone;
    } cases[] = {
        {"normal time, flat list", 1.0f, false, false},
        {"slow motion, nested waypoints", 0.2f, true, false},
        {"target gone on arrival", 1.0f, false, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        x += 20.0f;
        // 3 + 4 = 7 units at 3.5 units/s: 2 s of real time whatever the time scale.
        SceneObject& enemy = Child(Spawn(c.nested ? "NestedWalker" : "FlatWalker", {x, 0, 0}), "Enemy");
        auto& walk = Get<EnemyPathMovement>(enemy);
        SceneObject& target = engine.scene().CreateObject("Target");
        std::vector<Transform*> arrivals;
        struct Hear : Object {
            std::vector<Transform*>* out;
            void On(Transform* t) { out->push_back(t); }
        } hear;
        hear.out = &arrivals;
        walk.onArrive += Norvane::Action<Transform*>::Of(&hear, &Hear::On);

        Time::SetTimeScale(c.timeScale);
        walk.StartMove(&target.transform());
        // The flag is set by StartMove itself, before any frame has run.
        EXPECT_TRUE(AnimatorOf(enemy).GetBool(EnemyPathMovement::IsMoving)) << c.what;
        if (c.targetGone) engine.scene().DestroyImmediate(target);
        // The looks at 1.9 s and 2.05 s bracket the 2 s walk. On scaled time the slow case would
        // take 10 s and still be walking at the second look.
        engine.Advance(1.9f);
        EXPECT_TRUE(walk.walk().IsActive()) << c.what << ": still walking at 1.9 s";
        engine.Advance(0.15f);
        EXPECT_FALSE(walk.walk().IsActive()) << c.what;
        EXPECT_NEAR(glm::distance(enemy.transform().position(), Vector3(x + 4, 0, 3)), 0.0f, 1e-3f) << c.what;
        EXPECT_FALSE(AnimatorOf(enemy).GetBool(EnemyPathMovement::IsMoving)) << c.what;
        EXPECT_NEAR(enemy.transform().eulerAngles().x, 0.0f, 1e-3f) << c.what << ": no pitching";
        EXPECT_EQ(arrivals.size(), c.targetGone ? 0u : 1u) << c.what;
        // `hear` ends with this pass of the loop while the walker stays in the scene, so the
        // subscription must not outlive it.
        walk.onArrive -= Norvane::Action<Transform*>::Of(&hear, &Hear::On);
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(Variants, DeathEndsAWalk) {
    SceneObject& enemy = Child(Spawn("FlatWalker", {0, 0, 0}), "Enemy");
    auto& walk = Get<EnemyPathMovement>(enemy);
    // A walk may start without a target: the route alone decides where it goes.
    walk.StartMove(nullptr);
    engine.Advance(0.5f);
    Kill(enemy);
    // Read after the death. Half a second in, the enemy has done 1.75 of its 7 units, so a walk
    // that went on would cover 3.5 more in the next second, far over the 0.5 allowed.
    const Vector3 at = enemy.transform().position();
    engine.Advance(1.0f);
    EXPECT_FALSE(walk.walk().IsActive());
    EXPECT_LT(glm::distance(enemy.transform().position(), at), 0.5f);
}

// The tween runs at time scale x modifier during slow motion: 0.2 x 1 gives a fifth of the pace,
// 0.2 x 5 the normal one. Over 25/6 s the advance makes 25/6 x 1.2 = 5 loops of one unit, or 1 at
// a fifth, and the descent makes 5 x 0.8 = 4.
TEST_F(Variants, AnAdvanceSlowsByTheTimeScaleTimesItsOwnModifierAndLoopsOnFromWhereItWas) {
    // Each loop is eased, so the pace is read over whole loops: one unit takes 1/1.2 s (advance)
    // or 1/0.8 s (descent) of the tween's own clock.
    struct Case {
        const char* what;
        const char* tmpl;
        float timeScale;
        float modifier;
        // Chosen so that each row spans a whole number of loops. Measuring may then begin anywhere
        // within a loop, since the easing cancels out.
        float realSeconds;
        Vector3 moved;
    } cases[] = {
        {"advance at normal time", "AdvancingEnemy", 1.0f, 1.0f, 25.0f / 6.0f, {0, 0, 5}},
        {"advance, modifier 1: slowed as the time scale",
         "AdvancingEnemy",
         0.2f,
         1.0f,
         25.0f / 6.0f,
         {0, 0, 1}},
        {"advance, modifier 5 at 0.2: normal pace", "AdvancingEnemy", 0.2f, 5.0f, 25.0f / 6.0f, {0, 0, 5}},
        {"descent, modifier 5 at 0.2: normal pace", "SinkingEnemy", 0.2f, 5.0f, 5.0f, {0, -4, 0}},
    };
    auto& modifier =
        Asset<Norvane::Systems::Core::ReactiveVariables::FloatVariable>("AdvanceSlowMotionModifier");
    float x = 0.0f;
    for (const Case& c : cases) {
        // Back to normal time first, so that the start delay below is over in the half second
        // given to it.
        Time::SetTimeScale(1.0f);
        SceneObject& holder = Spawn(c.tmpl, {x += 10.0f, 0, 0});
        SceneObject& enemy = Child(holder, "Enemy");
        auto& move = Get<EnemySteadyMove>(enemy);
        // The modifier is a shared asset and keeps its value between cases, so every case sets it.
        modifier.SetValue(c.modifier);
        Enter(move);
        engine.Advance(0.5f); // past the start delay
        Time::SetTimeScale(c.timeScale);
        Channel("OnSlowMotionStart").Invoke();
        // In slow motion the two seconds are 0.4 s of scaled time, just enough for the 0.3 s
        // delay. A much shorter wait would start measuring before the modifier has landed.
        engine.Advance(2.0f); // past the modifier's delay (0.3 s of scaled time)
        const Vector3 from = enemy.transform().position();
        engine.Advance(c.realSeconds);
        const Vector3 moved = enemy.transform().position() - from;
        EXPECT_NEAR(glm::distance(moved, c.moved), 0.0f, 0.06f)
            << c.what << ": moved " << moved.x << ", " << moved.y << ", " << moved.z;
        Channel("OnSlowMotionEnd").Invoke();
        // Read with no frame in between: the end of slow motion restores the tween's own scale at
        // once.
        EXPECT_FLOAT_EQ(move.move().timeScale(), 1.0f) << c.what;
        Kill(enemy); // also drops the time-scale return the end has scheduled
        const Vector3 dead = enemy.transform().position();
        engine.Advance(0.5f);
        // Exact equality, as a dead enemy may not creep even by rounding.
        EXPECT_EQ(enemy.transform().position(), dead) << c.what << ": death ends it";
    }
}

TEST_F(Variants, ADeadEnemyDoesNotSetOffAndASlowMotionEndingBeforeTheModifierLandsKeepsThePace) {
    SceneObject& dead = Child(Spawn("AdvancingEnemy", {0, 0, 0}), "Enemy");
    Kill(dead);
    Enter(Get<EnemySteadyMove>(dead));
    engine.Advance(1.0f);
    // The second of waiting covers the start delay, so an advance that was only late would show.
    EXPECT_FALSE(Get<EnemySteadyMove>(dead).move().IsActive());

    Asset<Norvane::Systems::Core::ReactiveVariables::FloatVariable>("AdvanceSlowMotionModifier")
        .SetValue(5.0f);
    SceneObject& alive = Child(Spawn("AdvancingEnemy", {5, 0, 0}), "Enemy");
    auto& move = Get<EnemySteadyMove>(alive);
    Enter(move);
    engine.Advance(0.5f);
    Channel("OnSlowMotionStart").Invoke();
    engine.Advance(0.1f);
    Channel("OnSlowMotionEnd").Invoke(); // 0.2 s before the modifier's delay runs out
    // Passes the moment at which the modifier was due, 0.3 s after the start, so the check sees
    // whether the pending change was dropped.
    engine.Advance(0.5f);
    EXPECT_FLOAT_EQ(move.move().timeScale(), 1.0f);
}

// Unlike the path walk, the descent slows with the game: 2.5 s of scaled time take 5 s at a scale
// of 0.5.
TEST_F(Variants, TheRopeDescentIsAPhysicsMoveSlowedByTheTimeScaleWithTheRopeFollowing) {
    struct Case {
        float timeScale;
        float realSeconds; // to cover the 2.5 s descent
    } cases[] = {{1.0f, 2.5f}, {0.5f, 5.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SceneObject& holder = Spawn("RopeEnemy", {x += 10.0f, 0, 0});
        SceneObject& enemy = Child(holder, "Enemy");
        auto& climb = Get<EnemyRopeClimb>(enemy);
        Time::SetTimeScale(c.timeScale);
        Enter(climb);
        EXPECT_TRUE(AnimatorOf(enemy).GetBool(EnemyRopeClimb::IsClimbing));
        engine.Advance(c.realSeconds * 0.5f);
        // The bounds only say that the enemy is under way, neither still at the top nor already
        // down, without fixing the easing.
        const float half = enemy.transform().position().y;
        EXPECT_GT(half, 0.3f) << "halfway at " << c.timeScale;
        EXPECT_LT(half, 4.7f) << "halfway at " << c.timeScale;
        const auto& rope = Get<LineRenderer>(Child(holder, "Rope"));
        EXPECT_NEAR(rope.GetPosition(0).y, 6.5f, 1e-4f);
        // The rope's upper end stays put. Its lower end is set in the holder's space, one unit
        // below the enemy's local position, so it must move as the enemy does.
        EXPECT_NEAR(rope.GetPosition(1).y, enemy.transform().localPosition().y - 1.0f, 0.05f);
        // The second half plus a tenth, so the descent is surely over when the final height and
        // the cleared flag are read.
        engine.Advance(c.realSeconds * 0.5f + 0.1f);
        EXPECT_NEAR(enemy.transform().position().y, 0.0f, 0.02f) << c.timeScale;
        EXPECT_FALSE(AnimatorOf(enemy).GetBool(EnemyRopeClimb::IsClimbing)) << c.timeScale;
    }
    Time::SetTimeScale(1.0f);

    // Killed on the way: it stops, still climbing, and the rope keeps its last shape.
    SceneObject& holder = Spawn("RopeEnemy", {-10, 0, 0});
    SceneObject& enemy = Child(holder, "Enemy");
    Enter(Get<EnemyRopeClimb>(enemy));
    engine.Advance(1.0f);
    Kill(enemy);
    // Taken after the kill and compared exactly a second later: the rope stops being redrawn when
    // the climb is cut short.
    const Vector3 end = Get<LineRenderer>(Child(holder, "Rope")).GetPosition(1);
    engine.Advance(1.0f);
    // Only an arrival clears the climbing flag. A climb ended by death leaves it set.
    EXPECT_TRUE(AnimatorOf(enemy).GetBool(EnemyRopeClimb::IsClimbing));
    EXPECT_EQ(Get<LineRenderer>(Child(holder, "Rope")).GetPosition(1), end);
    Enter(Get<EnemyRopeClimb>(enemy));
    EXPECT_FALSE(Get<EnemyRopeClimb>(enemy).descent().IsActive()) << "a dead enemy does not climb";
}

// Drives the hang step by step: the first hit joins limb and arrow and kills, a second arrow adds
// nothing, and the arrow's end gives the body its weight back.
TEST_F(Variants, TheFirstArrowHingesTheStruckLimbToItselfAndASecondAddsNoJoint) {
    SceneObject& enemy = Child(Spawn("WallHangEnemy", {0, 0, 8}, 180.0f), "Enemy");
    engine.Advance(0.3f);
    SceneObject& spine = Child(enemy, "mixamorig:Spine1");
    EXPECT_TRUE(Get<RagdollCollision>(spine).hangable);

    SceneObject& first = Spawn("Arrow", {0, 1.2f, 6});
    auto* firstArrow = first.GetComponent<Norvane::Game::Player::Arrow>();
    firstArrow->Move({0, 1.2f, 20});
    engine.Tick(Engine::TestFrame);
    // Reported by hand, so the arrow needs no real contact. It must already be moving, because the
    // hang slows the flight that is under way.
    Report(spine, first);
    EXPECT_FLOAT_EQ(firstArrow->flight().timeScale(), 0.2f) << "slowed to a fifth while it carries";
    EXPECT_TRUE(Get<EnemyWallHang>(enemy).used());
    auto joints = first.GetComponents<HingeJoint>();
    ASSERT_EQ(joints.size(), 1u);
    const HingeJoint& j = *joints[0];
    EXPECT_TRUE(j.useSpring());
    // The stiffest spring a float allows, with no damping, keeps the limb from swinging about the
    // arrow while it is carried.
    EXPECT_EQ(j.spring().spring, std::numeric_limits<float>::max());
    EXPECT_EQ(j.spring().damper, 0.0f);
    EXPECT_EQ(j.anchor(), Vector3(0, 0, 0.3f));
    // The automatic anchor has to be off, or it would replace the zero set below. With both
    // anchors fixed, the limb's own origin is held at a point 0.3 along the arrow.
    EXPECT_FALSE(j.autoConfigureConnectedAnchor());
    EXPECT_EQ(j.connectedAnchor(), Vector3(0.0f));
    EXPECT_EQ(j.connectedBody(), spine.GetComponent<Rigidbody>());
    EXPECT_TRUE(Get<EnemyController>(enemy).IsDead()) << "a single hit kills a wall-hang enemy";
    EXPECT_TRUE(enemy.GetComponent<Rigidbody>()->isKinematic());
    // Checked on every body of the ragdoll: one limb still under gravity would drag on the arrow
    // that carries the rest.
    for (const auto& rb : Get<EnemyRagdollActivator>(enemy).rigidbodies())
        EXPECT_FALSE(rb->useGravity()) << "carried, not falling";

    engine.Advance(0.3f); // past the limb's throttle
    SceneObject& second = Spawn("Arrow", {0.3f, 1.0f, 6});
    Report(Child(enemy, "mixamorig:Hips"), second);
    // The second arrow strikes another limb with a throttle of its own, so it is the used state of
    // the hang that keeps it from adding a joint.
    EXPECT_TRUE(second.GetComponents<HingeJoint>().empty());
    EXPECT_EQ(first.GetComponents<HingeJoint>().size(), 1u);

    // The arrow stops in the wall: the body hangs under gravity from the pinned limb.
    firstArrow->onDestroy.Invoke();
    for (const auto& rb : Get<EnemyRagdollActivator>(enemy).rigidbodies())
        EXPECT_TRUE(rb->useGravity());
}

TEST_F(Variants, AnArrowFlownThroughAWallHangEnemyCarriesItSlowedAndLeavesItHangingAtTheWall) {
    SceneObject& enemy = Child(Spawn("WallHangEnemy", {0, 0, 8}, 180.0f), "Enemy");
    // Four units behind the enemy, leaving a stretch over which the body has to be carried.
    Wall({0, 2, 12}, {6, 4, 0.4f});
    engine.Advance(0.3f);
    SceneObject& arrow = Spawn("Arrow", {0, 1.2f, 2});
    const Vector3 aim = Child(enemy, "mixamorig:Spine1").transform().position();
    arrow.transform().SetRotation(LookRotation(aim - arrow.transform().position()));
    auto* a = arrow.GetComponent<Norvane::Game::Player::Arrow>();
    a->Move(aim);
    // Long enough for the flight to reach the wall although it runs at a fifth of its speed once
    // it carries the body.
    engine.Advance(3.0f);
    EXPECT_EQ(arrow.GetComponents<HingeJoint>().size(), 1u);
    EXPECT_FALSE(a->flight().IsActive()) << "stopped at the wall";
    EXPECT_GT(arrow.transform().position().z, 11.0f);
    const float hang = Child(enemy, "mixamorig:Spine1").transform().position().z;
    // The enemy stood at z = 8, so a spine beyond 10 was moved by the arrow and did not just drop
    // where it was hit.
    EXPECT_GT(hang, 10.0f) << "the body was carried to the wall";
}

TEST_F(Variants, TheCarDrivesOnRealTimeAndItsArrivalOpensTheDoorsAndSendsOutPassengersWhileThePlayerLives) {
    struct Case {
        const char* what;
        bool playerGone;
    } cases[] = {{"player present", false}, {"player gone", true}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SceneObject& group = Spawn("EnemyCar", {x += 30.0f, 0, 0});
        SceneObject& car = Child(group, "Car");
        SceneObject& player = engine.scene().CreateObject("Player");
        // The car's side finds the player through this shared asset. Each case sets its own
        // object, so the one destroyed in a case cannot linger into another.
        Asset<SharedReference>("PlayerReference").SetValue(Ref<SceneObject>(&player));
        auto& movement = Get<EnemyCarMovement>(car);
        // A listener that joins after the drive began is not told of this arrival.
        Raises late;
        Time::SetTimeScale(0.2f);
        Enter(Get<ActionTrigger>(Child(group, "StartTrigger")));
        // A second drive from this call would upset the arrival time checked below.
        Enter(Get<ActionTrigger>(Child(group, "StartTrigger"))); // fires once
        movement.onComplete += Norvane::Action<>::Of(&late, &Raises::Heard);
        // Removed after the drive has begun, so the car still arrives and opens its doors, and
        // only the passengers' exit depends on the player.
        if (c.playerGone) engine.scene().DestroyImmediate(player);
        // 14 units at 6 units/s: 2.33 s of real time.
        engine.Advance(2.2f);
        EXPECT_TRUE(movement.drive().IsActive()) << c.what;
        engine.Advance(0.2f);
        EXPECT_FALSE(movement.drive().IsActive()) << c.what;
        EXPECT_NEAR(car.transform().position().z, 0.0f, 1e-3f) << c.what;
        EXPECT_EQ(late.count, 0) << c.what;
        // Normal time again for what follows the arrival, so one second is enough for the doors
        // and the way out.
        Time::SetTimeScale(1.0f);
        engine.Advance(1.0f);
        EXPECT_GT(std::abs(Child(car, "Left Door").transform().localEulerAngles().y), 60.0f) << c.what;
        // The driver may already have finished his short way by now, so standing within a
        // hundredth of the exit's step counts as well as still walking.
        const bool walking =
            Get<EnemyPathMovement>(Child(car, "Driver")).walk().IsActive() ||
            glm::distance(Child(car, "Driver").transform().position(),
                          Child(Child(group, "Left Exit"), "Step").transform().position()) < 1e-2f;
        EXPECT_EQ(walking, !c.playerGone) << c.what;
        // Distance from the seat in the car's own space, so the car's place in the world does not
        // matter.
        const float stepped =
            glm::distance(Child(car, "Passenger").transform().localPosition(), Vector3(-0.45f, 0.3f, 0));
        EXPECT_EQ(stepped > 0.5f, !c.playerGone)
            << c.what << ": the passenger gets out only to a living player";
        // `late` is a local of this pass, so it is unsubscribed before it goes.
        movement.onComplete -= Norvane::Action<>::Of(&late, &Raises::Heard);
    }
}

TEST_F(Variants, AMoveOnEventGoesByItsLocalDirectionTimesTheDistanceOnRealTime) {
    // Turned so its local +Z is world +X; the direction (0, 0, 2) is not normalised: 2 x 3 units.
    SceneObject& o = Spawn("Truck", {0, 0, 0}, 90.0f);
    Time::SetTimeScale(0.2f);
    Channel("OnVaultOpen").Invoke();
    // Six units at 4 a second take 1.5 s. On scaled time the truck would have covered only about
    // 1.3 units by now.
    engine.Advance(1.6f);
    EXPECT_NEAR(o.transform().position().x, 6.0f, 1e-3f);
    Time::SetTimeScale(1.0f);
}

TEST_F(Variants, AnimationSpeedFollowsSlowMotionAndAnEndDuringTheStartDelayBringsItBackToOne) {
    SceneObject& enemy = Spawn("Enemy", {0, 0, 0});
    Animator& animator = AnimatorOf(enemy);
    const int speed = EnemyAnimationController::AnimSpeed;
    Channel("OnSlowMotionStart").Invoke();
    // Delay and transition together take 0.6 s, so the speed has settled at 0.3.
    engine.Advance(0.8f); // 0.1 s delay + 0.5 s transition
    EXPECT_NEAR(animator.GetFloat(speed), 0.3f, 1e-4f);
    // The end also dips the time scale for a moment, which this transition's clock follows.
    Channel("OnSlowMotionEnd").Invoke();
    engine.Advance(3.0f);
    EXPECT_NEAR(animator.GetFloat(speed), 1.0f, 1e-4f);

    Channel("OnSlowMotionStart").Invoke();
    // Ends inside the 0.1 s delay. If the pending start survived, it would pull the speed down to
    // 0.3 after the end had set it to one, and the long wait would show it.
    engine.Advance(0.05f);
    Channel("OnSlowMotionEnd").Invoke();
    engine.Advance(3.0f);
    EXPECT_NEAR(animator.GetFloat(speed), 1.0f, 1e-4f) << "the pending start was killed";

    auto& control = Get<EnemyAnimationController>(enemy);
    control.Pause();
    EXPECT_FALSE(animator.enabled());
    control.Resume();
    EXPECT_TRUE(animator.enabled());
    control.Pause();
    // Stop during a pause is final: the Resume that would otherwise follow must leave the animator
    // off.
    control.Stop();
    control.Resume();
    EXPECT_FALSE(animator.enabled()) << "a dead enemy is not resumed";
}

// The same outline reaction has to be present on all three kinds, each with its outline on the
// "Body" child, which starts out disabled.
TEST_F(Variants, EveryEnemyKindIsOutlinedWhenThePlayerComesNearAndLosesItAtDeath) {
    float x = 0.0f;
    for (const char* kind : {"Enemy", "Shooter", "Stabber"}) {
        SceneObject& enemy = Spawn(kind, {x += 6.0f, 0, 0});
        auto& outline = Get<Outline>(Child(enemy, "Body"));
        EXPECT_FALSE(outline.enabled()) << kind;
        Enter(Get<EnemyOutlineController>(enemy));
        EXPECT_TRUE(outline.enabled()) << kind;
        Kill(enemy);
        EXPECT_FALSE(outline.enabled()) << kind;
    }
}

// The shield protects by keeping the enemy's damage handler disabled, and breaking enables it. The
// same arrow at the same limb therefore takes nothing before the break and one point after it.
TEST_F(Variants, AShieldedLimbTakesNoDamageUntilTheShieldBreaks) {
    struct Case {
        const char* what;
        bool byBlast;
    } cases[] = {{"an arrow breaks the shield", false}, {"a blast breaks the shield", true}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SceneObject& holder = Spawn("ShieldEnemy", {x += 6.0f, 0, 8}, 180.0f);
        SceneObject& enemy = Child(holder, "Enemy");
        engine.Advance(0.3f);
        SceneObject& shield = Child(enemy, "Shield");
        auto& s = Get<EnemyShield>(shield);
        Raises broke;
        s.onDestroy += Norvane::Action<>::Of(&broke, &Raises::Heard);
        EXPECT_FALSE(Get<EnemyDamageHandler>(enemy).enabled()) << c.what;
        // Goes to the limb directly, past the shield, so only the disabled handler can be what
        // keeps the health at 2.
        Strike(Child(enemy, "mixamorig:Spine1"), {x, 1.2f, 6});
        EXPECT_FLOAT_EQ(Get<EnemyDamageHandler>(enemy).health(), 2.0f)
            << c.what << ": an arrow past the shield";

        if (c.byBlast) {
            SceneObject& barrel = engine.scene().CreateObject("Barrel");
            barrel.transform().SetPosition({x, 1, 6});
            s.Explode(barrel.transform());
        } else {
            SceneObject& arrow = Spawn("Arrow", {x, 1.1f, 7.5f});
            s.OnTriggerEnter(*arrow.GetComponent<Collider>());
            // The arrow that broke the shield is removed by the end of a frame and not inside the
            // handler, hence the tick before looking for it.
            engine.Tick(Engine::TestFrame);
            EXPECT_EQ(engine.scene().Find("Arrow(Clone)"), nullptr);
        }
        EXPECT_EQ(broke.count, 1) << c.what;
        EXPECT_TRUE(s.activated()) << c.what;
        EXPECT_TRUE(Get<EnemyDamageHandler>(enemy).enabled()) << c.what;
        // The broken shield moves from the enemy up to the holder, so the later ragdoll does not
        // take it along.
        EXPECT_EQ(shield.transform().parent(), &holder.transform()) << c.what << ": left behind";
        const auto pieces = shield.GetComponentsInChildren<ShatterPiece>();
        ASSERT_GT(pieces.size(), 1u) << c.what;
        Rigidbody* piece = pieces[0]->GetComponent<Rigidbody>();
        // Pieces first fly without weight. The wait of 0.55 s below just passes the half second
        // after which gravity takes them.
        EXPECT_FALSE(piece->useGravity()) << c.what;
        engine.Advance(0.55f);
        EXPECT_TRUE(piece->useGravity()) << c.what << ": pieces drop after 0.5 s";

        // Together with the wait before it, this takes the limb well past its 0.2 s throttle, so
        // the arrow is judged by the handler alone.
        engine.Advance(0.3f);
        Strike(Child(enemy, "mixamorig:Spine1"), {x, 1.2f, 6});
        EXPECT_FLOAT_EQ(Get<EnemyDamageHandler>(enemy).health(), 1.0f) << c.what << ": the next arrow counts";

        // The shield it let go of is no part of the body: it stays where it broke.
        Kill(enemy);
        engine.Tick(Engine::TestFrame); // lets the death's slow motion land before it is lifted
        Time::SetTimeScale(1.0f);
        const Vector3 held = shield.transform().position();
        engine.Advance(2.0f);
        // Still kinematic while the enemy's limbs have been released, so the death did not treat
        // the shield as one of them.
        EXPECT_TRUE(Get<Rigidbody>(shield).isKinematic()) << c.what;
        EXPECT_LT(Distance(shield.transform().position(), held), 0.01f) << c.what;
        s.onDestroy -= Norvane::Action<>::Of(&broke, &Raises::Heard);
    }
}

TEST_F(Variants, AnAlarmedGuardTakesItsAlarmedPoseAfterItsDelay) {
    SceneObject& guard = Child(Spawn("AlarmedGuard", {0, 0, 0}), "Enemy");
    Channel("OnAlarmStart").Invoke();
    // The looks at 0.2 s and 0.35 s bracket the guard's delay: a pose taken at once fails the
    // first, a missing one the second.
    engine.Advance(0.2f);
    EXPECT_FALSE(AnimatorOf(guard).GetBool(AlarmedEnemy::Alarmed));
    engine.Advance(0.15f);
    EXPECT_TRUE(AnimatorOf(guard).GetBool(AlarmedEnemy::Alarmed));
}

// Both ends lose their fraction and the upper one is excluded: 2.9 to 5.9 becomes 2 to 5 and draws
// 2, 3 or 4. When the ends become equal, as with 30.7 and 30.2 or 7 and 7, that one value is
// drawn.
TEST_F(Variants, TheBlendShapeDrawTruncatesBothEnds) {
    struct Case {
        Vector2 interval;
        int low, high; // inclusive
    } cases[] = {{{0, 100}, 0, 99}, {{30.7f, 30.2f}, 30, 30}, {{2.9f, 5.9f}, 2, 4}, {{7, 7}, 7, 7}};
    // A fixed seed makes the draws, and so the result, the same in every run.
    Random::InitState(11);
    for (const Case& c : cases) {
        int lo = 1000, hi = -1000;
        // Enough draws to meet both ends of the widest interval: missing one given value in a
        // hundred 2000 times has a chance of about two in a billion.
        for (int i = 0; i < 2000; ++i) {
            const int v = BlendShapeRandomValue::Draw(c.interval);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, c.low) << c.interval.x << ".." << c.interval.y;
        EXPECT_EQ(hi, c.high) << c.interval.x << ".." << c.interval.y;
    }
    SceneObject& enemy = Spawn("Enemy", {0, 0, 0});
    engine.Tick(Engine::TestFrame);
    const float w = Get<SkinnedMeshRenderer>(Child(enemy, "Body")).GetBlendShapeWeight(0);
    // Equal to its own floor, so the weight applied to the mesh is a whole number, as the draw
    // returns.
    EXPECT_EQ(w, std::floor(w));
    EXPECT_GE(w, 0.0f);
    EXPECT_LT(w, 100.0f);
}

} // namespace
