// The bowman's health, death and feedback on the shipped template and real Bullet: bullets and
// blows, the death order and the delayed failure, the walking animation, footsteps, haptics and
// the parachute; and restarts of a failed level that leave nothing of it behind.
#include "audio/VeskAudioSystem.h"
#include "core/IStoppable.h"
#include "core/ReactiveVariable.h"
#include "core/SharedReference.h"
#include "enemies/Bullet.h"
#include "enemies/EnemyDamageHandler.h"
#include "gameflow/LevelHandler.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/tween/TweenEngine.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerDamageHandler.h"
#include "player/PlayerMovement.h"
#include "player/PlayerParachute.h"
#include "player/PlayerStopTrigger.h"
#include "player/PlayerVibrationsController.h"
#include "support/CombatFixture.h"

using namespace CombatTest;
using Norvane::Game::LevelHandler;
using Norvane::Game::Enemy::Bullet;
using Norvane::Game::Enemy::EnemyDamageHandler;
using Norvane::Game::Player::PlayerAnimationController;
using Norvane::Game::Player::PlayerDamageHandler;
using Norvane::Game::Player::PlayerMovement;
using Norvane::Game::Player::PlayerVibrationsController;
using Norvane::Systems::Core::ReactiveVariables::BoolVariable;
using Norvane::Systems::Core::ReactiveVariables::FloatVariable;

namespace {

// Stands last among the bowman's components and writes down what it saw when stopped.
struct StopRecorder : Component, IStoppable {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Stop() override {
        const auto* rb = GetComponent<Rigidbody>();
        log->push_back(name + (rb->isKinematic() ? "" : " (already falling)"));
    }
};

class Feedback : public Combat {
protected:
    AudioModule& audio = engine.AddModule<AudioModule>();
    SceneObject* player = nullptr;
    PlayerDamageHandler* damage = nullptr;

