/*
 * Drives the camera brain, its virtual cameras and the triggers that change them through spawned
 * levels, then reads back priorities, poses and blend state. A typical test spawns a level, places
 * a trigger volume from JSON, moves the player through it and compares the outcome with times
 * worked out from distance and speed. Spawning comes first, because the player, cameras and
 * targets are looked up in the level that is then present. The last test moves a separate lens
 * target by the same point-of-view reference that the follow camera uses.
 */
#include "CameraFixture.h"
#include "camera/LensController.h"

using namespace CameraTest;

namespace {

class VirtualCameras : public CameraRig {
protected:
    Platform::BlendSettings* Blends(const char* name) { return db.Find<Platform::BlendSettings>(name); }
    // Puts the player inside the volume at `z` on the next physics step, and out again.
    void PassThrough(float z) {
        Platform::Transform& player = Player()->transform();
        // For the volume centred on z 10 and 1 deep, it spans 9.5 to 10.5 and the step back lands
        // on 7, so a second call enters it anew instead of staying inside.
        player.SetPosition({0, 0, z});
        engine.Advance(0.1f);
        player.SetPosition({0, 0, z - 3});
        engine.Advance(0.1f);
    }
};

TEST_F(VirtualCameras, EachLevelSpawnInstallsThatLevelsBlends) {
    struct Case {
        int level;
        const char* blends;
    } cases[] = {{0, "LevelABlends"},
                 {1, "DefaultBlends"},
                 {0, "LevelABlends"},
                 // Wants its own and names none: the defaults, not the last level's.
                 {2, "DefaultBlends"}};
    // Assets are compared by identity. Level 0 runs right before level 2, so blends left over from
    // it would show up as LevelABlends in the last case.
    for (const Case& c : cases) {
        Spawn(c.level);
        EXPECT_EQ(brain->customBlends(), Blends(c.blends)) << c.level;
    }

    // The hand-over blends by them: level 0 goes linearly in half a second.
    Spawn(0);
    View("GroupView").SetPriority(10);
    // 0.25 of the 0.5 seconds gives weight 0.5; the further 0.3 brings the total to 0.55, just
    // past the end of the blend.
    engine.Advance(0.25f);
    EXPECT_NEAR(brain->blendWeight(), 0.5f, 0.05f);
    engine.Advance(0.3f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_LT(glm::length(Camera().position() - Vector3(8, 4, 4)), 1e-4f);
}

TEST_F(VirtualCameras, AHandOverTriggerPassedTwiceHandsOverOnce) {
    Spawn();
    Place("Hand Over", R"("position": [0, 1, 10], "components": [
        { "type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true },
        { "type": "ChangeCameraPriority", "_lensBrain": "@Brain", "_camera": "@GroupView" } ])");
    Platform::VirtualCamera& group = View("GroupView");
    Platform::VirtualCamera& other = View("OtherView");
    other.SetPriority(5);
    engine.Tick(Frame);
    ASSERT_EQ(brain->ActiveVirtualCamera(), &other);

    PassThrough(10);
    EXPECT_EQ(other.priority(), 0);
    EXPECT_EQ(group.priority(), 10);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &group);

    // With other raised to 20, a second firing of the trigger would drop it to 0 again and make
    // group active. An unchanged 20 therefore shows that the second pass did nothing.
    other.SetPriority(20);
    PassThrough(10);
    EXPECT_EQ(other.priority(), 20);
    EXPECT_EQ(group.priority(), 10);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &other);
}

TEST_F(VirtualCameras, TheFollowCameraIsTheBaseTheBrainBlendsAwayFromAndBackTo) {
    Spawn(0);
    Walk({{0, 0, 40}}, 3.0f);
    engine.Advance(0.5f);
    // The vault's and the alarm's way: the active camera down, the wanted one up.
    Platform::VirtualCamera& group = View("GroupView");
    group.SetPriority(1);
    // Longer than level 0's half-second blend, so the camera has fully arrived; the way back is
    // sampled at 0.25 seconds, mid-blend, and again at 0.55.
    engine.Advance(0.6f);
    EXPECT_LT(glm::length(Camera().position() - Vector3(8, 4, 4)), 1e-4f);
    group.SetPriority(0);
    engine.Advance(0.25f);
    EXPECT_TRUE(brain->IsBlending());
    engine.Advance(0.3f);
    // Back on the follow camera, which kept following meanwhile.
    ASSERT_TRUE(movement->GetTargetSceneObject());
    EXPECT_LT(glm::length(Camera().position() - movement->GetTargetSceneObject()->position()), 1e-4f);
    // The waits add up to 1.65 seconds, about 4.95 units of walking at 3 a second, so a camera
    // that started at z -6 must be beyond -1.5. One that had paused during the hand-over would lag
    // behind that.
    EXPECT_GT(Camera().position().z, -6.0f + 4.5f);
}

