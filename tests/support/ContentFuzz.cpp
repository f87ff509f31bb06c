/*
 * Loads the same bytes into one database twice, as assets and as a scene, and measures how far its
 * error list grows.
 */
#include "support/ContentFuzz.h"

#include "platform/content/AssetDatabase.h"

namespace Platform::Content {

size_t FuzzLoad(std::string_view text, const std::vector<std::string>& before) {
    Scene scene;
    size_t faults = 0;
    {
        AssetDatabase db;
        for (size_t i = 0; i < before.size(); ++i)
            db.LoadText("before" + std::to_string(i) + ".json", before[i]);
        // Errors from `before` are not counted: 2 here and 5 at the end give 3.
        const size_t valid = db.errors().size();
        db.LoadText("input.json", text);
        db.LoadSceneText("input-scene.json", text, scene);
        faults = db.errors().size() - valid;
        // Live objects go before the assets they reference.
        scene.Clear();
    }
    return faults;
}

} // namespace Platform::Content
