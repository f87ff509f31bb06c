// The animator's state machine, poses, speeds, the frozen pose while disabled and events.
#include "AnimationTestSupport.h"
#include "platform/animation/AnimationModule.h"
#include "platform/animation/AnimationTweens.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/time/Time.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Platform;
using namespace AnimationTest;

namespace {

// Receives animation events by name.
struct EventReceiver : Component {
    BOWMAN_CONTENT(EventReceiver);
    // Engine time at each call, so a test can check when an event fired as well as how often.
    std::vector<double> hits;
    int releases = 0;
    bool destroyOnHit = false;
    std::function<void()> onHit;
    void Hit() {
        hits.push_back(Time::State().time);
        if (onHit) onHit();
        // Has to come last: it destroys the object that holds this component, so no member may be
        // touched afterwards.
        if (destroyOnHit) Scene::Current().DestroyImmediate(sceneObject());
    }
    void Release() { ++releases; }
};

} // namespace

void EventReceiver::DescribeContent(TypeBuilder<EventReceiver>& t) {
    // Clip events find their method through this string, so it must match the event's function
    // name exactly.
    t.Method("Hit", &EventReceiver::Hit);
    t.Method("Release", &EventReceiver::Release);
}

namespace {

using Mode = AnimatorConditionMode;
using Kind = AnimatorParameterType;

// Idle <-> Walk on "Started", Walk <-> Run on "Speed", Idle -> Reload on the trigger and back at
// its end, Idle -> Special on "Mode" == 2, and any state -> Dead on "IsDead".
AnimatorController& Graph(Character& c) {
    // The tests rely on the order here. The first state is where the animator starts, since no
    // default is set, and the validation test finds Idle, Walk and Run at indexes 0, 1 and 2.
    AnimatorController& g = c.Own<AnimatorController>("Graph");
    g.parameters = {Param("Started", Kind::Bool), Param("Speed", Kind::Float), Param("Mode", Kind::Int),
                    Param("Reload", Kind::Trigger), Param("IsDead", Kind::Bool)};
    AnimatorTransition back = To("Idle", {});
    // This transition has no conditions, so the exit time alone triggers it. It counts in clip
    // lengths: 1.0 on the 0.5 s Reload clip means after half a second.
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    g.states = {
        State("Idle", &c.Turn("IdleClip", "Spine", 10.0f, 1.0f, true),
              {To("Walk", {When("Started")}), To("Reload", {When("Reload")}),
               To("Special", {When("Mode", Mode::Equals, 2.0f)})}),
        State("Walk", &c.Turn("WalkClip", "Spine", 20.0f, 1.0f, true),
              {To("Idle", {When("Started", Mode::IfNot)}), To("Run", {When("Speed", Mode::Greater, 0.5f)})}),
        State("Run", &c.Turn("RunClip", "Spine", 30.0f, 1.0f, true),
              {To("Walk", {When("Speed", Mode::Less, 0.5f)})}),
        State("Reload", &c.Turn("ReloadClip", "Spine", 40.0f, 0.5f, false), {back}),
        State("Special", nullptr),
        State("Dead", &c.Turn("DeadClip", "Spine", 90.0f, 0.5f, false)),
    };
    // IsDead stays true after the switch, so Dead would match this transition again on each frame.
    // The animator does not re-enter the state it is already in.
    g.anyStateTransitions = {To("Dead", {When("IsDead")})};
    return g;
}

} // namespace

