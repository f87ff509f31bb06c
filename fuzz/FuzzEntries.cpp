#include "FuzzEntries.h"

#include "GameTypes.h"
#include "Script.h"
#include "persistence/StorageSystem.h"
#include "platform/audio/WavFile.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/storage/BinaryObject.h"
#include "platform/text/Utf8.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Bowman::Fuzz {

namespace {

std::string_view Text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

[[noreturn]] void Broken(const char* promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// One of every kind of variable a save can hold, listed as the game lists its own.
const char* const SaveContent = R"({"assets": [
  {"type": "IntVariable", "name": "CurrentLevel", "val": 3},
  {"type": "FloatVariable", "name": "CurrentMoney", "val": 12.5},
  {"type": "BoolVariable", "name": "B"}, {"type": "StringVariable", "name": "S"},
  {"type": "Vector2Variable", "name": "V2"}, {"type": "Vector3Variable", "name": "V3"},
  {"type": "StorageSystem", "name": "StorageSystem",
   "_gameData": {"_dataVariables": ["@CurrentLevel", "@CurrentMoney", "@B", "@S", "@V2", "@V3"]}}
]})";

struct SaveWorld {
    Platform::Engine engine;
    Platform::Content::AssetDatabase& db = engine.AddModule<Platform::Content::AssetDatabase>();
    StorageSystem* system = nullptr;

    SaveWorld() {
        if (!db.LoadText("save-fuzz.json", SaveContent)) Broken("the save fixture loads");
        system = db.Find<StorageSystem>("StorageSystem");
    }
};

} // namespace

void Setup() {
    static const bool once = [] {
        RegisterGameTypes();
        // Millions of inputs each log their faults; nobody reads them.
        Platform::EngineLog::SetConsoleEnabled(false);
        return true;
    }();
    (void)once;
}

void LoadSave(std::span<const uint8_t> bytes) {
    static SaveWorld world;
    const std::string text = Platform::Utf8::FromFile(Text(bytes));
    const StoredGameData::LoadResult result = world.system->gameData().Load(text);
    if (result.applied > 6) Broken("a save applies each listed asset at most once");
    // What was loaded saves again, and reads back as readable.
    const std::string again = world.system->gameData().Save();
    if (!world.system->gameData().Load(again).readable) Broken("a save reads back");
    (void)Platform::BinaryObject::DeserializeText(Text(bytes));
}

void LoadContent(std::span<const uint8_t> bytes) {
    // As the game loads: components find the engine's modules while they wake.
    Platform::Engine engine;
    auto& db = engine.AddModule<Platform::Content::AssetDatabase>();
    db.LoadText("input.json", Text(bytes));
    db.LoadSceneText("input-scene.json", Text(bytes), engine.scene());
    // What loads also starts and runs a frame, as in a level.
    engine.AdvanceFrames(2);
    // Live objects go before the assets they reference.
    engine.scene().Clear();
}

void ReadScript(std::span<const uint8_t> bytes) {
    std::vector<std::string> errors;
    const auto script = Script::Parse(Text(bytes), "fuzz.jsonl", errors);
    if (script.has_value() == !errors.empty()) Broken("a script is either read or has faults");
}

void ReadWav(std::span<const uint8_t> bytes) {
    Platform::WavData wav;
    std::string error;
    if (!Platform::ReadWav(bytes, wav, error)) {
        if (error.empty()) Broken("a refused WAV says why");
        return;
    }
    if (wav.sampleRate <= 0 || wav.channels <= 0) Broken("a read WAV has a rate and channels");
    if (wav.samples.size() % static_cast<size_t>(wav.channels) != 0) Broken("a read WAV holds whole frames");
    if (wav.frames() > 0) (void)wav.Mono(wav.frames() - 1);
    if (!std::isfinite(wav.seconds())) Broken("a read WAV has a length");
}

} // namespace Bowman::Fuzz
