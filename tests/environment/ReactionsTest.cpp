/*
 * Checks how small scene components answer trigger entries and event channels: doors, a light, a
 * fan, particles, materials, renderers and animators. A test writes its scene as JSON text, loads
 * it through the fixture, then moves the player through a trigger volume, raises a channel or just
 * lets time run, and reads the state of the objects afterwards. Advance counts real seconds while
 * the components wait on scaled or on real time, so several tests lower the time scale to tell the
 * two apart. That scale is global state, which is why the fixture puts it back after each test.
 */
#include "EnvironmentFixture.h"
#include "core/ReactiveVariable.h"
#include "environment/AnimatorBoolTrigger.h"
#include "environment/AnimatorDelay.h"
#include "environment/RotatingDoor.h"
#include "environment/SimpleEventTrigger.h"
#include "environment/SlidingDoorAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Accessibility.h"
#include "platform/log/EngineLog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"

#include <cmath>
#include <glm/geometric.hpp>

using namespace EnvironmentTest;
using Norvane::Action;
using Norvane::Game::Environment::AnimatorBoolTrigger;
using Norvane::Game::Environment::AnimatorDelay;
using Norvane::Game::Environment::RotatingDoor;
using Norvane::Game::Environment::SimpleEventTrigger;
using Norvane::Game::Environment::SlidingDoorAnimation;

namespace {

// In these texts "@Name" points at an asset and "#Name" at an object of the scene. The player is
// kinematic and without gravity, so it stays exactly where a test puts it. Its Animator sits on
// the child "Model", not on the object with the collider.
const char* Assets = R"({"assets": [
  {"type": "SimpleEvent", "name": "Go"},
  {"type": "SimpleEvent", "name": "Halt"},
  {"type": "SimpleEvent", "name": "Now"},
  {"type": "SimpleEvent", "name": "AlsoNow"},
  {"type": "SimpleEvent", "name": "Later"},
  {"type": "SimpleEvent", "name": "OnLevelComplete"},
  {"type": "SimpleEvent", "name": "OnSlowMotionStart"},
  {"type": "SimpleEvent", "name": "OnSlowMotionEnd"},
  {"type": "FloatVariable", "name": "ParticleSlowMotion", "val": 0.25},
  {"type": "FloatVariable", "name": "ParticleTransition", "val": 0.5},
  {"type": "Material", "name": "Red", "color": "#FF0000"},
  {"type": "Material", "name": "Blue", "color": "#0000FF"},
  {"type": "AnimatorController", "name": "PlayerController",
   "parameters": [{"name": "Open", "type": "Bool"}], "states": [{"name": "Idle"}]},
  {"type": "Template", "name": "Player", "tag": "Player", "components": [
    {"type": "BoxCollider", "size": [0.4, 1.8, 0.4]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
   "children": [{"name": "Model", "components": [{"type": "Animator", "controller": "@PlayerController"}]}]}
]})";

// A volume one metre wide at x with the given components.
std::string Volume(const std::string& name, float x, const std::string& components) {
    // The components are spliced into an array that already holds the trigger box and a comma, so
    // pass at least one, separated by commas and without the surrounding brackets.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}, )" + components + "]}";
}