TEST(Animator, StatesFollowParametersAndTriggers) {
    Character c;
    AnimatorController& graph = Graph(c);
    EXPECT_TRUE(graph.Validate().empty());
    Animator& a = c.AddAnimator(graph);
    // The rows are one continuous run on the same animator. Each starts in the state and with the
    // parameters that the row before left, so rows cannot be reordered.
    struct Step {
        const char* what;
        std::function<void()> act;
        float seconds;
        const char* state;
    } steps[] = {
        {"starts in the first state", [] {}, 0.1f, "Idle"},
        {"a bool", [&] { a.SetBool("Started", true); }, 0.0f, "Walk"},
        {"a float above", [&] { a.SetFloat("Speed", 1.0f); }, 0.0f, "Run"},
        {"a float below", [&] { a.SetFloat(Animator::StringToHash("Speed"), 0.2f); }, 0.0f, "Walk"},
        {"a bool back", [&] { a.SetBool("Started", false); }, 0.0f, "Idle"},
        {"a trigger", [&] { a.SetTrigger("Reload"); }, 0.0f, "Reload"},
        {"exit time returns", [] {}, 0.55f, "Idle"},
        {"the trigger was consumed", [] {}, 1.0f, "Idle"},
        {"a trigger set twice, where nothing tests it",
         [&] {
             // Started leads from Idle to Walk, and no transition out of Walk tests Reload, so the
             // trigger stays set.
             a.SetBool("Started", true);
             a.SetTrigger("Reload");
         },
         0.0f, "Walk"},
        {"waits until a transition tests it",
         [&] {
             // The trigger is already pending, and setting it again does not queue a second one.
             // The frame that follows takes only Walk to Idle, and the next frame takes Idle to
             // Reload.
             a.SetTrigger("Reload");
             a.SetBool("Started", false);
         },
         0.0f, "Idle"},
        {"then is taken once", [] {}, 0.0f, "Reload"},
        {"and not again", [] {}, 1.0f, "Idle"},
        {"an integer", [&] { a.SetInteger("Mode", 2); }, 0.0f, "Special"},
        {"from any state", [&] { a.SetBool("IsDead", true); }, 0.0f, "Dead"},
        {"which does not restart itself", [] {}, 1.0f, "Dead"},
    };
    for (const Step& s : steps) {
        s.act();
        // One frame lets the change take effect, and the extra seconds then let the clip run.
        // After Reload is entered, 0.55 s more is enough to pass its 0.5 s exit time.
        c.engine.AdvanceFrames(1);
        c.engine.Advance(s.seconds);
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, s.state) << s.what;
    }
    EXPECT_GT(a.GetCurrentAnimatorStateInfo().normalizedTime, 2.0f); // a second on a 0.5 s clip
    // Reading a trigger as a bool shows whether it is still pending. The transition that used it
    // has cleared it.
    EXPECT_FALSE(a.GetBool("Reload"));
}

TEST(Animator, UnknownParametersAndStatesAreReportedOnce) {
    Character c;
    Animator& a = c.AddAnimator(Graph(c));
    LogCapture log;
    // The same unknown name twice must give a single log line, so a call repeated in each frame
    // does not flood the log.
    a.SetBool("Strated", true);
    a.SetBool("Strated", true);
    // The name exists but belongs to a bool. The write is refused with its own message, and
    // reading it as a float gives 0.
    a.SetFloat("Started", 1.0f);
    EXPECT_FALSE(a.GetBool("Strated"));
    EXPECT_EQ(a.GetFloat("Started"), 0.0f);
    a.Play("Wlak");
    // A frame runs after the failed Play to show that the animator simply carries on in Idle.
    c.engine.AdvanceFrames(1);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_EQ(log.Count("has no parameter \"Strated\""), 1u);
    EXPECT_EQ(log.Count("\"Started\" is a bool, not a float"), 1u);
    EXPECT_EQ(log.Count("there is no state \"Wlak\" to play"), 1u);
    EXPECT_FALSE(a.GetBool("Started")); // the wrong-kind write changed nothing
}

TEST(Animator, PlayJumpsToAStateByName) {
    Character c;
    Animator& a = c.AddAnimator(Graph(c));
    c.engine.Advance(0.2f);
    // The second argument is where to start, as a share of the clip: 0.5 of the 0.5 s clip is 0.25
    // s in.
    a.Play("Dead", 0.5f);
    // Play changes the current state at once, before any frame has run. The frame after it then
    // moves the clip on by 1/60 s, which is 3 degrees here, so the spine stands at 48.
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Dead");
    c.engine.AdvanceFrames(1);
    // Half of a 90 degree turn, plus one frame of it.
    EXPECT_NEAR(LocalYaw(c.spine->transform()), 45.0f + 90.0f / 0.5f / 60.0f, 0.5f);
    // The hash of a name works in place of the name.
    a.Play(Animator::StringToHash("Special"));
    c.engine.AdvanceFrames(1);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Special");
}

