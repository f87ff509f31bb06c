#include "platform/cameras/LensBrain.h"

#include "platform/cameras/BlendSettings.h"
#include "platform/cameras/CameraModule.h"
#include "platform/cameras/ImpulseSource.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Stands in for the follow camera: sets the main camera's pose in LateUpdate, gliding along X
// at one metre per second when `moving`.
struct FollowStandIn : Component {
    // When false, nothing here writes the transform, so a test can set a fixed base pose that the
    // brain alone has to preserve.
    bool moving = true;
    Vector3 position{0.0f, 1.0f, -10.0f};
    void LateUpdate() override {
        if (!moving) return;
        position.x += Time::deltaTime();
        transform().SetPositionAndRotation(position, QuaternionIdentity);
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The scene owns the objects and components; the raw pointers are valid as long as `engine` is and
// the main camera is not destroyed.
class LensBrainTest : public ::testing::Test {
protected:
    LensBrainTest() {
        SceneObject& main = engine.scene().CreateObject("Main Camera");
        main.SetTag("MainCamera");
        camera = &main.AddComponent<Camera>();
        follow = &main.AddComponent<FollowStandIn>();
        brain = &main.AddComponent<LensBrain>();
        // With a cut as the default, a change of live camera shows in full after one frame, unless
        // a test chooses another blend.
        brain->SetDefaultBlend({CameraBlendStyle::Cut, 0.0f});
    }

    // The priority is left alone, and a camera at 0 does not take over from the follow camera, so
    // a test has to raise it to make it live.
    VirtualCamera& AddCamera(const std::string& name, const Vector3& position, float fov = 40.0f) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.transform().SetPosition(position);
        auto& c = o.AddComponent<VirtualCamera>();
        c.SetFieldOfView(fov);
        return c;
    }
    // The brain sits on the main camera's object, so its transform is the final output pose.
    Vector3 shown() const { return brain->transform().position(); }

    Engine engine;
    Camera* camera = nullptr;
    FollowStandIn* follow = nullptr;
    LensBrain* brain = nullptr;
};

// The steps build on each other: each starts from the priorities and enabled states left by the
// one before, so they cannot be reordered or removed singly.
TEST_F(LensBrainTest, TheEnabledCameraWithTheHighestPriorityIsLiveAndTheLatestRaiseWinsATie) {
    VirtualCamera& a = AddCamera("A", {10, 0, 0});
    VirtualCamera& b = AddCamera("B", {20, 0, 0});
    VirtualCamera& c = AddCamera("C", {30, 0, 0});
    struct Step {
        const char* what;
        std::function<void()> act;
        VirtualCamera* live; // null: the follow camera
    };
    // Setting a priority counts as a raise even when the number is unchanged: B set to 10 again
    // beats A, also at 10. Lowering B to 5 lets it win only while A is disabled, and A returns
    // with its 10 still in place.
    const Step steps[] = {
        {"all at 0", [] {}, nullptr},
        {"A raised to 1", [&] { a.SetPriority(1); }, &a},
        {"B above A", [&] { b.SetPriority(10); }, &b},
        {"A ties B later", [&] { a.SetPriority(10); }, &a},
        {"B set to 10 again", [&] { b.SetPriority(10); }, &b},
        {"B lowered below A", [&] { b.SetPriority(5); }, &a},
        {"A disabled", [&] { a.SetEnabled(false); }, &b},
        {"A enabled again", [&] { a.SetEnabled(true); }, &a},
        {"C negative", [&] { c.SetPriority(-3); }, &a},
        {"C raised to the top and destroyed",
         [&] {
             c.SetPriority(50);
             // C is live at 50 when it is destroyed, so the brain has to fall back to A, the
             // highest one left, without touching the dead camera.
             engine.scene().DestroyImmediate(c.sceneObject());
         },
         &a},
        {"the hand-over: active to 0, B to 10",
         [&] {
             // The old camera is lowered first. B stands at 5 by then, so it is already the
             // highest before it is raised to 10.
             brain->ActiveVirtualCamera()->SetPriority(0);
             b.SetPriority(10);
         },
         &b},
        {"every camera at 0",
         [&] {
             a.SetPriority(0);
             b.SetPriority(0);
         },
         nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(brain->ActiveVirtualCamera(), s.live); // at once, before the brain has run
        engine.AdvanceFrames(1);
        if (s.live) {
            // Exact equality is right here because the default blend is a cut: the pose is copied
            // whole, not interpolated.
            EXPECT_EQ(shown(), s.live->transform().position());
            EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
        } else {
            EXPECT_EQ(shown(), follow->position);
        }
    }
}

// Each case blends from A at the origin to B, so the expected position, lens and rotation all
// follow from the single weight.
TEST_F(LensBrainTest, BlendsFollowTheirStyleAndDuration) {
    struct Case {
        CameraBlend blend;
        float at;     // seconds after the raise
        float weight; // of the new camera
    };
    // The ease is InOutQuad over the elapsed share of the duration: 0.25 s of 1 s gives 2 * 0.25 *
    // 0.25 = 0.125, and 1.5 s of 2 s gives 0.875. The last two rows show that a cut ignores its
    // time of 3 s and that an ease of zero length ends within one frame.
    const Case cases[] = {
        {{CameraBlendStyle::EaseInOut, 1.0f}, 0.5f, 0.5f},
        {{CameraBlendStyle::EaseInOut, 1.0f}, 0.25f, Evaluate(Ease::InOutQuad, 0.25f)},
        {{CameraBlendStyle::EaseInOut, 2.0f}, 1.5f, Evaluate(Ease::InOutQuad, 0.75f)},
        {{CameraBlendStyle::Linear, 1.0f}, 0.25f, 0.25f},
        {{CameraBlendStyle::Linear, 1.0f}, 1.0f, 1.0f},
        {{CameraBlendStyle::Cut, 3.0f}, 1.0f / 60.0f, 1.0f},
        {{CameraBlendStyle::EaseInOut, 0.0f}, 1.0f / 60.0f, 1.0f},
    };
    follow->moving = false;
    VirtualCamera& a = AddCamera("A", {0, 0, 0}, 30.0f);
    VirtualCamera& b = AddCamera("B", {8, 4, 0}, 70.0f);
    b.transform().SetRotation(Euler(0, 90, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.blend.style) << " " << c.blend.time << " at " << c.at);
        // Cuts back to A before each case, so a blend begins from A's exact pose and not from the
        // end of the last one.
        brain->SetDefaultBlend({CameraBlendStyle::Cut, 0.0f});
        b.SetPriority(0);
        a.SetPriority(10);
        engine.AdvanceFrames(1);
        ASSERT_EQ(shown(), a.transform().position());

        // The blend has to be set before B is raised, since the raise is what starts the change it
        // applies to.
        brain->SetDefaultBlend(c.blend);
        b.SetPriority(20);
        engine.Advance(c.at);
        // A weight of 0.125 puts the camera at (1, 0.5, 0) with a field of view of 30 + 40 * 0.125
        // = 35.
        ExpectNear(shown(), Vector3(8, 4, 0) * c.weight);
        EXPECT_NEAR(camera->fieldOfView, 30.0f + 40.0f * c.weight, 1e-3f);
        EXPECT_NEAR(
            Angle(brain->transform().rotation(), Slerp(QuaternionIdentity, Euler(0, 90, 0), c.weight)), 0.0f,
            0.05f);
        // A blend that has reached full weight no longer counts as blending, even in the frame in
        // which it gets there.
        EXPECT_EQ(brain->IsBlending(), c.weight < 1.0f);
    }
}

TEST_F(LensBrainTest, CustomBlendsPerPairWinOverTheDefaultAndAreReplacedAtRunTime) {
    follow->moving = false;
    VirtualCamera& a = AddCamera("A", {0, 0, 0});
    VirtualCamera& b = AddCamera("B", {10, 0, 0});
    VirtualCamera& c = AddCamera("C", {20, 0, 0});
    a.SetPriority(1);
    engine.AdvanceFrames(1);

    BlendSettings level1;
    level1.defaultBlend = {CameraBlendStyle::Linear, 2.0f};
    // B to C fits both wildcard rows, and the one that names the camera being left wins, giving 4
    // s, although the other comes first in the list. C to A fits no row and takes the 2 s default
    // of the settings.
    level1.customBlends = {{"A", "B", CameraBlendStyle::Cut, 0.0f},
                           {"*", "C", CameraBlendStyle::Linear, 1.0f},
                           {"B", "*", CameraBlendStyle::Linear, 4.0f}};
    BlendSettings level2;
    level2.defaultBlend = {CameraBlendStyle::Linear, 0.5f};

    struct Case {
        const char* what;
        // Null removes the custom blends, after which the brain's own default from the fixture, a
        // cut, applies again.
        BlendSettings* settings;
        std::string from, to;
        CameraBlendStyle style;
        float time;
    };
    const Case cases[] = {
        {"the exact pair", &level1, "A", "B", CameraBlendStyle::Cut, 0.0f},
        {"from a camera to any", &level1, "B", "C", CameraBlendStyle::Linear, 4.0f},
        {"any to a camera", &level1, "A", "C", CameraBlendStyle::Linear, 1.0f},
        {"the pair is directed", &level1, "B", "A", CameraBlendStyle::Linear, 4.0f},
        {"the settings' own default", &level1, "C", "A", CameraBlendStyle::Linear, 2.0f},
        {"the follow camera by the brain's name", &level1, "Main Camera", "C", CameraBlendStyle::Linear,
         1.0f},
        {"another level's settings", &level2, "A", "B", CameraBlendStyle::Linear, 0.5f},
        {"none: the brain's default", nullptr, "A", "B", CameraBlendStyle::Cut, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        brain->SetCustomBlends(k.settings);
        // FindBlend looks up by name alone, so this loop needs no camera to change and no frame to
        // run.
        const CameraBlend found = brain->FindBlend(k.from, k.to);
        EXPECT_EQ(found.style, k.style);
        EXPECT_FLOAT_EQ(found.time, k.time);
    }

    // And the brain uses them: A to B cuts, B to C takes 4 s.
    brain->SetCustomBlends(&level1);
    b.SetPriority(2);
    engine.AdvanceFrames(1);
    EXPECT_EQ(shown(), b.transform().position());
    c.SetPriority(3);
    // One second of a 4 s linear blend is a quarter of the way from x = 10 to x = 20, hence 12.5.
    engine.Advance(1.0f);
    ExpectNear(shown(), {12.5f, 0, 0});
}

TEST_F(LensBrainTest, TheFollowCameraIsTheBaseLayerBlendedFromAndBackTo) {
    VirtualCamera& a = AddCamera("A", {0, 5, 0});
    engine.Advance(1.0f);
    EXPECT_EQ(shown(), follow->position); // left alone
    EXPECT_FALSE(brain->IsBlending());

    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1.0f});
    a.SetPriority(10);
    engine.Advance(0.5f);
    // Half-way from where the follow camera is now (it keeps moving) to A.
    ExpectNear(shown(), (follow->position + a.transform().position()) * 0.5f);
    engine.Advance(0.5f);
    EXPECT_EQ(shown(), a.transform().position());

