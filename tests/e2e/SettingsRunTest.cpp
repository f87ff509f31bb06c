// The pause menu, the settings screen and what the game keeps between runs, played through the
// executable: taps on the screens' buttons, the save and the window's placement file, the
// analytics file, and the game installed into a prefix of its own.
#include "E2eSupport.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

using namespace E2e;

namespace {

// Ends in a slash, as does the path built from it below, so the tests append an object's name
// directly.
const std::string Screens = "Canvas/Game Screens/Settings Screens/";
const std::string SettingsRows = Screens + "Settings Screen/Content/";

// A member of data.pv, as the asset's own JSON.
nlohmann::json Saved(const fs::path& dataDir, const std::string& asset) {
    // The save is JSON whose members are strings holding JSON again, hence two parses:
    // "CurrentLevel":"{\"val\":3}" comes back as {"val":3}. The save is const, where operator[]
    // must not be given an absent key, so contains is asked first. An absent asset gives a null
    // value, and its ["val"] is null too, which fails a comparison instead of passing for a
    // default.
    const auto save = nlohmann::json::parse(ReadAll(dataDir / "data.pv"));
    return save.contains(asset) ? nlohmann::json::parse(save[asset].get<std::string>()) : nlohmann::json();
}

// The script line tapping a named object at `at` seconds.
std::string Tap(double at, const std::string& target) {
    // The newline ends the record, so calls can be joined with + into a whole script.
    return nlohmann::json{{"at", at}, {"tap", target}}.dump() + "\n";
}

// The taps run in pairs around two pauses: Escape at 1.0 and resume at 1.5, the HUD's button at
// 2.0 and quit at 2.5.
TEST(SettingsRun, ThePauseMenuAnswersWhilePausedAndItsButtonsResumePauseAndQuit) {
    const fs::path dir = FreshDir("pausemenu");
    // The raw string keeps its line breaks, so the two records and the taps appended to them each
    // stand on their own line.
    const fs::path script = WriteFile(dir / "taps.jsonl", R"({"at": 0.5, "tap": [270, 480]}
{"at": 1.0, "key": "Escape"}
)" + Tap(1.5, Screens + "Pause Menu/Content/Resume") + Tap(2.0, "Canvas/Game Screens/HUD/Content/Pause") +
                                                              Tap(2.5, Screens + "Pause Menu/Content/Quit"));
    const Result r = BowmanIn(dir, "--headless --seconds 10 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto pauses = r.OfKind("pause");
    // Quitting from the paused menu must not add a fourth event, such as a resume on the way out.
    ASSERT_EQ(pauses.size(), 3u) << "Escape, the menu's resume, the HUD's button";
    EXPECT_EQ(pauses[0]["paused"], true);
    EXPECT_EQ(pauses[1]["paused"], false);
    EXPECT_EQ(pauses[2]["paused"], true);
    EXPECT_EQ(pauses[0]["frame"], pauses[1]["frame"]) << "the resume was clicked with nothing ticking";
    EXPECT_NE(r.output.find("Activating state: PauseState"), std::string::npos);
    // The menu's quit ends the run as closing the window does, long before --seconds.
    ASSERT_EQ(r.Raises("OnQuit").size(), 1u);
    // The quit is tapped at 2.5 seconds of the script, so a smaller stamp also shows that the
    // game's clock stood still during the pauses.
    EXPECT_LT(r.Raises("OnQuit")[0]["unscaledTime"].get<double>(), 2.5);
}

// Both runs use the same directory: the first changes the settings through the screen, the second
// gets no script and can only know them from the data the first left behind.
TEST(SettingsRun, ChangesOnTheSettingsScreenTakeEffectAreSavedAndSurviveARestart) {
    const fs::path dir = FreshDir("settings");
    const fs::path script = WriteFile(
        dir / "taps.jsonl",
        Tap(0.5, Screens + "Menu Settings/Content/Settings") +
            Tap(0.7, SettingsRows + "Reduced Flashes/Toggle") +
            Tap(0.9, SettingsRows + "Master Volume/Less") + Tap(1.1, SettingsRows + "Master Volume/Less") +
            Tap(1.3, SettingsRows + "Analytics/Toggle") + Tap(1.5, SettingsRows + "Back"));
    const Result first = BowmanIn(dir, "--headless --seconds 2 --script '" + script.string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.Raises("OnStart").empty()) << "the settings button is not a tap to play";
    // One for each change: the flashes, two volume steps and the analytics. Opening the screen and
    // going back raise none.
    EXPECT_EQ(first.Raises("OnSettingsChanged").size(), 4u);
    EXPECT_NE(first.output.find("Activating state: MenuState"), std::string::npos);
    const fs::path data = dir / "data";
    EXPECT_EQ(Saved(data, "ReducedFlashes")["val"], true);
    // Two steps of 10% down from 100%. The tolerance allows for floating-point rounding in the
    // stepping and the saving.
    EXPECT_NEAR(Saved(data, "MasterVolume")["val"].get<double>(), 0.8, 1e-6);
    EXPECT_EQ(Saved(data, "AnalyticsOn")["val"], false);
    EXPECT_EQ(Saved(data, "CurrentLevel")["val"], 0) << "the progress is saved beside them";

    // The expected line differs from the defaults in just the three settings that were changed, so
    // it also shows that the others were left alone.
    const Result second = BowmanIn(dir, "--headless --fast --frames 30");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("settings: master 80%, effects 100%, vibration on, vibration strength 100%, "
                                 "reduced motion off, reduced flashes on, analytics off"),
              std::string::npos)
        << second.output;
}

