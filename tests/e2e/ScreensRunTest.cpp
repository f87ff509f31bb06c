// The main scene's screens played through the executable: the testers' menu by its option and
// by its hidden gesture, and the first level from the start screen through the tutorial's hint
// and the win screen to the next level, with screenshots of what the player reads.
#include "E2eSupport.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

using namespace E2e;

namespace {

TEST(ScreensRun, TheDebugMenuOpensByItsOptionOrByFiveQuickTapsInTheCornerAndSpawnsTheChosenLevel) {
    const Result byOption = Bowman("debug-option", "--headless --seconds 1 --debug-menu");
    ASSERT_EQ(byOption.exitCode, 0) << byOption.output;
    EXPECT_NE(ReadAll(byOption.dir / "data" / "bowman.log").find("Activating state: DebugState"),
              std::string::npos);
    // The tutorial remembers across runs whether a level has been completed.
    const auto saved = nlohmann::json::parse(ReadAll(byOption.dir / "data" / "data.pv"));
    EXPECT_EQ(nlohmann::json::parse(saved["TutorialComplete"].get<std::string>())["val"], false);

    const fs::path dir = FreshDir("debug-gesture");
    // Slow taps in the corner do nothing; five quick ones open the menu, whose first button
    // spawns its level and closes it; the start screen never saw a tap.
    std::string taps;
    for (double at : {0.3, 0.9, 1.5, 2.0, 2.1, 2.2, 2.3, 2.4})
        taps += R"({"at": )" + std::to_string(at) + R"(, "tap": [20, 940]})" + "\n";
    taps += R"({"at": 3.0, "tap": "Canvas/Game Screens/Debug Menu/Content/Selector/List/Column 1/Template"})"
            "\n";
    const fs::path script = WriteFile(dir / "taps.jsonl", taps);
    const Result r = Bowman("debug-gesture", "--headless --seconds 3.5 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = ReadAll(r.dir / "data" / "bowman.log");
    const size_t opened = log.find("Activating state: DebugState");
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_EQ(log.find("Activating state: DebugState", opened + 1), std::string::npos);
    const auto spawned = r.Raises("OnLevelSpawned");
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_GT(spawned[1]["unscaledTime"].get<double>(), 3.0);
    EXPECT_TRUE(r.Raises("OnStart").empty());
    EXPECT_NE(log.find("Activating state: MenuState", opened), std::string::npos);
}

} // namespace

namespace {

const std::string Head = "Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/"
                         "mixamorig:Neck/mixamorig:Head";

// Start, the first encounter's two enemies, the second's three, the third's two, then continue on
// the win screen.
std::string FirstLevelTaps() {
    std::string s = "{\"at\": 0.5, \"tap\": [270, 480]}\n";
    const std::pair<double, const char*> taps[] = {
        {5.0, "Encounter 1/Enemy A"},  {5.8, "Encounter 1/Enemy B"},  {13.0, "Encounter 2/Enemy A"},
        {13.8, "Encounter 2/Enemy B"}, {14.6, "Encounter 2/Enemy C"}, {21.6, "Encounter 3/Enemy A"},
        {22.4, "Encounter 3/Enemy B"}};
    for (const auto& [at, enemy] : taps)
        s += "{\"at\": " + std::to_string(at) + ", \"tap\": \"Level parent/Level01/" + enemy + "/" + Head +
             "\"}\n";
    return s + "{\"at\": 30, \"tap\": \"Canvas/Game Screens/Win Screen/Content/Continue\"}\n";
}

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Pixels within `tolerance` of `rgb` in the rectangle [x0, x1) × [y0, y1), top-left origin.
    int Count(int x0, int y0, int x1, int y1, std::array<int, 3> rgb, int tolerance = 40) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
                n += std::abs(px[i] - rgb[0]) + std::abs(px[i + 1] - rgb[1]) + std::abs(px[i + 2] - rgb[2]) <=
                     tolerance;
            }
        return n;
    }
};

Shot ScreenshotAt(const std::string& name, const fs::path& script, double at) {
    const fs::path png = FreshDir(name) / (name + ".png");
    const Result r =
        Bowman(name,
               "--headless --fast --seed 3 --seconds " + std::to_string(at + 0.5) + " --script '" +
                   script.string() + "' --screenshot '" + png.string() + "' --at " + std::to_string(at),
               "SDL_VIDEODRIVER=offscreen");
    Shot s;
    int channels = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &s.w, &s.h, &channels, 3);
    EXPECT_TRUE(data) << r.output;
    if (data) s.px.assign(data, data + size_t(s.w * s.h * 3));
    stbi_image_free(data);
    return s;
}