    a.SetPriority(0);
    engine.Advance(0.25f);
    // On the way back the weights swap: after 0.25 s of 1 s, three quarters of A remain, mixed
    // with where the follow camera is now, not where it was when A took over.
    ExpectNear(shown(), a.transform().position() * 0.75f + follow->position * 0.25f);
    engine.Advance(0.75f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(shown(), follow->position);
    engine.Advance(0.5f);
    EXPECT_EQ(shown(), follow->position);
    // The brain reports the follow camera's pose separately from the output.
    EXPECT_EQ(brain->followPose().position, follow->position);
}

// The follow camera moves the main camera but never touches its lens: whether the live virtual
// camera is lowered or destroyed with its level, the main camera gets its own field of view back.
TEST_F(LensBrainTest, TheMainCameraGetsItsOwnFieldOfViewBackFromAVirtualCamera) {
    camera->fieldOfView = 60.0f;
    // Both ways of losing the live camera are tried, as a destroyed camera can no longer be asked
    // for anything when the lens is restored.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "lowered");
        VirtualCamera& a = AddCamera("A", {0, 5, 0}, 50.0f);
        a.SetPriority(10);
        engine.Advance(0.5f);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
        if (destroy)
            engine.scene().DestroyImmediate(a.sceneObject());
        else
            a.SetPriority(0);
        engine.Advance(0.5f);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
        EXPECT_EQ(shown(), follow->position);
        // In the other case the object is already gone and `a` refers to nothing, so it must not
        // be touched again.
        if (!destroy) engine.scene().DestroyImmediate(a.sceneObject());
    }
    // A lens the game sets while the follow camera is live is the new one to come back to.
    camera->fieldOfView = 70.0f;
    // The follow camera stays live over these frames, so 70 is established as the base lens before
    // B covers it with 40.
    engine.Advance(0.1f);
    VirtualCamera& b = AddCamera("B", {0, 5, 0}, 40.0f);
    b.SetPriority(10);
    engine.Advance(0.5f);
    b.SetPriority(0);
    engine.Advance(0.5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
}

TEST_F(LensBrainTest, AStillFollowPoseIsRestoredExactlyAfterTheBlendBack) {
    follow->moving = false;
    brain->transform().SetPosition({3, 2, 1});
    camera->fieldOfView = 55.0f;
    VirtualCamera& a = AddCamera("A", {0, 5, 0}, 30.0f);
    brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 0.5f});
    // One frame passes with the follow camera live, before A is raised and covers its pose.
    engine.AdvanceFrames(1);
    a.SetPriority(1);
    engine.Advance(1.0f);
    EXPECT_EQ(shown(), Vector3(0, 5, 0));
    a.SetPriority(0);
    engine.Advance(0.25f);
    // Half of the 0.5 s blend has run, so the output must still be on its way; the next 0.5 s goes
    // past the end.
    EXPECT_NE(shown(), Vector3(3, 2, 1));
    engine.Advance(0.5f);
    EXPECT_EQ(shown(), Vector3(3, 2, 1));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 55.0f);
}