// Gives each test the shared assets and a player parked at z = -5, clear of the volumes, which lie
// at z = 0. Visit moves that player; Scene and Object load the test's own objects and find them
// again.
class Reactions : public Environment {
protected:
    void SetUp() override {
        Load(Assets);
        player = &Spawn("Player", {0.0f, 0.0f, -5.0f});
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }
    SceneObject& Scene(const std::string& objects) {
        // A failed load is reported with its first error but does not stop the test. The check on
        // an empty error list is needed because calling front() on an empty container is
        // undefined.
        EXPECT_TRUE(db.LoadSceneText("scene.json", R"({"objects": [)" + objects + "]}", engine.scene()))
            << (db.errors().empty() ? "" : db.errors().front().ToString());
        return *engine.scene().roots().back();
    }
    // Looks through the root objects only, so a child such as "Model" is not found by this. An
    // unknown name fails the test, and the player is returned merely to have a valid object to
    // refer to.
    SceneObject& Object(const std::string& name) {
        for (SceneObject* o : engine.scene().roots())
            if (o->name() == name) return *o;
        ADD_FAILURE() << "no " << name;
        return *player;
    }
    // Into the volume at x and, with `leave`, out again; a physics step of scaled time each way.
    void Visit(float x, bool leave = true) {
        // Dividing by the time scale keeps the scaled step at 0.05 s: at a scale of 0.25 the
        // engine advances 0.2 s of real time. The scale must not be zero here. Tests on real time
        // have to count these steps in, as a door is already moving during them.
        const float step = 0.05f / Time::timeScale();
        player->transform().SetPosition({x, 0.0f, 0.0f});
        engine.Advance(step);
        if (!leave) return;
        player->transform().SetPosition({x, 0.0f, -5.0f});
        engine.Advance(step);
    }
    int Count(SimpleEvent& channel) {
        auto counter = std::make_shared<int>(0);
        channel.Subscribe(Action<>::Of([counter] { ++*counter; }));
        counters.push_back(counter);
        return static_cast<int>(counters.size()) - 1;
    }

    SceneObject* player = nullptr;
    std::vector<std::shared_ptr<int>> counters;
};

// A turn by a about the axis is stored as sin(a/2) along the axis and cos(a/2) in w, so twice the
// atan2 of the two gives a back with its sign. For 90 degrees both are 0.707, atan2 gives 45 and
// the result is 90. The result runs from -360 to 360, because q and -q are the same rotation but
// give 90 and -270.
float AngleAbout(const Quaternion& q, const Vector3& axis) {
    const Quaternion n = glm::normalize(q);
    const float along = glm::dot(Vector3(n.x, n.y, n.z), axis);
    return 2.0f * std::atan2(along, n.w) * Mathf::Rad2Deg;
}

} // namespace

// Compares the frame of the raise with the frame of the entry noted by the EntryRecorder in the
// same volume. Zero and negative delays both have to raise at once.
TEST_F(Reactions, AnEventTriggerRaisesOnceAtOnceOrAfterAPositiveDelay) {
    struct Case {
        const char* channel;
        float delay;
        // The 0.5 s delay makes 30 frames at 60 frames a second; the check below allows one frame
        // either way.
        int lagFrames; // after the frame of the entry
    } cases[] = {{"Now", 0.0f, 0}, {"AlsoNow", -1.0f, 0}, {"Later", 0.5f, 30}};
    std::string objects;
    for (size_t i = 0; i < std::size(cases); ++i)
        objects += (i ? "," : "") +
                   Volume(cases[i].channel, 3.0f * static_cast<float>(i),
                          R"({"type": "EntryRecorder"}, {"type": "SimpleEventTrigger", "_event": "@)" +
                              std::string(cases[i].channel) + R"(", "_delay": )" +
                              std::to_string(cases[i].delay) + "}");
    Scene(objects);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<int64_t> raised;
        Channel(cases[i].channel).Subscribe(Action<>::Of([&raised] {
            raised.push_back(Time::frameCount());
        }));
        const float x = 3.0f * static_cast<float>(i);
        Visit(x);
        // A full second outlasts the longest delay of 0.5 s, so a raise still pending from either
        // visit would have arrived before the counts are taken.
        engine.Advance(1.0f);
        Visit(x);
        engine.Advance(1.0f);
        const auto& entries = Object(cases[i].channel).GetComponent<EntryRecorder>()->frames;
        // These two have to be fatal, since the lines below index the first element of both
        // vectors.
        ASSERT_EQ(entries.size(), 2u) << cases[i].channel;
        ASSERT_EQ(raised.size(), 1u) << cases[i].channel << ": once, whatever the entries";
        EXPECT_NEAR(static_cast<double>(raised[0] - entries[0]), cases[i].lagFrames, 1.0) << cases[i].channel;
        EXPECT_TRUE(Object(cases[i].channel).GetComponent<SimpleEventTrigger>()->played());
    }
}

