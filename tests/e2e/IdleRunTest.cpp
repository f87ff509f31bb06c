// A bowman who never shoots: on each of the first levels the shooters' bullets kill him, the
// level fails a moment later, and the saved level number stays where it was.
#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

struct IdleCase {
    const char* name;
    const char* levelOption;
    int level;
};

class IdleRun : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleRun, EndsInLevelFailedWithTheSavedLevelUnchanged) {
    const IdleCase& c = GetParam();
    const fs::path dir = FreshDir(std::string("idle-") + c.name);
    // The start screen's button is the only tap.
    const fs::path script = WriteFile(dir / "start.jsonl", "{\"at\": 0.5, \"tap\": [540, 960]}\n");
    const Result r =
        Bowman(std::string("idle-") + c.name, std::string("--headless --fast --seed 3 --seconds 20 ") +
                                                  c.levelOption + " --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    EXPECT_TRUE(r.OfKind("shot").empty());
    // Three bullets, one point each.
    const auto hits = r.OfKind("playerHit");
    ASSERT_EQ(hits.size(), 3u);
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i]["by"], "bullet");
        EXPECT_EQ(hits[i]["health"].get<double>(), 2.0 - static_cast<double>(i));
    }
    const auto died = r.Raises("OnPlayerDie");
    const auto failed = r.Raises("OnLevelFailed");
    ASSERT_EQ(died.size(), 1u);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(died[0]["frame"], hits[2]["frame"]) << "death at the third hit";
    EXPECT_NEAR(failed[0]["time"].get<double>() - died[0]["time"].get<double>(), 0.15, 1.5 / 60.0)
        << "0.15 s of game time later";
    EXPECT_TRUE(r.Raises("OnLevelComplete").empty());
    const auto results = r.OfKind("level");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "failed");
    EXPECT_EQ(results[0]["level"], c.level);

    const auto data = nlohmann::json::parse(ReadAll(r.dir / "data" / "data.pv"));
    EXPECT_EQ(nlohmann::json::parse(data["CurrentLevel"].get<std::string>())["val"], c.level);
}

// On the first level the tutorial's hint stops the action until a touch, the shooters with it: a
// bowman who never touches stands there unharmed, the hint still up.
TEST(IdleRun, TheFirstHintHoldsTheShootersUntilATouch) {
    const fs::path dir = FreshDir("idle-hint");
    const fs::path script = WriteFile(dir / "start.jsonl", "{\"at\": 0.5, \"tap\": [540, 960]}\n");
    const Result r =
        Bowman("idle-hint", "--headless --fast --seed 3 --seconds 20 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(r.Raises("OnTutorialPause").size(), 1u) << r.output;
    EXPECT_TRUE(r.Raises("OnTutorialResume").empty());
    EXPECT_TRUE(r.OfKind("playerHit").empty());
    EXPECT_TRUE(r.Raises("OnLevelFailed").empty());
}

// The fail screen (shown a moment after the fall, on slowed game time) restarts the same level;
// the next start tap sets him walking into the same bullets.
TEST(IdleRun, RestartOnTheFailScreenPlaysTheSameLevelAgain) {
    const fs::path dir = FreshDir("idle-restart");
    const fs::path script =
        WriteFile(dir / "restart.jsonl",
                  "{\"at\": 0.5, \"tap\": [540, 960]}\n"
                  "{\"at\": 18.0, \"tap\": \"Canvas/Game Screens/Fail Screen/Content/Restart\"}\n"
                  "{\"at\": 19.0, \"tap\": [540, 960]}\n");
    const Result r = Bowman("idle-restart", "--headless --fast --seed 3 --seconds 34 --level 1 --script '" +
                                                script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("no active object"), std::string::npos) << r.output;

    const auto failed = r.Raises("OnLevelFailed");
    ASSERT_EQ(failed.size(), 2u) << "failed, restarted, failed again";
    int respawns = 0;
    for (const auto& spawn : r.Raises("OnLevelSpawned"))
        if (spawn["unscaledTime"].get<double>() > failed[0]["unscaledTime"].get<double>()) ++respawns;
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(r.Raises("OnRestart").size(), 1u) << "the restart button tells the time scaling";
    for (const auto& result : r.OfKind("level")) {
        EXPECT_EQ(result["result"], "failed");
        EXPECT_EQ(result["level"], 1);
    }
    const auto data = nlohmann::json::parse(ReadAll(r.dir / "data" / "data.pv"));
    EXPECT_EQ(nlohmann::json::parse(data["CurrentLevel"].get<std::string>())["val"], 1);
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, IdleRun, ::testing::Values(IdleCase{"Level02", "--level 1", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
