/*
 * Builds a complete camera scene from one JSON catalogue and lets a test drive it frame by frame.
 * SetUp loads the catalogue and creates the camera while no level exists yet; Spawn then adds a
 * level and runs one frame. The player, camera points and fixed views belong to the level and are
 * reached through shared reference assets, so the helpers that use them need a Spawn first. Walk
 * puts a PathWalker on the player to give the camera something to follow, and Place adds further
 * objects below the level.
 */
#pragma once
// A main camera with the follow camera and its helpers, and a catalogue of two levels made of
// the same small template: a player with its default point of view, a few more points of view,
// two fixed virtual cameras and the level-start hook. Level 0 brings its own camera blends.
// The player walks along a path of the test's choosing (PathWalker).
#include "camera/CameraMovement.h"
#include "core/Event.h"
#include "core/LensBrainReference.h"
#include "core/SharedReference.h"
#include "core/SimpleEvent.h"
#include "core/VirtualCameraReference.h"
#include "gameflow/LevelHandler.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace CameraTest {

using Norvane::Game::CameraMovement;
using Norvane::Game::SharedReference;
using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;

constexpr float Frame = Platform::Engine::TestFrame;

// Walks its object through world points at `speed` units per second of game time, facing the
// way it goes (turning at once at each point).
class PathWalker : public Platform::Component {
public:
    // World positions, visited in order. The walker rests after the last one and goes on if more
    // are appended.
    std::vector<Vector3> points;
    float speed = 4.0f;

    // Spends the frame's whole distance, across several points if need be, so speed stays even at
    // corners. With 0.2 units to go and a point 0.15 away, it lands on the point and walks the
    // other 0.05 towards the next.
    void Update() override {
        // Uses scaled time, so slow motion slows the walker as well.
        float step = speed * Platform::Time::deltaTime();
        Platform::Transform& t = transform();
        while (step > 0.0f && next < points.size()) {
            const Vector3 to = points[next] - t.position();
            const float left = glm::length(to);
            // A point closer than this gives no usable direction, so the walker keeps its present
            // rotation.
            if (left > 1e-5f) t.SetRotation(Platform::LookRotation(to));
            if (left <= step) {
                // Sets the exact point instead of adding a step, so rounding errors do not build
                // up along the path.
                t.SetPosition(points[next++]);
                step -= left;
            } else {
                // The division cannot meet zero: this branch needs left to be greater than step,
                // and step is above zero inside the loop.
                t.SetPosition(t.position() + to / left * step);
                step = 0.0f;
            }
        }
    }

private:
    // Index of the point being walked to; it equals points.size() when the path is done.
    size_t next = 0;
};

