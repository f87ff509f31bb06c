/*
 * Runs the executable headless with a fixed seed and a script of timed taps, then judges the props
 * by the events the run logged. Scripts are JSON lines written to a fresh directory, where a tap
 * names either an object's path or a screen point. Both tests check the exit code before reading
 * events, and compare event times with the times in the script. The helpers between them supply
 * the head bone's path and the kill times for the level runs.
 */
#include "E2eSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace E2e;

TEST(Props, InTheSandboxATapThrowsAnArrowThatBlowsTheBarrelAndTheWalkerTripsItsVolume) {
    const fs::path dir = FreshDir("props");
    const fs::path script = WriteFile(dir / "taps.jsonl", R"({"at": 1.0, "tap": "Explosive Barrel"}
)");
    const Result r = Bowman("props", "--headless --fast --seed 3 --scene sandbox --seconds 8 --script '" +
                                         script.string() + "'");
    // Checked first, with the output printed on failure, because the event checks below mean
    // little if the run itself broke.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The barrel's soft pattern is the one haptic pattern the sandbox plays.
    std::vector<nlohmann::json> patterns;
    for (const auto& h : r.OfKind("haptic"))
        if (h["kind"] == "pattern") patterns.push_back(h);
    ASSERT_EQ(patterns.size(), 1u) << r.output;
    // The tap comes at 1.0 s and 15 / 28 is about 0.54 s, so the blast is due near 1.54 s, inside
    // the window of 1.0 to 1.8.
    EXPECT_GT(patterns[0]["unscaledTime"].get<double>(), 1.0);
    EXPECT_LT(patterns[0]["unscaledTime"].get<double>(), 1.8) << "15 m of flight at 28 m/s";
    // The walker reaches the arrival volume after 7 s of its patrol (about 6.5 s) and the
    // volume raises the button's channel half a second later, once.
    const auto raised = r.Raises("SandboxButtonPressed");
    ASSERT_EQ(raised.size(), 1u) << r.output;
    EXPECT_GT(raised[0]["unscaledTime"].get<double>(), 6.0);
    EXPECT_LT(raised[0]["unscaledTime"].get<double>(), 7.6);
}

namespace {

// Relative to an enemy object; the scripts append it to the enemy's own path to aim at the head.
const std::string Head = "Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/"
                         "mixamorig:Neck/mixamorig:Head";

// Keeps the log's order and gives one entry per raise, so two kills in one frame appear as two
// equal numbers. Callers pick kills by position.
std::vector<double> KillTimes(const Result& r) {
    std::vector<double> out;
    for (const auto& e : r.Raises("OnEnemyKill"))
        out.push_back(e["unscaledTime"].get<double>());
    return out;
}

} // namespace

TEST(Props, InTheLevelsAShotBarrelKillsTwoOfItsGroupAtOnceAndAShotTrapCrushesTheGuardBelow) {
    const fs::path dir = FreshDir("levels");
    // The first group falls to arrows first, its shooter would kill the bowman before the barrel;
    // the tap after it ends the tutorial's pause.
    const fs::path first = WriteFile(dir / "first.jsonl", R"({"at": 0.5, "tap": [540, 960]}
{"at": 4.6, "tap": "Level parent/Level01/Encounter 1/Enemy A/)" +
                                                              Head + R"("}
{"at": 5.4, "tap": "Level parent/Level01/Encounter 1/Enemy B/)" +
                                                              Head + R"("}
{"at": 6.2, "tap": [540, 960]}
{"at": 13.0, "tap": "Level parent/Level01/Props/Barrel"}
)");
    const Result barrel =
        Bowman("barrel", "--headless --fast --seed 3 --seconds 14 --script '" + first.string() + "'");
    ASSERT_EQ(barrel.exitCode, 0) << barrel.output;
    std::vector<double> blast = KillTimes(barrel);
    ASSERT_GE(blast.size(), 2u) << barrel.output;
    EXPECT_LT(blast[1], 13.0) << "the first group by arrows";
    // The first two kills belong to the arrows at 4.6 and 5.4; dropping them leaves the barrel's
    // victims. The size check above keeps this erase within the vector.
    blast.erase(blast.begin(), blast.begin() + 2);
    ASSERT_EQ(blast.size(), 2u) << "the two guards beside the barrel, not the third further off";
    EXPECT_EQ(blast[0], blast[1]) << "in the same frame";
    EXPECT_GT(blast[0], 13.0);

    const fs::path second = WriteFile(dir / "second.jsonl", R"({"at": 0.5, "tap": [540, 960]}
{"at": 4.6, "tap": "Level parent/Level02/Props/Weight Trap/Trap"}
{"at": 5.6, "tap": "Level parent/Level02/Encounter 1/Enemy A/)" +
                                                                Head + R"("}
)");
    // The level argument counts from zero: 1 plays Level02, the level the script's paths name.
    const Result weight = Bowman("weight", "--headless --fast --seed 3 --level 1 --seconds 14 --script '" +
                                               second.string() + "'");
    ASSERT_EQ(weight.exitCode, 0) << weight.output;
    const auto kills = KillTimes(weight);
    // One guard falls to the trap tapped at 4.6 and one to the arrow tapped at 5.6.
    ASSERT_EQ(kills.size(), 2u) << weight.output;
    EXPECT_GT(kills[0], 4.6);
    EXPECT_LT(kills[0], 5.6) << "the guard under the weight falls before any arrow reaches a guard";
    const auto clears = weight.Raises("OnTargetGroupClear");
    ASSERT_EQ(clears.size(), 1u) << "the crushed guard counts for his group";
    // The clear opens the gate, so the bowman walks on into the next ambush.
    const double cleared = clears[0]["unscaledTime"].get<double>();
    // The three-second margin rules out slow motion belonging to the encounter just cleared. An
    // empty list fails too.
    const auto slowed = weight.Raises("OnSlowMotionStart");
    EXPECT_TRUE(std::any_of(slowed.begin(), slowed.end(), [&](const nlohmann::json& e) {
        return e["unscaledTime"].get<double>() > cleared + 3.0;
    })) << "past the gate";
}
