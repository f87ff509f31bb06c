// Shooters and stabbers on the shipped templates and real Bullet: the shooting schedule on real
// time, homing and aborted bullets, pauses by a failed level, and the melee reach and its blow.
#include "enemies/Bullet.h"
#include "enemies/EnemyAim.h"
#include "enemies/EnemyDamageHandler.h"
#include "enemies/EnemyMeleeAttack.h"
#include "enemies/EnemyShooting.h"
#include "enemies/EnemyShootingAlert.h"
#include "enemies/EnemyTimeScaleController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "player/PlayerDamageHandler.h"
#include "support/CombatFixture.h"

#include <cmath>

using namespace CombatTest;
using Norvane::Game::Enemy::Bullet;
using Norvane::Game::Enemy::EnemyDamageHandler;
using Norvane::Game::Enemy::EnemyMeleeAttack;
using Norvane::Game::Enemy::EnemyShooting;
using Norvane::Game::Enemy::EnemyTimeScaleController;
using Norvane::Game::Player::PlayerDamageHandler;

namespace {

// Shooters with the schedule each test needs, and a slow bullet that stays in flight a while.
const char* const AttackContent = R"({ "assets": [
  { "type": "Template", "name": "SlowBullet", "tag": "Bullet", "components": [
    { "type": "Bullet", "_distance": 5, "_speed": 0.8 } ] },
  { "type": "Template", "name": "TestShooters", "children": [
    { "template": "@Shooter", "name": "Period 2", "components": [
      { "type": "EnemyShooting", "_shootDelay": 2, "_animationStartDelay": 0.5 } ] },
    { "template": "@Shooter", "name": "Period 1", "position": [30, 0, 0], "components": [
      { "type": "EnemyShooting", "_shootDelay": 1, "_animationStartDelay": 0.5 } ] },
    { "template": "@Shooter", "name": "Period 3", "position": [60, 0, 0], "components": [
      { "type": "EnemyShooting", "_shootDelay": 3, "_animationStartDelay": 0.5 } ] },
    { "template": "@Shooter", "name": "Slow bullets", "position": [90, 0, 0], "components": [
      { "type": "EnemyShooting", "_shootDelay": 1, "_animationStartDelay": 0.5, "_bulletTemplate": "@SlowBullet" } ] },
    { "template": "@Shooter", "name": "Locked", "position": [120, 0, 0], "components": [
      { "type": "EnemyShooting", "_lockRotation": true } ] } ] }
] })";

// Spawns the five shooters once per test, 30 units apart, so that a mark or a player brought to
// one of them stays clear of the others. Tests pick a shooter by its name, drive it through
// EnemyShooting or its sense volume, and read the outcome from the bullets in the scene.
class Attackers : public Combat {
protected:
    SceneObject* shooters = nullptr;

    void SetUp() override {
        Combat::SetUp();
        // A fatal failure here ends SetUp and keeps the test body from running, so no test meets a
        // null `shooters`. The error list is tested for emptiness first because back() on an empty
        // vector is undefined.
        ASSERT_TRUE(db->LoadText("attackers.json", AttackContent))
            << (db->errors().empty() ? "" : db->errors().back().ToString());
        // Half a turn makes the group face -Z, so the children's local +X offsets run along world
        // -X.
        shooters = &Spawn("TestShooters", {0, 0, 20}, 180.0f);
        // Slow motion is the encounters' business, not these shooters'.
        for (auto* t : engine.scene().FindObjectsOfType<EnemyTimeScaleController>())
            t->Stop();
        engine.Tick(Engine::TestFrame);
    }
    SceneObject& Shooter(const char* name) { return Child(*shooters, name); }
    // A mark the bullets home on, far from every collider.
    SceneObject& Mark(const Vector3& at) {
        SceneObject& m = engine.scene().CreateObject("Mark");
        m.transform().SetPosition(at);
        return m;
    }
    // The animator sits on the "Model" child, not on the enemy's root. The flag tells when the aim
    // start of the schedule has passed, apart from any shot.
    static bool Aiming(SceneObject& enemy) {
        return Child(enemy, "Model").GetComponent<Animator>()->GetBool("Aiming");
    }
    std::vector<Bullet*> Bullets() { return engine.scene().FindObjectsOfType<Bullet>(); }