// Lets both components act once, undoes their effects by hand and walks through again. A second
// reaction would then show as a changed value.
TEST_F(Reactions, AnimatorBoolTriggerAndRotatingDoorActOnTheFirstEntryOnly) {
    Scene(Volume("Bool", 0.0f, R"({"type": "AnimatorBoolTrigger", "_name": "Open", "_value": true})") + "," +
          Volume("Door", 3.0f, R"({"type": "RotatingDoor", "_finalValue": [0, 90, 0], "_speed": 180})"));
    // On the model below the collider's object, as on the shipped bowman.
    Animator& animator = *player->GetComponentInChildren<Animator>();
    Transform& door = Object("Door").transform();
    Time::SetTimeScale(0.25f);

    Visit(0.0f);
    EXPECT_TRUE(animator.GetBool("Open"));
    Visit(3.0f);
    // 90 degrees at 180 per second of real time, whatever the time scale.
    engine.Advance(0.5f);
    EXPECT_NEAR(AngleAbout(door.localRotation(), Vectors::up), 90.0f, 0.5f);

    // Without this reset the second pass would prove nothing, because a repeated reaction would
    // write the values that are already there. The wait of 0.6 s below is longer than the 0.5 s a
    // full turn takes.
    animator.SetBool("Open", false);
    door.SetLocalRotation(QuaternionIdentity);
    Visit(0.0f);
    Visit(3.0f);
    engine.Advance(0.6f);
    EXPECT_FALSE(animator.GetBool("Open"));
    EXPECT_NEAR(AngleAbout(door.localRotation(), Vectors::up), 0.0f, 1e-3f);
    EXPECT_TRUE(Object("Bool").GetComponent<AnimatorBoolTrigger>()->triggered());
    EXPECT_TRUE(Object("Door").GetComponent<RotatingDoor>()->triggered());
}

// Two doors differ only in _closeOnLevelComplete, so the second one shows that the event alone
// does not shut a door.
TEST_F(Reactions, ASlidingDoorOpensOnRealTimeAndOnceClosedAtLevelEndStaysClosed) {
    Scene(
        Volume("Closing", 0.0f,
               R"({"type": "SlidingDoorAnimation", "_distance": 2, "_duration": 0.5, "_direction": [0, 1, 0],
                     "_closeOnLevelComplete": true, "_onLevelComplete": "@OnLevelComplete"})") +
        "," +
        Volume("Staying", 3.0f,
               R"({"type": "SlidingDoorAnimation", "_distance": 2, "_duration": 0.5, "_direction": [0, 1, 0],
                     "_onLevelComplete": "@OnLevelComplete"})"));
    Transform& closing = Object("Closing").transform();
    Transform& staying = Object("Staying").transform();
    Time::SetTimeScale(0.2f);
    // The player stays inside, then jumps straight to the other volume. By the position check at
    // most 1 s of real time has passed, which is 0.2 s of scaled time. A door running its 0.5 s on
    // scaled time would still be on its way up, not at 2.
    Visit(0.0f, false);
    Visit(3.0f, false);
    engine.Advance(0.5f);
    EXPECT_NEAR(closing.position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(staying.position().y, 2.0f, 1e-3f);

    Channel("OnLevelComplete").Invoke();
    engine.Advance(0.6f);
    EXPECT_NEAR(closing.position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(staying.position().y, 2.0f, 1e-3f) << "only doors that are asked to close do";

    // The closed door is back at y = 0 together with its trigger box, so the player really enters
    // it again. opened() stays true although the door is shut, and the door does not rise a second
    // time.
    Visit(0.0f);
    engine.Advance(0.6f);
    EXPECT_NEAR(closing.position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(Object("Closing").GetComponent<SlidingDoorAnimation>()->opened());
}

// Both objects start the same wait, and one is destroyed while its wait is running.
TEST_F(Reactions, DeactivateOnEventWaitsItsScaledDelayAndForgetsAnObjectDestroyedMeanwhile) {
    Scene(R"({"name": "Sign", "components": [{"type": "DeactivateOnEvent", "_event": "@Go", "_delay": 0.5}]},
             {"name": "Doomed", "components": [{"type": "DeactivateOnEvent", "_event": "@Go", "_delay": 0.5}]})");
    SceneObject& sign = Object("Sign");
    // Created after the scene is loaded and before the raise, so the empty log at the end speaks
    // for the wait whose object is gone.
    LogCapture log;
    Time::SetTimeScale(0.5f);
    Channel("Go").Invoke();
    engine.scene().Destroy(Object("Doomed"));
    // 0.9 s of real time is 0.45 s scaled, just short of the delay; the next 0.2 s bring it to
    // 0.55 s.
    engine.Advance(0.9f);
    EXPECT_TRUE(sign.activeSelf()) << "0.5 s of scaled time is a second of real time here";
    engine.Advance(0.2f);
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Reactions, ALightKeepsItsStateForOnePeriodThenBlinks) {
    Scene(R"({"name": "Lamp", "components": [{"type": "Light", "lightType": "Point"},
                                                {"type": "LightAnimation", "_duration": 0.5}]})");
    const Light& light = *Object("Lamp").GetComponent<Light>();
    struct Sample {
        float at;
        bool on;
    } samples[] = {{0.1f, true}, {0.4f, true},  {0.6f, false}, {0.9f, false}, {1.1f, true},
                   {1.4f, true}, {1.6f, false}, {1.9f, false}, {2.1f, true},  {2.6f, false}};
    float now = 0.0f;
    for (const Sample& s : samples) {
        engine.Advance(s.at - now);
        now = s.at;
        EXPECT_EQ(light.enabled(), s.on) << "at " << s.at << " s";
    }
    // Reduced flashes, switched on while it blinks: the light comes back on and holds.
    Accessibility::SetReducedFlashes(true);
    // The last sample left the light dark. The loop then looks at 3.1, 3.6, 4.1 and 4.6 s, and
    // plain blinking would have it off at 3.6 and 4.6, so a light that merely went on blinking
    // fails here.
    engine.Advance(0.5f);
    for (int period = 0; period < 4; ++period) {
        EXPECT_TRUE(light.enabled()) << "period " << period;
        engine.Advance(0.5f);
    }
}

