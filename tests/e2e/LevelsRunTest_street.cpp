// The street levels played by the bots through the executable: the perfect one clears each in
// its encounters' order, and an idle one loses each (every street level has a shooter) but the
// tutorial, whose hints wait for his touch.
#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

struct StreetLevel {
    const char* level; // template
    size_t groups;
    size_t enemies;
};

std::ostream& operator<<(std::ostream& os, const StreetLevel& l) {
    return os << l.level;
}

size_t CountBetween(const std::vector<size_t>& lines, size_t from, size_t to) {
    size_t n = 0;
    for (size_t l : lines)
        if (l > from && l < to) ++n;
    return n;
}

class StreetLevels : public ::testing::TestWithParam<StreetLevel> {};

TEST_P(StreetLevels, ThePerfectBotClearsEachEncounterInTurnAndCompletesTheLevel) {
    const StreetLevel& l = GetParam();
    const int entry = CatalogueEntry(l.level);
    const Result r =
        Bowman(std::string("street-") + l.level,
               "--headless --fast --autoplay --seed 1 --levels 1 --level " + std::to_string(entry));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto results = r.OfKind("result");
    ASSERT_EQ(results.size(), 1u) << r.output;
    EXPECT_EQ(results[0]["result"], "complete");
    EXPECT_EQ(results[0]["entry"], entry);
    EXPECT_EQ(results[0]["kills"], l.enemies) << r.output;

    const auto spawned = r.RaiseLines("OnLevelSpawned");
    const auto start = r.RaiseLines("OnStart");
    const auto kills = r.RaiseLines("OnEnemyKill");
    const auto clears = r.RaiseLines("OnTargetGroupClear");
    const auto normal = r.RaiseLines("OnSlowMotionEnd");
    const auto complete = r.RaiseLines("OnLevelComplete");
    ASSERT_FALSE(spawned.empty());
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(kills.size(), l.enemies);
    ASSERT_EQ(clears.size(), l.groups);
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_LT(spawned[0], start[0]);
    // Each group: its kills, its clear, and normal time again before the next group's kills.
    // (This bot kills inside the delay an enemy waits before slowing time, so time may not slow.)
    // A clear is raised inside the raise of the kill that makes it, so that kill's line follows it.
    size_t from = start[0];
    for (size_t g = 0; g < l.groups; ++g) {
        SCOPED_TRACE("group " + std::to_string(g + 1));
        const size_t next = g + 1 < l.groups ? clears[g + 1] : complete[0];
        EXPECT_GE(CountBetween(kills, from, clears[g] + 2), 1u);
        EXPECT_GE(CountBetween(normal, clears[g], next), 1u);
        from = clears[g] + 1;
    }
    EXPECT_LE(kills.back(), clears.back() + 1) << "every enemy belongs to a group";
    EXPECT_LT(kills.back(), complete[0]);
}

TEST_P(StreetLevels, TimeSlowsForAnIdlePlayerAndTheShootersKillHim) {
    const StreetLevel& l = GetParam();
    const int entry = CatalogueEntry(l.level);
    const Result r =
        Bowman(std::string("street-idle-") + l.level,
               "--headless --fast --autoplay=idle --seed 1 --levels 1 --level " + std::to_string(entry));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // With nobody shooting back, time slows as he walks into the first encounter...
    const auto slow = r.RaiseLines("OnSlowMotionStart");
    ASSERT_FALSE(slow.empty());
    EXPECT_LT(r.RaiseLines("OnStart").at(0), slow[0]);
    const auto results = r.OfKind("result");
    ASSERT_EQ(results.size(), 1u) << r.output;
    if (std::string(l.level) == "Level01") {
        // ...and the first hint stops everything, the shooters too, until a touch that never comes.
        EXPECT_EQ(results[0]["result"], "stalled");
        EXPECT_TRUE(r.HeldByAHint());
        EXPECT_TRUE(r.OfKind("playerHit").empty());
        return;
    }
    // ...and the shooters kill him.
    EXPECT_EQ(results[0]["result"], "failed");
    EXPECT_TRUE(r.RaiseLines("OnLevelComplete").empty());
}

INSTANTIATE_TEST_SUITE_P(Street, StreetLevels,
                         ::testing::Values(StreetLevel{"Level01", 3, 7}, StreetLevel{"Level02", 3, 7},
                                           StreetLevel{"Level03", 3, 8}, StreetLevel{"Level04", 3, 9},
                                           StreetLevel{"Level13", 2, 6}, StreetLevel{"Level18", 3, 11},
                                           StreetLevel{"Level23", 3, 11}, StreetLevel{"Level29", 5, 19}),
                         [](const auto& info) { return std::string(info.param.level); });

} // namespace