    // Seconds of real time, from now, at which each new bullet appears while `seconds` pass.
    std::vector<float> ShotTimes(float seconds) {
        // Works by difference: bullets already in the scene are entered in `seen` first, so only
        // later ones give a time. Times are read after a tick and are therefore exact to one
        // frame, which is why callers allow a frame and a half.
        std::vector<float> times;
        // Refs and not bare pointers, because bullets are destroyed while the loop runs and a bare
        // pointer would be left dangling.
        std::vector<Ref<Bullet>> seen;
        for (Bullet* b : Bullets())
            seen.emplace_back(b);
        const float start = Time::unscaledTime();
        // Counts unscaled time, so the window is as long in slow motion as at normal speed. The
        // last tick may overrun it by less than a frame.
        while (Time::unscaledTime() - start < seconds) {
            engine.Tick(Engine::TestFrame);
            for (Bullet* b : Bullets())
                if (std::find(seen.begin(), seen.end(), Ref<Bullet>(b)) == seen.end()) {
                    seen.emplace_back(b);
                    times.push_back(Time::unscaledTime() - start);
                }
        }
        return times;
    }
};

class ShotsAtScale : public Attackers, public ::testing::WithParamInterface<float> {};

// The parameter is the time scale, and the expected times do not depend on it. With an aim start
// of 0.5 s and a period of 2 s, shots leave at 2.5, 4.5 and 6.5 s after the trigger.
TEST_P(ShotsAtScale, LeaveOnRealTimeAfterTheAimStart) {
    Time::SetTimeScale(GetParam());
    SceneObject& shooter = Shooter("Period 2");
    shooter.GetComponent<EnemyShooting>()->TriggerShooting(Mark({0, 0, 60}));
    // Stops just short of the 0.5 s aim start, so the flag must still be off here and on after the
    // shots.
    engine.Advance(0.45f);
    EXPECT_FALSE(Aiming(shooter));
    // The window ends 0.45 + 6.6 = 7.05 s after the trigger: past the third shot at 6.5 s and well
    // before a fourth at 8.5 s, so the count is exact.
    const std::vector<float> shots = ShotTimes(6.6f);
    EXPECT_TRUE(Aiming(shooter));
    ASSERT_EQ(shots.size(), 3u);
    // ShotTimes counts from its own call, so the 0.45 s already spent is added back before
    // comparing with times since the trigger.
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] + 0.45f, 2.5f + 2.0f * static_cast<float>(i), 1.5f * Engine::TestFrame);
}

// At 0.2 a schedule kept on scaled time would need 2.5 / 0.2 = 12.5 s for its first shot and would
// show none in the window.
INSTANTIATE_TEST_SUITE_P(NormalAndSlowMotion, ShotsAtScale, ::testing::Values(1.0f, 0.2f));

TEST_F(Attackers, TheAlertComesBeforeTheShotAndAboveTheHead) {
    struct Case {
        const char* shooter;
        // "Period 1" shoots first at 1.5 s and must raise its alert in the call itself. "Period 3"
        // shoots first at 3.5 s, so its alert comes later but still more than a second and a half
        // ahead of the shot.
        float earliest, latest; // seconds after the trigger
    } cases[] = {{"Period 1", 0.0f, 0.0f}, {"Period 3", 0.9f, 1.9f}};
    for (const Case& c : cases) {
        SceneObject& shooter = Shooter(c.shooter);
        auto* shooting = shooter.GetComponent<EnemyShooting>();
        // Taken before the trigger, so an alert made inside TriggerShooting skips the loop below
        // and measures exactly 0.
        const float start = Time::unscaledTime();
        shooting->TriggerShooting(Mark({0, 0, 60}));
        // The 3 s limit turns a missing alert into a failed assertion instead of an endless loop.
        while (!shooting->alertInstance() && Time::unscaledTime() - start < 3.0f)
            engine.Tick(Engine::TestFrame);
        ASSERT_NE(shooting->alertInstance(), nullptr) << c.shooter;
        const float at = Time::unscaledTime() - start;
        EXPECT_GE(at, c.earliest - Engine::TestFrame) << c.shooter;
        EXPECT_LE(at, c.latest + 1.5f * Engine::TestFrame) << c.shooter;
        // This reference is used over the next two seconds, which for "Period 1" runs past its
        // first shot at 1.5 s, so the instance has to outlive that shot.
        SceneObject& alert = *shooting->alertInstance();
        EXPECT_TRUE(alert.transform().IsChildOf(shooter.transform())) << c.shooter;
        const Vector3 head = Child(shooter, "mixamorig:Head").transform().position();
        EXPECT_NEAR(alert.transform().position().y, head.y + 0.7f, 0.05f) << c.shooter;
        // It pulses to 1.5 times its size over a second of real time, and back.
        const float size = alert.transform().localScale().x;
        engine.Advance(1.0f);
        EXPECT_NEAR(alert.transform().localScale().x, 1.5f * size, 0.05f) << c.shooter;
        engine.Advance(1.0f);
        EXPECT_NEAR(alert.transform().localScale().x, size, 0.05f) << c.shooter;
    }
}

