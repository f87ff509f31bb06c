// The first level played through the executable: scripted taps at the enemies' heads clear
// every encounter, the finish completes the level, and continue brings the second level.
#include "E2eSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace E2e;

namespace {

const std::string Head = "Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/"
                         "mixamorig:Neck/mixamorig:Head";

std::string TapAt(double at, const std::string& encounter, const std::string& enemy) {
    return "{\"at\": " + std::to_string(at) + ", \"tap\": \"Level parent/Level01/" + encounter + "/" + enemy +
           "/" + Head + "\"}\n";
}

// Line numbers of the log's lines that `pick` accepts.
template <class Pick> std::vector<size_t> Lines(const Result& r, Pick pick) {
    std::vector<size_t> out;
    for (size_t i = 0; i < r.events.size(); ++i)
        if (pick(r.events[i])) out.push_back(i);
    return out;
}

TEST(CombatRun, ScriptedTapsClearTheFirstLevelAndContinueSpawnsTheNext) {
    const fs::path dir = FreshDir("combat");
    const fs::path script =
        WriteFile(dir / "taps.jsonl",
                  "{\"at\": 0.5, \"tap\": [540, 960]}\n" + TapAt(5.0, "Encounter 1", "Enemy A") +
                      TapAt(5.8, "Encounter 1", "Enemy B") + TapAt(13.0, "Encounter 2", "Enemy A") +
                      TapAt(13.8, "Encounter 2", "Enemy B") + TapAt(14.6, "Encounter 2", "Enemy C") +
                      TapAt(21.6, "Encounter 3", "Enemy A") + TapAt(22.4, "Encounter 3", "Enemy B") +
                      "{\"at\": 30, \"tap\": \"Canvas/Game Screens/Win Screen/Content/Continue\"}\n");
    const Result r =
        Bowman("combat", "--headless --fast --seed 3 --seconds 31 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // Slow motion starts, the group's kills follow, the last kill clears the group, and the
    // finish completes the level after the last group.
    const auto slow = r.RaiseLines("OnSlowMotionStart");
    const auto kills = r.RaiseLines("OnEnemyKill");
    const auto clears = r.RaiseLines("OnTargetGroupClear");
    const auto complete = r.RaiseLines("OnLevelComplete");
    const auto result = Lines(r, [](const nlohmann::json& e) { return e["event"] == "level"; });
    ASSERT_EQ(kills.size(), 7u);
    ASSERT_EQ(clears.size(), 3u);
    ASSERT_EQ(complete.size(), 1u);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_FALSE(slow.empty());
    EXPECT_LT(slow.front(), kills[0]);
    // The clear is raised inside the last kill's death, before its kill channel.
    EXPECT_EQ(r.events[clears[0]]["frame"], r.events[kills[1]]["frame"]);
    EXPECT_LT(kills[0], clears[0]);
    EXPECT_LT(clears[0], kills[2]);
    EXPECT_TRUE(std::any_of(slow.begin(), slow.end(), [&](size_t i) {
        return i > clears[0] && i < kills[2];
    })) << "the second encounter starts its own slow motion";
    EXPECT_EQ(r.events[clears[1]]["frame"], r.events[kills[4]]["frame"]);
    EXPECT_LT(kills[3], clears[1]);
    EXPECT_EQ(r.events[clears[2]]["frame"], r.events[kills[6]]["frame"]);
    EXPECT_LT(kills[5], clears[2]);
    EXPECT_LT(clears[2], complete[0]);
    EXPECT_EQ(r.events[result[0]]["result"], "complete");
    EXPECT_EQ(r.events[result[0]]["level"], 0);

    // Every shot flew at the enemy tapped, every death was a head shot at slowed time, and each
    // clear came after its group's kills.
    const auto shots = r.OfKind("shot");
    ASSERT_EQ(shots.size(), 7u);
    for (const auto& s : shots) {
        EXPECT_FALSE(s["target"].is_null());
        EXPECT_NEAR(s["aim"][1].get<double>(), 1.6, 0.05) << "aimed at the head";
    }
    const auto deaths = r.OfKind("death");
    ASSERT_EQ(deaths.size(), 7u);
    for (const auto& d : deaths) {
        EXPECT_TRUE(d["headShot"].get<bool>());
        EXPECT_NEAR(d["timeScale"].get<double>(), 0.2, 1e-4);
    }
    std::vector<std::string> names;
    for (const auto& d : deaths)
        names.push_back(d["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Enemy A", "Enemy B", "Enemy A", "Enemy B", "Enemy C",
                                               "Enemy A", "Enemy B"}));
    // Each clear ends slow motion after its delay of real time, though time runs at 0.2.
    const auto ends = r.Raises("OnSlowMotionEnd");
    ASSERT_GE(ends.size(), 4u); // the spawn's, then one per clear
    EXPECT_NEAR(ends[1]["unscaledTime"].get<double>() - r.events[clears[0]]["unscaledTime"].get<double>(),
                1.0, 0.03);

    // Continue spawned the next level, and the advanced number was saved on quit.
    ASSERT_EQ(r.Raises("OnContinue").size(), 1u);
    EXPECT_EQ(r.Raises("OnLevelSpawned").size(), 2u);
    const auto data = nlohmann::json::parse(ReadAll(r.dir / "data" / "data.pv"));
    EXPECT_EQ(nlohmann::json::parse(data["CurrentLevel"].get<std::string>())["val"], 1);
}

TEST(CombatRun, TheSecondLevelFromLevelOptionLeadsToTheThird) {
    const fs::path dir = FreshDir("second");
    // Each group's taps come after its slow motion begins.
    const std::vector<std::pair<double, std::string>> taps = {
        {4.5, "Encounter 1/Enemy A"},  {5.3, "Encounter 1/Enemy B"},  {13.1, "Encounter 2/Enemy A"},
        {13.9, "Encounter 2/Enemy B"}, {21.5, "Encounter 3/Enemy B"}, {22.3, "Encounter 3/Enemy C"},
        {23.1, "Encounter 3/Enemy A"}};
    std::string text = "{\"at\": 0.5, \"tap\": [540, 960]}\n";
    for (const auto& [at, enemy] : taps)
        text += "{\"at\": " + std::to_string(at) + ", \"tap\": \"Level parent/Level02/" + enemy + "/" + Head +
                "\"}\n";
    text += "{\"at\": 31, \"tap\": \"Canvas/Game Screens/Win Screen/Content/Continue\"}\n"
            "{\"at\": 31.5, \"tap\": \"Level parent/" +
            CatalogueTemplate(2) + "/Path\"}\n";
    const fs::path script = WriteFile(dir / "taps.jsonl", text);
    const Result r =
        Bowman("second", "--headless --fast --seconds 32 --level 1 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The handler's own spawn, then entry 1 in its place.
    EXPECT_EQ(r.Raises("OnLevelSpawned").size(), 3u);
    const auto results = r.OfKind("level");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["level"], 1);
    EXPECT_EQ(r.OfKind("death").size(), taps.size());
    // Level number 2 shows the third entry: its path is on screen after continue.
    const auto played = r.OfKind("script");
    ASSERT_EQ(played.size(), taps.size() + 3);
    EXPECT_TRUE(played.back().contains("x")) << CatalogueTemplate(2) << " was spawned";
    const auto data = nlohmann::json::parse(ReadAll(r.dir / "data" / "data.pv"));
    EXPECT_EQ(nlohmann::json::parse(data["CurrentLevel"].get<std::string>())["val"], 2);
}

} // namespace