TEST(ScreensRun, TheFirstLevelTeachesThroughItsHintsThenWinsAndContinuesAndTheTutorialIsNotShownAgain) {
    const fs::path dir = FreshDir("first-level");
    const fs::path script = WriteFile(dir / "taps.jsonl", FirstLevelTaps());
    const Result r =
        Bowman("first-level", "--headless --fast --seed 3 --seconds 31 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The hint pauses the action until the next touch, which resumes it in the same frame.
    const auto pauses = r.Raises("OnTutorialPause");
    const auto resumes = r.Raises("OnTutorialResume");
    ASSERT_EQ(pauses.size(), 1u);
    ASSERT_EQ(resumes.size(), 1u);
    const auto touches = r.Raises("OnTouchDown");
    const auto resumedBy = std::find_if(touches.begin(), touches.end(), [&](const nlohmann::json& t) {
        return t["frame"] == resumes[0]["frame"];
    });
    EXPECT_NE(resumedBy, touches.end());
    EXPECT_GT(resumes[0]["unscaledTime"].get<double>(), pauses[0]["unscaledTime"].get<double>());

    // The walking hint comes as the bowman sets off, without pausing him, and goes when the
    // first encounter begins.
    const auto walk = r.Raises("OnTutorialWalkStep");
    const auto slow = r.Raises("OnSlowMotionStart");
    ASSERT_EQ(walk.size(), 1u);
    ASSERT_FALSE(slow.empty());
    EXPECT_GT(walk[0]["unscaledTime"].get<double>(), r.Raises("OnStart")[0]["unscaledTime"].get<double>());
    EXPECT_LT(walk[0]["unscaledTime"].get<double>(), slow[0]["unscaledTime"].get<double>());

    // The win screen comes after the finish, and its continue spawns the next level and saves.
    ASSERT_EQ(r.Raises("OnLevelComplete").size(), 1u);
    const std::string log = ReadAll(r.dir / "data" / "bowman.log");
    const size_t won = log.find("Activating state: WinState");
    ASSERT_NE(won, std::string::npos);
    EXPECT_NE(log.find("Activating state: MenuState", won), std::string::npos);
    ASSERT_EQ(r.Raises("OnContinue").size(), 1u);
    EXPECT_EQ(r.Raises("OnLevelSpawned").size(), 2u);
    const auto saved = nlohmann::json::parse(ReadAll(r.dir / "data" / "data.pv"));
    EXPECT_EQ(nlohmann::json::parse(saved["TutorialComplete"].get<std::string>())["val"], true);
    const float money = nlohmann::json::parse(saved["CurrentMoney"].get<std::string>())["val"];
    EXPECT_GE(money, 159.0f);
    EXPECT_LE(money, 390.0f);

    // The first level again, on the save of that run: no hint, and the taps still shoot.
    const fs::path again = FreshDir("first-level-again");
    fs::create_directories(again / "data");
    fs::copy_file(r.dir / "data" / "data.pv", again / "data" / "data.pv");
    const std::string command =
        std::string(BOWMAN_BIN_DIR) + "/bowman --data-dir '" + (again / "data").string() + "' --events '" +
        (again / "events.jsonl").string() + "' --headless --fast --seed 3 --level 0 --seconds 8 --script '" +
        script.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int pausesAgain = 0, killsAgain = 0;
    std::ifstream events(again / "events.jsonl");
    for (std::string line; std::getline(events, line);) {
        const auto e = nlohmann::json::parse(line);
        pausesAgain += e["event"] == "channel" && e["name"] == "OnTutorialPause";
        killsAgain += e["event"] == "channel" && e["name"] == "OnEnemyKill";
    }
    EXPECT_EQ(pausesAgain, 0);
    EXPECT_GT(killsAgain, 0);
}

TEST(ScreensRun, TheHudTheHintAndTheWinScreenShowTheirTexts) {
    if (const std::string why = WhyNothingDraws(); !why.empty()) GTEST_SKIP() << why;
    const fs::path script = WriteFile(FreshDir("shots") / "taps.jsonl", FirstLevelTaps());
    const std::array<int, 3> gold{255, 212, 92}, white{255, 255, 255};
    // Paused on the hint: the level, the money, the hint's caption.
    const Shot hud = ScreenshotAt("hud", script, 5.5);
    ASSERT_EQ(hud.w, 540);
    EXPECT_GT(hud.Count(30, 40, 200, 90, white), 200) << "LEVEL 1";
    EXPECT_GT(hud.Count(360, 40, 520, 90, gold), 150) << "$0.00";
    EXPECT_GT(hud.Count(40, 775, 500, 840, white), 400) << "TAP THE ENEMY TO SHOOT";
    const Shot win = ScreenshotAt("win", script, 29.5);
    EXPECT_GT(win.Count(30, 190, 510, 250, gold), 800) << "LEVEL COMPLETE";
    EXPECT_GT(win.Count(130, 735, 410, 790, white), 300) << "CONTINUE";
    EXPECT_GT(win.Count(190, 585, 350, 640, white), 150) << "the total";
}

} // namespace