TEST_F(LensBrainTest, AnInterruptedBlendGoesOnFromWhereItGotTo) {
    follow->moving = false;
    VirtualCamera& a = AddCamera("A", {0, 0, 0});
    VirtualCamera& b = AddCamera("B", {10, 0, 0});
    VirtualCamera& c = AddCamera("C", {0, 10, 0});
    a.SetPriority(1);
    engine.AdvanceFrames(1);
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1.0f});
    b.SetPriority(2);
    engine.Advance(0.5f);
    const Vector3 reached = shown();
    ExpectNear(reached, {5, 0, 0});
    c.SetPriority(3);
    engine.AdvanceFrames(1);
    // From (5, 0, 0) to (0, 10, 0) is about 11.18 units, so one frame of a 1 s linear blend moves
    // about 0.19, just under the limit.
    EXPECT_LT(Distance(shown(), reached), 0.2f); // no jump back to A or on to B
    engine.Advance(0.5f);
    // The single frame above and these 30 make 31 of 60 frames, so the point is 31/60 of the way
    // from `reached` to C.
    ExpectNear(shown(), Lerp(reached, Vector3(0, 10, 0), 31.0f / 60.0f), 1e-3f);

    // A camera that goes away in the middle of a blend is blended from where it last was.
    engine.Advance(1.0f);
    // B still has priority 2 and A has 1, so B is next in line, and A follows once B is destroyed.
    c.SetPriority(0); // B is live again
    engine.Advance(0.25f);
    engine.scene().DestroyImmediate(b.sceneObject());
    engine.AdvanceFrames(1); // A takes over
    engine.Advance(1.0f);
    EXPECT_EQ(shown(), a.transform().position());
}