// The bullet's place is start + (aim - start) x progress, and each step draws the progress reached
// by the step before. The first tick therefore shows progress 0 and the second one frame's worth.
TEST_F(Attackers, AHomingBulletMovesByThePreviousStepsProgressAndIsGoneAtItsEnd) {
    SceneObject& bullet = Spawn("EnemyBullet", {0, 1, 0});
    SceneObject& mark = Mark({0, 0, 10});
    bullet.GetComponent<Bullet>()->Move(mark);
    EXPECT_TRUE(Child(bullet, "Trail").activeSelf());
    engine.Tick(Engine::TestFrame);
    EXPECT_NEAR(Distance(bullet.transform().position(), {0, 1, 0}), 0.0f, 1e-5f) << "the first step stays";
    const float speed = 1.4f; // the template's progress per second
    engine.Tick(Engine::TestFrame);
    // The aim point lies half a unit above the mark's own position, so the path sinks from height
    // 1 to 0.5 and not to 0.
    const Vector3 aim{0, 0.5f, 10};
    // Two ticks have run but only one step of progress is drawn. In that step the bullet sinks by
    // 0.5 x p1 and moves 10 x p1 along Z.
    const float p1 = speed * Engine::TestFrame;
    const Vector3 expected = Vector3(0, 1, 0) + (aim - Vector3(0, 1, 0)) * p1;
    EXPECT_NEAR(Distance(bullet.transform().position(), expected), 0.0f, 1e-3f);
    // A target that moves is followed.
    mark.transform().SetPosition({4, 0, 10});
    // The first path had x = 0 throughout, so any clear sideways offset proves that the aim is
    // read anew in flight. The bound is loose on purpose.
    engine.Advance(0.5f);
    EXPECT_GT(bullet.transform().position().x, 0.5f);
    Ref<SceneObject> alive(&bullet);
    // Full progress takes 1 / 1.4 = 0.71 s. The two single ticks made earlier come on top of that
    // and cover the one-step lag, so the bullet must be gone by now.
    engine.Advance(1.0f / speed - 0.5f);
    EXPECT_FALSE(alive) << "destroyed when its progress ends";
}

// An aborted bullet stops homing, keeps the heading it had at that moment, flies a fixed 15 units
// and then remains in the scene, unlike a homing one that is destroyed at its end.
TEST_F(Attackers, AShootersDeathSendsItsBulletsStraightOnAndEndsItsSchedule) {
    SceneObject& shooter = Shooter("Slow bullets");
    SceneObject& mark = Mark(shooter.transform().position() + Vector3(0, 0, -10));
    shooter.GetComponent<EnemyShooting>()->TriggerShooting(mark);
    engine.Advance(2.6f); // shots at 1.5 and 2.5 s, each 1.25 s in flight
    std::vector<Bullet*> flying = Bullets();
    // At 2.6 s the first bullet is 1.1 s old, just under its 1.25 s of flight, and the second 0.1
    // s. Waiting much longer would lose the first one.
    ASSERT_EQ(flying.size(), 2u);
    ASSERT_NE(shooter.GetComponent<EnemyShooting>()->alertInstance(), nullptr);
    Ref<SceneObject> alert(shooter.GetComponent<EnemyShooting>()->alertInstance());
    // Place and heading are copied just before the death, because the straight flight is measured
    // from there and not from the muzzle.
    struct Flight {
        Ref<Bullet> bullet;
        Vector3 from, heading;
    };
    std::vector<Flight> flights;
    for (Bullet* b : flying)
        flights.push_back({Ref<Bullet>(b), b->transform().position(), Normalized(b->direction())});

    shooter.GetComponent<EnemyDamageHandler>()->Die(1.0f, 10.0f);
    // Moved far to the side after the abort: a bullet still homing would bend toward it and miss
    // the expected end point.
    mark.transform().SetPosition({-30, 0, 0}); // no longer followed
    // 15 units at 0.8 a second take 18.75 s, and the half second is margin. A shooter still on its
    // 1 s period would have fired many times by then, so the count of two at the end also shows
    // that its schedule stopped.
    engine.Advance(15.0f / 0.8f + 0.5f);
    EXPECT_FALSE(alert) << "the alert goes with the shooter's attack";
    for (const Flight& f : flights) {
        ASSERT_TRUE(f.bullet) << "an aborted bullet stays where its flight ends";
        EXPECT_FALSE(f.bullet->homing());
        const Vector3 moved = f.bullet->transform().position() - f.from;
        EXPECT_NEAR(Distance(moved, 15.0f * f.heading), 0.0f, 0.05f);
    }
    EXPECT_EQ(Bullets().size(), 2u) << "no shot after the death";
}

