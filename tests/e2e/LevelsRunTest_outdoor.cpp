// The rooftop and desert-road levels played by the bots through the executable: the perfect bot
// clears each in the order the game announces it, and a bowman who never shoots dies where
// shooters wait.
#include "E2eSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace E2e;

namespace {

struct OutdoorLevel {
    const char* level; // the level template
    int groups;        // target groups along the path
    int enemies;       // every one of them in some group
    bool shooters;     // an idle bowman must lose
};

class OutdoorLevels : public ::testing::TestWithParam<OutdoorLevel> {};

TEST_P(OutdoorLevels, ThePerfectBotClearsEveryGroupInOrderAndCompletesTheLevel) {
    const OutdoorLevel& c = GetParam();
    const Result r = Bowman(std::string("outdoor-") + c.level,
                            "--headless --fast --autoplay --seed 1 --levels 1 " + LevelOption(c.level));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto results = r.OfKind("level");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "complete") << r.output;

    const auto spawned = r.RaiseLines("OnLevelSpawned");
    const auto slowed = r.RaiseLines("OnSlowMotionStart");
    const auto restored = r.RaiseLines("OnSlowMotionEnd");
    const auto kills = r.RaiseLines("OnEnemyKill");
    const auto clears = r.RaiseLines("OnTargetGroupClear");
    const auto complete = r.RaiseLines("OnLevelComplete");
    ASSERT_FALSE(spawned.empty());
    ASSERT_EQ(kills.size(), static_cast<size_t>(c.enemies)) << "every enemy of every group falls";
    ASSERT_EQ(clears.size(), static_cast<size_t>(c.groups));
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_TRUE(r.RaiseLines("OnLevelFailed").empty());

    // The level is spawned once before its fights (the next one follows the finish), and each
    // encounter's slow motion is announced within them.
    const auto respawns = std::count_if(spawned.begin(), spawned.end(),
                                        [&](size_t p) { return p > kills.front() && p < complete.front(); });
    EXPECT_EQ(respawns, 0);
    EXPECT_LT(spawned.front(), kills.front());
    for (size_t s : slowed)
        if (s < complete.front()) {
            EXPECT_GT(s, spawned.front());
            EXPECT_LT(s, kills.back());
        }
    for (size_t g = 0; g < clears.size(); ++g) {
        // The clearing kill may be logged just after its group's clear, so group g has seen at
        // least the g kills of the groups before it.
        const auto before =
            std::count_if(kills.begin(), kills.end(), [&](size_t k) { return k < clears[g]; });
        EXPECT_GE(before, static_cast<long>(g)) << "group " << g;
        // A cleared group gives normal time back before the next group or the finish.
        const size_t next = g + 1 < clears.size() ? clears[g + 1] : complete.front();
        EXPECT_TRUE(std::any_of(restored.begin(), restored.end(),
                                [&](size_t e) { return e > clears[g] && e < next; }))
            << "no slow-motion end after group " << g;
    }
    EXPECT_GT(complete.front(), clears.back()) << "the finish comes after the last group";
    EXPECT_GT(complete.front(), kills.back());
}

TEST_P(OutdoorLevels, AnIdleBowmanDiesWhereShootersWait) {
    const OutdoorLevel& c = GetParam();
    if (!c.shooters) GTEST_SKIP() << c.level << " has no shooter";
    const Result r = Bowman(std::string("outdoor-idle-") + c.level,
                            "--headless --fast --autoplay=idle --seed 1 --levels 1 " + LevelOption(c.level));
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
