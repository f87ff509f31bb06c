// The warehouse levels played through by the bot: each is won first try by a perfect player, its
// encounters run in order, the props it teaches do their share of the killing, and a player who
// never shoots is killed.
#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

struct WarehouseLevel {
    const char* level;
    size_t groups;
    size_t enemies;
    bool propKills; // a barrel or a weight takes someone the perfect bot does not shoot at the head
};

const WarehouseLevel Levels[] = {
    {"Level06", 3, 7, true},   {"Level07", 3, 10, true}, {"Level15", 4, 13, false},
    {"Level20", 3, 10, false}, {"Level25", 5, 20, true},
};

TEST(WarehouseLevels, ThePerfectBotClearsEachEncounterInTurnAndFinishes) {
    for (const WarehouseLevel& l : Levels) {
        SCOPED_TRACE(l.level);
        const Result r = PlayLevel(l.level);
        // Per encounter: slow motion, a kill or more, its clear and at once the kill that made it.
        ASSERT_NO_FATAL_FAILURE(ExpectEncountersInOrder(r, {.groups = l.groups,
                                                            .enemies = l.enemies,
                                                            .fewestPerGroup = 2,
                                                            .slowMotionFirst = true,
                                                            .clearingKillNext = true}));
        if (l.propKills) {
            EXPECT_LT(r.OfKind("result")[0]["headShots"].get<size_t>(), l.enemies);
        }
    }
}

TEST(WarehouseLevels, AnIdlePlayerIsShotInEachOfThem) {
    for (const WarehouseLevel& l : Levels) {
        SCOPED_TRACE(l.level);
        const Result r = PlayLevel(l.level, "idle");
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
