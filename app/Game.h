#pragma once
// What `bowman` does with its options: check the content, or play.
#include "Options.h"

#include <filesystem>
#include <string>
#include <vector>

// The content directory the options name, or the game's own (see FindContentDirectory; the
// current directory's content/ when there is none).
std::filesystem::path ContentDirectory(const Options& options);

namespace Platform::Content {
struct CheckResult;
}

// The gameplay components (GameplayComponentTypes) that none of the checked content uses.
std::vector<std::string> UnusedGameplayComponents(const Platform::Content::CheckResult& result);

// Loads every content file and every scene of scenes/ without running anything; prints each
// fault (file, JSON path, reason) and a summary. 0 when all is well, 1 otherwise.
int CheckContentCommand(const Options& options);

// The game's version and the versions of the libraries it runs on, one per line.
std::string VersionText();

// Plays until a stop condition, the window closing or a quit (a GameRun of every step);
// returns the process exit code.
int RunGame(const Options& options);
