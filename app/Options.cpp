/*
 * Turns the command line into one Options value with CLI11. Most options are bound straight to its
 * fields and filled while the arguments are parsed; those that may be absent are copied in
 * afterwards, so an empty optional means the option was not given. The validators judge an
 * argument by its text alone and return a message to refuse it or an empty string to accept it.
 * Help and bad options both leave the parse by an exception, which becomes an exit code and no
 * Options.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// CLI11's own range checks print the bounds of a double in full and let "nan" through.
CLI::Validator Seconds(bool zeroAllowed) {
    return CLI::Validator(
        [zeroAllowed](std::string& text) -> std::string {
            // from_chars stops at the first character that does not fit, so the end must be the
            // end of the text: "1.5s" reads 1.5, stops at the "s" and is refused. A value outside
            // a double's range, such as "1e999", comes back through `ec`.
            double value = 0.0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool whole = ec == std::errc() && end == text.data() + text.size();
            // "nan" and "inf" are valid input to from_chars, and every comparison with a nan is
            // false, so only the isfinite test stops it.
            if (!whole || !std::isfinite(value) || value < 0.0 || (!zeroAllowed && value == 0.0))
                return "'" + text + "' is not a number of seconds" +
                       (zeroAllowed ? ", 0 or more" : " above 0");
            return {};
        },
        zeroAllowed ? "SECONDS>=0" : "SECONDS>0");
}

// Whole-text rule as in Seconds, for an integer: "1e3" stops at the "e", "0" falls below 1, and
// 9223372036854775808 is one past the int64_t maximum and sets `ec`.
CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int64_t value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value < 1)
                return "'" + text + "' is not a number of frames from 1 to " +
                       std::to_string(std::numeric_limits<int64_t>::max());
            return {};
        },
        "FRAMES>0");
}

// Counts in int, the type of Options::levels, so 2147483648 is refused here with the allowed range
// in the message.
CLI::Validator LevelCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value < 1)
                return "'" + text + "' is not a number of levels from 1 to " +
                       std::to_string(std::numeric_limits<int>::max());
            return {};
        },
        "LEVELS>0");
}

} // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App app{"Bowman: tap to loose arrows, clear each encounter, reach the end of the level."};
    app.add_flag("--headless", o.headless, "Run without a window (no rendering, null audio)");
    app.add_flag("--fast", o.fast, "Tick fixed 1/60 s frames as fast as the machine allows");
    // A plain int for CLI11 to write to; its 0 cannot tell "--seed 0" from no seed, so the
    // option's handle is kept to ask later.
    int seedValue = 0;
    auto* seed =
        app.add_option("--seed", seedValue, "Seed of the game's random numbers (default: from the clock)");
    app.add_option("--data-dir", o.dataDir, "Directory for saved data (default: the user's data directory)");
    app.add_option("--content", o.contentDir, "Content directory (default: the game's content/)");
    app.add_option(
        "--scene", o.scene,
        "Scene of the content's scenes/ folder to start in (default: the one game.json names, else main)");
    int levelValue = 0;
    auto* level =
        app.add_option("--level", levelValue,
                       "Play catalogue entry N (the level number is set to N, as the level selector does)")
            ->check(CLI::NonNegativeNumber);
    // No variable is bound to these two: the option keeps the checked text, and it is converted
    // after the parse.
    auto* frames = app.add_option("--frames", "Stop after this many frames")->check(FrameCount());
    auto* seconds = app.add_option("--seconds", "Stop after this many seconds of play (unscaled time)")
                        ->check(Seconds(false));
    int levelsValue = 0;
    auto* levels =
        app.add_option("--levels", levelsValue, "Stop after this many level results")->check(LevelCount());
    // The braces give the value a bare --autoplay stores. As a flag it takes another skill only
    // after an equals sign, as in --autoplay=casual; a separate word is not read as its value.
    app.add_flag("--autoplay{perfect}", o.autoplay,
                 "Let a bot play through the input a finger uses: perfect (default), casual or idle")
        ->check(CLI::IsMember({"perfect", "casual", "idle"}));
    app.add_option("--record", o.recordFile,
                   "Write every pointer and key event as a --script file that the same --seed replays");
    app.add_option("--script", o.scriptFile, "Timed pointer and key events, one JSON object a line")
        ->check(CLI::ExistingFile);
    app.add_option("--events", o.eventsFile, "Write one JSON line per channel raise (and other events) here");
    app.add_option("--log", o.logFile, "Also write the log to this file");
    // The handle is kept so that --at can require --screenshot; a time without a picture to save
    // is a parse error.
    auto* shot = app.add_option("--screenshot", o.screenshotFile, "Save the frame at --at seconds as a PNG");
    app.add_option("--at", o.screenshotAt,
                   "Seconds of play before the screenshot (default 0: the first frame)")
        ->check(Seconds(true))
        ->needs(shot);
    app.add_option("--audio-out", o.audioOut, "Write everything played to this WAV file");
    app.add_flag("--stats", o.stats, "Print frame statistics at the end");
    app.add_flag("--debug-menu", o.debugMenu, "Open the level menu over the start screen");
    app.add_flag("--watch", o.watch,
                 "Reload the content when one of its files changes and respawn the level; a faulty change "
                 "is shown and the last good content keeps running");
    app.add_flag("--no-analytics", o.noAnalytics, "Write no analytics, whatever the settings say");
    app.add_flag("--version", o.version, "Print the game's version and its libraries', then exit");
    app.add_flag("--check-content", o.checkContent, "Load and check every content file and scene, then exit");
    // --help also arrives here as a ParseError. exit() prints the help or the error and returns
    // the matching code, 0 for help. `exitCode` is written only on this path.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    }
    // An option handle tests true when it was given, whatever its value, so "--level 0" sets level
    // to 0 while leaving it out keeps the optional empty.
    if (*seed) o.seed = seedValue;
    if (*level) o.level = levelValue;
    if (*levels) o.levels = levelsValue;
    if (*frames) o.frames = frames->as<int64_t>();
    if (*seconds) o.seconds = seconds->as<double>();
    return o;
}
