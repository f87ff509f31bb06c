// Layer names in game.json: what the content names is what scenes and masks read, and a table
// that the engine could not honour is reported with its place.
#include "platform/content/AssetDatabase.h"
#include "platform/scene/Layers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A content directory whose game.json has only this layer table.
Content::CheckResult CheckLayers(const std::string& table) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bowman_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "game.json") << R"({"layers": )" << table << R"(, "assets": []})";
    Content::CheckResult r = Content::CheckContent(dir);
    std::filesystem::remove_all(dir);
    return r;
}

} // namespace

TEST(GameLayers, ATableTheEngineCannotHonourIsReported) {
    struct Case {
        const char* table;
        const char* error; // empty: accepted
    } cases[] = {
        {R"({"Target": 8, "Wall": 9, "Ignore Raycast": 2, "Default": 0})", ""},
        // Names are read in sorted order.
        {R"({"Target": 8, "Arrow": 8})", "/layers/Target: layer 8 is named both \"Arrow\" and \"Target\""},
        {R"({"Ignore Raycast": 7})",
         "/layers/Ignore Raycast: layer 2 is \"Ignore Raycast\"; it cannot be renamed or moved"},
        {R"({"Walls": 2})", "/layers/Walls: layer 2 is \"Ignore Raycast\"; it cannot be renamed or moved"},
        {R"({"Floor": 0})", "/layers/Floor: layer 0 is \"Default\"; it cannot be renamed or moved"},
        {R"({"": 12})", "/layers/: layer 12 needs a name"},
        {R"({"Target": 40})", "/layers/Target: expected a layer number from 0 to 31, found 40"},
    };
    for (const Case& c : cases) {
        const Content::CheckResult r = CheckLayers(c.table);
        if (*c.error == '\0') {
            EXPECT_TRUE(r.ok()) << c.table << " " << r.Summary();
            continue;
        }
        ASSERT_EQ(r.errors.size(), 1u) << c.table << " " << r.Summary();
        const std::string message = r.errors[0].ToString();
        EXPECT_NE(message.find("game.json: " + std::string(c.error)), std::string::npos) << message;
    }
    EXPECT_EQ(Layers::NameToLayer("Wall"), 9);
    for (int l : {8, 9, 12})
        Layers::SetName(l, "");
}