// Both ways of stopping freeze the camera's position, but only the event-driven one leaves it
// turning after the player, which is what turns records. The hand-over afterwards proves that a
// stopped camera can still be replaced.
TEST_F(VirtualCameras, StoppedCamerasLetGoOfTheirTargetsAndALaterHandOverStillWorks) {
    struct Case {
        const char* stop;
        bool turns;
    } cases[] = {{R"({ "type": "CameraStopOnEvent", "_event": "@OnAlarm", "_lensBrain": "@Brain" })", true},
                 {R"({ "type": "CameraStopTrigger", "_brain": "@Brain" })", false}};
    int placed = 0;
    for (const Case& c : cases) {
        Spawn();
        const std::string name = "Stop " + std::to_string(placed++);
        Place(name, R"("position": [0, 1, 3], "components": [
            { "type": "BoxCollider", "size": [4, 2, 0.5], "isTrigger": true }, )" +
                        std::string(c.stop) + "]");
        Platform::VirtualCamera& group = View("GroupView");
        group.SetFollow(&Player()->transform());
        group.SetFollowOffset({2, 3, -5});
        group.SetLookAt(&Player()->transform());
        group.SetPriority(10);
        Walk({{0, 0, 40}}, 3.0f);
        // At 3 units a second the player is near z 4.5 here, past the stop volume at 3, so the
        // trigger case has already fired before the alarm is raised.
        engine.Advance(1.5f);
        Asset<Norvane::Systems::Core::Events::SimpleEvent>("OnAlarm").Invoke();
        engine.Tick(Frame);
        const Platform::CameraPose stopped = group.pose();
        engine.Advance(1.0f);
        EXPECT_LT(glm::length(group.pose().position - stopped.position), 1e-5f) << c.stop;
        EXPECT_EQ(Degrees(group.pose().rotation, stopped.rotation) > 1.0f, c.turns) << c.stop;

        Place("Hand Over " + name, R"("position": [0, 1, 12], "components": [
            { "type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true },
            { "type": "ChangeCameraPriority", "_lensBrain": "@Brain", "_camera": "@OtherView" } ])");
        // The player sets out from about z 7.5 and needs some 1.5 seconds to reach the hand-over
        // volume at 12.
        engine.Advance(3.0f);
        EXPECT_EQ(group.priority(), 0) << c.stop;
        EXPECT_EQ(brain->ActiveVirtualCamera(), &View("OtherView")) << c.stop;
    }
}

TEST_F(VirtualCameras, APointOfViewTriggersOneOffSpeedsApplyToItsGlideOnly) {
    Spawn();
    Place("POV Change", R"("position": [0, 1, 2], "components": [
        { "type": "BoxCollider", "size": [4, 2, 0.5], "isTrigger": true },
        { "type": "ChangeCameraPOV", "_POVReference": "@CameraPOV", "_newTarget": "@FarPOV",
          "_onCameraChange": "@OnCameraSpeedChange", "_moveSpeed": 2, "_rotateSpeed": 45, "_changeSpeed": true } ])");
    Place("POV Back", R"("position": [0, 1, 20], "components": [
        { "type": "BoxCollider", "size": [4, 2, 0.5], "isTrigger": true },
        { "type": "ChangeCameraPOV", "_POVReference": "@CameraPOV", "_newTarget": "@StartPOV" } ])");
    // At 4 units a second the player meets the first volume after about half a second. The
    // 3-second glide then ends near z 14, well before the second volume at 20 asks for another.
    Walk({{0, 0, 40}}, 4.0f);
    // Tracks how long the target takes to get to each point of view once it starts moving.
    auto glide = [&](const Vector3& to) {
        Vector3 last = Target().localPosition();
        float moving = 0.0f;
        for (int i = 0; i < 600 && glm::length(Target().localPosition() - to) > 1e-4f; ++i) {
            engine.Tick(Frame);
            // Frames spent walking up to the volume don't count. Once the target has moved, every
            // later frame does, and the 600-tick limit ends the loop if it never arrives.
            if (Target().localPosition() != last || moving > 0.0f) moving += Frame;
            last = Target().localPosition();
        }
        return moving;
    };
    // Six units at 2 a second.
    EXPECT_NEAR(glide({0, 3, 0}), 3.0f, 2.5f * Frame);
    EXPECT_EQ(movement->GetSpeed(), Vector2(3, 60));
    // 4.12 units at the default 3 a second.
    EXPECT_NEAR(glide({0, 2, -4}), std::sqrt(17.0f) / 3.0f, 2.5f * Frame);
}

TEST_F(VirtualCameras, TheLensControllerGlidesWhileTheFollowCameraHasItsTarget) {
    Spawn();
    Platform::SceneObject& rig = Place("Lens", R"("children": [
        { "name": "Lens Target", "position": [0, 3, -6] },
        { "name": "Lens", "components": [
            { "type": "LensController", "_target": "@CameraPOV", "_cameraTarget": "#Lens Target",
              "_moveSpeed": 6, "_rotateSpeed": 90 } ] } ])");
    Platform::Transform& lensTarget = *rig.transform().Find("Lens Target");
    auto* lens = rig.transform().Find("Lens")->sceneObject().GetComponent<Norvane::Game::LensController>();
    ASSERT_TRUE(lens);
    EXPECT_EQ(lens->GetSpeed(), Vector2(6, 90));

    Reference("CameraPOV").SetValue(Reference("FarPOV").ThisSceneObject);
    // Six units at 6 a second take one second, so z is halfway from -6 to 0 here and the glide is
    // over at 1.05 seconds.
    engine.Advance(0.5f);
    EXPECT_NEAR(lensTarget.localPosition().z, -3.0f, 0.1f);
    engine.Advance(0.55f);
    EXPECT_LT(glm::length(lensTarget.localPosition() - Vector3(0, 3, 0)), 1e-4f);

    // Without a player there is no camera target, and nothing glides.
    engine.scene().DestroyImmediate(*Player());
    // The new point of view would pull the lens target towards (0, 2, -4); staying at (0, 3, 0)
    // shows that the change was ignored.
    Reference("CameraPOV").SetValue(Reference("StartPOV").ThisSceneObject);
    engine.Advance(0.5f);
    EXPECT_LT(glm::length(lensTarget.localPosition() - Vector3(0, 3, 0)), 1e-4f);
}

} // namespace
