// The bowman on the shipped templates and real Bullet: the walk along nested waypoints on real
// time, aiming through touches, shots, and arrows.
#include "enemies/EnemyDamageHandler.h"
#include "gameflow/TimeScalingSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/engine/Application.h"
#include "platform/physics/Rigidbody.h"
#include "player/Arrow.h"
#include "player/CustomInput.h"
#include "player/InputArea.h"
#include "player/PlayerAttack.h"
#include "player/PlayerAttackStopTrigger.h"
#include "player/PlayerMovement.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerStopTrigger.h"
#include "support/CombatFixture.h"

#include <cmath>

using namespace CombatTest;
using Norvane::Game::SharedReference;
using Norvane::Game::Enemy::EnemyDamageHandler;
using Norvane::Game::Player::Arrow;
using Norvane::Game::Player::CustomInput;
using Norvane::Game::Player::PlayerMovement;
using Norvane::Game::Player::PlayerRotationController;
using Norvane::Systems::Core::ReactiveVariables::FloatVariable;

namespace {

// A bare walker with none of the bowman's model or weapons, so the walk is tested alone. Its
// waypoints and slow-motion values are assets of its own, which keeps the numbers below
// independent of the shipped ones. The _duration of 5 works as a speed: the 50 units of path take
// 10 s.
const char* const WalkerContent = R"({ "assets": [
  { "type": "SharedReference", "name": "TestWaypoints" },
  { "type": "FloatVariable", "name": "TestSlowSpeed", "val": 0.2 },
  { "type": "FloatVariable", "name": "TestSlowTime", "val": 0.5 },
  { "type": "Template", "name": "Walker", "tag": "Player", "components": [
    { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
    { "type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8 },
    { "type": "PlayerMovement", "_waypoints": "@TestWaypoints", "_onStart": "@OnStart",
      "_onSlowMotionStart": "@OnSlowMotionStart", "_onSlowMotionEnd": "@OnSlowMotionEnd",
      "_onVaultOpen": "@OnVaultOpen", "_onStartMoving": "@OnStartMoving", "_duration": 5,
      "_slowMotionMultiplier": "@TestSlowSpeed", "_slowMotionTransitionTime": "@TestSlowTime", "_delay": 0 } ] }
] })";

// Lays out a path of known length and a walker at the origin that has not set off; a test starts
// it by raising OnStart.
class Walk : public Combat {
protected:
    SceneObject* walker = nullptr;
    PlayerMovement* movement = nullptr;

    void SetUp() override {
        Combat::SetUp();
        ASSERT_TRUE(db->LoadText("walker.json", WalkerContent))
            << (db->errors().empty() ? "" : db->errors().back().ToString());
        // 50 units: A, the group itself, B and C inside it (an inactive one between), then D.
        Scene& scene = engine.scene();
        SceneObject& path = scene.CreateObject("Path");
        // Positions are in world space even for children of the group, so B stands at x 10, z 20
        // and not at an offset from the group.
        auto point = [&](const char* name, const Vector3& at, SceneObject& parent) -> SceneObject& {
            SceneObject& o = scene.CreateObject(name, &parent.transform());
            o.transform().SetPosition(at);
            return o;
        };
        // The legs are 10 units to A, 10 to the group, 10 to B, 10 to C and 10 back to D, which
        // makes 50.
        point("A", {0, 0, 10}, path);
        SceneObject& group = point("Group", {0, 0, 20}, path);
        point("B", {10, 0, 20}, group);
        // Far off the road on purpose: a walk that visited it would go well beyond x 10, the
        // furthest the active points reach.
        point("Off", {50, 0, 50}, group).SetActive(false);
        point("C", {10, 0, 30}, group);
        point("D", {0, 0, 30}, path);
        // The walker finds its road through this shared reference, so it is filled before the
        // walker is spawned and started.
        Asset<SharedReference>("TestWaypoints").SetValue(&path);
        walker = &Spawn("Walker", Vectors::zero);
        movement = walker->GetComponent<PlayerMovement>();
        ASSERT_NE(movement, nullptr);
    }
};