TEST(Animator, PosesInterpolateLoopAndHold) {
    struct Case {
        bool loop;
        float seconds;
        // Expected turn of the spine. It also gives the head's height, since both curves run over
        // the same second.
        float yaw;
    } cases[] = {
        {true, 0.25f, 22.5f},  {true, 1.25f, 22.5f}, {true, 0.75f, 67.5f},
        {false, 0.25f, 22.5f}, {false, 3.0f, 90.0f},
    };
    for (const Case& k : cases) {
        Character c;
        AnimatorController& g = c.Own<AnimatorController>("G");
        AnimationClip& clip = c.Turn("Clip", "Spine", 90.0f, 1.0f, k.loop);
        BoneCurve lift;
        lift.bone = "Hips/Spine/Head"; // by path as well as by name
        // Rises by 1 while the spine turns 90 degrees, so the height is 0.5 + yaw / 90: at 22.5
        // degrees it is 0.75.
        lift.position.Add(0.0f, {0.0f, 0.5f, 0.0f});
        lift.position.Add(1.0f, {0.0f, 1.5f, 0.0f});
        clip.curves.push_back(lift);
        g.states = {State("S", &clip)};
        c.AddAnimator(g);
        // A looping clip wraps, so 1.25 s shows the pose of 0.25 s. One that does not loop holds
        // its last key, so 3 s still shows 90 degrees.
        c.engine.Advance(k.seconds);
        EXPECT_NEAR(LocalYaw(c.spine->transform()), k.yaw, 0.01f) << k.loop << " " << k.seconds;
        EXPECT_NEAR(c.head->transform().localPosition().y, 0.5f + k.yaw / 90.0f, 1e-4f)
            << k.loop << " " << k.seconds;
        EXPECT_EQ(c.leg->transform().localPosition(),
                  Vector3(0.1f, -0.1f, 0.0f)); // not animated, not touched
    }
}

namespace {
// Sets a parameter in Update and reads the animated bone in LateUpdate.
struct FrameProbe : Component {
    // Both pointers have to be set before the first frame, because Update and LateUpdate use them
    // unchecked.
    Animator* animator = nullptr;
    Transform* bone = nullptr;
    bool setInUpdate = false;
    float lateYaw = 0.0f;
    void Update() override {
        if (setInUpdate) animator->SetBool("Go", true);
    }
    // Read here because the animator writes its pose between Update and LateUpdate. A read in
    // Update would see the pose of the frame before.
    void LateUpdate() override { lateYaw = LocalYaw(*bone); }
};
} // namespace

TEST(Animator, EvaluatesAfterUpdateAndTweensAndBeforeLateUpdate) {
    Character c;
    AnimatorController& g = c.Own<AnimatorController>("G");
    // At a speed of 0 the Turned state stands at 0 degrees after it is entered, so the 90 degrees
    // checked later can only come from the tween.
    g.parameters = {Param("Go", Kind::Bool), Param("AnimSpeed", Kind::Float, 0.0f)};
    AnimationClip& still = c.Own<AnimationClip>("Still");
    g.states = {State("Rest", &still, {To("Turned", {When("Go")})}),
                State("Turned", &c.Turn("Turn", "Spine", 90.0f, 1.0f, false))};
    g.states[1].speedParameter = "AnimSpeed";
    Animator& a = c.AddAnimator(g);
    FrameProbe& probe = c.root->AddComponent<FrameProbe>();
    probe.animator = &a;
    probe.bone = &c.spine->transform();
    probe.setInUpdate = true;
    // The probe sets Go in this frame's Update. An animator that ran before Update would still be
    // in Rest afterwards.
    c.engine.AdvanceFrames(1);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Turned"); // the same frame's Update
    // A tween of the speed parameter this frame moves the pose this frame.
    Tweens::AnimatorFloat(a, "AnimSpeed", 60.0f, 0.0f);
    // The tween has no duration and reaches 60 in this frame. The clip then moves by 60 times 1/60
    // s, its whole second, provided that tweens run before the animator.
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(probe.lateYaw, 90.0f, 0.01f); // a whole second of the clip in one 1/60 s frame
}

