/*
 * Saves and loads an asset type defined here through its registered content fields. One
 * registration serves the content file, the saved text and the loading. The test first compares
 * the exact text of a save, then loads three texts over a known state to show that a text is
 * applied whole or not at all.
 */
#include "SaveFixture.h"
#include "persistence/AssetJson.h"
#include "platform/content/FieldCodecs.h"

using Platform::LogCapture;

namespace PersistenceTest {

// An asset that is not a reactive variable: its registered content fields are what it saves.
class Progress : public Platform::Asset {
    BOWMAN_CONTENT(Progress);

public:
    int stars = 0;
    std::string title;
    Platform::Ref<IntVariable> level;
    std::vector<float> times;
};

// The names are those used in content and saved files, and the saved members follow the order of
// these calls.
void Progress::DescribeContent(Platform::TypeBuilder<Progress>& t) {
    t.Field("stars", &Progress::stars);
    t.Field("title", &Progress::title);
    t.Field("level", &Progress::level);
    t.Field("times", &Progress::times);
}

// Has to run before content naming "TestProgress" is loaded.
void RegisterTypes() {
    Platform::TypeRegistry::Register<Progress>("TestProgress");
}

} // namespace PersistenceTest

using namespace PersistenceTest;

TEST_F(SaveFixture, OtherAssetsSaveTheirContentFieldsAndLoadAllOrNothing) {
    LoadContent(R"({"assets": [
      {"type": "IntVariable", "name": "CurrentLevel", "val": 3},
      {"type": "IntVariable", "name": "BestLevel", "val": 5},
      {"type": "TestProgress", "name": "Progress", "stars": 2, "title": "first", "level": "@CurrentLevel",
       "times": [1.5, 0.25]},
      {"type": "StorageSystem", "name": "StorageSystem", "_gameData": {"_dataVariables": ["@Progress"]}}
    ]})");
    auto& progress = Asset<Progress>("Progress");
    system->Save();
    // A reference is saved as "@" and the asset's name.
    EXPECT_EQ(
        ReadFile(),
        R"({"Progress":"{\"stars\":2,\"title\":\"first\",\"level\":\"@CurrentLevel\",\"times\":[1.5,0.25]}"})");

    // Members left out keep their values and unknown ones are ignored. In the two refused texts
    // the title is valid; in the last it even comes before the bad reference, so applying members
    // while reading would show as "changed".
    const std::pair<std::string, bool> loads[] = {
        {R"({"stars":5,"level":"@BestLevel","unknown":1})", true},
        {R"({"stars":"many","title":"changed"})", false},
        {R"({"title":"changed","level":"@NoSuchAsset"})", false},
    };
    for (const auto& [text, applies] : loads) {
        SCOPED_TRACE(text);
        // No row holds times, so it needs no resetting.
        progress.stars = 2;
        progress.title = "first";
        progress.level = &Asset<IntVariable>("CurrentLevel");
        // The asset's text is itself a JSON string inside the file, and Dump adds the escapes.
        WriteFile(AssetJson::Dump(AssetJson::OrderedJson{{"Progress", text}}));
        LogCapture log;
        system->Load();
        EXPECT_EQ(log.Contains(R"(Saved data for "Progress" is not used)"), !applies)
            << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(progress.stars, applies ? 5 : 2);
        EXPECT_EQ(progress.title, "first");
        EXPECT_EQ(progress.level.Get(), &Asset<IntVariable>(applies ? "BestLevel" : "CurrentLevel"));
        EXPECT_EQ(progress.times, (std::vector<float>{1.5f, 0.25f}));
    }
}
