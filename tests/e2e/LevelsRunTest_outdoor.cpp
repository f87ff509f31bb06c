// The rooftop and desert-road levels played by the bots through the executable: the perfect bot
// clears each in the order the game announces it, and a bowman who never shoots dies where
// shooters wait.
#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

struct OutdoorLevel {
    const char* level; // the level template
    size_t groups;     // target groups along the path
    size_t enemies;    // every one of them in some group
    bool shooters;     // an idle bowman must lose
};

std::ostream& operator<<(std::ostream& os, const OutdoorLevel& l) {
    return os << l.level;
}

class OutdoorLevels : public ::testing::TestWithParam<OutdoorLevel> {};

TEST_P(OutdoorLevels, ThePerfectBotClearsEveryGroupInOrderAndCompletesTheLevel) {
    const OutdoorLevel& c = GetParam();
    ExpectEncountersInOrder(PlayLevel(c.level),
                            {.groups = c.groups, .enemies = c.enemies, .normalTimeAfterEach = true});
}

TEST_P(OutdoorLevels, AnIdleBowmanDiesWhereShootersWait) {
    const OutdoorLevel& c = GetParam();
    if (!c.shooters) GTEST_SKIP() << c.level << " has no shooter";
    const Result r = PlayLevel(c.level, "idle");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.OfKind("shot").empty());
    EXPECT_EQ(r.Raises("OnPlayerDie").size(), 1u);
    const auto results = r.OfKind("level");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "failed");
}

INSTANTIATE_TEST_SUITE_P(
    RooftopsAndDesert, OutdoorLevels,
    ::testing::Values(OutdoorLevel{"Level08", 3, 7, true}, OutdoorLevel{"Level09", 3, 8, true},
                      OutdoorLevel{"Level11", 3, 7, true}, OutdoorLevel{"Level12", 3, 8, true},
                      OutdoorLevel{"Level16", 3, 8, true}, OutdoorLevel{"Level17", 3, 8, true},
                      OutdoorLevel{"Level21", 3, 12, true}, OutdoorLevel{"Level22", 3, 10, true},
                      OutdoorLevel{"Level26", 4, 13, true}, OutdoorLevel{"Level27", 4, 12, true}),
    [](const ::testing::TestParamInfo<OutdoorLevel>& info) { return std::string(info.param.level); });

} // namespace