TEST_F(Reactions, AFanTurnsOnceEveryDurationOfScaledTimeAndKeepsGoing) {
    Scene(
        R"({"name": "Fan", "components": [{"type": "FanAnimation", "_direction": [0, 0, 1], "_duration": 2}]})");
    const Transform& fan = Object("Fan").transform();
    // Degrees into the current turn, counted the way the first quarter went.
    float sense = 1.0f;
    // Adding 720 before the remainder makes any result of AngleAbout positive: -270 becomes 450
    // and then 90. The sense is flipped once, after the first quarter, because a fan turning the
    // other way reads 270 there. The test thus accepts both directions but holds the fan to the
    // one it began with.
    const auto turned = [&] {
        const float a = sense * AngleAbout(fan.localRotation(), Vectors::forward);
        return std::fmod(a + 720.0f, 360.0f);
    };
    engine.Advance(0.5f);
    if (turned() > 180.0f) sense = -1.0f;
    EXPECT_NEAR(turned(), 90.0f, 2.0f);
    engine.Advance(1.0f);
    EXPECT_NEAR(turned(), 270.0f, 2.0f);
    engine.Advance(1.0f);
    EXPECT_NEAR(turned(), 90.0f, 2.0f) << "past a full turn, into the second";
    Time::SetTimeScale(0.5f);
    engine.Advance(1.0f);
    EXPECT_NEAR(turned(), 180.0f, 2.0f) << "a quarter turn more in a second at half speed";
    // A turn about Z leaves the forward vector where it is, so any tilt would show as a distance
    // from it.
    EXPECT_NEAR(glm::length(fan.localRotation() * Vectors::forward - Vectors::forward), 0.0f, 1e-3f)
        << "about its own Z axis only";
}