TEST_F(Walk, FollowsNestedWaypointsInDepthFirstOrderOnRealTimeSkippingInactiveOnes) {
    // On game time the first 5 s would cover only 5 * 0.2 * 5 = 5 units and leave the walker short
    // of A.
    Time::SetTimeScale(0.2f); // the walk does not care
    Channel("OnStart").Invoke();
    float widest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) { // 5 s: half of the 50 units
        engine.Tick(Engine::TestFrame);
        // Sampled every frame, because a detour to the inactive point would be over by the time
        // the end position is checked.
        widest = std::max(widest, walker->transform().position().x);
    }
    // 25 units: past A and the group, halfway to B.
    EXPECT_NEAR(glm::distance(walker->transform().position(), Vector3(5, 0, 20)), 0.0f, 0.15f);
    // Facing along the path (towards B), never pitched.
    EXPECT_NEAR(walker->transform().forward().x, 1.0f, 0.05f);
    EXPECT_NEAR(walker->transform().forward().y, 0.0f, 1e-3f);
    // With the first 300 this makes 610 frames, ten more than the 600 the walk needs, so it has
    // ended when its tween is checked.
    for (int frame = 0; frame < 310; ++frame) {
        engine.Tick(Engine::TestFrame);
        widest = std::max(widest, walker->transform().position().x);
    }
    EXPECT_NEAR(glm::distance(walker->transform().position(), Vector3(0, 0, 30)), 0.0f, 1e-3f);
    EXPECT_FALSE(movement->walk().IsActive()) << "10 s of real time walk 50 units at speed 5";
    EXPECT_LT(widest, 10.01f) << "the inactive waypoint is not visited";
}

TEST_F(Walk, SlowMotionEasesTheWalksOwnTimeScaleOnRealTimeAndBack) {
    Time::SetTimeScale(0.2f);
    Channel("OnSlowMotionStart").Invoke(); // no walk yet: nothing to slow
    // Longer than the 0.5 s transition, so an ease wrongly begun without a walk would have run its
    // course before the walk starts.
    engine.Advance(0.6f);
    Channel("OnStart").Invoke();
    engine.Tick(Engine::TestFrame);
    EXPECT_FLOAT_EQ(movement->walk().timeScale(), 1.0f) << "a new walk starts at full speed";
    Channel("OnSlowMotionStart").Invoke();
    // Half of the 0.5 s transition. Only the bounds are checked, which leaves the shape of the
    // ease open.
    engine.Advance(0.25f);
    const float halfway = movement->walk().timeScale();
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 1.0f);
    // Brings the total to 0.55 s, just past the transition, so the scale has settled on its
    // target.
    engine.Advance(0.3f);
    EXPECT_NEAR(movement->walk().timeScale(), 0.2f, 1e-4f);
    // A fifth of the speed: one unit per second.
    const Vector3 before = walker->transform().position();
    // The walker is still on the straight first leg, so the distance between the two positions
    // equals the length walked.
    engine.Advance(1.0f);
    EXPECT_NEAR(glm::distance(before, walker->transform().position()), 1.0f, 0.05f);
    Channel("OnSlowMotionEnd").Invoke();
    engine.Advance(0.55f);
    EXPECT_NEAR(movement->walk().timeScale(), 1.0f, 1e-4f);
}

TEST_F(Walk, AStopTriggerHaltsOnceTheWalkOnChannelResumesAndDeathEndsItForGood) {
    SceneObject& stop = engine.scene().CreateObject("Stop");
    stop.transform().SetPosition({0, 1, 5});
    // The volume has to be a trigger: it reports the walker's entry and the stop component acts on
    // that.
    stop.AddComponent<BoxCollider>().SetIsTrigger(true);
    stop.AddComponent<Norvane::Game::Player::PlayerStopTrigger>();
    Channel("OnStart").Invoke();
    // Unhindered, 2 s at speed 5 would bring the walker to z 10, so a position near 5 shows that
    // the volume halted it.
    engine.Advance(2.0f);
    const float haltedAt = walker->transform().position().z;
    EXPECT_NEAR(haltedAt, 5.0f, 1.0f) << "halted on entering the volume";
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(walker->transform().position().z, haltedAt);
    // The walker still overlaps the volume as it sets off again, and must leave it without a
    // second halt. The road runs straight along z up to the group at 20, so one second adds 5 to
    // z.
    Channel("OnStartMoving").Invoke();
    engine.Advance(1.0f);
    EXPECT_NEAR(walker->transform().position().z, haltedAt + 5.0f, 0.1f) << "walks on from where it stood";
    Channel("OnStartMoving").Invoke(); // while walking: nothing changes
    // Stop is what death calls. Neither channel raised after it may revive the walk, so the
    // position is compared exactly.
    movement->Stop();
    const Vector3 dead = walker->transform().position();
    Channel("OnStartMoving").Invoke();
    Channel("OnVaultOpen").Invoke();
    engine.Advance(3.0f);
    EXPECT_EQ(walker->transform().position(), dead);
}

