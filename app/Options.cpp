#include "Options.h"

#include <CLI/CLI.hpp>

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App app{"Bowman: tap to loose arrows, clear each encounter, reach the end of the level."};
    app.add_flag("--headless", o.headless, "Run without a window (no rendering, null audio)");
    app.add_flag("--fast", o.fast, "Tick fixed 1/60 s frames as fast as the machine allows");
    app.add_option("--data-dir", o.dataDir, "Directory for saved data (default: the user's data directory)");
    auto* frames = app.add_option("--frames", "Stop after this many frames")->check(CLI::PositiveNumber);
    auto* seconds =
        app.add_option("--seconds", "Stop after this many seconds of game time")->check(CLI::PositiveNumber);
    app.add_option("--log", o.logFile, "Also write the log to this file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    }
    if (*frames) o.frames = frames->as<int64_t>();
    if (*seconds) o.seconds = seconds->as<double>();
    return o;
}