// The transition takes 0.5 s and leads from speed 1 to the variable's 0.25. The first check falls
// halfway and asks only for a value strictly between the two, which leaves the shape of the easing
// open.
TEST_F(Reactions, ParticlesEaseIntoAndOutOfSlowMotion) {
    Scene(R"({"name": "Smoke", "components": [
               {"type": "ParticleSystem"},
               {"type": "ParticleSlowMotionController", "_onSlowMotionStart": "@OnSlowMotionStart",
                "_onSlowMotionEnd": "@OnSlowMotionEnd", "_slowMotionMultiplier": "@ParticleSlowMotion",
                "_slowMotionTransitionTime": "@ParticleTransition"}]})");
    const ParticleSystem& particles = *Object("Smoke").GetComponent<ParticleSystem>();
    Channel("OnSlowMotionStart").Invoke();
    engine.Advance(0.25f);
    const float midway = particles.simulationSpeed;
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, 0.25f);
    // The end takes over from where the start had got to.
    Channel("OnSlowMotionEnd").Invoke();
    // One frame after the reversal the speed must still be close to midway. Starting the way back
    // from 0.25 would fall below the lower bound, and jumping to 1 would break the upper one.
    engine.Advance(Engine::TestFrame);
    EXPECT_GE(particles.simulationSpeed, midway - 1e-4f);
    EXPECT_LT(particles.simulationSpeed, midway + 0.1f);
    engine.Advance(0.5f);
    EXPECT_FLOAT_EQ(particles.simulationSpeed, 1.0f);

    // Changed after the first slow motion has already used 0.25, so a controller that kept the old
    // number would end at the wrong speed.
    db.Find<Norvane::Systems::Core::ReactiveVariables::FloatVariable>("ParticleSlowMotion")->SetValue(0.4f);
    Channel("OnSlowMotionStart").Invoke();
    engine.Advance(0.6f);
    EXPECT_FLOAT_EQ(particles.simulationSpeed, 0.4f) << "the variable's value at the raise";
}

// One raise of "Go" drives three different reactions in the same scene; "Halt" then stops the
// sparks alone.
TEST_F(Reactions, ChannelReactionsActOnTheirRaiseWhileEnabled) {
    Scene(R"({"name": "Hidden", "active": false},
             {"name": "Switch", "components": [{"type": "EnableOnEvent", "_event": "@Go", "_sceneObject": "#Hidden"}]},
             {"name": "Painted", "components": [{"type": "MeshFilter", "primitive": "Box"},
               {"type": "MeshRenderer", "materials": ["@Red"]},
               {"type": "ChangeMaterialOnEvent", "_event": "@Go", "_material": "@Blue"}]},
             {"name": "Neighbour", "components": [{"type": "MeshFilter", "primitive": "Box"},
               {"type": "MeshRenderer", "materials": ["@Blue"]}]},
             {"name": "Sparks", "components": [
               {"type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 100, "startLifetime": 5},
               {"type": "PlayParticleOnEvent", "_event": "@Go"},
               {"type": "StopParticleOnEvent", "_event": "@Halt"}]})");
    const ParticleSystem& sparks = *Object("Sparks").GetComponent<ParticleSystem>();
    MeshRenderer& painted = *Object("Painted").GetComponent<MeshRenderer>();
    engine.Advance(0.2f);
    EXPECT_FALSE(sparks.isPlaying());

    Channel("Go").Invoke();
    engine.Advance(0.2f);
    EXPECT_TRUE(Object("Hidden").activeSelf());
    EXPECT_EQ(painted.MaterialAt(0).color, db.Find<Material>("Blue")->color);
    // The colour matches Blue but the address does not: Painted gets its own copy, so changing it
    // later leaves the asset, which Neighbour uses too, as it was. The shared material stays Red.
    EXPECT_NE(&painted.MaterialAt(0), db.Find<Material>("Blue")) << "an instance of its own";
    EXPECT_EQ(painted.sharedMaterial(), db.Find<Material>("Red"));
    EXPECT_TRUE(sparks.isEmitting());

    Channel("Halt").Invoke();
    engine.Advance(0.2f);
    EXPECT_FALSE(sparks.isEmitting());
    EXPECT_GT(sparks.particleCount(), 0) << "live particles finish their lives";

    // The scene text gives Switch a single component, so asking for the base type is enough to
    // reach its EnableOnEvent. Hidden was switched on by the first raise and has to be put back
    // before the second.
    Object("Switch").GetComponent<Component>()->SetEnabled(false);
    Object("Hidden").SetActive(false);
    Channel("Go").Invoke();
    EXPECT_FALSE(Object("Hidden").activeSelf()) << "a disabled reaction hears nothing";
}

// Steam must vanish at once: its particles live 5 s, so a count of zero this early can only come
// from clearing, unlike the sparks that "Halt" lets finish.
TEST_F(Reactions, TriggerReactionsClearParticlesAndShowARendererForTheirTag) {
    Scene(Volume("Steam", 0.0f, R"({"type": "ParticleSystem", "rateOverTime": 100, "startLifetime": 5},
                                   {"type": "StopParticlesOnTrigger"})") +
          R"(, {"name": "Ghost", "components": [{"type": "MeshFilter", "primitive": "Box"},
                 {"type": "MeshRenderer", "enabled": false}]}, )" +
          Volume("Reveal", 3.0f, R"({"type": "EnableRendererOnTrigger", "_renderer": "#Ghost:MeshRenderer",
                                     "_tag": "Arrow", "_delay": 0.3})"));
    const ParticleSystem& steam = *Object("Steam").GetComponent<ParticleSystem>();
    const MeshRenderer& ghost = *Object("Ghost").GetComponent<MeshRenderer>();
    engine.Advance(0.3f);
    ASSERT_GT(steam.particleCount(), 0);
    Visit(0.0f);
    EXPECT_EQ(steam.particleCount(), 0);
    EXPECT_FALSE(steam.isPlaying());

    // The player enters and 0.5 s pass, longer than the 0.3 s delay, so the renderer stays hidden
    // because of the tag and not for lack of time.
    Visit(3.0f);
    engine.Advance(0.5f);
    EXPECT_FALSE(ghost.enabled()) << "the player is not what it waits for";
    SceneObject& arrow = Body("Arrow", "Arrow", {3.0f, 0.0f, -5.0f}, true);
    engine.Advance(0.05f);
    arrow.transform().SetPosition({3.0f, 0.0f, 0.0f});
    // The arrow has been inside for at most 0.2 s here, under the 0.3 s delay; the next 0.2 s
    // carry it past.
    engine.Advance(0.2f);
    EXPECT_FALSE(ghost.enabled());
    engine.Advance(0.2f);
    EXPECT_TRUE(ghost.enabled());
}

