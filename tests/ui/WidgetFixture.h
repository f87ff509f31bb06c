/*
 * Provides the test base class that loads a set of JSON assets into an engine and finds the
 * resulting objects for the tests. Assets are loaded before each test; the test then calls Canvas
 * with its own nodes, whose "@" references name assets and therefore need them loaded first. After
 * that it works through the level and money variables, the channels and the level handler, and
 * reads the widgets back by path.
 */
#pragma once
// A small game as content wires it for the HUD and result widgets: a catalogue of two levels
// (the second a heist worth 250), the level number, the money, the level channels, and a
// 1080 × 1920 canvas that each test fills from a few lines of JSON.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"

#include <gtest/gtest.h>
#include <string>

namespace WidgetTest {

using Norvane::Systems::Core::Events::SimpleEvent;
using Norvane::Systems::Core::ReactiveVariables::FloatVariable;
using Norvane::Systems::Core::ReactiveVariables::IntVariable;

// "@Name" refers to another asset by name. The handler's levels count from 0, so CurrentLevel 0 is
// Street and 1 is Vault.
inline const char* Assets = R"({"assets": [
  {"type": "SimpleEvent", "name": "OnLevelSpawned"},
  {"type": "SimpleEvent", "name": "OnTargetGroupClear"},
  {"type": "SimpleEvent", "name": "OnContinue"},
  {"type": "PopupEvent", "name": "OnPopup"},
  {"type": "SimpleEvent", "name": "OnPopupClose"},
  {"type": "BoolVariable", "name": "TutorialComplete", "val": true},
  {"type": "UISystem", "name": "UISystem"},
  {"type": "UIState", "name": "DebugState", "_system": "@UISystem", "isPopUp": true},
  {"type": "IntVariable", "name": "CurrentLevel", "val": 0},
  {"type": "FloatVariable", "name": "CurrentMoney", "val": 1000},
  {"type": "Template", "name": "Street", "children": [{"name": "Walk"}]},
  {"type": "Template", "name": "Vault", "children": [{"name": "Safe"}]},
  {"type": "LevelHandler", "name": "LevelHandler", "_onLevelSpawned": "@OnLevelSpawned",
   "_currentLevel": "@CurrentLevel",
   "_levels": [{"template": "@Street"}, {"template": "@Vault", "heistLevel": true, "heistAmount": 250}]}
]})";

class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion, since the lookups below depend on a loaded catalogue; the loader's
        // errors go into the failure message.
        ASSERT_TRUE(db.LoadText("widgets.json", Assets)) << Errors();
        handler = db.Find<Norvane::Game::LevelHandler>("LevelHandler");
        level = db.Find<IntVariable>("CurrentLevel");
        money = db.Find<FloatVariable>("CurrentMoney");
        ASSERT_TRUE(handler && level && money);
    }
    // The time scale is static and would carry over to the next test.
    void TearDown() override { Platform::Time::SetTimeScale(1.0f); }

    std::string Errors() const {
        std::string out;
        for (const auto& e : db.errors())
            out += e.ToString() + "\n";
        return out;
    }

    // Builds `children` (JSON nodes) under a screen-space canvas.
    void Canvas(const std::string& children) {
        // The text is inserted as it stands between the brackets of the array: several nodes need
        // commas between them and no brackets of their own.
        const std::string scene = R"({"objects": [{"name": "Canvas", "components": [
            {"type": "RectTransform"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]},
            {"type": "Canvas"}], "children": [)" +
                                  children + "]}]}";
        ASSERT_TRUE(db.LoadSceneText("widgets-scene.json", scene, engine.scene())) << Errors();
    }
    // The path starts below the canvas, as in "Bonus/Coin", and must name an existing object.
    Platform::SceneObject& Object(const std::string& path) {
        Platform::Transform* t = nullptr;
        for (Platform::SceneObject* root : engine.scene().roots())
            if (root->name() == "Canvas") t = root->transform().Find(path);
        EXPECT_TRUE(t) << path;
        return t->sceneObject();
    }
    // The object must carry a component of this type, since the result is dereferenced.
    template <class T> T& Part(const std::string& path) {
        T* c = Object(path).GetComponent<T>();
        EXPECT_TRUE(c) << path;
        return *c;
    }
    std::string TextOf(const std::string& path) { return Part<Platform::Text>(path).text(); }
    // For assets of type SimpleEvent. The pop-up event has a type of its own and is looked up
    // through db.
    SimpleEvent& Channel(const char* name) { return *db.Find<SimpleEvent>(name); }
    void Frames(int n) { engine.AdvanceFrames(n); }

    Platform::Engine engine;
    // Created inside the engine, so the engine has to be declared before it.
    Platform::Content::AssetDatabase& db = engine.AddModule<Platform::Content::AssetDatabase>();
    // This and the two variables belong to the database; they are looked up anew for each test.
    Norvane::Game::LevelHandler* handler = nullptr;
    IntVariable* level = nullptr;
    FloatVariable* money = nullptr;
};

} // namespace WidgetTest
