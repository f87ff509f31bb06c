#include "CameraFixture.h"
#include "platform/cameras/ImpulseSource.h"

using namespace CameraTest;
using Platform::Time;

namespace {

class FollowCamera : public CameraRig {
protected:
    void Point(const char* to) { Reference("CameraPOV").SetValue(Reference(to).ThisSceneObject); }
    // Real seconds until the camera target sits at `local` (at most `limit`).
    float SecondsUntilTargetAt(const Vector3& local, float limit = 30.0f) {
        float elapsed = 0.0f;
        while (glm::length(Target().localPosition() - local) > 1e-4f && elapsed < limit) {
            engine.Tick(Frame);
            elapsed += Frame;
        }
        return elapsed;
    }
    ::testing::AssertionResult CameraOnTarget(float tolerance = 1e-4f) {
        const float off = glm::length(Camera().position() - Target().position());
        const float turned = Degrees(Camera().rotation(), Target().rotation());
        if (off <= tolerance && turned <= 0.05f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "camera " << off << " m and " << turned << " deg off its target";
    }
};

TEST_F(FollowCamera, FollowsTheTargetEveryFrameAndStartsAfreshOnEverySpawn) {
    Spawn();
    ASSERT_EQ(Target().parent(), &Player()->transform());
    EXPECT_EQ(Target().sceneObject().name(), "CameraTarget");
    EXPECT_LT(glm::length(Target().localPosition() - Vector3(0, 3, -6)), 1e-5f);
    EXPECT_LT(Degrees(Target().localRotation(), Platform::Euler(15, 0, 0)), 0.01f);

    // Through a right-angle turn, frame by frame.
    Walk({{0, 0, 6}, {6, 0, 6}});
    for (int i = 0; i < 240; ++i) {
        engine.Tick(Frame);
        ASSERT_TRUE(CameraOnTarget()) << "frame " << i;
    }
    EXPECT_LT(AxisDelta(Camera().eulerAngles().y, 90.0f), 0.05f);
    EXPECT_LT(glm::length(Camera().position() - Vector3(0, 3, 6)), 1e-4f);

    // A lock made in this level must not hold the camera in the next one.
    movement->LockPosition();
    engine.Advance(1.5f);
    Platform::Ref<Platform::SceneObject> oldTarget(&Target().sceneObject());
    handler->SpawnLevel(1);
    EXPECT_EQ(Camera().position(), Vector3(0, 5, -10));
    EXPECT_FALSE(oldTarget);
    EXPECT_FALSE(movement->positionLocked());
    ASSERT_EQ(Target().parent(), &Player()->transform());
    EXPECT_EQ(Player()->transform().childCount(), 2); // its point of view and the camera target
    engine.Tick(Frame);
    EXPECT_TRUE(CameraOnTarget());
}

TEST_F(FollowCamera, APointOfViewGlidesAtItsSpeedOnGameTime) {
    struct Case {
        float timeScale;
        float realSeconds;
    } cases[] = {{1.0f, 2.0f}, {0.2f, 10.0f}};
    for (const Case& c : cases) {
        Spawn();
        Time::SetTimeScale(c.timeScale);
        // Six units at 3 units a second, linearly.
        Point("FarPOV");
        engine.Advance(c.realSeconds / 2);
        EXPECT_NEAR(Target().localPosition().z, -3.0f, 0.05f) << c.timeScale;
        EXPECT_NEAR(SecondsUntilTargetAt({0, 3, 0}) + c.realSeconds / 2, c.realSeconds, 2.5f * Frame)
            << c.timeScale;
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(FollowCamera, TheRotationGlideEasesInTheShortWayRound) {
    Spawn();
    // From yaw 0 to yaw 270: a quarter turn to the left, at 60 degrees a second.
    Point("TurnedPOV");
    std::vector<float> yaws;
    for (int i = 0; i < 120; ++i) {
        engine.Tick(Frame);
        yaws.push_back(Platform::Mathf::DeltaAngle(0.0f, Target().localEulerAngles().y));
    }
    for (float yaw : yaws)
        ASSERT_TRUE(yaw <= 0.01f && yaw >= -90.01f) << yaw;
    // Eased in: a quarter of the way at half time (the glide is 1.5 s long).
    EXPECT_NEAR(yaws[44], -22.5f, 3.0f);
    EXPECT_NEAR(yaws.back(), -90.0f, 0.05f);
}

TEST_F(FollowCamera, SpeedRequestsSetOrRestoreTheSpeedsOfLaterGlides) {
    Spawn();
    auto& channel = Asset<Norvane::Systems::Core::Events::Vector2Event>("OnCameraSpeedChange");
    struct Case {
        Vector2 request, speeds;
    } cases[] = {{{3, 90}, {3, 90}}, {{-1, 5}, {3, 60}},       {{6, 120}, {6, 120}},
                 {{7, -1}, {3, 60}}, {{0.5f, 10}, {0.5f, 10}}, {{-1, -1}, {3, 60}}};
    for (const Case& c : cases) {
        channel.Invoke(c.request);
        EXPECT_EQ(movement->GetSpeed(), c.speeds) << c.request.x << ", " << c.request.y;
    }

    // A running glide keeps the speed it started with.
    Point("FarPOV");
    engine.Advance(0.5f);
    channel.Invoke({12, 90});
    EXPECT_NEAR(SecondsUntilTargetAt({0, 3, 0}) + 0.5f, 2.0f, 2.5f * Frame);
    Point("StartPOV"); // 4.12 units away at 12 units a second
    EXPECT_NEAR(SecondsUntilTargetAt({0, 2, -4}), std::sqrt(17.0f) / 12.0f, 2.5f * Frame);
}

TEST_F(FollowCamera, TheLevelStartTakesTheLevelsFirstPointOfView) {
    Spawn();
    Asset<Norvane::Systems::Core::Events::SimpleEvent>("OnStart").Invoke();
    EXPECT_EQ(Reference("CameraPOV").ThisSceneObject.Get(), Reference("StartPOV").ThisSceneObject.Get());
    EXPECT_LT(SecondsUntilTargetAt({0, 2, -4}), 1.0f);
    engine.Advance(0.5f);
    EXPECT_LT(Degrees(Target().localRotation(), Platform::Euler(10, 0, 0)), 0.01f);
    EXPECT_TRUE(CameraOnTarget());
}

TEST_F(FollowCamera, APositionLockKeepsTheRailWhenThePathTurnsAndTheUnlockCatchesUp) {
    Spawn();
    Place("Lock", R"("position": [0, 1, 4], "components": [
        { "type": "BoxCollider", "size": [4, 2, 0.5], "isTrigger": true }, { "type": "CameraLockPosition" } ])");
    Place("Unlock", R"("position": [10, 1, 12], "components": [
        { "type": "BoxCollider", "size": [0.5, 2, 4], "isTrigger": true }, { "type": "CameraUnlockPosition" } ])");
    Walk({{0, 0, 12}, {20, 0, 12}});
    // The rail starts where the camera stood when the player touched the volume.
    Vector3 lockPoint{0.0f};
    while (!movement->positionLocked()) {
        lockPoint = Camera().position();
        engine.Tick(Frame);
    }
    EXPECT_NEAR(lockPoint.z, -6.0f + 3.5f, 0.3f);

    // Straight on: the rail runs through the target. After the turn the camera stays on it,
    // as far from the lock point as the target is.
    while (Player()->transform().position().x < 9.0f) {
        engine.Tick(Frame);
        ASSERT_LT(glm::length(Camera().position() - Vector3(0, lockPoint.y, Camera().position().z)), 1e-4f);
        ASSERT_NEAR(glm::length(Camera().position() - lockPoint),
                    glm::length(Target().position() - lockPoint), 1e-3f);
    }
    EXPECT_GT(Target().position().x, 2.5f);

    // Past the unlock, within a second of game time it is back on the target.
    Time::SetTimeScale(0.5f);
    engine.Advance(2.0f);
    EXPECT_TRUE(movement->positionLocked());
    engine.Advance(0.5f);
    EXPECT_FALSE(movement->positionLocked());
    for (int i = 0; i < 30; ++i) {
        engine.Tick(Frame);
        ASSERT_TRUE(CameraOnTarget()) << i;
    }
}

TEST_F(FollowCamera, ARotationLockHoldsPitchAndRollWhileTheYawFollows) {
    Spawn();
    Place("Lock", R"("position": [0, 1, 2], "components": [
        { "type": "BoxCollider", "size": [4, 2, 0.5], "isTrigger": true },
        { "type": "CameraLockRotation", "_lockedAxis": [1, 0, 1] } ])");
    Walk({{0, 0, 6}, {8, 0, 6}}, 3.0f);
    engine.Advance(2.0f);
    ASSERT_TRUE(movement->rotationLocked());
    // The point of view now tilts the target (pitch 40, roll 12), and the path turns right.
    Point("TiltedPOV");
    engine.Advance(2.0f);
    ASSERT_GT(Player()->transform().position().x, 1.0f);
    const Vector3 camera = Camera().eulerAngles(), target = Target().eulerAngles();
    EXPECT_NEAR(target.y, 90.0f, 0.05f);
    EXPECT_LT(AxisDelta(camera.y, 90.0f), 0.05f);
    EXPECT_LT(AxisDelta(camera.x, 15.0f), 0.05f);
    // A held roll of exactly 0 stays held.
    EXPECT_LT(AxisDelta(camera.z, 0.0f), 0.05f);
    EXPECT_LT(AxisDelta(target.x, 40.0f), 0.05f);
    EXPECT_LT(AxisDelta(target.z, 12.0f), 0.05f);