// The stages run in order on one camera, each relying on the pose the last one left: follow and
// look, look only, neither, then follow only.
TEST_F(LensBrainTest, ClearingTheFollowTargetKeepsLookingAndClearingBothFreezes) {
    follow->moving = false;
    SceneObject& target = engine.scene().CreateObject("CameraTarget");
    SceneObject& look = engine.scene().CreateObject("Vault");
    target.transform().SetPosition({0, 2, 0});
    look.transform().SetPosition({0, 2, 10});
    VirtualCamera& a = AddCamera("A", {0, 0, 0});
    a.SetFollow(&target.transform());
    a.SetLookAt(&look.transform());
    a.SetFollowOffset({0, 0, -2});
    a.SetPriority(10);

    engine.AdvanceFrames(1);
    // The target is unrotated, so the offset simply adds: (0, 2, 0) + (0, 0, -2).
    EXPECT_EQ(shown(), Vector3(0, 2, -2));
    target.transform().SetPosition({4, 2, 0});
    engine.AdvanceFrames(1);
    EXPECT_EQ(shown(), Vector3(4, 2, -2));
    // The view runs from the camera at (4, 2, -2) to the look target at (0, 2, 10), which is the
    // direction (-4, 0, 12).
    ExpectNear(brain->transform().forward(), Normalized(Vector3(-4, 0, 12)));

    a.SetFollow(nullptr);
    // The old target moves so that a camera still following it would be caught; the look target
    // moves to lie straight along +X from the held position.
    target.transform().SetPosition({-4, 2, 0});
    look.transform().SetPosition({10, 2, -2});
    engine.AdvanceFrames(1);
    EXPECT_EQ(shown(), Vector3(4, 2, -2));
    ExpectNear(brain->transform().forward(), {1, 0, 0});

    a.SetLookAt(nullptr);
    const Quaternion held = brain->transform().rotation();
    // The look target jumps far away, so any leftover tracking would change the held rotation.
    look.transform().SetPosition({0, 50, 0});
    engine.Advance(0.5f);
    EXPECT_EQ(shown(), Vector3(4, 2, -2));
    EXPECT_EQ(brain->transform().rotation(), held);

    // Without a look-at target a following camera takes its target's rotation.
    a.SetFollow(&target.transform());
    target.transform().SetRotation(Euler(0, 90, 0));
    engine.AdvanceFrames(1);
    // The offset turns with the target: at a yaw of 90 degrees, two units behind is (-2, 0, 0),
    // which added to (-4, 2, 0) gives (-6, 2, 0).
    ExpectNear(shown(), Vector3(-6, 2, 0));
    EXPECT_LT(Angle(brain->transform().rotation(), Euler(0, 90, 0)), 0.01f);
}