    void SetUp() override {
        Combat::SetUp();
        player = &Spawn("Player", {0, 0, 0});
        damage = player->GetComponent<PlayerDamageHandler>();
        engine.Tick(Engine::TestFrame);
    }
    Animator& Model() { return *Child(*player, "Model").GetComponent<Animator>(); }
    // A bullet that appears touching the bowman's chest; Bullet reports it after its next step.
    Ref<SceneObject> Shoot() {
        SceneObject& b = Spawn("EnemyBullet", player->transform().position() + Vector3(0, 1.2f, 0));
        engine.AdvanceFrames(3);
        return Ref<SceneObject>(&b);
    }
    size_t Blood() { return engine.scene().FindObjectsOfType<ParticleSystem>().size(); }
};

TEST_F(Feedback, TheThirdBulletKillsAndTheLevelFailsAFifteenthOfASecondOfGameTimeLater) {
    Raises& died = Listen("OnPlayerDie");
    Raises& failed = Listen("OnLevelFailed");
    // At half speed the 0.15 s of game time take 0.3 s of real time.
    Time::SetTimeScale(0.5f);
    for (int i = 1; i <= 3; ++i) {
        const size_t blood = Blood();
        EXPECT_FALSE(Shoot()) << "the bullet is gone at its contact";
        EXPECT_EQ(Blood(), blood + 1);
        EXPECT_FLOAT_EQ(damage->health(), 3.0f - static_cast<float>(i));
        EXPECT_EQ(damage->isDead(), i == 3);
    }
    ASSERT_EQ(died.count, 1);
    // A bullet that meets the body volume and the feet in one step counts once.
    {
        SceneObject& fresh = Spawn("Player", {10, 0, 0});
        auto& bullet = *Spawn("EnemyBullet", {10, 0.45f, 0}).GetComponent<SphereCollider>();
        auto* d = fresh.GetComponent<PlayerDamageHandler>();
        d->OnTriggerEnter(bullet);
        d->OnTriggerEnter(bullet);
        EXPECT_FLOAT_EQ(d->health(), 2.0f);
    }
    engine.Advance(0.5f);
    ASSERT_EQ(failed.count, 1);
    EXPECT_NEAR(static_cast<float>(failed.frames[0] - died.frames[0]) * Engine::TestFrame, 0.3f,
                1.5f * Engine::TestFrame);
    // A bullet that touches the dead bowman still bleeds and vanishes, and fails nothing again.
    const size_t blood = Blood();
    EXPECT_FALSE(Shoot());
    EXPECT_EQ(Blood(), blood + 1);
    engine.Advance(0.5f);
    EXPECT_EQ(failed.count, 1);
    EXPECT_EQ(died.count, 1);
}

TEST_F(Feedback, MeleeBlowsCostTheirPowerAndADeadBowmanTakesNoMore) {
    struct Case {
        std::vector<float> blows;
        float health;
        bool dead;
    } cases[] = {
        {{0.5f}, 0.5f, false},
        {{0.5f, 0.5f}, 0.0f, true},
        {{1.0f, 1.0f}, 0.0f, true}, // the second blow finds him dead
    };
    for (const Case& c : cases) {
        SceneObject& fresh = Spawn("Player", {0, 0, 10});
        auto* d = fresh.GetComponent<PlayerDamageHandler>();
        // The content's starting health, set to one for this table.
        d->TakeDamage(2.0f);
        for (float b : c.blows)
            d->TakeDamage(b);
        EXPECT_FLOAT_EQ(d->health(), c.health) << c.blows.size();
        EXPECT_EQ(d->isDead(), c.dead) << c.blows.size();
        engine.scene().DestroyImmediate(fresh);
    }
}

TEST_F(Feedback, DeathStopsInComponentOrderThenDropsTheBodyUprightAndAnnouncesIt) {
    std::vector<std::string> order;
    for (const char* name : {"first", "second"}) {
        auto& r = player->AddComponent<StopRecorder>();
        r.log = &order;
        r.name = name;
    }
    struct Watch : Object {
        std::vector<std::string>* log = nullptr;
        void Heard() { log->push_back("death channel"); }
    } watch;
    watch.log = &order;
    Channel("OnPlayerDie").Subscribe(Norvane::Action<>::Of(&watch, &Watch::Heard));
    player->transform().SetPosition({0, 1.0f, 0});
    SceneObject& path = engine.scene().CreateObject("Path");
    engine.scene().CreateObject("Waypoint", &path.transform()).transform().SetPosition({20, 1.0f, 20});
    Asset<Norvane::Game::SharedReference>("Waypoints").SetValue(&path);
    Channel("OnStart").Invoke();
    engine.Advance(0.5f);
    ASSERT_TRUE(player->GetComponent<PlayerMovement>()->walk().IsActive());

    // The feet must not shove fallen enemies along the road while he walks.
    auto* feet = Child(*player, "Feet").GetComponent<SphereCollider>();
    EXPECT_FALSE(feet->enabled());
    // Knocked askew while walking north-east.
    player->transform().SetEulerAngles({12.0f, 45.0f, -7.0f});
    damage->TakeDamage(3.0f);
    EXPECT_TRUE(feet->enabled()) << "he rests on them";
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "death channel"}));
    EXPECT_FALSE(player->GetComponent<PlayerMovement>()->walk().IsActive()) << "the walk is killed";
    auto* rb = player->GetComponent<Rigidbody>();
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->useGravity());
    EXPECT_FLOAT_EQ(rb->drag(), 0.0f);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    const Vector3 euler = player->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 45.0f, 1e-3f);
    EXPECT_TRUE(Model().GetBool("IsDead"));
    // He falls, upright, and comes to rest on the ground.
    engine.Advance(1.5f);
    EXPECT_NEAR(player->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(player->transform().eulerAngles().x, 0.0f, 1e-2f);
}

TEST_F(Feedback, ALevelReplacedWithinTheDelayFailsNothing) {
    Raises& failed = Listen("OnLevelFailed");
    damage->TakeDamage(3.0f);
    engine.Advance(0.1f);
    engine.scene().Destroy(*player);
    engine.Advance(0.5f);
    EXPECT_EQ(failed.count, 0);
}

TEST_F(Feedback, TheWalkingAnimationStartsHaltsAndEasesItsStrideWithSlowMotion) {
    Asset<FloatVariable>("SlowMotionTransitionTime").SetValEventless(0.4f);
    Asset<FloatVariable>("SlowMotionStrideSpeed").SetValEventless(0.3f);
    Channel("OnStart").Invoke();
    EXPECT_TRUE(Model().GetCurrentAnimatorStateInfo().IsName("180TurnInPlace"));
    EXPECT_TRUE(Model().GetBool("Started"));
    player->GetComponent<PlayerAnimationController>()->PauseMove();
    EXPECT_FALSE(Model().GetBool("Started"));
    Channel("OnStartMoving").Invoke();
    EXPECT_TRUE(Model().GetBool("Started"));

    // A vault opened: walking again 2.5 s of game time later.
    Time::SetTimeScale(0.5f);
    player->GetComponent<PlayerAnimationController>()->PauseMove();
    Channel("OnVaultOpen").Invoke();
    engine.Advance(4.9f);
    EXPECT_FALSE(Model().GetBool("Started"));
    engine.Advance(0.2f);
    EXPECT_TRUE(Model().GetBool("Started"));

    // The stride eases on real time, whatever the game's time scale.
    Time::SetTimeScale(0.2f);
    Channel("OnSlowMotionStart").Invoke();
    engine.Advance(0.2f);
    const float mid = Model().GetFloat("MoveSpeed");
    EXPECT_GT(mid, 0.3f + 0.05f);
    EXPECT_LT(mid, 1.0f - 0.05f);
    engine.Advance(0.22f);
    EXPECT_NEAR(Model().GetFloat("MoveSpeed"), 0.3f, 1e-4f);
    // A new transition replaces the running one.
    Channel("OnSlowMotionEnd").Invoke();
    engine.Advance(0.1f);
    Channel("OnSlowMotionEnd").Invoke();
    engine.Advance(0.42f);
    EXPECT_NEAR(Model().GetFloat("MoveSpeed"), 1.0f, 1e-4f);
}

