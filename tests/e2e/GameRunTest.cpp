// The executable on the shipped content: start-up, saving, scripted taps, pausing, the content
// check and the statistics.
#include "E2eSupport.h"
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

using namespace E2e;

namespace {

// One short run with a fixed seed is judged by three traces it leaves: the text log, the save file
// and the raised events. The exit code is asserted first because the rest means little after a
// failed run.
TEST(Game, StartsLogsItsStartUpQuitsAndLeavesTheSaveFile) {
    const Result r = Bowman("start", "--headless --frames 120 --seed 7");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = ReadAll(r.dir / "data" / "bowman.log");
    // The log file opens with the version, the renderer and the audio device.
    const size_t version = log.find("Bowman 0.1.0, seed 7");
    const size_t renderer = log.find("Renderer: none (headless)");
    const size_t audio = log.find("Audio: null");
    ASSERT_NE(version, std::string::npos) << log;
    EXPECT_LT(version, renderer);
    EXPECT_LT(renderer, audio);
    // The left search finds the first newline of the whole log, the right one the first newline
    // after the version text. They agree only when no line break comes before the version.
    EXPECT_EQ(log.find('\n'), log.find("\n", version)) << "the version is the first line";
    for (const char* line :
         {"Awake event invoked", "ALL systems handled!", "LevelHandler </color> Initialization BEGIN!",
          "LevelHandler</color> Initialization END!", "Quit event invoked"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    const std::string saved = ReadAll(r.dir / "data" / "data.pv");
    const auto data = nlohmann::json::parse(saved);
    // A saved value is JSON kept as text inside the outer JSON, such as "{\"val\":0}", so it is
    // parsed twice: once for the file and once for the string under its key.
    EXPECT_EQ(nlohmann::json::parse(data["CurrentLevel"].get<std::string>())["val"], 0);
    EXPECT_TRUE(data.contains("CurrentMoney"));

    ASSERT_EQ(r.Raises("OnAwake").size(), 1u);
    ASSERT_EQ(r.Raises("OnLevelSpawned").size(), 1u);
    ASSERT_EQ(r.Raises("OnQuit").size(), 1u);
    // The quit event carries the frame count reached, so it equals the --frames argument.
    EXPECT_EQ(r.Raises("OnQuit")[0]["frame"], 120);
    EXPECT_TRUE(r.Raises("OnStart").empty()) << "nobody tapped to play";
}

// Three taps go in and are shared out: one becomes OnStart, the other two OnTouchDown. Sizes are
// asserted before indexing, as the lists would otherwise be read past their end.
TEST(Game, TapToPlayRaisesStartAndLaterTapsReachTheInputArea) {
    const fs::path dir = FreshDir("script");
    const fs::path script = WriteFile(dir / "taps.jsonl", R"({"at": 0.5, "tap": [270, 300]}
{"at": 1.0, "tap": [270, 300]}
{"at": 1.5, "tap": [100, 700]}
)");
    const Result r = Bowman("play", "--headless --seconds 2 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto starts = r.Raises("OnStart");
    ASSERT_EQ(starts.size(), 1u);
    // A step is applied in the frame after its time (that frame is stamped a frame later), and a
    // click lands on the release, one frame after the press.
    constexpr double frame = 1.0 / 60.0;
    // Expected is 0.5 + 2/60, about 0.533 s. The tolerance of 0.005 s is under a third of a frame
    // (0.0167 s), so an event one frame early or late fails.
    EXPECT_NEAR(starts[0]["unscaledTime"].get<double>(), 0.5 + 2 * frame, 0.005);
    // The start screen takes the first tap; once it is gone the area behind takes the others.
    const auto touches = r.Raises("OnTouchDown");
    ASSERT_EQ(touches.size(), 2u);
    // A touch is reported on the press rather than the release, hence one frame of delay here and
    // not two: about 1.017 s.
    EXPECT_NEAR(touches[0]["unscaledTime"].get<double>(), 1.0 + frame, 0.005);
    EXPECT_NEAR(touches[1]["unscaledTime"].get<double>(), 1.5 + frame, 0.005);
    EXPECT_EQ(r.OfKind("script").size(), 3u);
}

// The first tap names its target by hierarchy path and the second gives a point, so both ways of
// aiming a script step are covered, along with the order in which button, area and scene receive a
// press.
TEST(Game, SandboxButtonRaisesItsChannelAndOtherTapsReachTheAreaAndTheScene) {
    const fs::path dir = FreshDir("sandbox");
    const fs::path script = WriteFile(dir / "taps.jsonl", R"({"at": 0.5, "tap": "Canvas/Panel/Button"}
{"at": 1.0, "tap": [270, 560]}
)");
    const Result r =
        Bowman("sandbox", "--headless --scene sandbox --seconds 1.5 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto pressed = r.Raises("SandboxButtonPressed");
    ASSERT_EQ(pressed.size(), 1u) << r.output;
    // The press is applied in the frame after its time, the click on the release a frame later.
    constexpr double frame = 1.0 / 60.0;
    EXPECT_NEAR(pressed[0]["unscaledTime"].get<double>(), 0.5 + 2 * frame, 0.005);
    const auto touched = r.Raises("SandboxAreaTouched");
    ASSERT_EQ(touched.size(), 1u) << "the button keeps its tap from the area behind it";
    EXPECT_NEAR(touched[0]["unscaledTime"].get<double>(), 1.0 + frame, 0.005);
    // Every press is also cast into the scene; the second one lands on the road.
    const auto hits = r.Raises("SandboxRayHit");
    // The number of hits is left open, because the press on the button is cast into the scene too
    // and may or may not strike something. Only the last hit is tied to a known tap, the one at
    // 1.0 s.
    ASSERT_FALSE(hits.empty());
    EXPECT_NEAR(hits.back()["unscaledTime"].get<double>(), 1.0 + frame, 0.005);
    const auto pulses = r.OfKind("haptic");
    ASSERT_EQ(pulses.size(), hits.size()) << "each hit in the scene is felt as a light pulse";
    EXPECT_EQ(pulses.back()["kind"], "impulse");
    EXPECT_EQ(pulses.back()["type"], "Light");
    // The pulse must come in the very frame of its hit, not merely at a similar time.
    EXPECT_EQ(pulses.back()["frame"], hits.back()["frame"]);
    const auto taps = r.OfKind("script");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]["target"], "Canvas/Panel/Button");
    // The script event reports the point that the named target was resolved to, which is how a tap
    // given by name can be checked against a position.
    EXPECT_NEAR(taps[0]["x"].get<double>(), 270.0, 1.0) << "the button is centred";
}

// The same key toggles: the first Escape pauses at 0.5 s, the second resumes at 1.0 s. The run
// lasts until 1.5 s, so both steps fall inside it.
TEST(Game, EscapePausesAndResumesThroughTheLifecycleChannelsAndSaves) {
    const fs::path dir = FreshDir("pause");
    const fs::path script = WriteFile(dir / "keys.jsonl", R"({"at": 0.5, "key": "Escape"}
{"at": 1.0, "key": "Escape"}
)");
    const Result r = Bowman("pause", "--headless --seconds 1.5 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(r.Raises("OnPause").size(), 1u);
    ASSERT_EQ(r.Raises("OnResume").size(), 1u);
    const auto pauses = r.OfKind("pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["paused"], true);
    EXPECT_EQ(pauses[1]["paused"], false);
    // Nothing ticks while paused: the frame count stands still over the half second.
    EXPECT_EQ(pauses[0]["frame"], pauses[1]["frame"]);
    EXPECT_NE(r.output.find("Pause event invoked with value: True"), std::string::npos);
    EXPECT_NE(r.output.find("Pause event invoked with value: False"), std::string::npos);
    EXPECT_TRUE(fs::exists(r.dir / "data" / "data.pv"));
}

TEST(Game, AnOutputThatCannotBeWrittenFailsTheRun) {
    const fs::path dir = FreshDir("outputs");
    // The four runs share this command and one data directory. Paths are in single quotes because
    // the line goes through a shell, and the trailing space separates the arguments appended for
    // each case.
    const std::string bowman = std::string(BOWMAN_BIN_DIR) +
                               "/bowman --headless --fast --frames 30 --data-dir '" +
                               (dir / "data").string() + "' ";
    // Two kinds of failure are covered for both outputs. A path under a missing directory cannot
    // be opened at all, while /dev/full opens normally and then refuses the data with a "no space
    // left" error, which shows up only on writing or flushing.
    const std::pair<std::string, std::string> cases[] = {
        {"--audio-out '" + (dir / "no" / "such" / "dir.wav").string() + "'", "Audio: cannot write"},
        {"--audio-out /dev/full", "could not be written completely"},
        {"--events /dev/full", "could not be written completely"},
        {"--events '" + (dir / "no" / "such" / "events.jsonl").string() + "'",
         "cannot create the events file"},
    };
    for (const auto& [args, reason] : cases) {
        std::string output;
        // The redirection folds stderr into the pipe, so the reason is found whichever stream it
        // is printed on.
        FILE* pipe = popen((bowman + args + " 2>&1").c_str(), "r");
        ASSERT_TRUE(pipe);
        char buffer[4096];
        // The pipe is read to its end before pclose waits for the process; a child with much to
        // print could otherwise block on a full pipe.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        const int status = pclose(pipe);
        // An exit by signal is mapped to -1, so a crash cannot pass for the expected exit code 1.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << args << "\n" << output;
        EXPECT_NE(output.find(reason), std::string::npos) << args << "\n" << output;
    }
}

// All runs use the same directory. After the second run the kept log is seed 1 and the current one
// seed 2; the third must replace both, leaving seeds 2 and 3. Two runs would not show that an
// existing kept log is overwritten.
TEST(Game, TheLastRunsLogIsKeptNextToTheNewOne) {
    const fs::path dir = FreshDir("logs");
    ASSERT_EQ(BowmanIn(dir, "--headless --frames 5 --seed 1").exitCode, 0);
    ASSERT_EQ(BowmanIn(dir, "--headless --frames 5 --seed 2").exitCode, 0);
    ASSERT_EQ(BowmanIn(dir, "--headless --frames 5 --seed 3").exitCode, 0);
    const std::string previous = ReadAll(dir / "data" / "bowman.prev.log");
    const std::string current = ReadAll(dir / "data" / "bowman.log");
    EXPECT_NE(previous.find("seed 2"), std::string::npos) << previous;
    EXPECT_EQ(previous.find("seed 3"), std::string::npos) << previous;
    EXPECT_NE(current.find("seed 3"), std::string::npos) << current;
    EXPECT_EQ(current.find("seed 2"), std::string::npos) << current;
}

// Escape at frame 30 is never followed by a second one, so the frame count stays at 30 and cannot
// reach 120. The run must still finish, and cleanly, instead of waiting for frames that do not
// come.
TEST(Game, AFramesRunPausedForGoodStillEnds) {
    const fs::path dir = FreshDir("pausedframes");
    const fs::path script = WriteFile(dir / "keys.jsonl", "{\"frame\": 30, \"key\": \"Escape\"}\n");
    const Result r =
        Bowman("pausedframes", "--headless --fast --frames 120 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(r.Raises("OnPause").size(), 1u);
    ASSERT_EQ(r.Raises("OnQuit").size(), 1u);
    EXPECT_EQ(r.Raises("OnQuit")[0]["frame"], 30) << "nothing ticked while paused";
}

TEST(Game, ContentCheckPassesOnTheShippedContentAndNamesEachFault) {
    const Result ok = Bowman("check", "--check-content");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("content ok: "), std::string::npos) << ok.output;
    EXPECT_NE(ok.output.find("2 scenes"), std::string::npos) << ok.output;

    const Result bad =
        Bowman("broken", std::string("--check-content --content '") + BOWMAN_TEST_CONTENT_DIR + "/broken'");
    EXPECT_EQ(bad.exitCode, 1);
    // The fault is named by file and then by its place inside the document; the slash after the
    // colon begins that place.
    EXPECT_NE(bad.output.find("broken/levels/level03.json: /"), std::string::npos) << bad.output;
}

// The lines of the check's list of gameplay components no level or scene uses.
std::vector<std::string> UnusedComponents(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream in(output);
    // The heading turns collecting on, each line indented by two spaces is an entry, and the first
    // other line turns it off. An entry "  SetParentOnAwake" is returned as "SetParentOnAwake";
    // without a heading the result is empty.
    bool inList = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("gameplay components no level or scene uses") != std::string::npos)
            inList = true;
        else if (inList && line.rfind("  ", 0) == 0)
            out.push_back(line.substr(2));
        else
            inList = false;
    }
    return out;
}

// A small content tree covers three cases: a component placed directly in the scene, one reached
// through a template the scene refers to, and one in a template that nothing places. Only the last
// counts as unused.
TEST(Game, ContentCheckListsTheGameplayComponentsNothingReaches) {
    const fs::path dir = FreshDir("unused-components");
    WriteFile(dir / "game.json", R"({ "assets": ["props.json"], "scene": "scenes/main.json" })");
    WriteFile(dir / "props.json", R"({ "assets": [
  { "type": "Template", "name": "Placed", "components": [ { "type": "EnemyPhone" } ] },
  { "type": "Template", "name": "Forgotten", "components": [ { "type": "SetParentOnAwake" } ] } ] })");
    fs::create_directories(dir / "scenes");
    WriteFile(dir / "scenes/main.json", R"({ "objects": [
  { "name": "Level", "components": [ { "type": "EnableOnEvent" } ],
    "children": [ { "template": "@Placed", "name": "Phone" } ] } ] })");

    const Result r = Bowman("unused-components", "--check-content --content '" + dir.string() + "'");
    // An unused component is reported but is no fault, so the check still succeeds.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> unused = UnusedComponents(r.output);
    auto listed = [&](const std::string& name) {
        return std::find(unused.begin(), unused.end(), name) != unused.end();
    };
    EXPECT_TRUE(listed("SetParentOnAwake")) << r.output;
    EXPECT_FALSE(listed("EnableOnEvent")) << r.output;
    EXPECT_FALSE(listed("EnemyPhone")) << r.output;
    EXPECT_FALSE(listed("Light")) << "engine components are not gameplay components";
    EXPECT_FALSE(listed("ButtonElement")) << "abstract bases cannot be placed";
}

