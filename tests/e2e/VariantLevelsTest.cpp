// The variant demonstration levels played through the executable with scripted taps.
#include "E2eSupport.h"
#include "RopeAndWallTaps.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

const std::string Spine = "Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1";
const std::string Head = Spine + "/mixamorig:Spine2/mixamorig:Neck/mixamorig:Head";

struct Tap {
    double at;         // seconds of real time
    const char* enemy; // under the level's first encounter
};

TEST(VariantLevels, TapsAtTheRopeClimbersAndTheWallHangEnemiesClearTheRopeAndWallLevel) {
    const fs::path dir = FreshDir("rope-and-wall");
    const fs::path script = WriteFile(dir / "taps.jsonl", RopeAndWallTaps());
    const Result r = Bowman("rope-and-wall", "--headless --fast --seed 3 " + LevelOption("Level08") +
                                                 " --seconds 36 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto deaths = r.OfKind("death");
    ASSERT_EQ(deaths.size(), 7u) << "every climber on its rope, every shooter and every enemy an arrow pins";
    // The first group's two still fall first, in the order they were shot.
    EXPECT_LT(deaths[1]["unscaledTime"].get<double>(), 9.0);
    EXPECT_TRUE(r.Raises("OnPlayerDie").empty());
    const auto levels = r.OfKind("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["result"], "complete");
}

// The opening encounter of each level is its variant's own; the levels go on with more.
TEST(VariantLevels, TapsAtTheHeadsClearTheOpeningCarShieldsAndAdvanceAndDescentEncounters) {
    struct Case {
        const char* what;
        const char* level;
        std::vector<Tap> taps;
        size_t shots;
    };
    const Case cases[] = {
        {"the car's driver and passenger, on their seats",
         "Level11",
         {{3.6, "Car/Car/Driver"}, {3.8, "Car/Car/Passenger"}},
         2},
        {"the advancing enemy and the one sinking into its pit",
         "Level12",
         {{3.6, "Advancing/Enemy"}, {3.8, "Sinking/Enemy"}},
         2},
        // The first arrow breaks the shield held towards the road and does no harm; the third
        // kills its bearer.
        {"the shielded enemy and the guard the alarm wakes",
         "Level13",
         {{3.6, "Shielded/Enemy"}, {3.8, "Guard/Enemy"}, {4.0, "Shielded/Enemy"}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshDir(c.level);
        std::string script = "{\"at\": 0.5, \"tap\": [270, 480]}\n";
        for (const Tap& t : c.taps)
            script += nlohmann::json({{"at", t.at},
                                      {"tap", "Level parent/" + std::string(c.level) + "/Encounter 1/" +
                                                  t.enemy + "/" + Head}})
                          .dump() +
                      "\n";
        const fs::path taps = WriteFile(dir / "taps.jsonl", script);
        const Result r = BowmanIn(dir, "--headless --fast --seed 3 " + LevelOption(c.level) +
                                           " --seconds 8 --script '" + taps.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.Raises("OnTouchDown").size(), c.taps.size()) << "every tap reached the input area";
        EXPECT_EQ(r.OfKind("shot").size(), c.shots);
        EXPECT_EQ(r.OfKind("death").size(), 2u);
        EXPECT_EQ(r.Raises("OnTargetGroupClear").size(), 1u) << "the encounter is cleared";
        EXPECT_TRUE(r.OfKind("playerHit").empty());
    }
}

} // namespace