const char* const TriggerContent = R"({ "assets": [
  { "type": "Template", "name": "PickTrigger", "components": [
    { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
    { "type": "PlayerAnimationTrigger", "_animation": "Picking" } ] },
  { "type": "SimpleEvent", "name": "OnTestFootstepsOff" },
  { "type": "Template", "name": "TestPlayer", "children": [
    { "template": "@Player", "name": "Player", "components": [
      { "type": "PlayerAudioController", "_onFootstepStopEvents": ["@OnPlayerDie", "@OnTestFootstepsOff"] } ] } ] }
] })";

class Footsteps : public Feedback {
protected:
    void SetUp() override {
        Feedback::SetUp();
        ASSERT_TRUE(db->LoadText("footsteps.json", TriggerContent))
            << (db->errors().empty() ? "" : db->errors().back().ToString());
        Asset<VeskAudioSystem>("VeskAudioSystem").Initialize();
        engine.scene().DestroyImmediate(*player);
        player = &Child(Spawn("TestPlayer", {0, 0, 0}), "Player");
        engine.Tick(Engine::TestFrame);
    }
    bool Playing() {
        auto& system = Asset<VeskAudioSystem>("VeskAudioSystem");
        Transform* parent = system.audioSourcesParent();
        if (!parent) return false;
        for (Transform* child : parent->children())
            if (auto* s = child->sceneObject().GetComponent<AudioSource>();
                s && s->isPlaying() && s->loop && s->clip.Get() == &Asset<AudioClip>("Footstep1Clip"))
                return true;
        return false;
    }
};

TEST_F(Footsteps, StopOnEveryStopChannelAndPlayAgainOnEveryStartChannel) {
    Channel("OnStart").Invoke();
    engine.Tick(Engine::TestFrame);
    ASSERT_TRUE(Playing());
    for (const char* stop : {"OnLevelComplete", "OnLevelFailed", "OnPlayerDie", "OnTestFootstepsOff"}) {
        Channel(stop).Invoke();
        engine.Tick(Engine::TestFrame);
        EXPECT_FALSE(Playing()) << stop;
        Channel("OnStartMoving").Invoke();
        engine.Tick(Engine::TestFrame);
        EXPECT_TRUE(Playing()) << "after " << stop;
    }
}

TEST_F(Footsteps, AnAnimationTriggerPlaysItsStateOnceAndSilencesTheSteps) {
    Channel("OnStart").Invoke();
    SceneObject& trigger = Spawn("PickTrigger", {0, 1, 6});
    engine.Tick(Engine::TestFrame);
    ASSERT_TRUE(Playing());
    player->transform().SetPosition({0, 0, 6});
    engine.AdvanceFrames(2);
    EXPECT_TRUE(Model().GetCurrentAnimatorStateInfo().IsName("Picking"));
    EXPECT_FALSE(Playing());
    // Out, back to walking, and in again: nothing more.
    player->transform().SetPosition({0, 0, 0});
    Model().Play("Walk");
    engine.AdvanceFrames(2);
    player->transform().SetPosition({0, 0, 6});
    engine.AdvanceFrames(2);
    EXPECT_TRUE(Model().GetCurrentAnimatorStateInfo().IsName("Walk"));
    (void)trigger;
}

TEST_F(Feedback, TheTwoHapticEffects) {
    auto* vibrations = player->GetComponent<PlayerVibrationsController>();
    vibrations->PlaySoftEffect();
    vibrations->PlayFootstepVibration();
    const auto& records = Haptics::records();
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].kind, HapticRecord::Kind::Pattern);
    const HapticPattern& p = *records[0].pattern;
    EXPECT_NE(p.iosPattern.find("HapticContinuous"), std::string::npos);
    EXPECT_EQ(p.androidPattern, (std::vector<int64_t>{0, 60, 40, 60}));
    EXPECT_EQ(p.androidAmplitudes, (std::vector<int>{0, 90, 0, 60}));
    EXPECT_EQ(p.rumblePattern, p.androidPattern);
    EXPECT_EQ(p.rumbleLowFrequency, (std::vector<float>{0, 0.35f, 0, 0.25f}));
    EXPECT_EQ(p.androidRepeat, -1);
    EXPECT_EQ(p.rumbleRepeat, -1);
    EXPECT_EQ(p.fallback, HapticImpact::Light);
    EXPECT_EQ(p.controller, -1);
    ASSERT_EQ(records[1].kind, HapticRecord::Kind::Impulse);
    EXPECT_EQ(records[1].impulse.type, HapticImpact::Medium);
    EXPECT_FLOAT_EQ(records[1].impulse.intensity, 0.8f);
    EXPECT_FLOAT_EQ(records[1].impulse.sharpness, 0.8f);
    EXPECT_EQ(records[1].impulse.androidMilliseconds, 20);
}

