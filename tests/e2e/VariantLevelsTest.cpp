// The variant demonstration levels played through the executable with scripted taps.
#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

const std::string Spine = "Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1";

TEST(VariantLevels, TapsAtTheRopeClimberAndTheWallHangEnemyClearTheRopeAndWallEncounter) {
    const fs::path dir = FreshDir("rope-and-wall");
    const std::string encounter = "Level parent/Level08/Encounter 1/";
    const fs::path script = WriteFile(dir / "taps.jsonl", "{\"at\": 0.5, \"tap\": [540, 960]}\n"
                                                          "{\"at\": 5.0, \"tap\": \"" +
                                                              encounter + "Rope Climber/Enemy/" + Spine +
                                                              "\"}\n"
                                                              "{\"at\": 8.0, \"tap\": \"" +
                                                              encounter + "Pinned/Enemy/" + Spine + "\"}\n");
    const Result r = Bowman("rope-and-wall", "--headless --fast --seed 3 " + LevelOption("Level08") +
                                                 " --seconds 11 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto deaths = r.OfKind("death");
    ASSERT_EQ(deaths.size(), 2u) << "the climber on its rope and the enemy the arrow pins";
    // The level runs on to more encounters; the first one is cleared by the two taps.
    const auto clears = r.Raises("OnTargetGroupClear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_GE(clears[0]["frame"], deaths[0]["frame"]);
    EXPECT_TRUE(r.OfKind("playerHit").empty());
}

} // namespace