struct FailCase {
    const char* what;
    float failAt; // seconds after the trigger
    size_t bulletsAtFail;
    bool aiming;
};
class FailedLevel : public Attackers, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailedLevel, PausesTheShooterButBulletsInFlightGoOn) {
    const FailCase& c = GetParam();
    SceneObject& shooter = Shooter("Period 3"); // aim at 0.5 s, shots from 3.5 s
    auto* shooting = shooter.GetComponent<EnemyShooting>();
    shooting->TriggerShooting(Mark({0, 0, 60}));
    engine.Advance(c.failAt);
    // Remembered before the failure, since the test asks only that the failure changes nothing: an
    // alert already shown stays, and a missing one does not appear.
    const bool alerted = shooting->alertInstance() != nullptr;
    ASSERT_EQ(Bullets().size(), c.bulletsAtFail);
    // The assertion above makes index 0 valid when a bullet is expected. With none, the Ref is
    // null and the movement check is skipped.
    Ref<Bullet> inFlight(c.bulletsAtFail ? Bullets()[0] : nullptr);
    const Vector3 before = inFlight ? inFlight->transform().position() : Vector3(0.0f);
    Channel("OnLevelFailed").Invoke();
    // Only two frames, so that the bullet is looked at again while it still exists.
    engine.AdvanceFrames(2);
    if (inFlight) {
        EXPECT_NE(Distance(inFlight->transform().position(), before), 0.0f);
    }
    // Eight seconds would hold two more shots of the 3 s period in either case: at 3.5 and 6.5 s,
    // or at 6.5 and 9.5 s after the trigger.
    EXPECT_TRUE(ShotTimes(8.0f).empty());
    EXPECT_EQ(shooting->alertInstance() != nullptr, alerted) << "no new alert";
    EXPECT_EQ(Aiming(shooter), c.aiming);
}

INSTANTIATE_TEST_SUITE_P(Moments, FailedLevel,
                         ::testing::Values(FailCase{"before the alert and the aim", 0.3f, 0, false},
                                           FailCase{"after the first shot", 3.6f, 1, true}),
                         [](const auto& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so the `what` texts with their spaces do not serve. A further case
                             // with the same kind of bullet count would clash with one of these
                             // two names.
                             return std::string(info.param.bulletsAtFail ? "AfterAShot" : "BeforeTheAim");
                         });

// Runs the whole chain from the sense volume, in place of calling TriggerShooting. A dead shooter
// must do nothing, and a locked one must shoot without turning its root.
TEST_F(Attackers, ThePlayerEnteringTheVolumeTurnsAimsAndShootsUnlessDeadOrLocked) {
    struct Case {
        const char* shooter;
        bool dead;
        bool turns;
        bool shoots;
    } cases[] = {
        {"Period 2", false, true, true},
        {"Period 1", true, false, false},
        {"Locked", false, false, true},
    };
    SceneObject& player = Spawn("Player", {0, 0, -40});
    engine.Tick(Engine::TestFrame);
    for (const Case& c : cases) {
        SceneObject& shooter = Shooter(c.shooter);
        auto* shooting = shooter.GetComponent<EnemyShooting>();
        // Killed before the player comes near, and before the yaw is read, so that the turn check
        // sees only what the player's entry causes.
        if (c.dead) shooter.GetComponent<EnemyDamageHandler>()->Die(1.0f, 10.0f);
        const float yaw = shooter.transform().eulerAngles().y;
        const Vector3 at = shooter.transform().position();
        player.transform().SetPosition(at + Vector3(-5, 0, -5)); // inside the 9 m volume, ahead-left
        // Flying bullets and recorded hits are added up because a bullet that strikes leaves the
        // scene but leaves a report. Counting either alone could miss a shot.
        const size_t before = Bullets().size() + Reports("playerHit").size();
        // Long enough for "Period 2", whose first shot comes at 2.5 s.
        engine.Advance(3.2f);
        EXPECT_FALSE(Child(shooter, "Sense").GetComponent<SphereCollider>()->enabled()) << c.shooter;
        // The player stands 45 degrees off the shooter's forward, so a real turn is far above the
        // 5 degree threshold.
        const bool turned = std::abs(shooter.transform().eulerAngles().y - yaw) > 5.0f;
        EXPECT_EQ(turned, c.turns) << c.shooter;
        EXPECT_EQ(Bullets().size() + Reports("playerHit").size() > before, c.shoots) << c.shooter;
        // The upper body aims through the constraint once the player is noticed.
        auto* aim = Child(shooter, "Aim").GetComponent<MultiAimConstraint>();
        EXPECT_NEAR(aim->weight, c.dead ? 0.0f : 1.0f, 1e-4f) << c.shooter;
        // The schedule is stopped before the next case, and bullets in flight are removed below,
        // since one that expired later would lower the next case's sum and could hide a shot.
        shooting->Stop();
        player.transform().SetPosition({0, 0, -40});
        for (Bullet* b : Bullets())
            engine.scene().DestroyImmediate(b->sceneObject());
    }
}

