// A completed level survives a kill of the process: it is saved when the result comes, not only
// on pause or quit.
#include "E2eSupport.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

using namespace E2e;

namespace {

const std::string Spine = "Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1";

bool EventsHoldLevelResult(const fs::path& events) {
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":\"level\"") != std::string::npos) return true;
    return false;
}

int SavedValue(const nlohmann::json& data, const std::string& name) {
    return static_cast<int>(nlohmann::json::parse(data[name].get<std::string>())["val"].get<double>());
}

TEST(SaveOnResult, AKilledProcessKeepsTheLevelItCompleted) {
    const fs::path dir = FreshDir("kill-after-win");
    const std::string encounter = "Level parent/Level08/Encounter 1/";
    const fs::path script = WriteFile(dir / "taps.jsonl", "{\"at\": 0.5, \"tap\": [540, 960]}\n"
                                                          "{\"at\": 5.0, \"tap\": \"" +
                                                              encounter + "Rope Climber/Enemy/" + Spine +
                                                              "\"}\n"
                                                              "{\"at\": 8.0, \"tap\": \"" +
                                                              encounter + "Pinned/Enemy/" + Spine + "\"}\n");
    const fs::path events = dir / "events.jsonl";
    const int entry = CatalogueEntry("Level08");

    // No stop condition: the run sits on the win screen (nothing taps continue) until it is killed.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string bin = std::string(BOWMAN_BIN_DIR) + "/bowman";
        const std::string level = std::to_string(entry);
        const std::string data = (dir / "data").string();
        execl(bin.c_str(), bin.c_str(), "--headless", "--fast", "--seed", "3", "--level", level.c_str(),
              "--data-dir", data.c_str(), "--events", events.c_str(), "--script", script.c_str(), "--log",
              (dir / "log.txt").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!EventsHoldLevelResult(events) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A few frames later, while the win screen waits for a tap.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself before the kill";
    ASSERT_TRUE(EventsHoldLevelResult(events)) << ReadAll(dir / "log.txt");

    const std::string events_text = ReadAll(events);
    EXPECT_EQ(events_text.find("\"name\":\"OnContinue\""), std::string::npos) << "nothing else saved it";
    EXPECT_EQ(events_text.find("\"name\":\"OnQuit\""), std::string::npos);
    const auto data = nlohmann::json::parse(ReadAll(dir / "data" / "data.pv"));
    EXPECT_EQ(SavedValue(data, "CurrentLevel"), entry + 1) << data.dump();
}

} // namespace
