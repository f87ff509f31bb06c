// The bank's levels played by the perfect bot through the executable: each completes with every
// encounter cleared in order, and each heist opens its vault, sounds and stops its alarm and banks
// at least its catalogue amount.
#include "E2eSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace E2e;

namespace {

struct BankLevel {
    const char* level;
    size_t groups;
    int enemies;
};

std::ostream& operator<<(std::ostream& out, const BankLevel& b) {
    return out << b.level;
}

class BankLevels : public testing::TestWithParam<BankLevel> {};

TEST_P(BankLevels, ThePerfectBotClearsEachEncounterInOrderAndCompletes) {
    const BankLevel& b = GetParam();
    const Result r =
        Bowman("bank", "--headless --fast --autoplay --seed 1 --levels 1 " + LevelOption(b.level));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto results = r.OfKind("result");
    ASSERT_EQ(results.size(), 1u) << r.output;
    EXPECT_EQ(results[0]["result"], "complete");
    EXPECT_EQ(results[0]["kills"], b.enemies);

    const auto spawned = r.RaiseLines("OnLevelSpawned"), start = r.RaiseLines("OnStart"),
               slow = r.RaiseLines("OnSlowMotionStart"), kills = r.RaiseLines("OnEnemyKill"),
               clears = r.RaiseLines("OnTargetGroupClear"), complete = r.RaiseLines("OnLevelComplete");
    ASSERT_FALSE(spawned.empty());
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(kills.size(), static_cast<size_t>(b.enemies));
    ASSERT_EQ(clears.size(), b.groups) << "every encounter is met and cleared";
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_LT(spawned.front(), start[0]);
    EXPECT_LT(start[0], kills[0]);
    // A one-frame reaction kills inside the delay an enemy's slow motion waits, so the perfect
    // bot may never see it; what comes must come inside the level.
    for (const size_t s : slow) {
        EXPECT_GT(s, start[0]);
        EXPECT_LT(s, complete[0]);
    }
    // Each clear follows a kill of its own group, and the level ends after the last.
    for (size_t g = 0; g < clears.size(); ++g) {
        const size_t after = g == 0 ? 0 : clears[g - 1];
        EXPECT_TRUE(
            std::any_of(kills.begin(), kills.end(), [&](size_t k) { return k > after && k < clears[g]; }))
            << "group " << g;
    }
    EXPECT_LT(clears.back(), complete[0]);
    EXPECT_LT(kills.back(), complete[0]);

    const nlohmann::json line = Catalogue()[CatalogueEntry(b.level)];
    EXPECT_EQ(results[0]["heist"], line["heistLevel"]);
    if (!line["heistLevel"].get<bool>()) {
        EXPECT_TRUE(r.RaiseLines("OnVaultOpen").empty());
        return;
    }
    const auto zoom = r.RaiseLines("OnPinZoom"), open = r.RaiseLines("OnVaultOpen"),
               alarm = r.RaiseLines("OnAlarmStart"), stop = r.RaiseLines("OnAlarmStop");
    ASSERT_EQ(zoom.size(), 1u);
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(alarm.size(), 1u);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_LT(zoom[0], open[0]);
    EXPECT_LT(open[0], alarm[0]);
    EXPECT_LT(alarm[0], stop[0]);
    EXPECT_LT(stop[0], complete[0]);
    EXPECT_GE(results[0]["moneyAfter"].get<double>() - results[0]["moneyBefore"].get<double>(),
              line["heistAmount"].get<double>());
}

INSTANTIATE_TEST_SUITE_P(Shipped, BankLevels,
                         testing::Values(BankLevel{"Level05", 2, 5}, BankLevel{"Level10", 3, 7},
                                         BankLevel{"Level14", 3, 9}, BankLevel{"Level19", 3, 9},
                                         BankLevel{"Level24", 4, 12}, BankLevel{"Level28", 5, 17},
                                         BankLevel{"Level30", 5, 17}),
                         [](const testing::TestParamInfo<BankLevel>& info) {
                             return std::string(info.param.level);
                         });

} // namespace
