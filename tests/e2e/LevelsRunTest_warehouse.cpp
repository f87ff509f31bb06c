// The warehouse levels played through by the bot: each is won first try by a perfect player, its
// encounters run in order, the props it teaches do their share of the killing, and a player who
// never shoots is killed.
#include "E2eSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace E2e;

namespace {

struct WarehouseLevel {
    const char* level;
    size_t groups;
    int enemies;
    bool propKills; // a barrel or a weight takes someone the perfect bot does not shoot at the head
};

const WarehouseLevel Levels[] = {
    {"Level06", 3, 7, true},   {"Level07", 3, 10, true}, {"Level15", 4, 13, false},
    {"Level20", 3, 10, false}, {"Level25", 5, 20, true},
};

std::vector<std::string> Channels(const Result& r) {
    std::vector<std::string> out;
    for (const auto& e : r.events)
        if (e["event"] == "channel") out.push_back(e["name"]);
    return out;
}

TEST(WarehouseLevels, ThePerfectBotClearsEachEncounterInTurnAndFinishes) {
    for (const WarehouseLevel& l : Levels) {
        SCOPED_TRACE(l.level);
        const Result r =
            Bowman(l.level, "--headless --fast --autoplay --seed 1 --levels 1 " + LevelOption(l.level));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto results = r.OfKind("result");
        ASSERT_EQ(results.size(), 1u) << r.output;
        EXPECT_EQ(results[0]["result"], "complete");
        EXPECT_EQ(results[0]["kills"], l.enemies);
        if (l.propKills) {
            EXPECT_LT(results[0]["headShots"].get<int>(), l.enemies);
        }

        // Spawn, start, then per encounter: slow motion, its kills, its clear; the finish last.
        const std::vector<std::string> channels = Channels(r);
        const auto at = [&](const std::string& name, size_t from = 0) {
            return std::find(channels.begin() + static_cast<std::ptrdiff_t>(from), channels.end(), name) -
                   channels.begin();
        };
        const size_t spawned = at("OnLevelSpawned"), start = at("OnStart"), complete = at("OnLevelComplete");
        ASSERT_LT(complete, channels.size());
        EXPECT_LT(spawned, start);
        const auto count = [&](const std::string& name, size_t from, size_t to) {
            return static_cast<int>(std::count(channels.begin() + static_cast<std::ptrdiff_t>(from),
                                               channels.begin() + static_cast<std::ptrdiff_t>(to), name));
        };
        size_t cursor = start;
        int kills = 0;
        for (size_t group = 1; group <= l.groups; ++group) {
            SCOPED_TRACE("encounter " + std::to_string(group));
            const size_t slow = at("OnSlowMotionStart", cursor);
            const size_t kill = at("OnEnemyKill", cursor);
            const size_t clear = at("OnTargetGroupClear", cursor);
            ASSERT_LT(clear + 1, complete);
            EXPECT_LT(slow, kill);
            EXPECT_LT(kill, clear);
            // The group's last kill is announced just after its clear.
            ASSERT_EQ(channels[clear + 1], "OnEnemyKill");
            kills += count("OnEnemyKill", cursor, clear + 2);
            cursor = clear + 2;
        }
        EXPECT_EQ(kills, l.enemies) << "every kill belongs to an encounter";
        EXPECT_EQ(count("OnTargetGroupClear", cursor, channels.size()), 0)
            << "no group clears after the last";
    }
}

TEST(WarehouseLevels, AnIdlePlayerIsShotInEachOfThem) {
    for (const WarehouseLevel& l : Levels) {
        SCOPED_TRACE(l.level);
        const Result r =
            Bowman(l.level, "--headless --fast --autoplay=idle --seed 1 --levels 1 " + LevelOption(l.level));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto results = r.OfKind("result");
        ASSERT_EQ(results.size(), 1u) << r.output;
        // The first warehouse level holds the action on its barrel hint until a touch.
        if (results[0]["result"] == "stalled" && r.HeldByAHint()) continue;
        EXPECT_EQ(results[0]["result"], "failed");
        EXPECT_FALSE(r.Raises("OnPlayerDie").empty());
    }
}

} // namespace