// The handler lists one template three times to cover the blend choices: entry 0 has the custom
// flag and LevelABlends, entry 1 has neither, entry 2 has the flag without settings. The blends
// differ clearly, EaseInOut over 1.5 s against Linear over 0.5 s, so a test can tell which is
// active. The custom blend uses the node name "Other View", with a space; OtherView is the
// reference asset, so renaming one does not rename the other.
inline const char* Content = R"({ "assets": [
  { "type": "SimpleEvent", "name": "OnLevelSpawned" },
  { "type": "SimpleEvent", "name": "OnSlowMotionEnd" },
  { "type": "SimpleEvent", "name": "OnStart" },
  { "type": "SimpleEvent", "name": "OnLevelComplete" },
  { "type": "SimpleEvent", "name": "OnLevelFailed" },
  { "type": "SimpleEvent", "name": "OnCameraZoom" },
  { "type": "SimpleEvent", "name": "OnAlarm" },
  { "type": "Vector2Event", "name": "OnCameraSpeedChange" },
  { "type": "IntVariable", "name": "CurrentLevel", "val": 0 },
  { "type": "SharedReference", "name": "Player" },
  { "type": "SharedReference", "name": "CameraPOV" },
  { "type": "SharedReference", "name": "StartPOV" },
  { "type": "SharedReference", "name": "FarPOV" },
  { "type": "SharedReference", "name": "TurnedPOV" },
  { "type": "SharedReference", "name": "TiltedPOV" },
  { "type": "LensBrainReference", "name": "Brain" },
  { "type": "VirtualCameraReference", "name": "GroupView" },
  { "type": "VirtualCameraReference", "name": "OtherView" },
  { "type": "BlendSettings", "name": "DefaultBlends", "defaultBlend": { "style": "EaseInOut", "time": 1.5 } },
  { "type": "BlendSettings", "name": "LevelABlends", "defaultBlend": { "style": "Linear", "time": 0.5 },
    "customBlends": [ { "from": "*", "to": "Other View", "style": "Cut" } ] },

  { "type": "Template", "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10],
    "components": [
      { "type": "Camera", "fieldOfView": 60 },
      { "type": "LensBrain", "defaultBlend": { "style": "Cut" } },
      { "type": "LensBrainSetter", "_lensBrainReference": "@Brain" },
      { "type": "CameraMovement", "_player": "@Player", "_target": "@CameraPOV",
        "_onLevelSpawned": "@OnLevelSpawned", "_moveSpeed": 3, "_rotateSpeed": 60 },
      { "type": "CameraSpeedHandler", "_onCameraSpeedChange": "@OnCameraSpeedChange" },
      { "type": "CameraZoomController", "_distance": 2, "_duration": 0.5, "_onCameraZoom": "@OnCameraZoom" } ] },

  { "type": "Template", "name": "Level", "children": [
    { "name": "Player", "tag": "Player", "components": [
        { "type": "ReferenceSetter", "_reference": "@Player" },
        { "type": "SphereCollider", "radius": 0.3 },
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ],
      "children": [
        { "name": "Default POV", "position": [0, 3, -6], "rotation": [15, 0, 0],
          "components": [ { "type": "ReferenceSetter", "_reference": "@CameraPOV" } ] } ] },
    { "name": "Camera Points", "children": [
      { "name": "Start POV", "position": [0, 2, -4], "rotation": [10, 0, 0],
        "components": [ { "type": "ReferenceSetter", "_reference": "@StartPOV" } ] },
      { "name": "Far POV", "position": [0, 3, 0], "rotation": [15, 0, 0],
        "components": [ { "type": "ReferenceSetter", "_reference": "@FarPOV" } ] },
      { "name": "Turned POV", "position": [0, 3, -6], "rotation": [15, 270, 0],
        "components": [ { "type": "ReferenceSetter", "_reference": "@TurnedPOV" } ] },
      { "name": "Tilted POV", "position": [0, 3, -6], "rotation": [40, 0, 12],
        "components": [ { "type": "ReferenceSetter", "_reference": "@TiltedPOV" } ] } ] },
    { "name": "Group View", "position": [8, 4, 4], "rotation": [20, -60, 0],
      "components": [ { "type": "VirtualCamera", "priority": 0 },
                      { "type": "VirtualCameraSetter", "_cameraReference": "@GroupView" } ] },
    { "name": "Other View", "position": [-8, 4, 4], "rotation": [20, 60, 0],
      "components": [ { "type": "VirtualCamera", "priority": 0 },
                      { "type": "VirtualCameraSetter", "_cameraReference": "@OtherView" } ] },
    { "name": "Level Start", "components": [
        { "type": "CameraStartMovement", "_cameraPoint": "@StartPOV", "_cameraPOV": "@CameraPOV",
          "_onStart": "@OnStart" } ] } ] },

  { "type": "LevelHandler", "name": "LevelHandler",
    "_onLevelSpawned": "@OnLevelSpawned", "_onSlowMotionEnd": "@OnSlowMotionEnd",
    "_onLevelComplete": "@OnLevelComplete", "_onStart": "@OnStart", "_onLevelFailed": "@OnLevelFailed",
    "_currentLevel": "@CurrentLevel",
    "_levels": [ { "template": "@Level", "customCameraTransitions": true, "cameraTransitionsSettings": "@LevelABlends" },
                 { "template": "@Level" },
                 { "template": "@Level", "customCameraTransitions": true } ] },
  { "type": "CameraTransitionSpeedHandler", "name": "CameraTransitions", "_lensBrain": "@Brain",
    "_levelHandler": "@LevelHandler", "_defaultSettings": "@DefaultBlends", "_onLevelSpawned": "@OnLevelSpawned" }
] })";

