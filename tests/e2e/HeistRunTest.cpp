// The heist level played through the executable: the code is read off the note in a first run
// of the same seed, then typed on the keypad by scripted taps at the keys by name; the vault
// opens, the alarm sounds while the loot is taken, and the level completes with the money raised.
#include "E2eSupport.h"

#include <gtest/gtest.h>
#include <regex>

using namespace E2e;

namespace {

const std::string Level = "Level parent/Level05/";
const std::string Head = "/Model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/"
                         "mixamorig:Neck/mixamorig:Head";
// The heist's catalogue entry, the level after it, and its worth.
const int HeistEntry = CatalogueEntry("Level05");
const std::string NextLevel = CatalogueTemplate(HeistEntry + 1);
const std::string HeistLevel = "--level " + std::to_string(HeistEntry);
constexpr double HeistAmount = 500.0;

std::string Tap(double at, const std::string& target) {
    return "{\"at\": " + std::to_string(at) + ", \"tap\": \"" + target + "\"}\n";
}

double Seconds(const nlohmann::json& e) {
    return e["unscaledTime"].get<double>();
}

TEST(HeistRun, TheCodeOnTheNoteOpensTheVaultAndTheLootIsBanked) {
    const std::string args = "--headless --fast --seed 3 " + HeistLevel;
    // The keypad draws its code when the level starts, before any tap: a short run shows it.
    const Result look = Bowman("heist-note", args + " --frames 5");
    ASSERT_EQ(look.exitCode, 0) << look.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(look.output, m, std::regex("the code on the paper is ([1-8]{4})")))
        << look.output;
    const std::string code = m[1];

    std::string script = "{\"at\": 0.5, \"tap\": [270, 480]}\n";
    script += Tap(5.0, Level + "Guarded Approach/Enemy A" + Head) +
              Tap(5.8, Level + "Guarded Approach/Enemy B" + Head);
    for (size_t i = 0; i < code.size(); ++i)
        script += Tap(11.5 + 0.4 * static_cast<double>(i), Level + "Vault/Keypad/Keys/" + code.substr(i, 1));
    for (const char* enemy : {"A", "B", "C"})
        script += Tap(24.5 + 0.8 * (enemy[0] - 'A'), Level + "Alarm Guards/Enemy " + enemy + Head);
    // Continue leads on to the next entry of the catalogue.
    script += Tap(33.0, "Canvas/Game Screens/Win Screen/Content/Continue") +
              Tap(33.5, "Level parent/" + NextLevel + "/Path");
    const fs::path dir = FreshDir("heist");
    const Result r = Bowman("heist", args + " --seconds 34.5 --script '" +
                                         WriteFile(dir / "taps.jsonl", script).string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("no active object"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the code on the paper is " + code), std::string::npos) << "the same code again";

    // Each key tap: a medium pulse; the fourth right digit opens the vault 0.7 s later.
    const auto keys = r.OfKind("script");
    ASSERT_EQ(keys.size(), 12u);
    int medium = 0;
    for (const auto& h : r.OfKind("haptic"))
        if (h["type"] == "Medium") ++medium;
    EXPECT_EQ(medium, 4);
    const auto open = r.Raises("OnVaultOpen");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NEAR(Seconds(open[0]) - Seconds(keys[6]), 0.7, 0.05);

    // The alarm after the walk into the vault; the last loot put away stops it and walks on.
    const auto zoom = r.Raises("OnPinZoom"), start = r.Raises("OnAlarmStart"), stop = r.Raises("OnAlarmStop"),
               walkOn = r.Raises("OnStartMoving"), complete = r.Raises("OnLevelComplete");
    ASSERT_EQ(zoom.size(), 1u);
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(stop.size(), 1u);
    ASSERT_EQ(walkOn.size(), 1u);
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_LT(Seconds(zoom[0]), Seconds(keys[3]));
    EXPECT_GT(Seconds(start[0]), Seconds(open[0]) + 2.5) << "he walks on 2.5 s after the vault opens";
    EXPECT_GT(Seconds(stop[0]), Seconds(start[0]) + 3.0) << "three picking loops";
    EXPECT_EQ(walkOn[0]["frame"], stop[0]["frame"]);
    EXPECT_GT(Seconds(complete[0]), Seconds(stop[0]));
    const auto results = r.OfKind("level");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "complete");

    EXPECT_TRUE(keys.back().contains("x")) << NextLevel << " was spawned after the heist";

    // The heist amount for the alarm and again for each of the two loose bags, banked on completion,
    // and the win screen's savage bonus on top.
    const auto data = nlohmann::json::parse(ReadAll(r.dir / "data" / "data.pv"));
    EXPECT_EQ(nlohmann::json::parse(data["CurrentLevel"].get<std::string>())["val"], HeistEntry + 1);
    const double money = nlohmann::json::parse(data["CurrentMoney"].get<std::string>())["val"].get<double>();
    EXPECT_GE(money, 3 * HeistAmount + 159.0);
    EXPECT_LE(money, 3 * HeistAmount + 390.0);
}

} // namespace
