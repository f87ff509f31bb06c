/*
 * Gives each game-flow test its own engine, loads the assets from the Content text and hands out
 * pointers to the ones under test. Level templates carry a LevelProbe that writes its hooks to the
 * shared trace, which tests compare with the order they expect and clear between steps.
 * RegisterTypes has to run before the fixture's SetUp, because Content names LevelProbe as a
 * component type. Analytics are checked through the file they leave in the test's data directory.
 */
#pragma once
// The game-flow assets wired as content would wire them: a catalogue of five small level
// templates whose root carries a probe, the money, time scaling, gravity and the combo system
// with named message templates. Analytics go to a data directory of the test's own.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "gameflow/ComboSystem.h"
#include "gameflow/CurrencyController.h"
#include "gameflow/GravityController.h"
#include "gameflow/LevelHandler.h"
#include "gameflow/TimeScalingSystem.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "publisher/Analytics.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace GameFlowTest {

using Norvane::Systems::Core::Events::SimpleEvent;
using Norvane::Systems::Core::ReactiveVariables::FloatVariable;
using Norvane::Systems::Core::ReactiveVariables::IntVariable;

// What level objects and test listeners saw, in order.
inline std::vector<std::string> trace;

// On the root of every level template: its hooks and the level-spawned raises it hears.
class LevelProbe : public Platform::Component {
    // Brings in the declaration of DescribeContent: the class body has no other, and Probe.cpp
    // defines it to bind _onLevelSpawned.
    BOWMAN_CONTENT(LevelProbe);

public:
    void Awake() override { trace.push_back("awake " + sceneObject().name()); }
    // Writes its trace line before subscribing, so "enable" comes ahead of anything the probe
    // hears. A probe without a channel still traces its hooks.
    void OnEnable() override {
        trace.push_back("enable " + sceneObject().name());
        if (_onLevelSpawned) _onLevelSpawned->Subscribe(Norvane::Action<>::Of(this, &LevelProbe::Heard));
    }
    // Mirrors OnEnable. The channel is an asset and outlives the level, so a probe that stayed
    // subscribed would leave a call to a destroyed object behind.
    void OnDisable() override {
        trace.push_back("disable " + sceneObject().name());
        // Names the same object and method as the subscription; no handle is kept from OnEnable.
        if (_onLevelSpawned) _onLevelSpawned->Unsubscribe(Norvane::Action<>::Of(this, &LevelProbe::Heard));
    }
    void OnDestroy() override { trace.push_back("destroy " + sceneObject().name()); }

private:
    // The object's name comes first, so a trace shows which level heard the raise, and an old
    // level still listening would show up as an extra line.
    void Heard() { trace.push_back(sceneObject().name() + " heard level spawned"); }
    Platform::Ref<SimpleEvent> _onLevelSpawned;
};

// Registers LevelProbe (Probe.cpp).
void RegisterTypes();

// "@" refers to another asset by name, and the tests look assets up by these names too. Tests also
// repeat the values as literals: five levels for the modulo cases, Level1 as the 250 heist, 100 in
// CurrentMoney, slow motion of 0.3 over 0.4 s, gravity of -2.5 and a combo delay of 1 s. Changing
// one here means changing the tests that rely on it.
inline const char* Content = R"({ "assets": [
  { "type": "SimpleEvent", "name": "OnLevelSpawned" },
  { "type": "SimpleEvent", "name": "OnSlowMotionStart" },
  { "type": "SimpleEvent", "name": "OnSlowMotionEnd" },
  { "type": "SimpleEvent", "name": "OnLevelComplete" },
  { "type": "SimpleEvent", "name": "OnLevelFailed" },
  { "type": "SimpleEvent", "name": "OnStart" },
  { "type": "SimpleEvent", "name": "OnRestart" },
  { "type": "IntVariable", "name": "CurrentLevel", "val": 0 },
  { "type": "FloatVariable", "name": "CurrentMoney", "val": 100 },
  { "type": "FloatVariable", "name": "DisplayedMoney", "val": 0 },
  { "type": "Template", "name": "Level0", "components": [ { "type": "LevelProbe", "_onLevelSpawned": "@OnLevelSpawned" } ] },
  { "type": "Template", "name": "Level1", "components": [ { "type": "LevelProbe", "_onLevelSpawned": "@OnLevelSpawned" } ] },
  { "type": "Template", "name": "Level2", "components": [ { "type": "LevelProbe", "_onLevelSpawned": "@OnLevelSpawned" } ] },
  { "type": "Template", "name": "Level3", "components": [ { "type": "LevelProbe", "_onLevelSpawned": "@OnLevelSpawned" } ] },
  { "type": "Template", "name": "Level4", "components": [ { "type": "LevelProbe", "_onLevelSpawned": "@OnLevelSpawned" } ] },
  { "type": "LevelHandler", "name": "LevelHandler",
    "_onLevelSpawned": "@OnLevelSpawned", "_onSlowMotionEnd": "@OnSlowMotionEnd",
    "_onLevelComplete": "@OnLevelComplete", "_onStart": "@OnStart", "_onLevelFailed": "@OnLevelFailed",
    "_currentLevel": "@CurrentLevel",
    "_levels": [ { "template": "@Level0" }, { "template": "@Level1", "heistLevel": true, "heistAmount": 250 },
                 { "template": "@Level2" }, { "template": "@Level3" }, { "template": "@Level4" } ] },
  { "type": "CurrencyController", "name": "Currency", "_onLevelComplete": "@OnLevelComplete",
    "_onLevelSpawned": "@OnLevelSpawned", "_currentMoney": "@CurrentMoney", "_displayedMoney": "@DisplayedMoney" },
  { "type": "TimeScalingSystem", "name": "TimeScaling", "_slowMotionValue": 0.3, "_transitionTime": 0.4,
    "_onRestart": "@OnRestart", "_ease": "Linear" },
  { "type": "GravityController", "name": "Gravity", "_timeScalingSystem": "@TimeScaling",
    "_onSlowMotionStart": "@OnSlowMotionStart", "_onSlowMotionEnd": "@OnSlowMotionEnd",
    "_onLevelSpawned": "@OnLevelSpawned", "_gravity": -2.5 },
  { "type": "Template", "name": "Kill" },
  { "type": "Template", "name": "HeadShot" },
  { "type": "Template", "name": "Combo2a" },
  { "type": "Template", "name": "Combo2b" },
  { "type": "Template", "name": "Combo3" },
  { "type": "Template", "name": "Combo4a" },
  { "type": "Template", "name": "Combo4b" },
  { "type": "ComboSystem", "name": "Combo", "_levelHandler": "@LevelHandler", "comboDelay": 1.0,
    "messageDuration": 0.5,
    "nonComboMessages": [ { "messageTemplates": ["@Kill", "@HeadShot"], "lastKillTime": 0 } ],
    "comboMessages": [ { "messageTemplates": ["@Combo2a", "@Combo2b"], "heightIncrease": 1, "height": 2 },
                       { "messageTemplates": ["@Combo3"] },
                       { "messageTemplates": ["@Combo4a", "@Combo4b"] } ] }
] })";

