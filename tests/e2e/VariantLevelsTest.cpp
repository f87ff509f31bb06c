// The variant demonstration levels played through the executable with scripted taps.
#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace E2e;

namespace {

const std::string Spine = "Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1";

TEST(VariantLevels, TapsAtTheRopeClimberAndTheWallHangEnemyClearTheRopeAndWallLevel) {
    const fs::path dir = FreshDir("rope-and-wall");
    const std::string encounter = "Level parent/Level08/Encounter 1/";
    const fs::path script = WriteFile(dir / "taps.jsonl", "{\"at\": 0.5, \"tap\": [540, 960]}\n"
                                                          "{\"at\": 5.0, \"tap\": \"" +
                                                              encounter + "Rope Climber/Enemy/" + Spine +
                                                              "\"}\n"
                                                              "{\"at\": 8.0, \"tap\": \"" +
                                                              encounter + "Pinned/Enemy/" + Spine + "\"}\n");
    const Result r = Bowman("rope-and-wall", "--headless --fast --seed 3 " + LevelOption("Level08") +
                                                 " --seconds 13 --script '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.OfKind("death").size(), 2u) << "the climber on its rope and the enemy the arrow pins";
    const auto levels = r.OfKind("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["result"], "complete");
}

} // namespace
