// The parts of the executable that need no window: options, scripts, statistics, the event log.
#include "ContentLocation.h"
#include "EventLog.h"
#include "FrameStats.h"
#include "Options.h"
#include "Script.h"
#include "core/SimpleEvent.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Platform;

namespace {

// Runs ParseOptions on a made-up command line. The program name goes in front because argv[0] is
// not an option, and both output streams are captured so that refusals and help text don't clutter
// the test log; `printed`, when given, receives stdout followed by stderr.
std::optional<Options> Parse(std::vector<std::string> args, int& exitCode, std::string* printed = nullptr) {
    args.insert(args.begin(), "bowman");
    std::vector<char*> argv;
    // The pointers are taken only after the insert above, which may move the strings. They point
    // into `args`, so they hold until this function returns.
    for (std::string& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto o = ParseOptions(static_cast<int>(argv.size()), argv.data(), exitCode);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    if (printed) *printed = out + err;
    return o;
}

// Builds a small install tree per case and asks for the content directory as seen from build/bin.
// The first three cases drop one candidate at a time from the front, so each shows which place
// wins over those that remain.
TEST(ContentLocation, LooksBesideTheProgramThenTheInstalledDataThenTheBuildsSourceTree) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::vector<std::string> contentDirs; // relative to the root; each gets a game.json
        bool buildCache;                      // root/build/CMakeCache.txt names root/src
        std::string expected;                 // relative to the root; empty: none found
    };
    // The last two cases find nothing: one has a cache naming a source tree that was never filled,
    // the other has just the empty folder beside the program and no cache.
    const std::vector<Case> cases = {
        {"beside the program",
         {"build/bin/content", "build/share/bowman/content", "src/content"},
         true,
         "build/bin/content"},
        {"installed", {"build/share/bowman/content", "src/content"}, true, "build/share/bowman/content"},
        {"build directory", {"src/content"}, true, "src/content"},
        {"a build whose source tree has no content", {}, true, ""},
        {"a content folder without game.json does not count", {}, false, ""},
    };
    for (const Case& c : cases) {
        TempDir root;
        // Since this folder exists in every case, the later places can be reached only if a folder
        // lacking game.json is passed over.
        fs::create_directories(root.path() / "build/bin/content"); // empty unless a case fills it
        for (const std::string& dir : c.contentDirs) {
            fs::create_directories(root.path() / dir);
            std::ofstream(root.path() / dir / "game.json") << "{}";
        }
        if (c.buildCache)
            std::ofstream(root.path() / "build/CMakeCache.txt")
                << "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\nBowman_SOURCE_DIR:STATIC="
                << (root.path() / "src").string() << "\n";
        const fs::path found = FindContentDirectory(root.path() / "build/bin");
        // An empty path stands for "not found". It must not be joined to the root, because that
        // would yield the root directory itself as the expected result.
        EXPECT_EQ(found, c.expected.empty() ? fs::path() : (root.path() / c.expected).lexically_normal())
            << c.name;
    }
}

// The values differ from one another, so one that lands in the wrong field shows up as a mismatch.
TEST(Options, EveryOptionReadsIntoItsField) {
    int code = -1;
    auto o = Parse({"--headless",   "--fast",
                    "--seed",       "42",
                    "--data-dir",   "d",
                    "--content",    "c",
                    "--scene",      "sandbox",
                    "--frames",     "120",
                    "--seconds",    "2.5",
                    "--events",     "e.jsonl",
                    "--log",        "l.txt",
                    "--screenshot", "s.png",
                    "--at",         "1.5",
                    "--audio-out",  "a.wav",
                    "--stats",      "--check-content",
                    "--levels",     "5",
                    "--record",     "r.jsonl"},
                   code);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless && o->fast && o->stats && o->checkContent);
    EXPECT_EQ(o->seed, 42);
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->contentDir, "c");
    EXPECT_EQ(o->scene, "sandbox");
    EXPECT_EQ(o->frames, 120);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(o->eventsFile, "e.jsonl");
    EXPECT_EQ(o->logFile, "l.txt");
    EXPECT_EQ(o->screenshotFile, "s.png");
    EXPECT_DOUBLE_EQ(o->screenshotAt, 1.5);
    EXPECT_EQ(o->audioOut, "a.wav");
    EXPECT_EQ(o->levels, 5);
    EXPECT_EQ(o->recordFile, "r.jsonl");
    // The bot's skill is optional, perfect when not given; no bot without the flag.
    EXPECT_EQ(o->autoplay, "");
    EXPECT_EQ(Parse({"--autoplay=casual"}, code)->autoplay, "casual");
    // The bare flag is followed by another option on purpose: its skill comes only after an equals
    // sign, so `--headless` must be read as an option of its own and not taken as the skill.
    auto bare = Parse({"--autoplay", "--headless"}, code);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->autoplay, "perfect");
    EXPECT_TRUE(bare->headless);
}