// The first case is the control: it shows that the same run does write the file when nothing
// forbids it, without which its absence in the other two would prove nothing.
TEST(SettingsRun, NoAnalyticsFileIsWrittenWithTheOptionOrTheSetting) {
    struct Case {
        const char* name;
        std::string args;
        std::string save; // data.pv before the run; empty: none
        bool written;
    };
    const Case cases[] = {
        {"by default", "", "", true},
        {"--no-analytics", "--no-analytics", "", false},
        {"the setting off", "", R"({"AnalyticsOn":"{\"val\":false}"})", false},
    };
    for (const Case& c : cases) {
        // All cases share this directory name and rely on getting it empty: a leftover
        // analytics.jsonl would fail the two that expect none.
        const fs::path dir = FreshDir("analytics");
        fs::create_directories(dir / "data");
        if (!c.save.empty()) WriteFile(dir / "data" / "data.pv", c.save);
        const fs::path script = WriteFile(dir / "tap.jsonl", R"({"at": 0.5, "tap": [270, 480]})");
        const Result r =
            BowmanIn(dir, "--headless --fast --seconds 2 " + c.args + " --script '" + script.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
        // Guards the check below: the level did start, so a missing file is not merely a run with
        // nothing to report.
        ASSERT_EQ(r.Raises("OnStart").size(), 1u) << c.name << ": a level start is reported when allowed";
        EXPECT_EQ(fs::exists(dir / "data" / "analytics.jsonl"), c.written) << c.name;
    }
}

// With a window (SDL's offscreen driver, so no display is needed).
TEST(SettingsRun, TheWindowKeepsItsPlacementAndADamagedFileFallsBackWithoutTouchingTheSave) {
    const std::string env = "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen";
    // Neither value is what a new game starts with, so finding both after the run shows that the
    // save was kept and not replaced by a fresh one.
    const std::string progress = R"({"CurrentLevel":"{\"val\":3}","CurrentMoney":"{\"val\":250.0}"})";
    struct Case {
        const char* name;
        std::string placement; // window.json before the run
        int width, height;     // in window.json after it
        std::string screen;    // the game's area, as the log reports it
        bool warned;
    };
    // The game's area keeps the 540:960 shape of the default window: at a height of 540 its width
    // is 540 * 540 / 960 = 303.75, reported as 304. One bad member discards the whole placement,
    // so each faulty file ends with the default size.
    const Case cases[] = {
        // Landscape: the portrait area in the middle.
        {"remembered", R"({"width": 960, "height": 540, "fullscreen": false})", 960, 540, "304x540", false},
        {"not JSON", "{\"width\": 9", 540, 960, "540x960", true},
        {"out of range", R"({"width": 5, "height": 960})", 540, 960, "540x960", true},
        {"wrong kind", R"({"fullscreen": "yes"})", 540, 960, "540x960", true},
    };
    for (const Case& c : cases) {
        const fs::path dir = FreshDir("window");
        fs::create_directories(dir / "data");
        WriteFile(dir / "data" / "window.json", c.placement);
        WriteFile(dir / "data" / "data.pv", progress);
        const Result r = BowmanIn(dir, "--fast --frames 10", env);
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
        // The comma before and the line break after tie the match to the end of a log line, so the
        // same digits elsewhere do not count.
        EXPECT_NE(r.output.find(", " + c.screen + "\n"), std::string::npos) << c.name << "\n" << r.output;
        // Compared both ways: a damaged file must be reported, and a good one must not be.
        EXPECT_EQ(r.output.find("window.json:") != std::string::npos, c.warned) << c.name << "\n" << r.output;
        // This parse throws on broken JSON, so the case that began with a cut-off file also needs
        // the game to have written a whole one in its place.
        const auto placement = nlohmann::json::parse(ReadAll(dir / "data" / "window.json"));
        EXPECT_EQ(placement["width"], c.width) << c.name;
        EXPECT_EQ(placement["height"], c.height) << c.name;
        EXPECT_EQ(placement["fullscreen"], false) << c.name;
        EXPECT_EQ(Saved(dir / "data", "CurrentLevel")["val"], 3) << c.name;
        EXPECT_EQ(Saved(dir / "data", "CurrentMoney")["val"], 250.0) << c.name;
        EXPECT_FALSE(fs::exists(dir / "data" / "data.pv.corrupt")) << c.name;
        // A save from before the settings: each loads with its default.
        EXPECT_NE(r.output.find("settings: master 100%, effects 100%, vibration on, vibration strength 100%, "
                                "reduced motion off, reduced flashes off, analytics on"),
                  std::string::npos)
            << c.name;
    }
}

