#pragma once
// Where the game's content is when the command line does not say.
#include <filesystem>

// The first of these that holds a game.json: `content/` next to the executable, the installed
// data directory, and, for a program in a build directory, the content of the source tree that
// build was configured from. Empty when none does.
std::filesystem::path FindContentDirectory(const std::filesystem::path& executableDir);

// The directory of the running program; empty when the system does not say.
std::filesystem::path ExecutableDirectory();
