/*
 * Loads a small set of JSON assets, adds a camera scene and spawns a level, so that tests can
 * raise channels and check what follows. Observations go into one list, `trace`: the probes write
 * to it when paused or resumed, and listeners added in setup write the channel's name. Comparing
 * it with an expected list therefore checks both which calls happened and their order.
 */
#pragma once
// The tutorial's assets as content wires them: pause and resume channels, a level handler
// whose one level holds a player with a pause handler over two pausable parts, and a main
// camera looking down +z.
#include "core/IPauseable.h"
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace TutorialTest {

using Norvane::Systems::Core::Events::SimpleEvent;

// What the pausable parts and the test's listeners saw, in order.
inline std::vector<std::string> trace;

// Must run before `Assets` is loaded, since the JSON names `PauseProbe` as a component type.
void RegisterTypes();

// Records the calls instead of pausing anything. The label tells instances apart, so the one
// labelled walk writes "pause walk".
class PauseProbe : public Platform::Component, public IPauseable {
    BOWMAN_CONTENT(PauseProbe);

public:
    void Pause() override { trace.push_back("pause " + _label); }
    void Resume() override { trace.push_back("resume " + _label); }

private:
    std::string _label;
};

// A name after @ refers to another asset. The two probes sit on either side of the pause handler,
// so a handler that reached parts on one side alone would leave a line out of `trace`. Of the two
// tutorial steps, only the first sets `pauseOnStart`.
inline const char* Assets = R"({"assets": [
  {"type": "SimpleEvent", "name": "OnTutorialPause"},
  {"type": "SimpleEvent", "name": "OnTutorialResume"},
  {"type": "SimpleEvent", "name": "OnTutorialLoad"},
  {"type": "SimpleEvent", "name": "OnTouchDown"},
  {"type": "SimpleEvent", "name": "OnLevelComplete"},
  {"type": "SimpleEvent", "name": "OnLevelSpawned"},
  {"type": "SimpleEvent", "name": "AimShown"},
  {"type": "SimpleEvent", "name": "AimDone"},
  {"type": "SimpleEvent", "name": "WalkShown"},
  {"type": "SimpleEvent", "name": "WalkDone"},
  {"type": "BoolVariable", "name": "TutorialComplete", "val": false},
  {"type": "Template", "name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"name": "Pointer", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]}]},
  {"type": "Template", "name": "Level", "children": [
    {"name": "Player", "tag": "Player", "components": [
      {"type": "PauseProbe", "_label": "walk"},
      {"type": "TutorialPauseHandler", "_onTutorialPause": "@OnTutorialPause", "_onTutorialResume": "@OnTutorialResume"},
      {"type": "PauseProbe", "_label": "animation"},
      {"type": "SphereCollider", "isTrigger": true}]}]},
  {"type": "LevelHandler", "name": "LevelHandler", "_onLevelSpawned": "@OnLevelSpawned",
   "_onLevelComplete": "@OnLevelComplete", "_levels": [{"template": "@Level"}]},
  {"type": "TutorialSystem", "name": "Tutorial", "_levelHandler": "@LevelHandler",
   "_onTutorialLoad": "@OnTutorialLoad", "_onTutorialPause": "@OnTutorialPause",
   "_onTutorialResume": "@OnTutorialResume",
   "_steps": [{"startEvent": "@AimShown", "stopEvent": "@AimDone", "template": "@Hint", "pauseOnStart": true},
              {"startEvent": "@WalkShown", "stopEvent": "@WalkDone", "template": "@Hint"}]}
]})";

class Tutorial : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is shared by the whole process, so lines left by an earlier test must go.
        trace.clear();
        ASSERT_TRUE(db.LoadText("tutorial.json", Assets)) << Errors();
        handler = db.Find<Norvane::Game::LevelHandler>("LevelHandler");
        ASSERT_TRUE(handler);
        ASSERT_TRUE(db.LoadSceneText("camera.json",
                                     R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
            "components": [{"type": "Camera", "fieldOfView": 60}]}]})",
                                     engine.scene()))
            << Errors();
        // The level must exist before `Player` or `CountUnderLevel` is called, as both search
        // under the level parent.
        handler->SpawnLevel(-1);
        // Subscribed after the level is spawned; the target-group tests expect the channel's name
        // to follow the probes' lines.
        for (const char* name : {"OnTutorialPause", "OnTutorialResume"})
            Channel(name).Subscribe(Norvane::Action<>::Of([name] { trace.push_back(name); }));
    }

    std::string Errors() const {
        std::string out;
        for (const auto& e : db.errors())
            out += e.ToString() + "\n";
        return out;
    }
    SimpleEvent& Channel(const char* name) { return *db.Find<SimpleEvent>(name); }
    Platform::SceneObject& Player() { return handler->GetLevelParent()->Find("Level/Player")->sceneObject(); }
    // Objects named `name` under the level parent, at any depth.
    int CountUnderLevel(const std::string& name) {
        int n = 0;
        handler->GetLevelParent()->sceneObject().VisitTree(true, [&](const Platform::SceneObject& o) {
            // Adds 1 for a match and 0 otherwise; returning true keeps the visit going past a
            // match.
            n += o.name() == name;
            return true;
        });
        return n;
    }

    // Must stay declared before `db`, which is initialised from it.
    Platform::Engine engine;
    Platform::Content::AssetDatabase& db = engine.AddModule<Platform::Content::AssetDatabase>();
    Norvane::Game::LevelHandler* handler = nullptr;
};

} // namespace TutorialTest
