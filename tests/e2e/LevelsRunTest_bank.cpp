// The bank's levels played by the perfect bot through the executable: each completes with every
// encounter cleared in order, and each heist opens its vault, sounds and stops its alarm and banks
// at least its catalogue amount.
#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

struct BankLevel {
    const char* level;
    size_t groups;
    size_t enemies;
};

std::ostream& operator<<(std::ostream& out, const BankLevel& b) {
    return out << b.level;
}

class BankLevels : public testing::TestWithParam<BankLevel> {};

TEST_P(BankLevels, ThePerfectBotClearsEachEncounterInOrderAndCompletes) {
    const BankLevel& b = GetParam();
    const Result r = PlayLevel(b.level);
    // A one-frame reaction kills inside the delay an enemy's slow motion waits, so the perfect
    // bot may never see it.
    ASSERT_NO_FATAL_FAILURE(ExpectEncountersInOrder(r, {.groups = b.groups, .enemies = b.enemies}));
    const nlohmann::json result = r.OfKind("result")[0];
    const size_t complete = r.RaiseLines("OnLevelComplete")[0];

    const nlohmann::json line = Catalogue()[CatalogueEntry(b.level)];
    EXPECT_EQ(result["heist"], line["heistLevel"]);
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
    EXPECT_LT(stop[0], complete);
    EXPECT_GE(result["moneyAfter"].get<double>() - result["moneyBefore"].get<double>(),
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
