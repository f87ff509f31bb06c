#pragma once
// A data directory of its own, an engine and content loaded from JSON text, as the game wires a
// storage system.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "persistence/StorageSystem.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace PersistenceTest {

using namespace Norvane::Systems::Core::ReactiveVariables;
using Norvane::Systems::Core::Events::SimpleEvent;

// Two variables listed for saving (the level and the money), one not listed, and two save
// channels.
inline const char* const GameContent = R"({"assets": [
  {"type": "IntVariable", "name": "CurrentLevel", "val": 3},
  {"type": "FloatVariable", "name": "Money", "val": 12.5},
  {"type": "IntVariable", "name": "NotSaved", "val": 8},
  {"type": "SimpleEvent", "name": "OnLevelComplete"},
  {"type": "SimpleEvent", "name": "OnQuit"},
  {"type": "StorageSystem", "name": "StorageSystem",
   "_gameData": {"_dataVariables": ["@CurrentLevel", "@Money"]},
   "onSaveEvents": ["@OnLevelComplete", "@OnQuit"]}
]})";

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = Platform::Application::persistentDataPath();
        Platform::Application::SetPersistentDataPath(dir.path().string());
    }
    void TearDown() override {
        db.Unload();
        Platform::Application::SetPersistentDataPath(_previous);
    }

    void LoadContent(const std::string& text = GameContent) {
        ASSERT_TRUE(db.LoadText("test.json", text)) << (db.errors().empty() ? "" : db.errors()[0].ToString());
        system = db.Find<StorageSystem>("StorageSystem");
        ASSERT_NE(system, nullptr);
    }
    template <class T = Platform::Asset> T& Asset(std::string_view name) {
        T* found = db.Find<T>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::filesystem::path File(const std::string& name = "data.pv") const { return dir.path() / name; }
    void WriteFile(const std::string& text, const std::string& name = "data.pv") const {
        Platform::Storage::WriteTextAtomic(File(name), text);
    }
    std::string ReadFile(const std::string& name = "data.pv") const {
        return Platform::Storage::ReadText(File(name));
    }

    TempDir dir;
    Platform::Engine engine;
    // Owned by the engine, as in the game, so saved references to assets resolve through it.
    Platform::Content::AssetDatabase& db = engine.AddModule<Platform::Content::AssetDatabase>();
    StorageSystem* system = nullptr;

private:
    std::string _previous;
};

// Writes beyond `bytes` fail as on a full disk (root ignores file modes, not this limit).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

// The test asset of RegisteredAssetTest.cpp.
void RegisterTypes();

} // namespace PersistenceTest