TEST_F(LensBrainTest, AnImpulseShakesTheOutputAndDiesAwayToNothing) {
    follow->moving = false;
    brain->transform().SetPosition({1, 1, 1});
    auto& source = engine.scene().CreateObject("Barrel").AddComponent<ImpulseSource>();
    source.amplitude = 0.3f;
    source.frequency = 8.0f;
    source.duration = 1.0f;
    engine.AdvanceFrames(1);
    source.GenerateImpulse();

    float firstHalf = 0.0f, secondHalf = 0.0f;
    // The 60 frames cover the impulse's duration of 1 s exactly, so the last one must already show
    // the resting pose.
    for (int frame = 0; frame < 60; ++frame) {
        engine.AdvanceFrames(1);
        const Vector3 d = shown() - Vector3(1, 1, 1);
        // The camera is not rotated, so its right and up are world X and Y. The shake has no part
        // along the view, which leaves Z exactly unchanged.
        EXPECT_EQ(d.z, 0.0f);
        EXPECT_LE(std::abs(d.x), 0.3f);
        EXPECT_LE(std::abs(d.y), 0.3f);
        (frame < 30 ? firstHalf : secondHalf) = std::max(frame < 30 ? firstHalf : secondHalf, glm::length(d));
    }
    EXPECT_GT(firstHalf, 0.15f);
    EXPECT_LT(secondHalf, firstHalf * 0.5f);
    // Exact equality shows that the shake is added on top of the base pose each frame and leaves
    // no drift behind.
    EXPECT_EQ(shown(), Vector3(1, 1, 1));
    EXPECT_TRUE(CameraModule::Get().impulses().empty());

    // On a live virtual camera too, along that camera's own axes; it is the output that shakes,
    // not the virtual camera.
    VirtualCamera& a = AddCamera("A", {0, 0, 0});
    a.transform().SetRotation(Euler(0, 90, 0)); // its right is world -Z
    a.SetPriority(1);
    source.GenerateImpulse();
    // Samples the shake 0.1 s in, while it is still strong; the further second below takes it past
    // its end.
    engine.Advance(0.1f);
    EXPECT_EQ(a.transform().position(), Vector3(0.0f));
    EXPECT_NE(shown().z, 0.0f);
    EXPECT_NEAR(shown().x, 0.0f, 1e-5f);
    engine.Advance(1.0f);
    ExpectNear(shown(), Vector3(0.0f), 1e-6f);
}