// The player at the origin facing +Z, an enemy 8 units ahead facing him, a wall behind.
class Bowman : public Combat {
protected:
    // These point into objects the scene owns and are looked up once in SetUp.
    SceneObject* player = nullptr;
    SceneObject* enemy = nullptr;
    PlayerRotationController* rotation = nullptr;
    Animator* animator = nullptr;
    FloatVariable* timeBetweenArrows = nullptr;

    void SetUp() override {
        Combat::SetUp();
        player = &Spawn("Player", Vectors::zero);
        enemy = &Spawn("Enemy", {0, 0, 8}, 180.0f);
        // The wall is 0.2 thick around z 20, so its near face is at 19.9, and it spans x 1 to 5
        // and y 0 to 3. The tests' pointer positions at z 19.9 lie on that face.
        Wall({3, 1.5f, 20}, {4, 3, 0.2f});
        rotation = player->GetComponent<PlayerRotationController>();
        animator = &*Child(*player, "Model").GetComponent<Animator>();
        timeBetweenArrows = &Asset<FloatVariable>("TimeBetweenArrows");
        ASSERT_TRUE(rotation);
        // Lets the spawned templates run for a few frames before a test aims or taps.
        engine.Advance(0.3f);
    }
    bool Attacking() const { return animator->GetBool("IsAttacking"); }
    void AimAtEnemy() {
        // The point is 1.5 above the enemy's feet, and the last argument keeps the group on the
        // left, so the bow stays out of the right hand.
        rotation->SetTarget(enemy->transform().position() + Vector3(0, 1.5f, 0), &enemy->transform(), false);
    }
    // Raises the input asset's event directly, without an InputArea. The event carries no
    // position, so PointAt has to come before it.
    void Tap() { Asset<CustomInput>("PlayerInput").onPointerDown.Invoke(); }
    // The pointers are good only until the arrows are destroyed, so ask again after advancing the
    // engine.
    std::vector<Arrow*> Arrows() { return engine.scene().FindObjectsOfType<Arrow>(); }
};

TEST_F(Bowman, TouchRaysSnapToTheEnemysHeadOrBodyAndHitWallsWhereTheyHit) {
    auto* damage = enemy->GetComponent<EnemyDamageHandler>();
    const Vector3 head = Child(*enemy, "mixamorig:Head").transform().position();
    const Vector3 middle = Child(*enemy, "mixamorig:Spine1").transform().position();
    // Each row gives the point under the pointer, the aim expected from it and the wait left in
    // TimeBetweenArrows. A touch on the enemy snaps to a bone and sets the wait to 0; the wall and
    // the sky set it to 0.1.
    struct Case {
        const char* what;
        Vector3 pointer;
        std::optional<Vector3> aim;
        float wait;
    } cases[] = {
        {"head", head, head, 0.0f},
        {"body", {0, 0.9f, 8}, middle, 0.0f},
        {"wall", {3, 1.5f, 19.9f}, Vector3(3, 1.5f, 19.9f), 0.1f},
        {"sky: nothing within reach", {0, 60, 400}, std::nullopt, 0.1f},
    };
    ASSERT_TRUE(damage);
    for (const Case& c : cases) {
        PointAt(c.pointer);
        const std::optional<Vector3> aim = rotation->Rotate();
        // Fatal, because the comparison below reads both optionals once the aim is known to be
        // present.
        ASSERT_EQ(aim.has_value(), c.aim.has_value()) << c.what;
        if (aim) {
            EXPECT_LT(glm::distance(*aim, *c.aim), 0.12f) << c.what;
        }
        EXPECT_FLOAT_EQ(timeBetweenArrows->Value(), c.wait) << c.what;
    }
}