TEST_F(Attackers, AnAimBlendCutShortByDeathLeavesTheRigAtRest) {
    SceneObject& shooter = Shooter("Period 1");
    // Starts the blend by itself, with no player and no shooting schedule, so the weights can
    // change only through the blend and the death.
    shooter.GetComponent<Norvane::Game::Enemy::EnemyAim>()->SetupAnimRigging(Mark({30, 0, 0}));
    engine.Advance(0.1f);
    auto* aim = Child(shooter, "Aim").GetComponent<MultiAimConstraint>();
    // Proves that the blend had begun. Without it the zero weights below would hold even if the
    // death cut nothing short.
    ASSERT_GT(aim->weight, 0.0f);
    shooter.GetComponent<EnemyDamageHandler>()->Die(1.0f, 10.0f);
    // Gives a blend that survived the death time to raise the weight again, which the exact
    // comparison with 0 would show.
    engine.Advance(0.5f);
    EXPECT_EQ(aim->weight, 0.0f);
    EXPECT_EQ(Child(shooter, "Rig").GetComponent<Rig>()->weight, 0.0f);
    EXPECT_FALSE(Child(shooter, "Model").GetComponent<Animator>()->enabled());
}

TEST_F(Attackers, ThreeRealBulletsKillThePlayerAndFailTheLevel) {
    Raises& failed = Listen("OnLevelFailed");
    SceneObject& player = Spawn("Player", {0, 0, 14});
    // "Period 2" stands 6 units away and alone has shots due at 2.5, 4.5, 6.5 and 8.5 s, so three
    // hits fit into the wait with time to spare.
    engine.Advance(9.0f); // "Period 2" and "Period 1" both see him: shots from 1.5 s and 2.5 s
    EXPECT_TRUE(player.GetComponent<PlayerDamageHandler>()->isDead());
    // Exactly one raise, even though shots may still be on their way when the player dies.
    EXPECT_EQ(failed.count, 1);
    const auto hits = Reports("playerHit");
    ASSERT_GE(hits.size(), 3u);
    // The player starts with 3 health and loses one per bullet, so the third report reads 0. The
    // size assertion above keeps the index valid.
    EXPECT_EQ(hits[2]["health"].get<float>(), 0.0f);
}

// Stabbers.

class Stabbing : public Combat {
protected:
    SceneObject* stabber = nullptr;
    SceneObject* player = nullptr;

    void SetUp() override {
        Combat::SetUp();
        stabber = &Spawn("Stabber", {0, 0, 0}, 180.0f);
        // Keeps slow motion out, so the waits in these tests mean the same for the stabber on
        // either clock.
        stabber->GetComponent<EnemyTimeScaleController>()->Stop();
        // Parked 40 units off, outside the sense volume. Each test starts the encounter by moving
        // the player in.
        player = &Spawn("Player", {0, 0, -40});
        engine.Tick(Engine::TestFrame);
    }
    Animator& Model() { return *Child(*stabber, "Model").GetComponent<Animator>(); }
    float Health() { return player->GetComponent<PlayerDamageHandler>()->health(); }
    // Compares directions on the ground plane only, so a height difference does not count. A
    // cosine above 0.99 means within about 8 degrees. The point must not lie straight above or
    // below the stabber, as the flattened vector would then have no direction.
    bool Faces(const Vector3& point) {
        const Vector3 to = point - stabber->transform().position();
        return glm::dot(Normalized(Vector3(to.x, 0, to.z)), stabber->transform().forward()) > 0.99f;
    }
};