// The player also has an Animator but no AnimatorDelay, so the search through the roots picks out
// the six dancers alone.
TEST_F(Reactions, AnimatorDelayStartsSharedAnimationsOutOfStep) {
    std::string objects;
    for (int i = 0; i < 6; ++i)
        objects += (i ? "," : "") + std::string(R"({"name": "Dancer )") + std::to_string(i) +
                   R"(", "components": [{"type": "Animator", "controller": "@PlayerController"},
                                        {"type": "AnimatorDelay"}]})";
    Scene(objects);
    std::vector<std::pair<float, const Animator*>> dancers;
    for (SceneObject* o : engine.scene().roots())
        if (const auto* delay = o->GetComponent<AnimatorDelay>()) {
            EXPECT_FALSE(o->GetComponent<Animator>()->enabled());
            EXPECT_GE(delay->delay(), 0.0f);
            EXPECT_LE(delay->delay(), AnimatorDelay::MAX_DELAY);
            dancers.emplace_back(delay->delay(), o->GetComponent<Animator>());
        }
    ASSERT_EQ(dancers.size(), 6u);
    // Compares just the first and last delay: a single value handed to all six would fail.
    EXPECT_NE(dancers.front().first, dancers.back().first);
    for (float t = 0.0f; t < 0.6f; t += Engine::TestFrame) {
        engine.Tick(Engine::TestFrame);
        for (const auto& [delay, animator] : dancers)
            if (animator->enabled()) {
                // Tests one direction only: an animator that is running must have waited out its
                // delay, with 1e-4 s allowed for rounding. One that is still off is not judged
                // until the loop ends after 0.6 s, when all of them must run.
                EXPECT_GE(engine.time().time + 1e-4, delay);
            }
    }
    for (const auto& [delay, animator] : dancers)
        EXPECT_TRUE(animator->enabled());
}
