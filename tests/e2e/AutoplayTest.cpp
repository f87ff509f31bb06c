// The bot plays the shipped levels through the executable: each level's encounters clear in
// order, the skills differ as they should, a seed repeats a run, and a recorded run replays.
#include "Autoplay.h"

#include "E2eSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <regex>

using namespace E2e;

namespace {

// The result lines without their wall-clock seconds, which no two runs share.
std::vector<nlohmann::json> Results(const Result& r) {
    std::vector<nlohmann::json> out = r.OfKind("result");
    for (auto& e : out)
        for (const char* key : {"realSeconds", "frame", "time", "unscaledTime"})
            e.erase(key);
    return out;
}

std::string StdoutLevelLines(const Result& r) {
    static const std::regex line(R"(^Level \d+ \(entry .*$)");
    static const std::regex real(R"( in [0-9.]+ s,)");
    std::string out;
    std::istringstream in(r.output);
    for (std::string l; std::getline(in, l);)
        if (std::regex_match(l, line)) out += std::regex_replace(l, real, ",") + "\n";
    return out;
}

int SavedLevel(const Result& r) {
    const auto data = nlohmann::json::parse(ReadAll(r.dir / "data" / "data.pv"));
    return nlohmann::json::parse(data["CurrentLevel"].get<std::string>())["val"];
}

// The shipped content in a directory of its own with `fixture` (from tests/content) as the
// catalogue's only level, its template `level`.
fs::path ContentWithLevel(const std::string& fixture, const std::string& level) {
    const fs::path dir = FreshDir("content") / "content";
    fs::copy(fs::path(BOWMAN_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    const fs::path file = fs::path(fixture).filename();
    fs::copy_file(fs::path(BOWMAN_TEST_CONTENT_DIR) / fixture, dir / "levels" / file);
    auto game = nlohmann::json::parse(ReadAll(dir / "game.json"));
    game["assets"].push_back("levels/" + file.string());
    WriteFile(dir / "game.json", game.dump(1));
    auto startup = nlohmann::json::parse(ReadAll(dir / "assets" / "startup.json"));
    for (auto& asset : startup["assets"])
        if (asset.contains("_levels"))
            asset["_levels"] = nlohmann::json::array({{{"template", "@" + level}, {"heistLevel", false}}});
    WriteFile(dir / "assets" / "startup.json", startup.dump(1));
    return dir;
}

struct Kind {
    const char* what;
    int entry;
    size_t groups;
    size_t enemies;
    bool heist;
    bool prop; // a barrel or a weight trap in reach of the enemies
};

TEST(Autoplay, ThePerfectBotClearsEveryKindOfLevelInOrder) {
    const Kind kinds[] = {{"three groups, a barrel among the second", 0, 3, 7, false, true},
                          {"a short ambush, a weight over a guard, two more groups", 1, 3, 7, false, true},
                          {"a heist: guards, the vault code from the note, the alarm's guards",
                           CatalogueEntry("Level05"), 2, 5, true, false}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const Result r = Bowman("perfect", "--headless --fast --autoplay --seed 4 --levels 1 --level " +
                                               std::to_string(k.entry));
        // A one-frame reaction kills an enemy inside the delay its slow motion waits, so slow motion
        // may never come.
        ASSERT_NO_FATAL_FAILURE(
            ExpectEncountersInOrder(r, {.groups = k.groups, .enemies = k.enemies, .fewestPerGroup = 2}));
        const nlohmann::json res = r.OfKind("result")[0];
        EXPECT_EQ(res["level"], k.entry);
        EXPECT_EQ(res["entry"], k.entry);
        EXPECT_EQ(res["heist"], k.heist);
        if (k.heist) {
            // The code typed from the note opens the vault, and the loot is banked.
            const auto open = r.RaiseLines("OnVaultOpen");
            ASSERT_EQ(open.size(), 1u);
            EXPECT_LT(open[0], r.RaiseLines("OnLevelComplete")[0]);
            EXPECT_GT(res["moneyAfter"].get<double>(), res["moneyBefore"].get<double>());
        }
        // Never more than an arrow an enemy, at the head or at a prop that takes them (a walking
        // enemy may step out of one arrow's way).
        EXPECT_LE(res["shots"].get<size_t>(), k.enemies + 1);
        if (k.prop) {
            EXPECT_LT(res["headShots"].get<size_t>(), k.enemies) << "the prop killed someone";
        } else {
            EXPECT_EQ(res["headShots"], k.enemies);
        }
        EXPECT_GT(res["gameSeconds"].get<double>(), 1.0);
        EXPECT_EQ(SavedLevel(r), k.entry + 1) << "the completion is saved";
        EXPECT_NE(r.output.find("Level " + std::to_string(k.entry) + " (entry " + std::to_string(k.entry) +
                                (k.heist ? ", heist): complete" : ", road): complete")),
                  std::string::npos)
            << r.output;
    }
}

TEST(Autoplay, TheBotTapsEachTutorialHintAtTheEnemyItPointsAt) {
    // A fresh data directory: the first level's tutorial is not complete yet.
    const Result r =
        Bowman("tutorial", "--headless --fast --autoplay --seed 4 --levels 1 " + LevelOption("Level01"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // It waits for the hints instead of shooting first, so each enemy of the group gets one; each
    // pause ends with the bot's touch, whose arrow flies at an enemy.
    std::vector<size_t> pauses, touches, resumes, shots;
    for (size_t i = 0; i < r.events.size(); ++i) {
        const auto& e = r.events[i];
        if (e["event"] == "shot") shots.push_back(i);
        if (e["event"] != "channel") continue;
        if (e["name"] == "OnTutorialPause") pauses.push_back(i);
        if (e["name"] == "OnTouchDown") touches.push_back(i);
        if (e["name"] == "OnTutorialResume") resumes.push_back(i);
    }
    ASSERT_GE(pauses.size(), 2u);
    ASSERT_EQ(resumes.size(), pauses.size()) << "no hint is left up";
    for (size_t k = 0; k < pauses.size(); ++k) {
        SCOPED_TRACE(k);
        const auto touch = std::upper_bound(touches.begin(), touches.end(), pauses[k]);
        ASSERT_NE(touch, touches.end());
        EXPECT_LT(*touch, resumes[k]);
        const auto shot = std::upper_bound(shots.begin(), shots.end(), *touch);
        ASSERT_NE(shot, shots.end());
        EXPECT_FALSE(r.events[*shot]["target"].is_null()) << r.events[*shot];
    }
    const auto res = r.OfKind("result");
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0]["result"], "complete");
}

TEST(Autoplay, ThePausingHintPinnedOnABarrelIsFollowedByATapOnTheBarrel) {
    struct Case {
        const char* what;
        std::string options;
        double barrel[3]; // where the hint is pinned, in the level
    };
    const fs::path fixture = ContentWithLevel("autoplay/pinned-hint.json", "LevelPinnedHint");
    const Case cases[] = {
        {"the first warehouse level: the barrel between the first two enemies",
         LevelOption("Level06"),
         {3.4, 0.5, 15.0}},
        // Nobody stands in this barrel's blast, so only the hint makes it worth an arrow.
        {"a barrel with nobody near it", "--content '" + fixture.string() + "'", {-2.5, 0.5, 15.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r =
            Bowman("pinned-hint", "--headless --fast --autoplay --seed 4 --levels 1 " + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto step = r.RaiseLines("OnTutorialBarrelStep");
        const auto pauses = r.RaiseLines("OnTutorialPause");
        const auto resumes = r.RaiseLines("OnTutorialResume");
        ASSERT_EQ(step.size(), 1u) << "the bowman passes the hint's volume once";
        ASSERT_EQ(pauses.size(), 1u);
        ASSERT_EQ(resumes.size(), 1u);
        EXPECT_LT(step[0], pauses[0]);

        // The bot's touch ends the pause in its frame, and its arrow flies at the pinned barrel.
        const auto touches = r.RaiseLines("OnTouchDown");
        const auto touch = std::upper_bound(touches.begin(), touches.end(), pauses[0]);
        ASSERT_NE(touch, touches.end());
        EXPECT_LT(*touch, resumes[0]);
        EXPECT_EQ(r.events[*touch]["frame"], r.events[resumes[0]]["frame"]);
        size_t shot = *touch;
        while (shot < r.events.size() && r.events[shot]["event"] != "shot")
            ++shot;
        ASSERT_LT(shot, r.events.size());
        const auto& arrow = r.events[shot];
        EXPECT_TRUE(arrow["target"].is_null()) << arrow;
        double miss = 0.0;
        for (int i = 0; i < 3; ++i)
            miss += std::pow(arrow["aim"][i].get<double>() - c.barrel[i], 2.0);
        EXPECT_LT(std::sqrt(miss), 0.6) << arrow;

        const auto res = r.OfKind("result");
        ASSERT_EQ(res.size(), 1u);
        EXPECT_EQ(res[0]["result"], "complete");
    }
}

TEST(Autoplay, ABreakableBetweenTheBowmanAndTheEnemyIsShotFirstAndOnce) {
    // A glass pane stands in the view of the first enemy's head.
    const fs::path content = ContentWithLevel("autoplay/breakable-in-the-way.json", "LevelBreakable");
    const Result r = Bowman("breakable", "--headless --fast --autoplay --seed 4 --levels 1 --content '" +
                                             content.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto shots = r.OfKind("shot");
    ASSERT_FALSE(shots.empty());
    // The first arrow at the pane (it stands 13.4 m down the road), then one arrow an enemy: none
    // lost to the pane or to its falling shards.
    EXPECT_TRUE(shots[0]["target"].is_null()) << shots[0];
    EXPECT_NEAR(shots[0]["aim"][2].get<double>(), 13.4, 0.2) << shots[0];
    const auto res = r.OfKind("result");
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0]["result"], "complete");
    EXPECT_EQ(res[0]["kills"], 2);
    EXPECT_EQ(res[0]["shots"], 3);
    EXPECT_EQ(res[0]["headShots"], 2);
}

TEST(Autoplay, EachSkillShootsAsItShould) {
    const Result casual = Bowman("casual", "--headless --fast --autoplay=casual --seed 8 --levels 2");
    // The first level's hints wait for a touch that the idle one never gives, so he starts on the second.
    const Result idle =
        Bowman("idle", "--headless --fast --autoplay=idle --seed 8 --levels 2 " + LevelOption("Level02"));
    ASSERT_EQ(casual.exitCode, 0) << casual.output;
    ASSERT_EQ(idle.exitCode, 0) << idle.output;
    // The casual player misses the head now and then, so he needs more arrows than kills
    // or lands fewer head shots.
    int shots = 0, kills = 0, heads = 0;
    for (const auto& res : casual.OfKind("result")) {
        shots += res["shots"].get<int>();
        kills += res["kills"].get<int>();
        heads += res["headShots"].get<int>();
    }
    EXPECT_GT(kills, 0);
    // Reacting in 0.35 s, he sees every encounter in slow motion before his first kill.
    const auto slow = casual.RaiseLines("OnSlowMotionStart");
    const auto killLines = casual.RaiseLines("OnEnemyKill");
    ASSERT_FALSE(killLines.empty());
    ASSERT_FALSE(slow.empty());
    EXPECT_LT(slow[0], killLines.front());
    EXPECT_EQ(casual.OfKind("result").size(), 2u);
    EXPECT_TRUE(shots > kills || heads < kills) << shots << " shots, " << kills << " kills, " << heads;
    // The idle one presses the screens' buttons and looses nothing: the level's shooters kill
    // him, and the fail screen's restart brings the same level back.
    EXPECT_EQ(idle.Raises("OnStart").size(), 2u);
    EXPECT_TRUE(idle.OfKind("shot").empty());
    const auto lost = idle.OfKind("result");
    ASSERT_EQ(lost.size(), 2u);
    for (const auto& res : lost) {
        EXPECT_EQ(res["result"], "failed");
        EXPECT_EQ(res["entry"], CatalogueEntry("Level02"));
    }
}

TEST(Autoplay, ASeedRepeatsARunAndARecordingReplaysIt) {
    const fs::path dir = FreshDir("record");
    const fs::path recording = dir / "casual.jsonl";
    const std::string run = "--headless --fast --seed 21 --levels 2";
    const Result first = Bowman("seed-a", run + " --autoplay=casual --record '" + recording.string() + "'");
    const Result second = Bowman("seed-b", run + " --autoplay=casual");
    const Result replay = Bowman("replay", run + " --script '" + recording.string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    ASSERT_EQ(Results(first).size(), 2u);
    EXPECT_EQ(Results(first), Results(second));
    EXPECT_EQ(Results(first), Results(replay)) << ReadAll(recording);
    EXPECT_EQ(StdoutLevelLines(first), StdoutLevelLines(replay));
    EXPECT_EQ(first.OfKind("shot"), replay.OfKind("shot"));
}

TEST(Autoplay, WithoutAStopConditionTheCatalogueIsPlayedOnceAndSummed) {
    const Result r = Bowman("catalogue", "--headless --fast --autoplay --seed 2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Entries in catalogue order, a lost one restarted, and the summary counts the entries whose
    // first result was a win.
    const auto results = r.OfKind("result");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0]["entry"], 0);
    int won = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const bool first = i == 0 || results[i]["entry"] != results[i - 1]["entry"];
        if (i > 0) {
            EXPECT_GE(results[i]["entry"].get<int>(), results[i - 1]["entry"].get<int>());
            if (!first) {
                EXPECT_EQ(results[i - 1]["result"], "failed") << "only a lost level is played again";
            }
        }
        if (first && results[i]["result"] == "complete") ++won;
    }
    static const std::regex summaryLine(R"(Autoplay perfect: (\d+) of (\d+) levels won first try)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, summaryLine)) << r.output;
    EXPECT_EQ(std::stoi(m[1]), won);
    EXPECT_GE(std::stoi(m[2]), 3);
    const auto summary = r.OfKind("summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0]["wonFirstTry"], won);
}

// A player stuck on a level does not lose every level after it unplayed: after three failures
// in a row the run goes on with the next entry, and every entry reached counts its first try.
TEST(Autoplay, TheCatalogueRunMovesOnAfterThreeFailuresInARow) {
    // From the second level on: the first one's hints hold a player who never touches.
    const int first = CatalogueEntry("Level02");
    const Result r =
        Bowman("idle-catalogue", "--headless --fast --autoplay=idle --seed 1 " + LevelOption("Level02"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto results = r.OfKind("result");
    ASSERT_GE(results.size(), 7u) << r.output;
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(results[i]["entry"], first + static_cast<int>(i / 3)) << results[i].dump();
        EXPECT_EQ(results[i]["result"], "failed") << results[i].dump();
    }
    EXPECT_EQ(results[6]["entry"], first + 2) << "the entry after the next is reached";
    EXPECT_NE(r.output.find("Autoplay idle: 0 of "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("left after 3 failures"), std::string::npos) << r.output;
    const auto summary = r.OfKind("summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_GE(summary[0]["givenUp"].get<int>(), 2);
}

// The start screen is read before it is tapped, on a first start as after a continue: a bot that
// tapped it on its first frame set the bowman walking while the level's opening slow motion was
// still easing off, and so met each level's first group at another moment, with the camera
// elsewhere, than when it came to the same level from the one before.
TEST(Autoplay, TheStartScreenWaitsAsLongOnAFirstStartAsAfterAContinue) {
    const Result r = Bowman("start-wait", "--headless --fast --autoplay --seed 1 " + LevelOption("Level02") +
                                              " --levels 2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<double> waits;
    double spawned = 0.0;
    for (const auto& e : r.OfKind("channel")) {
        const double at = e["unscaledTime"].get<double>();
        if (e["name"] == "OnLevelSpawned") spawned = at;
        if (e["name"] == "OnStart") waits.push_back(at - spawned);
    }
    ASSERT_EQ(waits.size(), 2u) << r.output;
    EXPECT_GE(waits[0], Autoplay::ButtonPause);
    EXPECT_NEAR(waits[0], waits[1], 0.25);
}

} // namespace