TEST(Animator, FaultyGraphsAndClipsAreNamedWithWhere) {
    Character c;
    // The graph is valid as built, so each message expected below comes from one of the changes
    // that follow.
    AnimatorController& g = Graph(c);
    // Takes index 5, after the five parameters of the graph.
    g.parameters.push_back(Param("Speed", Kind::Float));
    // Makes two faults at once, an unknown target and an undeclared parameter. Idle already has
    // three transitions, so this one is at index 3.
    g.states[0].transitions.push_back(To("Nowhere", {When("Strated")}));
    // If tests a bool or a trigger, and Speed is a float, so this mode cannot apply.
    g.states[1].transitions.push_back(To("Idle", {When("Speed", Mode::If)}));
    // The target exists, but with neither a condition nor an exit time nothing could ever start
    // this transition.
    g.states[2].transitions.push_back(To("Idle", {}));
    g.anyStateTransitions.push_back(To("Idle", {}));
    g.states[2].speedParameter = "Started";
    const std::vector<std::string> expected = {
        "parameters/5/name: the parameter \"Speed\" is declared twice",
        "states/0/transitions/3/to: there is no state \"Nowhere\"",
        "states/0/transitions/3/conditions/0/parameter: the parameter \"Strated\" is not declared",
        "states/1/transitions/2/conditions/0/mode: \"Speed\" is a number: compare it with a threshold",
        "states/2/speedParameter: \"Started\" is not a float",
        "states/2/transitions/1: a transition without conditions needs an exit time, or it is never taken",
        "anyStateTransitions/1: a transition from any state needs a condition, or it is never taken",
    };
    // The whole list is compared, so the order counts too: parameters first, then the states by
    // index with a state's own speed parameter before its transitions, and the any-state
    // transitions last.
    EXPECT_EQ(g.Validate(), expected);

    AnimationClip& clip = c.Turn("Bad", "", 10.0f, 1.0f, false);
    // The first event lies past the 1 s length and the second names no method. With the empty bone
    // name above, that makes three faults found in one pass.
    clip.events = {{1.5f, "Hit"}, {0.5f, ""}};
    const std::vector<std::string> clipFaults = {"curves/0/bone: a curve needs a bone",
                                                 "events/0/time: 1.5 s is outside the clip (0 to 1 s)",
                                                 "events/1/function: an event needs a method name"};
    EXPECT_EQ(clip.Validate(), clipFaults);
}