// GoogleTest builds a new fixture object for each test, so the engine and its assets start fresh.
// What is process-wide (the trace, the data path, the analytics) does not, and SetUp and TearDown
// reset it by hand.
class GameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // The trace is one inline variable shared by the whole program, so lines from an earlier
        // test would otherwise come first.
        trace.clear();
        // The process id keeps test processes running side by side apart, and the test name
        // separates the tests within one process.
        dataDir =
            fs::temp_directory_path() / ("bowman-gameflow-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run with the same id and name would add its analytics
        // lines to this test's.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        Platform::Application::SetPersistentDataPath(dataDir.string());
        // Ends whatever an earlier test left running, after the path points to the new directory
        // and before any content is loaded.
        Lumetta::QuilloSDK::LumettaSDK::Analytics::Shutdown();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // half-loaded content. The message shows the first load error, if there is one.
        ASSERT_TRUE(db.LoadText("gameflow.json", Content))
            << (db.errors().empty() ? "" : db.errors().front().ToString());
        handler = db.Find<Norvane::Game::LevelHandler>("LevelHandler");
        timeScaling = db.Find<Norvane::Game::TimeScalingSystem>("TimeScaling");
        combo = db.Find<Norvane::Game::ComboSystem>("Combo");
        currentLevel = db.Find<IntVariable>("CurrentLevel");
        // A renamed or missing asset stops the test here, before a body dereferences a null
        // pointer.
        ASSERT_TRUE(handler && timeScaling && combo && currentLevel);
    }
    void TearDown() override {
        // Shut down before the directory is deleted, since the analytics file lies inside it.
        Lumetta::QuilloSDK::LumettaSDK::Analytics::Shutdown();
        Platform::Application::SetPersistentDataPath("");
        // With an error code, remove_all reports a failure instead of throwing, so cleanup trouble
        // does not fail a test that passed.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Dereferences the lookup unchecked: the name has to be one that Content defines, with exactly
    // this type.
    SimpleEvent& Channel(const char* name) { return *db.Find<SimpleEvent>(name); }
    FloatVariable& Money(const char* name) { return *db.Find<FloatVariable>(name); }

    // Every "Level parent" at the scene's root.
    std::vector<Platform::SceneObject*> LevelParents() {
        // Searches the scene instead of asking the handler, so a second parent left behind by a
        // spawn would be found.
        std::vector<Platform::SceneObject*> out;
        for (Platform::SceneObject* o : engine.scene().roots())
            if (o->name() == Norvane::Game::LevelHandler::LevelParentName) out.push_back(o);
        return out;
    }
    // Names of the objects under the level parent.
    std::vector<std::string> LevelContent() const {
        std::vector<std::string> out;
        // Before the first spawn there may be no parent; the list is then empty. Otherwise the
        // names come in child order, which tests compare exactly.
        if (Platform::Transform* parent = handler->GetLevelParent())
            for (Platform::Transform* child : parent->children())
                out.push_back(child->sceneObject().name());
        return out;
    }

    std::vector<nlohmann::json> AnalyticsLines() const {
        // Flushed first, because the lines are read back from the file and not from memory.
        Lumetta::QuilloSDK::LumettaSDK::Analytics::Flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir / "analytics.jsonl");
        // One JSON value per line. parse throws on a malformed line, which fails the test.
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

    // Has to stay above db: members are initialized in the order they are declared, and db's
    // initializer calls into the engine.
    Platform::Engine engine;
    // A reference to the module the engine holds, not a second database.
    Platform::Content::AssetDatabase& db = engine.AddModule<Platform::Content::AssetDatabase>();
    // This pointer and the three after it refer to assets in the database, are not owned here and
    // are null until SetUp has looked them up.
    Norvane::Game::LevelHandler* handler = nullptr;
    Norvane::Game::TimeScalingSystem* timeScaling = nullptr;
    Norvane::Game::ComboSystem* combo = nullptr;
    IntVariable* currentLevel = nullptr;
    std::filesystem::path dataDir;
};

} // namespace GameFlowTest
