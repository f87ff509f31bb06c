#include "Game.h"

#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <iostream>

#ifndef BOWMAN_DEFAULT_CONTENT_DIR
#define BOWMAN_DEFAULT_CONTENT_DIR "content"
#endif

using namespace Platform;
namespace fs = std::filesystem;

fs::path ContentDirectory(const Options& options) {
    return options.contentDir.empty() ? fs::path(BOWMAN_DEFAULT_CONTENT_DIR) : fs::path(options.contentDir);
}

namespace {

// Scene files of scenes/, as content names them ("scenes/main.json"), sorted.
std::vector<std::string> SceneFiles(const fs::path& contentDir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(contentDir / "scenes", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back("scenes/" + entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

int CheckContentCommand(const Options& options) {
    const fs::path dir = ContentDirectory(options);
    Engine engine;
    Content::AssetDatabase db(false);
    db.Load(dir);
    const std::vector<std::string> scenes = SceneFiles(dir);
    for (const std::string& file : scenes) {
        Scene scene;
        db.LoadScene(file, scene, false);
        scene.Clear();
    }
    for (const Content::ContentError& e : db.errors())
        std::cerr << e.ToString() << "\n";
    Content::CheckResult result;
    result.errors = db.errors();
    result.assets = db.assetCount();
    result.templates = db.templateCount();
    result.nodes = db.nodeCount();
    if (result.ok()) {
        std::cout << result.Summary() << ", " << scenes.size() << " scenes\n";
        return 0;
    }
    std::cout << result.errors.size() << " faults in " << dir.generic_string() << "\n";
    return 1;
}