// Covers zero and negative limits, text that is not a number, non-finite values and numbers too
// large for their type: 1e20 exceeds even a 64-bit integer and 1e400 exceeds a double. `--at` is
// also refused on its own, without a screenshot to time.
TEST(Options, BadCommandLinesAreRefusedWithAnExitCode) {
    const std::vector<std::vector<std::string>> bad = {{"--frames", "0"},
                                                       {"--frames", "x"},
                                                       {"--frames", "1e20"},
                                                       {"--frames", "99999999999999999999"},
                                                       {"--seconds", "-1"},
                                                       {"--seconds", "nan"},
                                                       {"--seconds", "inf"},
                                                       {"--seconds", "1e400"},
                                                       {"--seconds", "0"},
                                                       {"--screenshot", "s.png", "--at", "nan"},
                                                       {"--screenshot", "s.png", "--at", "-inf"},
                                                       {"--at", "2"},
                                                       {"--seed", "many"},
                                                       {"--autoplay=expert"},
                                                       {"--levels", "0"},
                                                       {"--script", "/no/such/file.jsonl"},
                                                       {"--nonsense"}};
    for (const auto& args : bad) {
        // Starting from 0 means the refusal itself has to set a failing code.
        int code = 0;
        std::string printed;
        EXPECT_FALSE(Parse(args, code, &printed)) << args.back();
        EXPECT_NE(code, 0) << args.back();
        EXPECT_LT(printed.size(), 200u) << "a short reason, no 309-digit bound: " << printed;
    }
    // Help also returns no options, but with code 0. Starting from -1 proves that the parser wrote
    // it, so a caller must look at the code to tell help from an error.
    int code = -1;
    EXPECT_FALSE(Parse({"--help"}, code));
    EXPECT_EQ(code, 0);
}

TEST(Script, ReadsEveryActionAndTiming) {
    std::vector<std::string> errors;
    const auto script = Script::Parse(R"(# a comment
{"at": 1.5, "tap": [270, 480]}

{"frame": 90, "down": {"x": 10, "y": 20}, "pointer": 2}
{"at": 2, "up": "Canvas/Panel/Button"}
{"at": 3, "key": "Escape"}
{"at": 4, "keyDown": "F12"}
{"at": 9, "quit": true}
)",
                                      "s.jsonl", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    const auto& steps = script->steps();
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[0].action, ScriptStep::Action::Tap);
    EXPECT_EQ(*steps[0].point, Vector2(270, 480));
    EXPECT_EQ(steps[1].frame, 90);
    EXPECT_EQ(steps[1].pointer, 2);
    EXPECT_EQ(steps[2].target, "Canvas/Panel/Button");
    EXPECT_EQ(steps[3].key, KeyCode::Escape);
    EXPECT_EQ(steps[4].action, ScriptStep::Action::KeyDown);
    EXPECT_EQ(steps[5].action, ScriptStep::Action::Quit);
}

