/*
 * Finds the content directory, checks the content from the command line and composes the version
 * text. CheckContentCommand resolves the directory, lists its scenes and hands both to the
 * checker, then turns the outcome into printed lines and an exit code.
 */
#include "Game.h"

#include "ContentLocation.h"
#include "GameTypes.h"
#include "platform/audio/AudioBackend.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Cipher.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <iostream>

#ifndef BOWMAN_VERSION
#define BOWMAN_VERSION "0.0.0"
#endif

using namespace Platform;
namespace fs = std::filesystem;

fs::path ContentDirectory(const Options& options) {
    // A directory given in the options is taken as it is, without a search or a test that it
    // exists.
    if (!options.contentDir.empty()) return options.contentDir;
    const fs::path found = FindContentDirectory(ExecutableDirectory());
    return found.empty() ? fs::path("content") : found;
}

namespace {

// Scene files of scenes/, as content names them ("scenes/main.json"), sorted.
std::vector<std::string> SceneFiles(const fs::path& contentDir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error_code, a missing scenes directory gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(contentDir / "scenes", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back("scenes/" + entry.path().filename().string());
    // Directory order is unspecified; sorting makes the checks run in the same order everywhere.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<std::string> UnusedGameplayComponents(const Content::CheckResult& result) {
    std::vector<std::string> unused;
    // The result keeps the order of GameplayComponentTypes().
    for (const std::string& name : GameplayComponentTypes())
        if (!result.componentTypesUsed.contains(name)) unused.push_back(name);
    return unused;
}

std::string VersionText() {
    return std::string("bowman ") + BOWMAN_VERSION + "\nSDL " + WindowLibraryVersion() + "\nBullet " +
           Physics::LibraryVersion() + "\nOpenAL Soft " + AudioLibraryVersion() + "\n" +
           CipherLibraryVersion() + "\n";
}

int CheckContentCommand(const Options& options) {
    const fs::path dir = ContentDirectory(options);
    Engine engine;
    const Content::CheckResult result = Content::CheckContent(dir, SceneFiles(dir));
    // Faults go to standard error and their count to standard output, so either can be redirected
    // alone.
    for (const Content::ContentError& e : result.errors)
        std::cerr << e.ToString() << "\n";
    if (result.ok()) {
        std::cout << result.Summary() << "\n";
        const std::vector<std::string> unused = UnusedGameplayComponents(result);
        // Unused components are only reported; the exit code stays 0.
        if (!unused.empty()) {
            std::cout << unused.size() << " gameplay components no level or scene uses:\n";
            for (const std::string& name : unused)
                std::cout << "  " << name << "\n";
        }
        return 0;
    }
    std::cout << result.errors.size() << " faults in " << dir.generic_string() << "\n";
    return 1;
}
