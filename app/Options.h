#pragma once
// Command line of the `bowman` executable.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    bool fast = false;
    std::optional<int> seed;
    std::string dataDir;
    std::string contentDir;
    // A scene of the content's scenes/ folder, without ".json"; empty: the scene game.json
    // names, else "main".
    std::string scene;
    // The level to spawn once the level handler is ready.
    std::optional<int> level;
    std::optional<int64_t> frames;
    // Seconds of unscaled (real game) time.
    std::optional<double> seconds;
    // Stop after this many level results.
    std::optional<int> levels;
    // --autoplay[=SKILL]: "perfect", "casual" or "idle"; empty without the bot.
    std::string autoplay;
    std::string recordFile;
    std::string scriptFile;
    std::string eventsFile;
    std::string logFile;
    std::string screenshotFile;
    double screenshotAt = 0.0;
    std::string audioOut;
    bool stats = false;
    bool checkContent = false;
    // Reloads the content when its files change and respawns the level on screen.
    bool watch = false;
    // Opens the testers' level menu over the start screen.
    bool debugMenu = false;
    // No analytics file is written, whatever the player's setting.
    bool noAnalytics = false;
    bool version = false;
};

// Parses argv; on --help or a bad option prints and returns the exit code in `exitCode`.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);
