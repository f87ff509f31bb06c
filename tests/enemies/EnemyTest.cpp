// The basic enemy on the shipped template and real Bullet: the hit rule, the per-limb throttle,
// the death sequence and its order, and the push that follows a frame later.
#include "enemies/EnemyController.h"
#include "enemies/EnemyDamageHandler.h"
#include "enemies/EnemyExplodeController.h"
#include "enemies/EnemyRagdollActivator.h"
#include "enemies/RagdollCollision.h"
#include "gameflow/ComboSystem.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "player/Arrow.h"
#include "support/CombatFixture.h"

#include <algorithm>

using namespace CombatTest;
using Norvane::Game::ComboSystem;
using Norvane::Game::Enemy::EnemyController;
using Norvane::Game::Enemy::EnemyDamageHandler;
using Norvane::Game::Enemy::EnemyRagdollActivator;
using Norvane::Game::Enemy::RagdollCollision;

namespace {

// Holds one current enemy. Place swaps in a fresh one and leaves the earlier ones in the scene, so
// `enemy`, `damage`, Limb, Strike and Dead all refer to the latest one placed.
class Enemy : public Combat {
protected:
    SceneObject* enemy = nullptr;
    EnemyDamageHandler* damage = nullptr;

    void SetUp() override {
        Combat::SetUp();
        Place(0.0f);
    }
    // A fresh enemy `x` units to the side, at normal time, past its limbs' first throttle window.
    void Place(float x) {
        enemy = &Spawn("Enemy", {x, 0, 8}, 180.0f);
        damage = enemy->GetComponent<EnemyDamageHandler>();
        // A fatal failure leaves Place only. During SetUp that still keeps the test from running,
        // but a test that calls Place itself would carry on.
        ASSERT_NE(damage, nullptr);
        engine.Tick(Engine::TestFrame); // lets the slow motion of an earlier death land first
        // Has to come after the tick: a death lowers the time scale a frame later, and would
        // overwrite a value set before.
        Time::SetTimeScale(1.0f);
        // Longer than the 0.2 s throttle. At a time scale of 0.2 this wait would be worth only
        // 0.06 s to the limbs.
        engine.Advance(0.3f);
    }
    SceneObject& Limb(const char* name) { return Child(*enemy, name); }
    // An arrow touching `limb` at world height `height`, as Bullet reports it to the limb.
    void Strike(SceneObject& limb, float height) {
        // The height is what the hit rule reads: on the head's limb 1.62 is a head shot and 1.4 a
        // body hit. The arrow starts half a unit in front of the enemy, which stands at z = 8.
        SceneObject& arrow = Spawn("Arrow", {limb.transform().position().x, height, 7.5f});
        Collision c;
        c.collider = arrow.GetComponent<Collider>();
        c.rigidbody = arrow.GetComponent<Rigidbody>();
        c.thisCollider = limb.GetComponent<Collider>();
        // Calls the handler directly, so the hit takes effect before Strike returns and no frame
        // passes. Tests rely on this to look at the state between the death and the following
        // frame.
        limb.GetComponent<RagdollCollision>()->OnCollisionEnter(c);
    }
    bool Dead() const { return enemy->GetComponent<EnemyController>()->IsDead(); }
};

// A head hit kills at once and a body hit takes one of the two points. The throttle drops a second
// hit on the same limb within 0.2 s, without blood, but each limb keeps its own time, so spine and
// hips 0.1 s apart both count.
TEST_F(Enemy, HealthTwoFallsToOneHeadHitOrTwoBodyHitsThatTheLimbThrottleLetsThrough) {
    struct Hit {
        const char* limb;
        float height;
        float after; // seconds of scaled time since the previous hit
    };
    struct Case {
        const char* what;
        std::vector<Hit> hits;
        bool dies;
        float health;
        size_t accepted; // hits that bleed
    } cases[] = {
        {"one head hit", {{"mixamorig:Head", 1.62f, 0}}, true, 0, 1},
        {"two body hits 0.25 s apart",
         {{"mixamorig:Spine1", 1.2f, 0}, {"mixamorig:Spine1", 1.2f, 0.25f}},
         true,
         0,
         2},
        {"two hits on one limb within 0.2 s count once",
         {{"mixamorig:Spine1", 1.2f, 0}, {"mixamorig:Spine1", 1.2f, 0.1f}},
         false,
         1,
         1},
        {"two limbs, each its own throttle",
         {{"mixamorig:Spine1", 1.2f, 0}, {"mixamorig:Hips", 1.0f, 0.1f}},
         true,
         0,
         2},
        {"a hit below the neck on the head's limb is a body hit", {{"mixamorig:Head", 1.4f, 0}}, false, 1, 1},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // A new enemy for each case gives full health and unused throttles, three units from the
        // last one.
        Place(x += 3.0f);
        // Blood of earlier cases may still be in the scene, so only the increase is compared.
        const size_t bloodBefore = engine.scene().FindObjectsOfType<ParticleSystem>().size();
        for (const Hit& h : c.hits) {
            if (h.after > 0) engine.Advance(h.after);
            Strike(Limb(h.limb), h.height);
        }
        EXPECT_EQ(Dead(), c.dies) << c.what;
        // Health is compared for survivors only. For the others, being dead is the check.
        if (!c.dies) {
            EXPECT_FLOAT_EQ(damage->health(), c.health) << c.what;
        }
        // Blood for every accepted hit, killing or not.
        EXPECT_EQ(engine.scene().FindObjectsOfType<ParticleSystem>().size() - bloodBefore, c.accepted)
            << c.what;
    }
}

TEST_F(Enemy, DeathRunsInOrderAndThePushFollowsAFrameLater) {
    std::vector<std::string> order;
    auto* root = enemy->GetComponent<Collider>();
    auto* hips = Limb("mixamorig:Hips").GetComponent<Rigidbody>();
    // Action::Of binds an object and a method, so this small holder carries a lambda into a
    // subscription.
    struct Watch : Object {
        std::function<void()> fn;
        void Run() { fn(); }
    } onDie, onKill;
    onDie.fn = [&] {
        // A note is added to the entry for whatever has not happened yet: by this event the root
        // collider must be off and the haptic pulse given. Any note makes the comparison of
        // `order` fail and names the step that came late.
        order.push_back(std::string("stopped") + (root->enabled() ? " (collider on)" : "") +
                        (Haptics::records().size() == 1 ? "" : " (no pulse yet)"));
    };
    onKill.fn = [&] {
        // By the kill channel the limbs must already be released to physics and the combo must
        // have its message.
        order.push_back(std::string("kill channel") + (hips->isKinematic() ? " (ragdoll still posed)" : "") +
                        (Asset<ComboSystem>("ComboSystem").currentMessage() ? "" : " (no combo)"));
    };
    enemy->GetComponent<EnemyController>()->onDie += Norvane::Action<>::Of(&onDie, &Watch::Run);
    Channel("OnEnemyKill").Subscribe(Norvane::Action<>::Of(&onKill, &Watch::Run));
    Strike(Limb("mixamorig:Head"), 1.62f);
    // Read with no tick in between, so both events have to be raised inside the hit itself, in
    // this order.
    EXPECT_EQ(order, (std::vector<std::string>{"stopped", "kill channel"}));
    ASSERT_EQ(Haptics::records().size(), 1u);
    EXPECT_EQ(Haptics::records()[0].impulse.type, HapticImpact::Heavy);
    EXPECT_FLOAT_EQ(Haptics::records()[0].impulse.intensity, 1.2f);

    auto* head = Limb("mixamorig:Head").GetComponent<Rigidbody>();
    auto* animator = Child(*enemy, "Model").GetComponent<Animator>();
    EXPECT_TRUE(animator->enabled()) << "the push waits for the next frame";
    // One frame brings three things together: the slow motion, the animator switched off so that
    // it no longer poses the limbs, and the push on the released bodies.
    engine.Tick(Engine::TestFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_FALSE(animator->enabled());
    // The root body turns kinematic while the limbs turn dynamic, so from here on only the limbs
    // are simulated.
    EXPECT_TRUE(enemy->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(head->isKinematic());
    // 10 x (2 up - forward) on the head: up, and back (+Z, as the enemy faces -Z).
    EXPECT_GT(head->velocity().y, 3.0f);
    EXPECT_GT(head->velocity().z, 1.0f);
    engine.Tick(Engine::TestFrame);
    const auto deaths = Reports("death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_TRUE(deaths[0]["headShot"].get<bool>());
    // A reported scale of 0.2 shows that the report is made after the slow motion has landed and
    // not at the moment of the hit.
    EXPECT_NEAR(deaths[0]["timeScale"].get<float>(), 0.2f, 1e-5f);

    // The grey-out runs on real time into the block every dead enemy shares.
    engine.Advance(0.5f);
    ASSERT_NE(EnemyDamageHandler::sharedBlock(), nullptr);
    // At a time scale of 0.2 the half second is only 0.1 s of scaled time, so the full value of -2
    // can be reached only on the real clock.
    EXPECT_FLOAT_EQ(EnemyDamageHandler::sharedBlock()->GetFloat(Shader::PropertyToID("_Saturation")), -2.0f);
    // Dead: a further arrow does nothing.
    Strike(Limb("mixamorig:Spine1"), 1.2f);
    EXPECT_EQ(Reports("death").size(), 1u);
}

TEST_F(Enemy, AFallenRagdollSleepsOnceItLiesStillAndAPushWakesIt) {
    std::vector<Rigidbody*> limbs;
    for (const char* name :
         {"mixamorig:Hips", "mixamorig:Head", "mixamorig:LeftLeg", "mixamorig:RightForeArm"})
        limbs.push_back(Limb(name).GetComponent<Rigidbody>());
    auto sleeping = [&] {
        return std::all_of(limbs.begin(), limbs.end(), [](Rigidbody* rb) { return rb->IsSleeping(); });
    };
    Strike(Limb("mixamorig:Head"), 1.62f);
    engine.Tick(Engine::TestFrame);
    // Lifted after the tick in which the slow motion lands. Otherwise the 0.8 s of falling would
    // be only 0.16 s for the physics.
    Time::SetTimeScale(1.0f);
    engine.Advance(0.8f);
    // Guards against a ragdoll put to sleep in mid-air, which would leave it hanging there.
    EXPECT_FALSE(sleeping()) << "still falling";
    engine.Advance(4.0f);
    ASSERT_TRUE(sleeping());
    const float lying = limbs[0]->position().y;
    EXPECT_LT(lying, 0.5f) << "asleep on the ground, not in the air";
    // A blast throws it again; it comes to rest anew.
    for (const auto& limb : enemy->GetComponent<EnemyRagdollActivator>()->rigidbodies())
        limb->AddForce({0.0f, 4.0f, 2.0f}, ForceMode::VelocityChange);
    engine.Advance(0.3f);
    EXPECT_FALSE(sleeping());
    EXPECT_GT(limbs[0]->position().y, lying + 0.3f);
    engine.Advance(5.0f);
    EXPECT_TRUE(sleeping());
}

TEST_F(Enemy, ARagdollFallenOffTheLevelSleepsWithoutWaitingToLand) {
    // Place moves the fixture on to this enemy. The one from SetUp stays on the ground and plays
    // no part.
    Place(150.0f); // beyond the ground's edge
    Rigidbody* hips = Limb("mixamorig:Hips").GetComponent<Rigidbody>();
    Strike(Limb("mixamorig:Head"), 1.62f);
    engine.Tick(Engine::TestFrame);
    Time::SetTimeScale(1.0f);
    // Free fall covers about 11 units in 1.5 s and about 44 in 3 s. The two looks therefore fall
    // on either side of a body dropping past the -15 checked below, and nothing is there to land
    // on.
    engine.Advance(1.5f);
    EXPECT_FALSE(hips->IsSleeping()) << "still in sight";
    engine.Advance(1.5f);
    EXPECT_TRUE(hips->IsSleeping());
    EXPECT_LT(hips->position().y, -15.0f);
}

// Both ways of dying skip the hit rule: one call kills from full health, and the report must not
// name a head shot.
TEST_F(Enemy, WeightsAndBlastsKillWithoutAHeadShotAndAGoneEnemyIsNotPushed) {
    struct Case {
        const char* what;
        std::function<void(EnemyDamageHandler&)> kill;
    } cases[] = {
        {"falling weight", [](EnemyDamageHandler& d) { d.TakeDamage(); }},
        {"blast", [&](EnemyDamageHandler& d) { d.Explode(engine.scene().Find("Ground")->transform()); }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        Place(x += 3.0f);
        // Leaves only this case's death in the list, so the count of one holds for each case by
        // itself.
        reports.clear();
        c.kill(*damage);
        EXPECT_TRUE(Dead()) << c.what;
        EXPECT_FALSE(enemy->GetComponent<Collider>()->enabled()) << c.what;
        // Destroyed in the frame of its death: the scheduled push finds nothing to push.
        engine.scene().DestroyImmediate(*enemy);
        // Lets the frame come in which the push was due. The death is still reported, although the
        // enemy is gone.
        engine.Advance(0.1f);
        const auto deaths = Reports("death");
        ASSERT_EQ(deaths.size(), 1u) << c.what;
        EXPECT_FALSE(deaths[0]["headShot"].get<bool>()) << c.what;
    }
}

// The one test here that leaves the contact to the physics: the arrow starts 6 units in front of
// the enemy and has to find the head's limb in flight.
TEST_F(Enemy, ARealArrowFlownAtTheHeadKillsThroughBullet) {
    SceneObject& arrow = Spawn("Arrow", {0, 1.62f, 2});
    const Vector3 head = Limb("mixamorig:Head").transform().position();
    arrow.transform().SetRotation(LookRotation(head - arrow.transform().position()));
    arrow.GetComponent<Norvane::Game::Player::Arrow>()->Move(head);
    engine.Advance(0.4f);
    EXPECT_TRUE(Dead());
    // The arrow sticks in the limb it struck.
    EXPECT_TRUE(arrow.transform().IsChildOf(enemy->transform()));
    // With its collider off, the stuck arrow can report no further contact.
    EXPECT_FALSE(arrow.GetComponent<Collider>()->enabled());
}

} // namespace

namespace {

// Adds the explode controller to the shipped enemy. The `_spine` reference names the Rigidbody by
// its full path through the hierarchy, so it depends on the bone chain of the enemy template.
const char* const ReactionContent = R"({ "assets": [
  { "type": "Template", "name": "BlastEnemy", "children": [
    { "template": "@Enemy", "name": "Enemy", "components": [
      { "type": "EnemyExplodeController", "_spine": "#Enemy/Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1:Rigidbody",
        "_bloodParticles": "@BloodSplash", "_explosionForce": 600 } ] } ] }
] })";

TEST_F(Enemy, TheExplodeControllerKillsAndThrowsTheSpineFromTheBlast) {
    ASSERT_TRUE(db->LoadText("reaction.json", ReactionContent))
        << (db->errors().empty() ? "" : db->errors().back().ToString());
    // Six units to the side of the fixture's own enemy, which must survive so that one death is
    // reported in all.
    SceneObject& holder = Spawn("BlastEnemy", {6, 0, 8});
    SceneObject& blasted = Child(holder, "Enemy");
    engine.Advance(0.1f);
    SceneObject& origin = engine.scene().CreateObject("Barrel");
    origin.transform().SetPosition({4, 1, 8}); // to the enemy's left (-X)
    blasted.GetComponent<Norvane::Game::Enemy::EnemyExplodeController>()->Explode(origin.transform());
    EXPECT_TRUE(blasted.GetComponent<EnemyController>()->IsDead());
    // The push follows the death by a frame, so the velocity is read a few frames later. The blast
    // lies two units toward -X, hence a positive x means away from it.
    engine.AdvanceFrames(3);
    EXPECT_GT(Child(blasted, "mixamorig:Spine1").GetComponent<Rigidbody>()->velocity().x, 0.1f)
        << "thrown away";
    const auto deaths = Reports("death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_FALSE(deaths[0]["headShot"].get<bool>());
}

TEST_F(Enemy, ThePlayerEnteringItsVolumeStartsSlowMotionOnceUnlessItDiesFirst) {
    Raises& starts = Listen("OnSlowMotionStart");
    // Outside both volumes: 28 units from the first enemy and 10 from the early one, each volume
    // reaching 9.
    SceneObject& player = Spawn("Player", {0, 0, -20});
    SceneObject& early = Spawn("Enemy", {0, 0, -30}, 0.0f); // killed during its delay
    engine.Advance(0.2f);
    player.transform().SetPosition({0, 0, 0}); // inside the first enemy's 9 m volume
    engine.AdvanceFrames(2);
    // Two frames after the entry nothing may have started. The further 0.15 s then carries it past
    // the delay, so the two looks bracket the start.
    EXPECT_EQ(starts.count, 0) << "after its delay";
    engine.Advance(0.15f);
    EXPECT_EQ(starts.count, 1);
    player.transform().SetPosition({0, 0, 3}); // in and out again
    engine.AdvanceFrames(2);
    // Leaves the first enemy's volume and comes within 5 units of the early one, whose own delay
    // now begins.
    player.transform().SetPosition({0, 0, -25});
    engine.AdvanceFrames(2);
    // Dies two frames into its delay. The second that follows would bring a start if the death had
    // not cancelled it.
    early.GetComponent<EnemyDamageHandler>()->Die(1.0f, 10.0f);
    engine.Advance(1.0f);
    EXPECT_EQ(starts.count, 1) << "once per enemy, and none from one that died meanwhile";
}

} // namespace