TEST_F(Bowman, TwoTapsTwentiethsApartLooseOneArrowAtTheFirstTapsPoint) {
    PointAt({3, 1.5f, 19.9f});
    Tap();
    // Three times the 0.1 s wait of a shot, so a tap that had been accepted would have shown up by
    // now.
    engine.Advance(0.3f);
    EXPECT_TRUE(Reports("shot").empty()) << "no target set yet: the tap is ignored";

    AimAtEnemy();
    engine.Advance(0.2f);
    ASSERT_TRUE(Attacking());
    PointAt({2, 1.0f, 19.9f});
    Tap();
    // The second tap falls within the first one's 0.1 s wait. It must neither loose an arrow of
    // its own nor move the pending shot.
    engine.Advance(0.05f);
    PointAt({4, 2.0f, 19.9f});
    Tap();
    engine.Tick(Engine::TestFrame); // 5 frames since the first tap
    EXPECT_TRUE(Reports("shot").empty()) << "the shot waits 0.1 s";
    engine.Advance(0.1f);
    const auto shots = Reports("shot");
    ASSERT_EQ(shots.size(), 1u);
    // The aim matches the first tap at (2, 1) and not the second at (4, 2), so the point was fixed
    // when the tap came.
    EXPECT_NEAR(shots[0]["aim"][0].get<float>(), 2.0f, 0.05f);
    EXPECT_NEAR(shots[0]["aim"][1].get<float>(), 1.0f, 0.05f);
    // The point is on the wall, so the shot names no enemy.
    EXPECT_TRUE(shots[0]["target"].is_null());
    ASSERT_EQ(Arrows().size(), 1u);
    EXPECT_TRUE(Arrows()[0]->isMoving);
    // The second tap only turned the aim.
    EXPECT_NEAR(rotation->rotationTarget()->position().x, 4.0f, 0.05f);
    // The string let go with the arrow and is drawn again within 0.15 s of real time.
    auto* bow = Child(*player, "BowMesh").GetComponent<SkinnedMeshRenderer>();
    // A weight of 100 is the fully drawn string, so anything less just after the shot shows that
    // it was let go.
    EXPECT_LT(bow->GetBlendShapeWeight(0), 100.0f);
    engine.Advance(0.15f);
    EXPECT_FLOAT_EQ(bow->GetBlendShapeWeight(0), 100.0f);
}

TEST_F(Bowman, ANewTargetEndsAFadeThatWouldOtherwiseLeaveTheBowmanUnableToFire) {
    AimAtEnemy();
    engine.Advance(0.2f);
    rotation->ResetWeight();
    // Stops partway: the fade is still running after 0.5 s and finished by 1.05 s, as the end of
    // this test shows.
    engine.Advance(0.5f);
    AimAtEnemy(); // the next group, while the last one's aim is still fading
    // Long enough for the old fade to have finished had it survived, in which case it would have
    // cleared the weights and the source checked below.
    engine.Advance(1.0f);
    EXPECT_TRUE(Attacking());
    auto* aim = Child(*player, "Aim").GetComponent<MultiAimConstraint>();
    auto* rig = Child(*player, "Rig").GetComponent<Rig>();
    EXPECT_FLOAT_EQ(aim->weight, 1.0f);
    EXPECT_FLOAT_EQ(rig->weight, 1.0f);
    // The constraint follows the controller's own target object, not the enemy's transform.
    EXPECT_EQ(aim->sourceObjects[0].transform.Get(), &rotation->rotationTarget()->sceneObject());
    // A fade left alone clears the aim.
    rotation->ResetWeight();
    engine.Advance(1.05f);
    EXPECT_FALSE(Attacking());
    EXPECT_FLOAT_EQ(rig->weight, 0.0f);
    EXPECT_EQ(aim->sourceObjects[0].transform.Get(), nullptr);
}

TEST_F(Bowman, AnAttackStopVolumeEndsTheAimOnEveryEntry) {
    SceneObject& stop = engine.scene().CreateObject("Attack Stop");
    // Well behind the player, who is put into it and taken out by hand.
    stop.transform().SetPosition({0, 1, -10});
    stop.AddComponent<BoxCollider>().SetIsTrigger(true);
    stop.AddComponent<Norvane::Game::Player::PlayerAttackStopTrigger>();
    // Two rounds, because this volume must act on each entry, unlike the stop trigger of the walk,
    // which halts once.
    for (int entry = 0; entry < 2; ++entry) {
        AimAtEnemy();
        engine.Advance(0.2f);
        ASSERT_TRUE(Attacking());
        player->transform().SetPosition({0, 0, -10});
        // The aim fades out before the attack ends, so the wait covers the whole fade of about a
        // second.
        engine.Advance(1.1f);
        EXPECT_FALSE(Attacking()) << "entry " << entry;
        player->transform().SetPosition(Vectors::zero);
        // Physics needs steps with the player outside the volume to notice the exit; without them
        // the next move would not count as a new entry.
        engine.AdvanceFrames(2);
    }
}

TEST_F(Bowman, AGroupOnTheRightMovesTheBowToTheRightHandAndTurnsTheAimBy75Degrees) {
    // The last argument says that the group stands on the right. The bow's parent, the animator
    // flag and the aim offset have to change at once, since no frame runs before the checks.
    rotation->SetTarget(enemy->transform().position(), &enemy->transform(), true);
    SceneObject& bow = Child(*player, "Bow");
    EXPECT_EQ(bow.transform().parent(), &Child(*player, "RightHandGrip").transform());
    EXPECT_TRUE(animator->GetBool("RightSide"));
    EXPECT_FLOAT_EQ(Child(*player, "Aim").GetComponent<MultiAimConstraint>()->offset.y, -75.0f);
    PointAt({3, 1.5f, 19.9f});
    // This touch lands on the wall, and finding a new aim must not put the bow back in the other
    // hand.
    rotation->Rotate(); // a touch keeps the side
    EXPECT_TRUE(rotation->isRight());
    EXPECT_EQ(bow.transform().parent(), &Child(*player, "RightHandGrip").transform());
}