TEST(Install, TheInstalledGameFindsItsContentFromAnyDirectory) {
    const fs::path dir = FreshDir("install");
    const fs::path prefix = dir / "prefix";
    // The paths are quoted for the shell in case they hold spaces. The redirection to the log
    // comes before 2>&1, so errors land there too and can be shown if the install fails.
    const std::string install = std::string("'") + BOWMAN_CMAKE_COMMAND + "' --install '" + BOWMAN_BUILD_DIR +
                                "' --prefix '" + prefix.string() + "' > '" + (dir / "install.log").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadAll(dir / "install.log");
    ASSERT_TRUE(fs::is_regular_file(prefix / "bin" / "bowman"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "bowman" / "content" / "game.json"));
    const std::string entry = ReadAll(prefix / "share" / "applications" / "bowman.desktop");
    // The entry names the executable by its full path under the prefix, so it depends on the
    // prefix given at install time.
    EXPECT_NE(entry.find("Exec=\"" + (prefix / "bin" / "bowman").string() + "\""), std::string::npos)
        << entry;
    // A bare name, without path or extension, is looked up in the icon theme, which is why the
    // picture has to lie under hicolor in the directory of its size. The line break rejects a
    // longer value such as bowman.png.
    EXPECT_NE(entry.find("Icon=bowman\n"), std::string::npos) << entry;
    int w = 0, h = 0, channels = 0;
    const fs::path icon = prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "bowman.png";
    ASSERT_TRUE(stbi_info(icon.string().c_str(), &w, &h, &channels)) << icon;
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);

    // Run from a directory that holds nothing of the game.
    fs::create_directories(dir / "elsewhere");
    // The cd happens in the shell that popen starts, so the test's own working directory stays as
    // it is. popen passes on standard output alone, hence 2>&1 to catch errors as well.
    const std::string run =
        "cd '" + (dir / "elsewhere").string() + "' && '" + (prefix / "bin" / "bowman").string() +
        "' --headless --fast --frames 30 --data-dir '" + (dir / "data").string() + "' 2>&1";
    FILE* pipe = popen(run.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads until the game closes its end. Waiting for it first could hang, since a full pipe
    // blocks the writer.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    // pclose gives the wait status, which is 0 only for a normal exit with code 0.
    ASSERT_EQ(pclose(pipe), 0) << output;
    // The path must be the installed copy, as finding the source tree's content would also let the
    // game run.
    EXPECT_NE(output.find("Content: " + (prefix / "share" / "bowman" / "content").string()),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Scene scenes/main.json:"), std::string::npos) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
}

} // namespace

namespace {

TEST(Version, NamesTheGameAndEachLibraryItRunsOn) {
    const Result r = Bowman("version", "--version");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The leading line breaks make each library begin a line of its own. Versions are cut after
    // the major number, or after bowman's 0, so minor updates do not fail the test.
    for (const char* line : {"bowman 0.", "\nSDL 2.", "\nBullet 3.", "\nOpenAL Soft 1.", "\nOpenSSL 3."})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << " in\n" << r.output;
    EXPECT_EQ(r.output.find("unknown"), std::string::npos) << r.output;
    EXPECT_TRUE(r.events.empty()) << "nothing runs";
}

} // namespace