TEST_F(Feedback, TheParachuteOpensAfterItsDelayOfGameTimeAndIsLeftBehind) {
    SceneObject& parachute = Child(*player, "Parachute");
    auto* animator = parachute.GetComponent<Animator>();
    ASSERT_FALSE(parachute.activeSelf());
    Time::SetTimeScale(0.5f);
    Channel("OnParachuteLaunch").Invoke();
    engine.Advance(0.75f); // 0.375 s of game time; the template's delay is 0.4
    EXPECT_FALSE(parachute.activeSelf());
    engine.Advance(0.1f);
    EXPECT_TRUE(parachute.activeSelf());
    EXPECT_TRUE(animator->enabled());

    const Vector3 at = parachute.transform().position();
    Channel("OnParachuteDetached").Invoke();
    EXPECT_EQ(parachute.transform().parent(), player->transform().parent());
    EXPECT_NEAR(Distance(parachute.transform().position(), at), 0.0f, 1e-4f);
    player->transform().SetPosition({0, 0, 5});
    EXPECT_NEAR(Distance(parachute.transform().position(), at), 0.0f, 1e-4f)
        << "the bowman moves on without it";

    // A launch whose bowman is gone before the delay opens nothing.
    SceneObject& other = Spawn("Player", {5, 0, 0});
    Ref<SceneObject> otherChute(&Child(other, "Parachute"));
    Channel("OnParachuteLaunch").Invoke();
    engine.scene().Destroy(other);
    engine.Advance(1.0f);
    EXPECT_FALSE(otherChute);
}

TEST_F(Feedback, RestartsOfAFailedLevelLeaveNothingOfTheAttemptBehind) {
    engine.scene().DestroyImmediate(*player);
    auto& handler = Asset<LevelHandler>("LevelHandler");
    // A returning player: the first level's tutorial would hold the walk at its first hint.
    Asset<BoolVariable>("TutorialComplete").SetValEventless(true);
    Raises& failed = Listen("OnLevelFailed");
    struct Counts {
        size_t objects, tweens, routines;
    };
    std::vector<Counts> counts;
    for (int attempt = 0; attempt < 11; ++attempt) {
        handler.SpawnLevel(-1);
        // Long enough for the sounds of the last attempt to play out.
        engine.Advance(3.0f);
        EXPECT_TRUE(engine.scene().FindObjectsOfType<Bullet>().empty()) << "attempt " << attempt;
        counts.push_back({engine.scene().objectCount(), TweenEngine::Current().Count(),
                          RoutineScheduler::Current().Count()});
        // An idle run, but the first shooter falls once it has fired, so its bullet flies
        // straight on and stays; the second encounter's shooter kills the bowman. The restart
        // comes while bullets, alerts and the failure's own calls may still be about.
        Channel("OnStart").Invoke();
        const int before = failed.count;
        bool shooterDown = false;
        for (int i = 0; i < 60 * 40 && failed.count == before; ++i) {
            engine.Tick(Engine::TestFrame);
            if (!shooterDown && !engine.scene().FindObjectsOfType<Bullet>().empty()) {
                shooterDown = true;
                Child(*engine.scene().Find("Level parent"), "Encounter 1")
                    .transform()
                    .Find("Enemy A")
                    ->sceneObject()
                    .GetComponent<EnemyDamageHandler>()
                    ->Die(1.0f, 10.0f);
            }
        }
        ASSERT_TRUE(shooterDown) << "attempt " << attempt;
        ASSERT_EQ(failed.count, before + 1) << "attempt " << attempt;
        engine.Advance(0.3f * static_cast<float>(attempt % 3));
    }
    // The first attempt's sounds made the audio system's source parent; from then on each
    // restart leaves the scene as the one before.
    for (size_t i = 2; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i].objects, counts[1].objects) << "restart " << i;
        EXPECT_EQ(counts[i].tweens, counts[1].tweens) << "restart " << i;
        EXPECT_EQ(counts[i].routines, counts[1].routines) << "restart " << i;
    }
}

} // namespace