TEST(Animator, ClipsAndControllersReadFromContentWithTheirFaultsPlaced) {
    Engine engine;
    Content::AssetDatabase db;
    LogCapture log;
    EXPECT_TRUE(db.LoadText("clips.json", R"({"assets": [
        {"type": "AnimationClip", "name": "Nod", "length": 0.5, "loop": true,
         "curves": [{"bone": "Head", "rotation": [[0, 0, 0, 0], [0.25, 20, 0, 0], [0.5, 0, 0, 0]],
                     "position": [[0, 0, 1.6, 0]]}],
         "events": [{"time": 0.3, "function": "Hit"}, {"time": 0.1, "function": "Release"}]},
        {"type": "AnimatorController", "name": "Nodder", "defaultState": "Nodding",
         "parameters": [{"name": "Speed", "type": "Float", "defaultFloat": 2}],
         "states": [{"name": "Nodding", "clip": "@Nod", "speedParameter": "Speed"}]}]})"));
    auto* clip = db.Find<AnimationClip>("Nod");
    ASSERT_NE(clip, nullptr);
    // Halfway between the keys at 0 s (0 degrees) and 0.25 s (20 degrees) the head has nodded 10
    // degrees about X.
    EXPECT_NEAR(clip->curves[0].rotation.SampleRotation(0.125f).x, Euler(10, 0, 0).x, 1e-4f);
    EXPECT_EQ(clip->events[0].function, "Release"); // sorted by time when loaded
    EXPECT_EQ(db.Find<AnimatorController>("Nodder")->parameters[0].defaultFloat, 2.0f);
    EXPECT_FALSE(log.Contains("animator controller"));

    // The third key goes back in time and the fourth has too few numbers. Both are reported with
    // their place, so reading goes on after the first faulty key.
    EXPECT_FALSE(db.LoadText("bad.json", R"({"type": "AnimationClip", "name": "Bad",
        "curves": [{"bone": "Head", "rotation": [[0, 0, 0, 0], [0.5, 1, 2, 3], [0.2, 0, 0, 0], [0.7, 1, 2]]}]})"));
    std::vector<std::string> errors;
    for (const auto& e : db.errors())
        errors.push_back(e.ToString());
    const std::vector<std::string> expected = {
        "bad.json: /curves/0/rotation/2: keys must be in time order: 0.2 comes after 0.5",
        "bad.json: /curves/0/rotation/3: expected a key [time, x, y, z], found [0.7,1,2]"};
    EXPECT_EQ(errors, expected);

    // A target that does not exist is a fault of the graph, not of the JSON, and is reported
    // through the log where the bad keys above went to the database's errors.
    db.LoadText("graph.json", R"({"type": "AnimatorController", "name": "Broken",
        "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "Go"}]}]}]})");
    EXPECT_TRUE(
        log.Contains("animator controller \"Broken\": states/0/transitions/0/to: there is no state \"B\""));
}

TEST(Animator, KeyframesSampleTheSameWithOrWithoutAHint) {
    Keyframes keys;
    // Each key holds 100 times its time, so a correct sample at t is simply 100 * t. The uneven
    // gaps make the search for the right pair of keys matter.
    for (float t : {0.0f, 0.2f, 0.4f, 0.45f, 1.0f})
        ASSERT_TRUE(keys.Add(t, {t * 100.0f, 0.0f, 0.0f}));
    // Keys must be added in time order. An earlier one is refused and leaves the list unchanged,
    // or the samples below would be off.
    EXPECT_FALSE(keys.Add(0.5f, {})); // earlier than the last key
    // One hint is carried through all the samples, which jump forwards and backwards. A stale hint
    // may cost time but must not change the result.
    uint32_t hint = 0;
    for (float t : {0.9f, 0.1f, 0.41f, 0.44f, 0.46f, 1.2f, -0.1f, 0.3f, 0.2f, 0.0f, 0.999f}) {
        EXPECT_NEAR(keys.SampleVector(t, &hint).x, keys.SampleVector(t).x, 1e-4f) << t;
        // Times outside the keys hold the nearest end: 1.2 gives 100 and -0.1 gives 0.
        EXPECT_NEAR(keys.SampleVector(t).x, Mathf::Clamp(t, 0.0f, 1.0f) * 100.0f, 1e-3f) << t;
        EXPECT_LT(Angle(keys.SampleRotation(t, &hint), keys.SampleRotation(t)), 1e-3f) << t;
    }
}

// Between two keys a rotation goes as slerp does: the shorter way round when the keys lie on
// opposite sides of the 4D sphere, linearly when they are nearly the same, and the arc itself
// up to the widest turn two neighbouring keys can make.
TEST(Animator, KeyRotationsFollowTheSlerpBetweenThem) {
    const struct {
        const char* name;
        Vector3 from, to;
    } cases[] = {
        {"small turn", {0, 0, 0}, {10, 20, 5}},
        {"opposite hemispheres", {0, 170, 0}, {0, -170, 0}},
        {"widest turn", {0, 0, 0}, {0, 180, 0}},
        {"three axes", {-60, 45, 120}, {30, -80, 10}},
        {"nearly equal", {10, 10, 10}, {10, 10, 10.0001f}},
    };
    for (const auto& c : cases) {
        Keyframes keys;
        ASSERT_TRUE(keys.Add(0.0f, c.from));
        ASSERT_TRUE(keys.Add(1.0f, c.to));
        for (float t : {0.0f, 0.01f, 0.25f, 0.5f, 0.77f, 0.999f, 1.0f}) {
            // The reference also takes the shorter way: from 170 to -170 degrees it turns 20
            // degrees through 180, not 340 back through 0.
            const Quaternion expected = glm::slerp(Euler(c.from), Euler(c.to), t);
            const Quaternion got = keys.SampleRotation(t);
            // An interpolation that is not normalized would shrink the quaternion between the
            // keys, and the bone with it.
            EXPECT_NEAR(glm::length(got), 1.0f, 1e-5f) << c.name << " at " << t;
            EXPECT_LT(Angle(got, expected), 1e-2f) << c.name << " at " << t;
            // The absolute value is needed because a quaternion and its negative are the same
            // rotation, and the sampler may return either sign.
            EXPECT_GT(std::fabs(glm::dot(got, expected)), 1.0f - 1e-6f) << c.name << " at " << t;
        }
    }
}