    movement->UnlockRotation();
    engine.Advance(0.1f);
    EXPECT_GT(Degrees(Camera().rotation(), Target().rotation()), 1.0f);
    engine.Advance(0.95f);
    EXPECT_FALSE(movement->rotationLocked());
    EXPECT_TRUE(CameraOnTarget());
}

TEST_F(FollowCamera, TheZoomPushesTheTargetAlongItsViewAndStays) {
    Spawn();
    Walk({{0, 0, 40}}, 2.0f);
    Asset<Norvane::Systems::Core::Events::SimpleEvent>("OnCameraZoom").Invoke();
    engine.Advance(1.0f);
    const Vector3 pushed = Vector3(0, 3, -6) + Platform::Euler(15, 0, 0) * Vector3(0, 0, 2);
    EXPECT_LT(glm::length(Target().localPosition() - pushed), 1e-3f);
    EXPECT_TRUE(CameraOnTarget());
    // Until the next point of view replaces the offset.
    Point("StartPOV");
    EXPECT_LT(SecondsUntilTargetAt({0, 2, -4}), 2.0f);
}

TEST_F(FollowCamera, ShakesShowOnTopOfTheFollowingAndNeverCreepIntoIt) {
    Spawn();
    auto& shaker = engine.scene().CreateObject("Barrel").AddComponent<Platform::ImpulseSource>();
    shaker.amplitude = 0.5f;
    shaker.duration = 1.0f;
    Walk({{0, 0, 40}}, 2.0f);
    engine.Advance(0.2f);

    shaker.GenerateImpulse();
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        engine.Tick(Frame);
        largest = std::max(largest, glm::length(Camera().position() - Target().position()));
    }
    EXPECT_GT(largest, 0.05f);
    // A rail begun mid-shake starts from the follow pose, not from the shaken one.
    movement->LockPosition();
    engine.Advance(1.5f);
    EXPECT_LT(std::abs(Camera().position().x - Target().position().x), 1e-4f);
    EXPECT_LT(std::abs(Camera().position().y - Target().position().y), 1e-4f);

