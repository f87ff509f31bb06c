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

class StreetLevels : public ::testing::TestWithParam<StreetLevel> {};

TEST_P(StreetLevels, ThePerfectBotClearsEachEncounterInTurnAndCompletesTheLevel) {
    const StreetLevel& l = GetParam();
    const Result r = PlayLevel(l.level);
    // This bot kills inside the delay an enemy waits before slowing time, so time may not slow; a
    // cleared group still gives normal time back.
    ASSERT_NO_FATAL_FAILURE(
        ExpectEncountersInOrder(r, {.groups = l.groups, .enemies = l.enemies, .normalTimeAfterEach = true}));
    EXPECT_EQ(r.OfKind("result")[0]["entry"], CatalogueEntry(l.level));
}

TEST_P(StreetLevels, TimeSlowsForAnIdlePlayerAndTheShootersKillHim) {
    const StreetLevel& l = GetParam();
    const Result r = PlayLevel(l.level, "idle");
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