// A gameplay component that the check lists as unused fails this test, so a new one needs a place
// in a shipped level or scene.
TEST(Game, TheShippedContentUsesEveryGameplayComponent) {
    const Result r = Bowman("all-components-used", "--check-content");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(UnusedComponents(r.output), std::vector<std::string>{}) << r.output;
}

TEST(Game, AContentTypeTheGameDoesNotRegisterFailsTheCheckByName) {
    // A type no library of the game registers.
    const fs::path dir = FreshDir("unregistered-content");
    WriteFile(dir / "game.json", R"({ "assets": ["props.json"] })");
    WriteFile(dir / "props.json", R"({ "assets": [
  { "type": "Template", "name": "Road", "components": [ { "type": "RoadPainter" } ] } ] })");

    const Result r = Bowman("unregistered", "--check-content --content '" + dir.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The location counts from zero: first asset, its first component, the type field. The
    // template is checked although this content has no scene that places it.
    EXPECT_NE(r.output.find("props.json: /assets/0/components/0/type: unknown type \"RoadPainter\""),
              std::string::npos)
        << r.output;
}

TEST(Game, AMissingSceneOrABadScriptStopsWithAReason) {
    const Result scene = Bowman("noscene", "--headless --frames 5 --scene nowhere");
    EXPECT_EQ(scene.exitCode, 1);
    EXPECT_NE(scene.output.find("No scene"), std::string::npos) << scene.output;

    const fs::path dir = FreshDir("badscript");
    const fs::path script = WriteFile(dir / "bad.jsonl", "{\"at\": 1}\n");
    const Result bad = Bowman("badscript", "--headless --frames 5 --script '" + script.string() + "'");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("bad.jsonl:1: give exactly one action"), std::string::npos) << bad.output;
}