TEST(Animator, BonesAStateDoesNotMoveReturnToRestAndCrossFadesBlend) {
    Character c;
    AnimatorController& g = c.Own<AnimatorController>("G");
    g.parameters = {Param("Go", Kind::Bool)};
    AnimationClip& still = c.Turn("Still", "Spine", 0.0f, 1.0f, true);
    AnimationClip& head = c.Own<AnimationClip>("Head");
    head.loop = true;
    // A curve with a single key gives a constant pose, so time plays no part in the angles checked
    // below.
    BoneCurve turn;
    turn.bone = "Head";
    turn.rotation.Add(0.0f, {0.0f, 60.0f, 0.0f});
    head.curves.push_back(turn);
    BoneCurve spine;
    spine.bone = "Spine";
    spine.rotation.Add(0.0f, {0.0f, 80.0f, 0.0f});
    AnimationClip& both = c.Own<AnimationClip>("Both");
    both.loop = true;
    // Both clips hold the head at the same 60 degrees. Only the spine differs, so it alone shows
    // the fade and the return to rest.
    both.curves = {spine, turn};
    // Going to Both fades over 0.2 s, while the way back keeps the default duration of 0 and is
    // instant.
    g.states = {State("Head", &head, {To("Both", {When("Go")}, 0.2f)}),
                State("Both", &both, {To("Head", {When("Go", Mode::IfNot)})})};
    (void)still;
    Animator& a = c.AddAnimator(g);
    // Has to be set before the first frame, so that the animator takes 5 degrees and not 0 as the
    // pose to return to.
    c.spine->transform().SetLocalEulerAngles({0.0f, 5.0f, 0.0f}); // its rest pose
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(LocalYaw(c.head->transform()), 60.0f, 0.01f);
    EXPECT_NEAR(LocalYaw(c.spine->transform()), 5.0f, 0.01f);
    a.SetBool("Go", true);
    // This frame only starts the fade and adds nothing to it. The six frames after it make up 0.1
    // s, half the fade, which puts the spine at 5 + 75 * 0.5 = 42.5 degrees.
    c.engine.AdvanceFrames(1);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.GetNextAnimatorStateInfo().name, "Both");
    c.engine.AdvanceFrames(6); // 0.1 of the 0.2 s fade
    EXPECT_NEAR(LocalYaw(c.spine->transform()), 5.0f + 75.0f * 0.5f, 0.5f);
    // With the 0.1 s already spent this runs past the end of the fade, so Both is alone in
    // control.
    c.engine.Advance(0.2f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_NEAR(LocalYaw(c.spine->transform()), 80.0f, 0.01f);
    a.SetBool("Go", false);
    c.engine.AdvanceFrames(1);
    EXPECT_NEAR(LocalYaw(c.spine->transform()), 5.0f, 0.01f); // back to rest at once
}

