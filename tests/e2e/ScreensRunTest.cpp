// The main scene's screens played through the executable: the testers' menu, by its option
// and by its hidden gesture.
#include "E2eSupport.h"

#include <gtest/gtest.h>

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
    taps += R"({"at": 3.0, "tap": "Canvas/Game Screens/Debug Menu/Content/Selector/List/Template"})"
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