TEST(Game, StatsReportFramesAndTheSplitOfEachFrame) {
    const Result r = Bowman("stats", "--headless --scene sandbox --frames 90 --stats");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("frames 90 in"), std::string::npos) << r.output;
    // The leading newline and trailing space pin each name to the start of a line as a whole word,
    // so "frames 90 in" does not count as the "frame" row.
    for (const char* row : {"\nframe ", "\nlogic ", "\nphysics ", "\nrender "})
        EXPECT_NE(r.output.find(row), std::string::npos) << row;
}

TEST(Game, AudioOutRecordsTheSandboxAmbienceForExactlyTheTimePlayed) {
    const Result r = Bowman("audio", "--headless --scene sandbox --seconds 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The recording goes into the first run's directory, which is there once that run has ended.
    const fs::path wav = r.dir / "ambience.wav";
    // --fast runs far quicker than real time; the recording still holds the simulated 1.5 s.
    const Result rec = Bowman("record", "--headless --fast --scene sandbox --seconds 1.5 --audio-out '" +
                                            wav.string() + "'");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    Platform::WavData data;
    std::string error;
    ASSERT_TRUE(Platform::ReadWavFile(wav.string(), data, error)) << error;
    // The length may be off by at most one frame.
    EXPECT_NEAR(data.seconds(), 1.5, 1.0 / 60.0);
    double sum = 0.0;
    for (float s : data.samples)
        sum += static_cast<double>(s) * s;
    // The root mean square is used because samples swing to both sides of zero and a plain average
    // could cancel out. Dividing by at least 1 keeps an empty recording at 0, which then fails the
    // loudness check instead of giving NaN.
    const double rms = std::sqrt(sum / std::max<size_t>(data.samples.size(), 1));
    EXPECT_GT(rms, 0.01) << "the looping ambience is heard";
}

} // namespace