TEST(Animator, SpeedTimeScaleAndSpeedParameterMultiply) {
    struct Case {
        float animatorSpeed, stateSpeed, parameter, timeScale;
        AnimatorUpdateMode mode;
        // The result is 90 * 0.5 s times all the factors. In the last row 2 * 0.5 * 0.5 makes 0.5,
        // so 22.5 degrees. Unscaled time leaves the time scale out.
        float yaw; // after 0.5 s of real time on a 0..90 degree, 1 s clip
    } cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, 45.0f},
        {2.0f, 1.0f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, 90.0f},
        {1.0f, 0.5f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, 22.5f},
        {1.0f, 1.0f, 0.2f, 1.0f, AnimatorUpdateMode::Normal, 9.0f},
        {1.0f, 1.0f, 1.0f, 0.2f, AnimatorUpdateMode::Normal, 9.0f},
        {1.0f, 1.0f, 1.0f, 0.2f, AnimatorUpdateMode::UnscaledTime, 45.0f},
        {0.0f, 1.0f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, 0.0f},
        {1.0f, 2.0f, 0.5f, 0.5f, AnimatorUpdateMode::Normal, 22.5f},
    };
    for (const Case& k : cases) {
        Character c;
        AnimatorController& g = c.Own<AnimatorController>("G");
        g.parameters = {Param("AnimSpeed", Kind::Float, 1.0f)};
        g.states = {State("S", &c.Turn("Clip", "Spine", 90.0f, 1.0f, false))};
        g.states[0].speed = k.stateSpeed;
        g.states[0].speedParameter = "AnimSpeed";
        Animator& a = c.AddAnimator(g);
        a.speed = k.animatorSpeed;
        a.updateMode = k.mode;
        a.SetFloat("AnimSpeed", k.parameter);
        // Set in each case, 1.0 included, so a row does not depend on the scale of the row before.
        Time::SetTimeScale(k.timeScale);
        c.engine.Advance(0.5f);
        EXPECT_NEAR(LocalYaw(c.spine->transform()), k.yaw, 0.05f)
            << k.animatorSpeed << " " << k.stateSpeed << " " << k.parameter << " " << k.timeScale;
        // The reported speed is the state's speed times its parameter. The animator's own speed
        // and the time scale are not part of it.
        EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().speed, k.stateSpeed * k.parameter, 1e-6f);
    }
}

TEST(Animator, DisabledHoldsThePoseAndResumesWhereItStood) {
    Character c;
    AnimatorController& g = c.Own<AnimatorController>("G");
    g.states = {State("S", &c.Turn("Clip", "Spine", 90.0f, 1.0f, false))};
    Animator& a = c.AddAnimator(g);
    c.engine.Advance(0.25f);
    a.SetEnabled(false);
    // This half second must not count. If it were caught up later, the turn at the end would be
    // more than 45 degrees.
    c.engine.Advance(0.5f);
    EXPECT_NEAR(LocalYaw(c.spine->transform()), 22.5f, 0.01f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-4f);
    // Done before the animator is enabled again, so it never runs in between and only the inactive
    // object holds it.
    c.root->SetActive(false); // inactive in the hierarchy holds it too
    a.SetEnabled(true);
    c.engine.Advance(0.5f);
    EXPECT_NEAR(LocalYaw(c.spine->transform()), 22.5f, 0.01f);
    c.root->SetActive(true);
    // Together with the first quarter second this makes 0.5 s of active time, so 45 degrees. The
    // full second spent disabled or inactive has left no trace.
    c.engine.Advance(0.25f);
    EXPECT_NEAR(LocalYaw(c.spine->transform()), 45.0f, 0.01f);
}