// Each case breaks one rule and must give exactly one error, with the file name and line number in
// front of the reason.
TEST(Script, EveryBadLineIsReportedWithItsNumber) {
    // The large integers guard against silent narrowing: 4294967297 is 2^32 + 1 and would become
    // pointer 1 in 32 bits, while 18446744073709551615 is 2^64 - 1 and would turn into -1 as a
    // signed number.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"tap": [1, 2]})", "exactly one of"},
        {R"({"at": 1, "frame": 3, "tap": [1, 2]})", "exactly one of"},
        {R"({"at": 1})", "exactly one action"},
        {R"({"at": 1, "tap": [1, 2], "up": [1, 2]})", "exactly one action"},
        {R"({"at": -1, "tap": [1, 2]})", "0 or more"},
        {R"({"at": 1, "tap": [1]})", "screen point"},
        {R"({"at": 1, "key": "Hyper"})", "unknown key"},
        {R"({"at": 1, "tap": [1, 2], "speed": 3})", "unknown key \"speed\""},
        {R"({"at": 1, "tap": [1, 2])", "not JSON"},
        {R"({"at": 1e400, "tap": [1, 2]})", "not JSON: [json.exception.out_of_range.406] number overflow"},
        {R"({"frame": 18446744073709551615, "tap": [1, 2]})", "\"frame\" must be a frame number"},
        {R"({"at": 1, "tap": [1, 2], "pointer": 4294967297})", "\"pointer\" must be a pointer number"},
        {R"([1, 2])", "a JSON object"},
    };
    for (const auto& [line, reason] : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(Script::Parse("\n" + line + "\n", "bad.jsonl", errors)) << line;
        ASSERT_EQ(errors.size(), 1u) << line;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(errors[0].rfind("bad.jsonl:2: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
    }
}

// Plays a script against a real engine and records what reaches the pointer handler. It checks
// both kinds of timing, by frame and by seconds, and that a tap is a press followed by a release
// on the next step.
TEST(Script, StepsFireWhenDueAndTapsReachTheirTargets) {
    Engine engine;
    Screen::SetSize(540, 960);
    InputModule& input = engine.AddModule<InputModule>();
    std::vector<PointerEvent> seen;
    input.SetPointerHandler([&](const PointerEvent& e) { seen.push_back(e); });
    UIModule::Get().SetScreenSize({540, 960});
    // The canvas is held while its components are attached and released once it has both of them.
    SceneObject& canvasObject = engine.scene().CreateHeld("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    engine.scene().Release(canvasObject);
    SceneObject& button = engine.scene().CreateObject("Button", &canvasObject.transform());
    RectTransform& rect = button.AddComponent<RectTransform>();
    // Both anchors sit a quarter across the bottom edge: 0.25 * 540 = 135, plus the anchored
    // offset (0, 100), gives the tap position (135, 100) expected below.
    rect.SetAnchorMin({0.25f, 0.0f});
    rect.SetAnchorMax({0.25f, 0.0f});
    rect.SetSizeDelta({100, 50});
    rect.SetAnchoredPosition({0, 100});

    std::vector<std::string> errors;
    auto script = Script::Parse(R"({"frame": 2, "tap": "Canvas/Button"}
{"at": 0.03, "down": [5, 6]}
{"at": 0.03, "tap": "Canvas/Missing"}
)",
                                "s.jsonl", errors);
    ASSERT_TRUE(script);
    std::vector<int> fired;
    // Delivery comes before the tick, so a step sees the frame number and clock left by the
    // previous tick. The first call therefore runs at frame 0 and the third at frame 2, with 2/60
    // s on the clock.
    auto step = [&] {
        script->Deliver(engine.time().frameCount, engine.time().unscaledTime, engine.scene(), input,
                        [&](const ScriptStep& s, std::optional<Vector2>) { fired.push_back(s.line); });
        engine.Tick(1.0f / 60.0f);
    };
    step(); // frame 0, 0 s
    step(); // frame 1
    // The second step ran at 1/60 s, about 0.017, which is still short of both the 0.03 s and the
    // frame 2 deadlines.
    EXPECT_TRUE(seen.empty());
    step(); // frame 2 (0.033 s): the tap's press, and the press at 0.03 s
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(seen[0].position, Vector2(135, 100)); // a quarter across, 100 units up
    EXPECT_EQ(seen[1].position, Vector2(5, 6));
    step();
    // Just one release arrives, from the tap. The scripted `down` is a press alone and stays down
    // until a script says otherwise.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_TRUE(script->finished()) << "a missing target is reported and dropped";
}

// A target without a RectTransform is placed by projecting its world position through the main
// camera. No position is returned when the object is behind the camera or outside the screen.
TEST(Script, A3DObjectIsTappedWhereTheCameraSeesIt) {
    Engine engine;
    Screen::SetSize(540, 960);
    SceneObject& cam = engine.scene().CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    SceneObject& box = engine.scene().CreateObject("Box");
    box.transform().SetPosition({1, 2, 0});
    box.AddComponent<MeshFilter>().primitive = PrimitiveType::Box;
    box.AddComponent<MeshRenderer>();
    const auto p = ScreenPositionOf(box);
    ASSERT_TRUE(p);
    const Vector3 expected = camera.WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(p->x, expected.x, 1e-3f);
    EXPECT_NEAR(p->y, expected.y, 1e-3f);
    box.transform().SetPosition({0, 0, -20}); // behind the camera
    EXPECT_FALSE(ScreenPositionOf(box));
    // In front of the camera but past an edge: a tap there would reach no widget at all.
    for (const Vector3 past :
         {Vector3(30, 0, 0), Vector3(-30, 0, 0), Vector3(0, 40, 0), Vector3(0, -40, 0)}) {
        box.transform().SetPosition(past);
        EXPECT_FALSE(ScreenPositionOf(box)) << past.x << ", " << past.y;
    }
}

TEST(FrameStats, MeanAndNinetyNinthPercentileByNearestRankWithinOnePercent) {
    std::vector<double> ms;
    for (int i = 1; i <= 200; ++i)
        ms.push_back(i);
    // The values 1 to 200 average 100.5, and the nearest rank for 99 % is 0.99 * 200 = 198, which
    // is also the value at that rank. The percentile is allowed 1 % of error, the mean is not.
    const auto s = FrameStats::Summarise(ms);
    EXPECT_DOUBLE_EQ(s.mean, 100.5);
    EXPECT_NEAR(s.p99, 198.0, 198.0 * 0.01);
    const std::vector<double> one = {7.0};
    EXPECT_DOUBLE_EQ(FrameStats::Summarise(one).p99, 7.0);
    // No samples must give 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(FrameStats::Summarise({}).mean, 0.0);
    // A long run with rare slow frames: 1 % at 40 ms sits exactly on the 99th rank.
    FrameStats::Histogram h;
    // Of two million frames 20,000 are slow, so rank 1,980,000 is the last fast one and the
    // percentile must stay near 0.25; one rank further would read 40. The tiny spread keeps the
    // fast frames from all being equal.
    for (int i = 0; i < 2'000'000; ++i)
        h.Add(i % 100 == 0 ? 40.0 : 0.25 + 1e-7 * (i % 1000));
    EXPECT_EQ(h.count(), 2'000'000u);
    EXPECT_NEAR(h.Summarise().p99, 0.25, 0.25 * 0.01);
    // The slow frames still show in the mean: 0.2475 + 0.4 = 0.6475 ms.
    EXPECT_NEAR(h.Summarise().mean, 0.99 * 0.25 + 0.01 * 40.0, 1e-3);
}

TEST(FrameStats, LogicIsWhatPhysicsAndRenderingLeave) {
    FrameStats stats;
    stats.BeginFrame();
    // Times go in as seconds and come out as milliseconds. With 10 ms in total, 4 ms of rendering
    // and no physics recorded, 6 ms are left for logic.
    stats.EndFrame(0.010, 0.004);
    EXPECT_NEAR(stats.total().mean, 10.0, 1e-9);
    EXPECT_NEAR(stats.render().mean, 4.0, 1e-9);
    EXPECT_NEAR(stats.physics().mean, 0.0, 1e-9);
    EXPECT_NEAR(stats.logic().mean, 6.0, 1e-9);
    const std::string report = stats.Report(1.0);
    for (const char* row : {"frames 1", "frame ", "logic ", "physics ", "render "})
        EXPECT_NE(report.find(row), std::string::npos) << row;
}

TEST(EventLog, OneLinePerChannelRaiseWithFrameAndBothClocks) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from writing to one file.
    const fs::path path =
        fs::temp_directory_path() / ("bowman-events-" + std::to_string(getpid()) + ".jsonl");
    Engine engine;
    Norvane::Systems::Core::Events::SimpleEvent channel;
    channel.SetName("OnStart");
    {
        std::string error;
        auto log = EventLog::Open(path.string(), error);
        ASSERT_TRUE(log) << error;
        // At half speed the two clocks part: three frames of 1/60 s make 0.05 s unscaled but 0.025
        // s scaled, so swapping the two fields would be noticed.
        engine.time().timeScale = 0.5f;
        engine.AdvanceFrames(3);
        // The channel raise is logged without a call to the log, whereas the tap is written
        // explicitly; both share one file, in the order they happened.
        channel.Invoke();
        log->Write("tap", {{"x", 1.0}});
    }
    channel.Invoke(); // after the log is closed: not recorded, and nothing dangles
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // Removed before the first assertion on its lines, so a failure there leaves no file behind.
    fs::remove(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "channel");
    EXPECT_EQ(lines[0]["name"], "OnStart");
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_NEAR(lines[0]["unscaledTime"].get<double>(), 0.05, 1e-6);
    EXPECT_NEAR(lines[0]["time"].get<double>(), 0.025, 1e-6);
    EXPECT_EQ(lines[1]["event"], "tap");
    EXPECT_EQ(lines[1]["x"], 1.0);
}

} // namespace