    // The same shake on a fixed virtual camera.
    Platform::VirtualCamera& view = View("GroupView");
    view.SetPriority(10);
    engine.Advance(2.0f);
    shaker.GenerateImpulse();
    largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        engine.Tick(Frame);
        largest = std::max(largest, glm::length(Camera().position() - view.pose().position));
    }
    EXPECT_GT(largest, 0.05f);
}

TEST_F(FollowCamera, AHeldAngleOfExactlyZeroStaysHeld) {
    Spawn();
    movement->LockRotation({1, 0, 1});
    engine.Advance(1.1f);
    ASSERT_EQ(Camera().eulerAngles().z, 0.0f);
    // The player leans all at once (a ragdoll hit, a ramp).
    Player()->transform().SetRotation(Platform::Euler(0, 90, 12));
    engine.Advance(0.5f);
    EXPECT_GT(AxisDelta(Target().eulerAngles().z, 0.0f), 5.0f);
    EXPECT_LT(AxisDelta(Camera().eulerAngles().z, 0.0f), 0.05f);
    EXPECT_LT(AxisDelta(Camera().eulerAngles().x, 15.0f), 0.05f);
    EXPECT_LT(AxisDelta(Camera().eulerAngles().y, Target().eulerAngles().y), 0.05f);
}
} // namespace
