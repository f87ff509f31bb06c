// --watch on a copy of the content: a faulty change is shown while the running level carries on,
// a good one replaces the content and brings the level back.
#include "E2eSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace E2e;

namespace {

size_t Count(const std::vector<nlohmann::json>& events, const std::string& kind,
             const std::string& name = "") {
    size_t n = 0;
    for (const auto& e : events)
        n += e["event"] == kind &&
             (name.empty() || e.value("name", "") == name || e.value("result", "") == name);
    return n;
}

// The level file holding template `name`, relative to `content`, and its JSON.
std::pair<std::string, nlohmann::json> LevelFile(const fs::path& content, const std::string& name) {
    for (const auto& entry : fs::directory_iterator(content / "levels")) {
        auto json = nlohmann::json::parse(ReadAll(entry.path()), nullptr, false);
        if (json.is_discarded() || !json.contains("assets")) continue;
        for (const auto& asset : json["assets"])
            if (asset.value("type", "") == "Template" && asset.value("name", "") == name)
                return {"levels/" + entry.path().filename().string(), json};
    }
    throw std::runtime_error("no level file holds " + name);
}

// `json` with the level template's root node changed by `edit`.
std::string Edited(nlohmann::json json, const std::string& name,
                   const std::function<void(nlohmann::json&)>& edit) {
    for (auto& asset : json["assets"])
        if (asset.value("type", "") == "Template" && asset.value("name", "") == name) edit(asset);
    return json.dump(2);
}

TEST(Watch, AFaultyChangeIsShownOverTheLastGoodContentAndAGoodOneRespawnsTheLevel) {
    const fs::path dir = FreshDir("watch");
    const fs::path content = dir / "content";
    fs::copy(fs::path(BOWMAN_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path events = dir / "events.jsonl";
    const fs::path log = dir / "log.txt";
    const auto [levelFile, original] = LevelFile(content, "Level02");

    const pid_t pid =
        StartBowman({"--headless", "--fast", "--watch", "--seed", "2", "--level",
                     std::to_string(CatalogueEntry("Level02")), "--content", content.string(), "--data-dir",
                     (dir / "data").string(), "--events", events.string(), "--log", log.string()});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return Count(ReadEvents(events), "channel", "OnAllSystemsHandled") > 0; }));
    // The level --level asks for follows the first spawn within frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const size_t spawnedBefore = Count(ReadEvents(events), "channel", "OnLevelSpawned");

    // A key no node has: the check refuses the file, and the fault is shown with its place.
    WriteFile(content / levelFile,
              Edited(original, "Level02", [](nlohmann::json& root) { root["nmae"] = "x"; }));
    ASSERT_TRUE(WaitFor([&] { return Count(ReadEvents(events), "content", "fault") > 0; }, 20.0));
    const auto afterFault = ReadEvents(events);
    nlohmann::json fault;
    for (const auto& e : afterFault)
        if (e["event"] == "content") fault = e;
    EXPECT_NE(fault["shown"].get<std::string>().find(levelFile), std::string::npos) << fault.dump();
    EXPECT_NE(fault["shown"].get<std::string>().find("nmae"), std::string::npos) << fault.dump();
    EXPECT_EQ(Count(afterFault, "channel", "OnLevelSpawned"), spawnedBefore) << "the old content runs on";

    // Mended, with the level a little taller: the content reloads and the level is spawned again.
    WriteFile(content / levelFile, Edited(original, "Level02", [](nlohmann::json& root) {
                  root["scale"] = {1.0, 1.0, 1.01};
              }));
    ASSERT_TRUE(WaitFor([&] { return Count(ReadEvents(events), "content", "reloaded") > 0; }, 20.0));
    ASSERT_TRUE(WaitFor([&] {
        const auto now = ReadEvents(events);
        return Count(now, "channel", "OnAllSystemsHandled") > 1 &&
               Count(now, "channel", "OnLevelSpawned") > spawnedBefore;
    }));

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find(levelFile + ": "), std::string::npos) << "the fault is logged with its file";
    EXPECT_NE(text.find("Content reloaded"), std::string::npos);
    // The level spawned after the reload is the one that was on screen.
    const auto all = ReadEvents(events);
    for (const auto& e : all)
        if (e["event"] == "content" && e["result"] == "reloaded") {
            EXPECT_EQ(e["level"], CatalogueEntry("Level02"));
        }
}

} // namespace