// Counts how often an arrow raises onDestroy.
struct StopCounter : Object {
    int count = 0;
    void Hit() { ++count; }
};

TEST_F(Combat, ArrowsFlyOnRealTimeThroughTheAimPointAndRestAtWalls) {
    // Speed 40 at time scale 0.2: a point 20 units off is reached in 0.5 s of real time.
    // A wall two centimetres thick, and time slowed without shortening the physics step: the
    // arrow moves four metres between steps, and its sweep still finds the wall.
    Wall({5, 1, 10}, {2, 4, 0.02f});
    Time::SetTimeScale(0.2f);
    struct Flight {
        Ref<SceneObject> arrow;
        StopCounter stops;
    } open, walled;
    for (auto [flight, x] : {std::pair{&open, 0.0f}, std::pair{&walled, 5.0f}}) {
        SceneObject& arrow = Spawn("Arrow", {x, 1, 0});
        flight->arrow = &arrow;
        // Subscribed before Move, so that no stop can go uncounted.
        arrow.GetComponent<Arrow>()->onDestroy += Norvane::Action<>::Of(&flight->stops, &StopCounter::Hit);
        arrow.GetComponent<Arrow>()->Move({x, 1, 20});
    }
    engine.Advance(0.5f);
    ASSERT_TRUE(open.arrow);
    EXPECT_NEAR(open.arrow->transform().position().z, 20.0f, 0.05f);
    ASSERT_TRUE(walled.arrow);
    EXPECT_NEAR(walled.arrow->transform().position().z, 9.99f, 0.05f) << "stopped where it met the wall";
    EXPECT_TRUE(walled.arrow->GetComponent<Rigidbody>()->isKinematic());
    // The arrow has 5 more units to fly at speed 40, which takes 0.125 s; two frames are added as
    // slack.
    engine.Advance(0.125f + 2 * Engine::TestFrame);
    EXPECT_FALSE(open.arrow) << "gone 5 units past the aim point";
    // Flying out of range removes the arrow without raising onDestroy, whereas meeting the wall
    // raises it once and keeps the arrow.
    EXPECT_EQ(open.stops.count, 0);
    engine.Advance(1.0f);
    EXPECT_TRUE(walled.arrow) << "an arrow at a wall stays";
    EXPECT_EQ(walled.stops.count, 1);
}

} // namespace

namespace {

// The handlers write to one list, so their order across the input asset and the channel can be
// compared.
struct RelayLog : Object {
    std::vector<std::string> heard;
    void Down() { heard.push_back("down"); }
    void Touch() { heard.push_back("touch channel"); }
    void Drag(const PointerEventData& d) {
        heard.push_back("drag " + std::to_string(static_cast<int>(d.position.x)));
    }
};

TEST_F(Combat, TheInputAreaRelaysPressesBeforeTheTouchChannelAndFixes60Fps) {
    // Set to another value first, so that the 60 read after the spawn can only come from the area.
    Application::SetTargetFrameRate(30);
    ASSERT_TRUE(
        db->LoadText("area.json", R"({ "assets": [ { "type": "Template", "name": "Area", "components": [
        { "type": "InputArea", "_customInput": "@PlayerInput", "_onTouchDown": "@OnTouchDown" } ] } ] })"));
    SceneObject& area = Spawn("Area", Vectors::zero);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    RelayLog log;
    auto& input = Asset<CustomInput>("PlayerInput");
    input.onPointerDown += Norvane::Action<>::Of(&log, &RelayLog::Down);
    input.onDrag += Norvane::Action<PointerEventData>::Of(&log, &RelayLog::Drag);
    Channel("OnTouchDown").Subscribe(Norvane::Action<>::Of(&log, &RelayLog::Touch));
    // The handlers are called directly, with no event system or canvas between the test and the
    // relay.
    auto* relay = area.GetComponent<Norvane::Game::Player::InputArea>();
    PointerEventData data;
    data.position = {120, 300};
    relay->OnPointerDown(data);
    relay->OnDrag(data);
    relay->OnPointerUp(data); // nobody listens: nothing happens
    // The press reaches the input asset before the channel, the drag passes on its position, and
    // the release adds no entry.
    EXPECT_EQ(log.heard, (std::vector<std::string>{"down", "touch channel", "drag 120"}));
}

} // namespace
