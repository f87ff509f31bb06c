// Writes a saved-data file for checks by other JSON readers: `persistence_save_writer DIR`
// saves into DIR/data.pv and writes DIR/expected.json, the names (in list order) and the
// values each member must hold.
#include "core/CoreTypes.h"
#include "core/ReactiveVariable.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/StorageSystem.h"
#include "platform/cameras/CameraTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentTypes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

using namespace Norvane::Systems::Core::ReactiveVariables;

namespace {

// Names and texts that need every kind of escape: quotes, backslashes, control characters,
// DEL, two- three- and four-byte UTF-8.
const char* const Content = R"({"assets": [
  {"type": "IntVariable", "name": "CurrentLevel", "val": 3},
  {"type": "FloatVariable", "name": "Money", "val": 12.5},
  {"type": "FloatVariable", "name": "Tenth", "val": 0.1},
  {"type": "FloatVariable", "name": "Tiny", "val": 1e-7},
  {"type": "IntVariable", "name": "Negative \"quoted\" \\ name", "val": -2147483648},
  {"type": "BoolVariable", "name": "TutorialDone", "val": true},
  {"type": "StringVariable", "name": "Pin\ttab", "val": "line\nbreak \u0001 \u007f caf\u00e9 \u20ac \ud83c\udff9 \"q\" \\"},
  {"type": "Vector2Variable", "name": "M\u00fcnze", "val": {"x": 1.5, "y": -0.25}},
  {"type": "Vector3Variable", "name": "\u5f13", "val": {"x": 0, "y": 3.25, "z": 1e20}},
  {"type": "StorageSystem", "name": "StorageSystem",
   "_gameData": {"_dataVariables": ["@CurrentLevel", "@Money", "@Tenth", "@Tiny", "@Negative \"quoted\" \\ name",
     "@TutorialDone", "@Pin\ttab", "@M\u00fcnze", "@\u5f13"]}}
]})";

} // namespace

// Exits with 2 for a wrong number of arguments, 1 when the content does not load, and 0 after both
// files have been written out.
int main(int argc, char** argv) {
    // The content names each asset's type as a string, so the types must be registered before
    // LoadText can create them.
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterUITypes();
    Platform::RegisterCameraTypes();
    Bowman::RegisterCoreTypes();
    Bowman::RegisterPersistenceTypes();
    if (argc != 2) {
        std::cerr << "usage: persistence_save_writer DIR\n";
        return 2;
    }
    // Keeps the engine's log off the console. Usage and content errors go straight to stderr and
    // still show.
    Platform::EngineLog::SetConsoleEnabled(false);
    // Save writes below this path, so it has to be set first.
    Platform::Application::SetPersistentDataPath(argv[1]);
    // Declared before the database, so it is destroyed after it.
    Platform::Engine engine;
    Platform::Content::AssetDatabase db;
    if (!db.LoadText("writer.json", Content)) {
        for (const auto& e : db.errors())
            std::cerr << e.ToString() << "\n";
        return 1;
    }
    auto* system = db.Find<StorageSystem>("StorageSystem");
    // Initialize is not called first, so the values saved are those of the content.
    system->Save();

    // Plain values, as any reader should find them inside each member's text.
    nlohmann::json expected = nlohmann::json::array();
    // Walks the same list that Save uses. The result is an array because a nlohmann::json object
    // sorts its keys and would lose the list order.
    for (const auto& entry : system->gameData()._dataVariables) {
        const Platform::Asset* a = entry.Get();
        // Stays null unless one of the casts below matches, so a new kind of variable in the
        // content needs its own cast here.
        nlohmann::json value;
        if (auto* i = dynamic_cast<const IntVariable*>(a)) value = i->Value();
        // The float is widened to a double, so 0.1 appears in expected.json as
        // 0.10000000149011612. A reader has to compare at float precision.
        if (auto* f = dynamic_cast<const FloatVariable*>(a)) value = f->Value();
        if (auto* b = dynamic_cast<const BoolVariable*>(a)) value = b->Value();
        if (auto* s = dynamic_cast<const StringVariable*>(a)) value = s->Value();
        if (auto* v = dynamic_cast<const Vector2Variable*>(a))
            value = {{"x", v->Value().x}, {"y", v->Value().y}};
        if (auto* v = dynamic_cast<const Vector3Variable*>(a))
            value = {{"x", v->Value().x}, {"y", v->Value().y}, {"z", v->Value().z}};
        // The braces give a two-element array per asset, for example ["CurrentLevel",{"val":3}].
        expected.push_back({a->name(), {{"val", value}}});
    }
    // The temporary stream is flushed and closed at the end of this statement, before main
    // returns.
    std::ofstream(std::string(argv[1]) + "/expected.json") << expected.dump();
    return 0;
}
