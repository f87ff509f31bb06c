// A completed level survives a kill of the process: it is saved when the result comes, not only
// on pause or quit.
#include "E2eSupport.h"
#include "RopeAndWallTaps.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

bool HasLevelResult(const fs::path& events) {
    for (const auto& e : ReadEvents(events))
        if (e["event"] == "level") return true;
    return false;
}

int SavedValue(const nlohmann::json& data, const std::string& name) {
    return static_cast<int>(nlohmann::json::parse(data[name].get<std::string>())["val"].get<double>());
}

TEST(SaveOnResult, AKilledProcessKeepsTheLevelItCompleted) {
    const fs::path dir = FreshDir("kill-after-win");
    const fs::path script = WriteFile(dir / "taps.jsonl", RopeAndWallTaps());
    const fs::path events = dir / "events.jsonl";
    const int entry = CatalogueEntry("Level08");

    // No stop condition: the run sits on the win screen (nothing taps continue) until it is killed.
    const pid_t pid =
        StartBowman({"--headless", "--fast", "--seed", "3", "--level", std::to_string(entry), "--data-dir",
                     (dir / "data").string(), "--events", events.string(), "--script", script.string()});
    ASSERT_GT(pid, 0);
    WaitFor([&] { return HasLevelResult(events); });
    // Killed once the save is on disk (its flush can take seconds on a busy disk), while the win
    // screen still waits for a tap that never comes.
    const fs::path saved = dir / "data" / "data.pv";
    const bool written = WaitFor(
        [&] {
            const auto data = nlohmann::json::parse(ReadAll(saved), nullptr, false);
            return data.is_object() && data.contains("CurrentLevel") &&
                   SavedValue(data, "CurrentLevel") == entry + 1;
        },
        20.0);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself before the kill";
    ASSERT_TRUE(HasLevelResult(events)) << ReadAll(events);
    ASSERT_TRUE(written) << "the completed level was never saved while the win screen waited";

    const std::string log = ReadAll(events);
    EXPECT_EQ(log.find("\"name\":\"OnContinue\""), std::string::npos) << "nothing else saved it";
    EXPECT_EQ(log.find("\"name\":\"OnQuit\""), std::string::npos);
    const auto data = nlohmann::json::parse(ReadAll(saved));
    EXPECT_EQ(SavedValue(data, "CurrentLevel"), entry + 1) << data.dump();
}

} // namespace
