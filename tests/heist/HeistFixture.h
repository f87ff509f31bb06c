/*
 * Gives each heist test its own content folder, engine and main camera. SetUp copies the needed
 * assets into a temporary folder, writes a reduced game.json beside them, loads the database,
 * initialises the audio system and then binds a camera brain to the reference asset the content
 * uses. Tests afterwards look assets up by name through the helpers and move time forward through
 * the engine. TearDown removes the folder again.
 */
#pragma once
// The game's own heist content (channels, sounds, the vault, keypad and loot templates, the
// player's animator) loaded beside a small stand-in for the rest of the game: a level handler
// whose one level is a heist worth 250, the money shown, and a main camera with the brain.
#include "audio/VeskAudioSystem.h"
#include "core/LensBrainReference.h"
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "core/VirtualCameraReference.h"
#include "gameflow/LevelHandler.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace HeistTest {

using Norvane::Systems::Core::Events::SimpleEvent;
using Norvane::Systems::Core::ReactiveVariables::FloatVariable;
using Norvane::Systems::Core::ReactiveVariables::StringVariable;
namespace fs = std::filesystem;

// An "@" value names another asset, with a component after the colon where one is wanted. Tests
// count on these figures: the money starts at 1000 and the level pays 250, which gives the 1250
// the loot tests expect.
inline const char* Base = R"({ "assets": [
  { "type": "Template", "name": "SourceTemplate", "components": [ { "type": "AudioSource" } ] },
  { "type": "VeskAudioSystem", "name": "VeskAudioSystem", "audioSourceTemplate": "@SourceTemplate:AudioSource" },
  { "type": "SimpleEvent", "name": "OnLevelSpawned" },
  { "type": "SimpleEvent", "name": "OnVaultOpen" },
  { "type": "SimpleEvent", "name": "OnStartMoving" },
  { "type": "FloatVariable", "name": "DisplayedMoney", "val": 1000 },
  { "type": "IntVariable", "name": "CurrentLevel", "val": 0 },
  { "type": "Template", "name": "HeistLevel" },
  { "type": "LevelHandler", "name": "LevelHandler", "_onLevelSpawned": "@OnLevelSpawned", "_currentLevel": "@CurrentLevel",
    "_levels": [ { "template": "@HeistLevel", "heistLevel": true, "heistAmount": 250 } ] }
] })";

class Heist : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests running at the same time from sharing a
        // folder; whatever an earlier run left under the same name is removed first.
        dir = fs::temp_directory_path() / ("bowman-heist-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "sounds");
        const fs::path content = fs::path(BOWMAN_SOURCE_DIR) / "content";
        // The asset files land directly in the folder whatever their source subfolder, so the list
        // written to game.json below names them without a path. Sounds keep their subfolder.
        for (const char* file : {"assets/heist.json", "templates/vault.json", "templates/loot.json",
                                 "templates/character_clips.json", "templates/character_controllers.json"})
            fs::copy_file(content / file, dir / fs::path(file).filename());
        for (const auto& sound : fs::directory_iterator(content / "sounds"))
            fs::copy_file(sound.path(), dir / "sounds" / sound.path().filename());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Load reads it.
        std::ofstream(dir / "base.json") << Base;
        // The game's own layers, which the vault's volumes are on.
        Platform::Json game = Platform::Json::parse(std::ifstream(content / "game.json"));
        game["assets"] = {"base.json", "heist.json",           "vault.json",
                          "loot.json", "character_clips.json", "character_controllers.json"};
        game.erase("scene");
        std::ofstream(dir / "game.json") << game.dump();

        Platform::Screen::SetSize(540, 960);
        Platform::PhysicsWorld::Get();
        Platform::Random::InitState(23);
        ASSERT_TRUE(db.Load(dir)) << (db.errors().empty() ? "" : db.errors().front().ToString());

        db.Find<VeskAudioSystem>("VeskAudioSystem")->Initialize();

        Platform::SceneObject& cam = engine.scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Platform::Camera>();
        brain = &cam.AddComponent<Platform::LensBrain>();
        // With a zero-length cut the newly chosen view is live at once, so tests can compare views
        // without waiting for a blend.
        brain->SetDefaultBlend({Platform::CameraBlendStyle::Cut, 0.0f});
        db.Find<Norvane::Game::LensBrainReference>("LensBrain")->brain = brain;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    SimpleEvent& Channel(const char* name) { return *db.Find<SimpleEvent>(name); }
    Platform::VirtualCamera* Camera(const char* reference) {
        return db.Find<Norvane::Game::VirtualCameraReference>(reference)->camera.Get();
    }
    Platform::SceneObject& Place(const char* templateName, Platform::Transform* parent = nullptr) {
        return *db.FindTemplate(templateName)->Instantiate(engine.scene(), parent);
    }
    // Counts the raises of a channel from now on.
    int& CountRaises(const char* name) {
        // The subscriber keeps a reference to this counter. A deque leaves its elements in place
        // when it grows at the end, so counters handed out earlier stay valid; a vector could move
        // them.
        int& n = raises.emplace_back(0);
        Channel(name).Subscribe(Norvane::Action<>::Of([&n] { ++n; }));
        return n;
    }

    // Declared before db and input, whose initialisers call it; members are built in declaration
    // order.
    Platform::Engine engine;
    Platform::Content::AssetDatabase& db = engine.AddModule<Platform::Content::AssetDatabase>();
    Platform::InputModule& input = engine.AddModule<Platform::InputModule>();
    Platform::Camera* camera = nullptr;
    Platform::LensBrain* brain = nullptr;
    std::deque<int> raises;
    fs::path dir;
};

} // namespace HeistTest