TEST(Animator, EventsCallRegisteredMethodsOncePerLoopAtTheirTime) {
    struct Case {
        bool loop;
        float length, at, seconds, timeScale;
        // Number of calls after `seconds`. An event at 0 on a 0.5 s loop fires at 0, 0.5, 1.0 and
        // 1.5 within 1.9 s, which makes 4.
        int calls;
    } cases[] = {
        {true, 0.5f, 0.2f, 2.0f, 1.0f, 4},    // at 0.2, 0.7, 1.2, 1.7
        {true, 0.5f, 0.0f, 1.9f, 1.0f, 4},    // at the start of each loop, the first at once
        {false, 0.5f, 0.2f, 2.0f, 1.0f, 1},   // once
        {false, 0.5f, 0.5f, 2.0f, 1.0f, 1},   // at the very end
        {true, 0.05f, 0.02f, 0.5f, 1.0f, 10}, // several loops a frame
    };
    for (const Case& k : cases) {
        Character c;
        // Added to the root, the same object that gets the Animator, since events go to the
        // components beside it.
        EventReceiver& receiver = c.root->AddComponent<EventReceiver>();
        AnimatorController& g = c.Own<AnimatorController>("G");
        AnimationClip& clip = c.Turn("Clip", "Spine", 90.0f, k.length, k.loop);
        clip.events = {{k.at, "Hit"}};
        g.states = {State("S", &clip)};
        c.AddAnimator(g);
        c.engine.Advance(k.seconds);
        ASSERT_EQ(static_cast<int>(receiver.hits.size()), k.calls)
            << k.loop << " " << k.length << " " << k.at;
        // For a clip this short only the number of calls is checked, not their times.
        if (k.length < 0.5f) continue;
        // Events fire on frame boundaries, so each hit may come up to two frames after its exact
        // time: for 0.2 s, between 0.2 and about 0.233.
        for (size_t i = 0; i < receiver.hits.size(); ++i) {
            // Fired in the frame whose step passes the event's time.
            EXPECT_NEAR(receiver.hits[i], k.at + k.length * static_cast<float>(i) + 1.0 / 60.0,
                        1.0 / 60.0 + 1e-4)
                << i;
        }
    }
}

TEST(Animator, EventsReachEveryReceiverAndSurviveTheirHandlers) {
    Character c;
    EventReceiver& first = c.root->AddComponent<EventReceiver>();
    // A second receiver on the same object. Each event has to call its method on both.
    EventReceiver& second = c.root->AddComponent<EventReceiver>();
    AnimatorController& g = c.Own<AnimatorController>("G");
    AnimationClip& clip = c.Turn("Clip", "Spine", 90.0f, 1.0f, true);
    // The events are not in time order, and no receiver has a method for the last one. The run of
    // 0.6 s passes all three times.
    clip.events = {{0.5f, "Release"}, {0.1f, "Hit"}, {0.3f, "Missing"}};
    g.states = {State("S", &clip), State("Other", nullptr)};
    Animator& a = c.AddAnimator(g);
    LogCapture log;
    c.engine.Advance(0.6f);
    EXPECT_EQ(first.hits.size(), 1u);
    EXPECT_EQ(second.hits.size(), 1u);
    EXPECT_EQ(first.releases, 1);
    // Reported for the event, not for each receiver that lacks the method.
    EXPECT_EQ(log.Count("the event \"Missing\" of the clip \"Clip\" has no receiver"), 1u);

    // A handler that switches state: the event still reaches every receiver, the old state's
    // later events do not fire.
    clip.events = {{0.1f, "Hit"}, {0.1f, "Release"}};
    // Switches state from inside the event call. Release is due at the same 0.1 s but comes after
    // Hit, so it belongs to a state already left and `releases` stays at 1.
    first.onHit = [&] { a.Play("Other"); };
    // Starts the clip again from its beginning, so the new events are passed early in the next
    // second.
    a.Play("S");
    c.engine.Advance(1.0f);
    // The counts include the hit of the first part, so 2 means one more call each.
    EXPECT_EQ(first.hits.size(), 2u);
    EXPECT_EQ(second.hits.size(), 2u);
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Other");

    // A handler that destroys the character.
    first.onHit = nullptr;
    // The first receiver now destroys its own object while the animator is still handing out the
    // event, so the animator must not touch itself or the second receiver afterwards.
    first.destroyOnHit = true;
    a.Play("S");
    c.engine.Advance(0.5f);
    // Asked through the scene, because `a`, `first`, `second` and the object pointers in `c` no
    // longer refer to anything alive.
    EXPECT_EQ(c.engine.scene().Find("Character"), nullptr);
}

void RegisterAnimatorTestTypes() {
    Platform::TypeRegistry::Register<EventReceiver>("AnimatorTestEventReceiver");
}
