#include "platform/content/AssetDatabaseInternal.h"

namespace Platform::Content {

std::string CheckResult::Summary() const {
    if (!ok())
        return "content has " + std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors");
    return "content ok: " + std::to_string(assets) + " assets, " + std::to_string(templates) +
           " templates, " + std::to_string(nodes) + " nodes, " + std::to_string(scenes) +
           (scenes == 1 ? " scene" : " scenes");
}

CheckResult CheckContent(const std::filesystem::path& contentDir, const std::vector<std::string>& scenes) {
    CheckResult result;
    AssetDatabase db(false);
    db.Load(contentDir);
    std::vector<std::string> files = scenes;
    if (files.empty() && !db.firstScene().empty()) files.push_back(db.firstScene());
    for (const std::string& file : files) {
        Scene scene;
        db.LoadScene(file, scene, false);
        scene.Clear();
    }
    result.errors = db.errors();
    result.assets = db.assetCount();
    result.templates = db.templateCount();
    result.nodes = db.nodeCount();
    result.scenes = files.size();
    return result;
}

} // namespace Platform::Content