struct ReachCase {
    const char* name;
    Vector3 at;
    float health;
};
class Reach : public Stabbing, public ::testing::WithParamInterface<ReachCase> {};

// The near player is 1.3 units away and drops from 3 to 2 health, the far one is about 7.1 away
// and keeps 3. Four seconds leave room for a second blow, so the exact health shows that there is
// none. Both stand off the stabber's forward, by about 23 and 45 degrees, so facing them takes a
// turn.
TEST_P(Reach, APlayerWithinReachIsStruckOnceAndAFartherOneOnlyFollowed) {
    player->transform().SetPosition(GetParam().at);
    engine.Advance(4.0f);
    EXPECT_FALSE(Child(*stabber, "Sense").GetComponent<SphereCollider>()->enabled());
    EXPECT_TRUE(Model().GetBool("Aiming"));
    EXPECT_FLOAT_EQ(Health(), GetParam().health) << "one blow per attack";
    EXPECT_TRUE(Faces(player->transform().position()));
}

INSTANTIATE_TEST_SUITE_P(Distances, Reach,
                         ::testing::Values(ReachCase{"WithinReachOnEntering", {0.5f, 0, -1.2f}, 2.0f},
                                           ReachCase{"InsideTheVolumeOutOfReach", {-5, 0, -5}, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stabbing, ThePlayerWalkingIntoReachIsStruckAndTheKnifeIsDrawn) {
    player->transform().SetPosition({0, 0, -8});
    engine.Advance(0.5f);
    // Full health here shows that noticing the player is not enough, so the blow further down is
    // owed to the step into reach.
    EXPECT_FLOAT_EQ(Health(), 3.0f);
    EXPECT_TRUE(Child(*stabber, "Knife").activeSelf()) << "drawn by the ready stance";
    player->transform().SetPosition({0, 0, -1.5f});
    engine.Advance(1.5f);
    EXPECT_FLOAT_EQ(Health(), 2.0f);
}

struct EndCase {
    const char* name;
    bool stopFirst; // stopped before the player arrives, else the level fails while it waits
};
class AttackEnd : public Stabbing, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AttackEnd, NeitherFollowsNorStrikes) {
    // Stopped before the player arrives, so the entry itself must start nothing. The other case
    // lets the wait begin and ends it from outside by the channel.
    if (GetParam().stopFirst) stabber->GetComponent<EnemyMeleeAttack>()->Stop();
    player->transform().SetPosition({-5, 0, -5});
    engine.Advance(0.5f);
    EXPECT_FALSE(Child(*stabber, "Sense").GetComponent<SphereCollider>()->enabled());
    if (!GetParam().stopFirst) Channel("OnLevelFailed").Invoke();
    EXPECT_FALSE(Model().GetBool("Aiming"));
    // Read after the attack has ended. The player then jumps to the mirrored side, a swing of 90
    // degrees, which a stabber still following would answer with a visible turn.
    const float yaw = stabber->transform().eulerAngles().y;
    player->transform().SetPosition({5, 0, -5});
    engine.Advance(0.5f);
    EXPECT_NEAR(stabber->transform().eulerAngles().y, yaw, 1e-3f) << "no longer turns";
}

INSTANTIATE_TEST_SUITE_P(Ways, AttackEnd,
                         ::testing::Values(EndCase{"DeadBeforeThePlayerArrives", true},
                                           EndCase{"LevelFailedWhileWaiting", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stabbing, APlayerGoneWhileItWaitsIsNeitherAttackedNorReached) {
    player->transform().SetPosition({-5, 0, -5});
    engine.Advance(0.5f);
    engine.scene().DestroyImmediate(*player);
    // Puts the stabber at the last known place of the player, so that a remembered position would
    // be within reach and set off the attack.
    stabber->transform().SetPosition({-5, 0, -5}); // where the player stood
    engine.Advance(1.0f);
    EXPECT_FALSE(Model().GetCurrentAnimatorStateInfo().IsName("Attack"));
    // Calls the blow directly with its target destroyed. No expectation follows: returning without
    // touching the player is the whole check.
    stabber->GetComponent<EnemyMeleeAttack>()->Attack();
}

} // namespace