// Tests derive from this and start with Spawn. Its pointers refer to objects held by the engine
// and its database, so nothing here deletes them.
class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.LoadText("camera.json", Content))
            << (db.errors().empty() ? "" : db.errors().front().ToString());
        handler = db.Find<Norvane::Game::LevelHandler>("LevelHandler");
        ASSERT_TRUE(handler);
        // The camera is made outside any level and before the first one, so its components are
        // already there when a level spawns.
        camera = &engine.scene().Instantiate(*db.FindTemplate("Main Camera")->root());
        movement = camera->GetComponent<CameraMovement>();
        brain = camera->GetComponent<Platform::LensBrain>();
        ASSERT_TRUE(movement && brain);
    }
    // The time scale is global and would otherwise leak from a slow-motion test into the next one.
    void TearDown() override { Platform::Time::SetTimeScale(1.0f); }

    // The name must be in the catalogue with exactly this type, since the result is dereferenced
    // directly.
    template <class T> T& Asset(const char* name) { return *db.Find<T>(name); }
    SharedReference& Reference(const char* name) { return Asset<SharedReference>(name); }
    // Looked up again on each call and not stored, because every spawned level brings its own
    // player object.
    Platform::SceneObject* Player() { return Reference("Player").ThisSceneObject.Get(); }
    Platform::Transform& Target() {
        Platform::Transform* t = movement->GetTargetSceneObject();
        EXPECT_TRUE(t) << "no camera target";
        return *t;
    }
    Platform::VirtualCamera& View(const char* name) {
        return *Asset<Norvane::Game::VirtualCameraReference>(name).camera.Get();
    }
    Platform::Transform& Camera() { return camera->transform(); }

    // The level spawned and its first frame run (the follow camera's Start included).
    void Spawn(int index = -1) {
        handler->SpawnLevel(index);
        // Without this frame the new objects would exist, but their first update would not have
        // run.
        engine.Tick(Frame);
    }
    // Needs a spawned player. Each call adds another walker, and two would both move the player,
    // so to extend a path change the points of the walker returned here.
    PathWalker& Walk(std::vector<Vector3> points, float speed = 4.0f) {
        auto& walker = Player()->AddComponent<PathWalker>();
        walker.points = std::move(points);
        walker.speed = speed;
        return walker;
    }
    // A node tree of the test's own (trigger volumes), placed in the level.
    Platform::SceneObject& Place(const std::string& name, const std::string& node) {
        EXPECT_TRUE(
            db.LoadText(name + ".json", R"({"type": "Template", "name": ")" + name + R"(", )" + node + "}"))
            << (db.errors().empty() ? "" : db.errors().back().ToString());
        return engine.scene().Instantiate(*db.FindTemplate(name)->root(), handler->GetLevelParent());
    }

    Platform::Engine engine;
    // The reference is initialised from engine, so engine has to stay declared above it: members
    // are built in order of declaration.
    Platform::Content::AssetDatabase& db = engine.AddModule<Platform::Content::AssetDatabase>();
    Norvane::Game::LevelHandler* handler = nullptr;
    Platform::SceneObject* camera = nullptr;
    CameraMovement* movement = nullptr;
    Platform::LensBrain* brain = nullptr;
};

// Angle between two rotations in degrees.
inline float Degrees(const Quaternion& a, const Quaternion& b) {
    return Platform::Angle(a, b);
}
// Difference between two angles in degrees, without its sign and the short way round: 350 and 10
// are 20 apart, not 340.
inline float AxisDelta(float a, float b) {
    return std::abs(Platform::Mathf::DeltaAngle(a, b));
}

} // namespace CameraTest