// Blend settings are loaded first, into the same database, so that the scene's "@Blends" has
// something to refer to.
TEST(CameraContent, BrainCamerasBlendsAndShakesLoadFromContent) {
    Engine engine;
    Content::AssetDatabase db;
    ASSERT_TRUE(db.LoadText("content/blends.json", R"({"assets": [
        {"type": "BlendSettings", "name": "Blends", "defaultBlend": {"style": "Linear", "time": 1.5},
         "customBlends": [{"from": "Close", "to": "*", "style": "Cut"}]}]})"));
    ASSERT_TRUE(db.LoadSceneText("content/cameras.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera"}, {"type": "LensBrain", "customBlends": "@Blends", "ignoreTimeScale": true,
                         "defaultBlend": {"style": "EaseInOut", "time": 0.5}},
                        {"type": "ImpulseSource", "amplitude": 0.1, "frequency": 15, "duration": 0.4,
                         "ignoreTimeScale": true}]},
        {"name": "Target", "position": [0, 0, 5]},
        {"name": "Close", "position": [0, 1, 0],
         "components": [{"type": "VirtualCamera", "priority": 10, "follow": "#Target", "lookAt": "#Target",
                         "followOffset": [0, 1, -3], "fieldOfView": 35}]}]})",
                                 engine.scene()));
    auto* brain = engine.scene().Find("Main Camera")->GetComponent<LensBrain>();
    auto* close = engine.scene().Find("Close")->GetComponent<VirtualCamera>();
    auto* shake = engine.scene().Find("Main Camera")->GetComponent<ImpulseSource>();
    ASSERT_TRUE(brain && close && shake);
    // Comparing pointers shows that the brain uses the database's own asset and not a copy.
    EXPECT_EQ(brain->customBlends(), db.Find<BlendSettings>("Blends"));
    EXPECT_TRUE(brain->ignoreTimeScale());
    EXPECT_EQ(brain->defaultBlend().style, CameraBlendStyle::EaseInOut);
    EXPECT_EQ(brain->FindBlend("Close", "Other").style, CameraBlendStyle::Cut);
    // No row covers this pair, so the asset's 1.5 s applies and not the 0.5 s default written on
    // the brain.
    EXPECT_FLOAT_EQ(brain->FindBlend("Other", "Close").time, 1.5f);
    EXPECT_EQ(close->priority(), 10);
    EXPECT_EQ(close->follow(), &engine.scene().Find("Target")->transform());
    EXPECT_EQ(close->followOffset(), Vector3(0, 1, -3));
    EXPECT_FLOAT_EQ(shake->duration, 0.4f);
    EXPECT_TRUE(shake->ignoreTimeScale);

    engine.AdvanceFrames(1);
    // Target at (0, 0, 5) plus the offset (0, 1, -3) gives (0, 1, 2). It is reached in the very
    // first frame in spite of the 1.5 s blend, so a camera that is live from the start is not
    // blended in.
    EXPECT_EQ(brain->transform().position(), Vector3(0, 1, 2));
    EXPECT_FLOAT_EQ(brain->GetComponent<Camera>()->fieldOfView, 35.0f);

    Content::AssetDatabase bad;
    // An unknown style name must fail the load and be quoted in the error, so that an author can
    // find it.
    EXPECT_FALSE(bad.LoadText("content/bad.json", R"({"assets": [
        {"type": "BlendSettings", "name": "Bad", "defaultBlend": {"style": "Wobble"}}]})"));
    ASSERT_FALSE(bad.errors().empty());
    EXPECT_NE(bad.errors()[0].ToString().find("Wobble"), std::string::npos);
}

} // namespace
