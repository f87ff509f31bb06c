#include "E2eSupport.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace E2e;

namespace {

// The level the saved-data file holds; fails the test unless it is a whole save.
int LevelIn(const fs::path& file) {
    const std::string text = ReadAll(file);
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        return nlohmann::json::parse(doc.at("CurrentLevel").get<std::string>()).at("val").get<int>();
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "the killed game left a save that does not load: " << e.what() << "\n" << text;
        return -1;
    }
}

// The saved level, or -1 while there is none to read.
int PeekLevel(const fs::path& file) {
    try {
        const nlohmann::json doc = nlohmann::json::parse(ReadAll(file));
        return nlohmann::json::parse(doc.at("CurrentLevel").get<std::string>()).at("val").get<int>();
    } catch (const nlohmann::json::exception&) {
        return -1;
    }
}

} // namespace

// The game killed at random moments of an autoplay run, which saves at every level result: each
// start finds a whole save, never a damaged one, with a level no lower than the last, and the
// levels won between the kills move it on.
TEST(Game, KilledAtARandomMomentAHundredTimesItAlwaysLeavesASaveThatLoads) {
    const fs::path dir = FreshDir("killed");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    WriteFile(data / "data.pv", R"({"CurrentLevel":"{\"val\":7}","CurrentMoney":"{\"val\":3.5}"})");
    const std::string exe = std::string(BOWMAN_BIN_DIR) + "/bowman";
    const std::string dataArg = data.string(), logArg = (dir / "log.txt").string();

    std::mt19937 rng(29);
    const int first = 7;
    int level = first;
    for (int round = 0; round < 100; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(exe.c_str(), exe.c_str(), "--headless", "--fast", "--autoplay", "--levels", "100000",
                  "--data-dir", dataArg.c_str(), "--log", logArg.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (round % 10 == 9) {
            // Every tenth run is let win a level (levels take from a fraction of a second to a
            // few seconds) and killed just after its save.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (PeekLevel(data / "data.pv") <= level && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 50));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 300));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game ended before it was killed";
        const int now = LevelIn(data / "data.pv");
        EXPECT_GE(now, level) << "round " << round;
        level = now;
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
                << "round " << round << ": a start found the save damaged";
    }
    EXPECT_GE(level, first + 10) << "each tenth run won a level";
}
