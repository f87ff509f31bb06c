/*
 * Finds the game's content directory by trying the places beside the executable first and then the
 * source tree named in a build's CMake cache, taking the first that holds game.json.
 */
#include "ContentLocation.h"

#include <fstream>
#include <string>
#include <string_view>

#ifndef BOWMAN_INSTALLED_CONTENT
// Relative to the executable's directory: from /usr/bin it leads to /usr/share/bowman/content.
#define BOWMAN_INSTALLED_CONTENT "../share/bowman/content"
#endif

namespace fs = std::filesystem;

namespace {

bool HoldsContent(const fs::path& dir) {
    // With an error code, a path that cannot be read counts as no content instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / "game.json", ec);
}

// The source directory a build directory was configured from, as its CMake cache records it.
fs::path SourceTreeOf(const fs::path& buildDir) {
    // If the file is missing the loop never runs and the result is empty.
    std::ifstream cache(buildDir / "CMakeCache.txt");
    constexpr std::string_view key = "Bowman_SOURCE_DIR:STATIC=";
    std::string line;
    while (std::getline(cache, line))
        if (line.starts_with(key)) return fs::path(line.substr(key.size()));
    return {};
}

} // namespace

fs::path FindContentDirectory(const fs::path& executableDir) {
    if (executableDir.empty()) return {};
    for (const fs::path& candidate : {executableDir / "content", executableDir / BOWMAN_INSTALLED_CONTENT})
        if (HoldsContent(candidate)) return candidate.lexically_normal();
    // Programs land in bin/ or tests/ under the build directory.
    for (const fs::path& buildDir : {executableDir, executableDir.parent_path()}) {
        const fs::path source = SourceTreeOf(buildDir);
        if (!source.empty() && HoldsContent(source / "content"))
            return (source / "content").lexically_normal();
    }
    return {};
}

fs::path ExecutableDirectory() {
    std::error_code ec;
    // Linux keeps a link to the running program here; a failed read gives an empty path, which
    // FindContentDirectory accepts.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}
