/*
 * Drives a storage system loaded from JSON text through saves and loads in a temporary directory,
 * then checks the exact file text, the variables' values, their change notifications and the log.
 * The storage tests start with content loaded but Initialize not yet called, so each one decides
 * what lies on disk before the first read. Values are changed without events where only the saved
 * state matters, and set to something else before a reload so that a pass proves the file was
 * read. The two AssetJson tests need no engine or files and check only how texts and numbers are
 * written.
 */
#include "SaveFixture.h"
#include "persistence/AssetJson.h"

#include <cstring>
#include <limits>
#include <unistd.h>

using namespace PersistenceTest;
using Norvane::Action;
using Platform::LogCapture;

namespace {

// LoadContent is the last step of SetUp, and gtest skips a test body after a fatal failure there,
// so the tests use `system` without checking it for null.
class StorageSystemTest : public SaveFixture {
protected:
    void SetUp() override {
        // The data path is redirected before any content exists, so no load or save in a test can
        // reach the directory that was set earlier.
        SaveFixture::SetUp();
        LoadContent();
    }
};

// Counts the change notifications of a variable.
struct Notifications {
    // The variable keeps a callback holding this object's address. The counter must therefore not
    // be copied or moved, and the variable must not notify after the counter is gone.
    template <class V> explicit Notifications(V& variable) {
        variable.onValueChanged += Action<>::Of([this] { ++count; });
    }
    int count = 0;
};

} // namespace

TEST_F(StorageSystemTest, FirstStartWithoutAFileKeepsTheContentValuesAndCreatesNoFile) {
    LogCapture log;
    system->Initialize();
    // The leading colon ties the match to the form of the message that follows the log prefix. The
    // empty-object message further down is checked to come without it.
    EXPECT_TRUE(log.Contains(": File does not exist"));
    EXPECT_TRUE(system->IsInitialized());
    EXPECT_EQ(Asset<IntVariable>("CurrentLevel").Value(), 3);
    EXPECT_EQ(Asset<FloatVariable>("Money").Value(), 12.5f);
    // Initialize only reads. The file first appears when something saves.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(log.Count("Error"), 0u);
}

TEST_F(StorageSystemTest, EachSaveChannelWritesTheListedAssetsInListOrder) {
    LogCapture log;
    // Initialize has not run, so this also shows that the save channels are connected as soon as
    // the content is loaded.
    Asset<SimpleEvent>("OnLevelComplete").Invoke();
    // Each member's value is a string that itself holds JSON, so its quotes are escaped: the level
    // 3 becomes {"val":3} and then "{\"val\":3}" in the file.
    EXPECT_EQ(ReadFile(), R"({"CurrentLevel":"{\"val\":3}","Money":"{\"val\":12.5}"})");
    const std::vector<std::string> lines = log.Texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), R"(Added data [CurrentLevel - {"val":3}])"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), R"(Added data [Money - {"val":12.5}])"), lines.end());

    Asset<IntVariable>("CurrentLevel").SetValue(4);
    Asset<SimpleEvent>("OnQuit").Invoke();
    EXPECT_EQ(ReadFile(), R"({"CurrentLevel":"{\"val\":4}","Money":"{\"val\":12.5}"})");

    // Unloaded, the system no longer listens.
    system->OnDisable();
    // The value has to differ from the saved 4. Otherwise a save that still happened would write
    // the same text and go unnoticed.
    Asset<IntVariable>("CurrentLevel").SetValue(5);
    Asset<SimpleEvent>("OnQuit").Invoke();
    EXPECT_EQ(ReadFile(), R"({"CurrentLevel":"{\"val\":4}","Money":"{\"val\":12.5}"})");
    // Balances the OnDisable above, so TearDown unloads a system in its usual listening state.
    system->OnEnable();
}

TEST_F(StorageSystemTest, LoadOverwritesListedAssetsAndNotifiesOnlyIntVariables) {
    // The members stand in another order than the list, with one unlisted asset and one name that
    // no asset has, so a load matching by position would fail here.
    WriteFile(
        R"({"Money":"{\"val\":99.25}","CurrentLevel":"{\"val\":7}","NotSaved":"{\"val\":1}","Gone":"{}"})");
    Notifications level(Asset<IntVariable>("CurrentLevel")), money(Asset<FloatVariable>("Money")),
        notSaved(Asset<IntVariable>("NotSaved"));
    LogCapture log;
    system->Initialize();
    EXPECT_TRUE(system->IsInitialized());
    EXPECT_EQ(Asset<IntVariable>("CurrentLevel").Value(), 7);
    EXPECT_EQ(Asset<FloatVariable>("Money").Value(), 99.25f);
    EXPECT_EQ(Asset<IntVariable>("NotSaved").Value(), 8) << "members of unlisted assets are ignored";
    EXPECT_EQ(level.count, 1);
    // Money did change, from 12.5 to 99.25, but loading a float raises no notification. Code that
    // shows such a value has to read it after the load.
    EXPECT_EQ(money.count, 0);
    EXPECT_EQ(notSaved.count, 0);
    EXPECT_EQ(log.Count("Error"), 0u);
}

TEST_F(StorageSystemTest, AFileFromOlderContentLeavesTheMissingAssetAtItsContentValue) {
    WriteFile(R"({"CurrentLevel":"{\"val\":11}"})");
    Notifications level(Asset<IntVariable>("CurrentLevel"));
    system->Initialize();
    EXPECT_EQ(Asset<IntVariable>("CurrentLevel").Value(), 11);
    // A listed asset without a member in the file is left alone, not reset to zero.
    EXPECT_EQ(Asset<FloatVariable>("Money").Value(), 12.5f);
    EXPECT_EQ(level.count, 1);
}

TEST_F(StorageSystemTest, AnEmptyObjectIsNoDataAndNotDamage) {
    WriteFile("{}");
    LogCapture log;
    system->Initialize();
    EXPECT_TRUE(log.Contains("No data found. Data system continues"));
    EXPECT_FALSE(log.Contains(": No data found")) << "written without the log prefix";
    EXPECT_TRUE(system->IsInitialized());
    // The check for a .corrupt copy comes after this save, so a copy made by either the load or
    // the save would be seen.
    system->Save();
    EXPECT_FALSE(std::filesystem::exists(File("data.pv.corrupt")));
}

TEST_F(StorageSystemTest, TextThatDoesNotApplyKeepsTheValueAndTheMembersAfterItStillLoad) {
    // Both the file and the inner text are valid JSON. Only the kind of the value does not fit, a
    // string where the int variable expects a whole number, so the fault stays with that one
    // member.
    WriteFile(R"({"CurrentLevel":"{\"val\":\"abc\"}","Money":"{\"val\":40}"})");
    Notifications level(Asset<IntVariable>("CurrentLevel"));
    LogCapture log;
    system->Initialize();
    EXPECT_EQ(Asset<IntVariable>("CurrentLevel").Value(), 3);
    EXPECT_EQ(level.count, 0) << "nothing changed, nothing to tell";
    EXPECT_EQ(Asset<FloatVariable>("Money").Value(), 40.0f);
    EXPECT_TRUE(log.Contains(
        R"(Saved data for "CurrentLevel" is not used, expected a whole number for "val", found "abc")"))
        << ::testing::PrintToString(log.Texts());
}

TEST_F(StorageSystemTest, ANameWithNonAsciiCharactersIsEscapedAndReadBack) {
    // The default content must go first, because the new text declares its own StorageSystem.
    // LoadContent then looks up `system` again, so the pointer from SetUp is not used after the
    // unload.
    db.Unload();
    LoadContent(R"({"assets": [
      {"type": "IntVariable", "name": "M\u00fcnze \u20ac \ud83c\udff9", "val": 5},
      {"type": "StorageSystem", "name": "StorageSystem", "_gameData": {"_dataVariables": ["@M\u00fcnze \u20ac \ud83c\udff9"]}}
    ]})");
    system->Save();
    EXPECT_EQ(ReadFile(), R"({"M\u00fcnze \u20ac \ud83c\udff9":"{\"val\":5}"})");

    auto& coins = Asset<IntVariable>("M\xC3\xBCnze \xE2\x82\xAC \xF0\x9F\x8F\xB9");
    // Zero differs from the saved 5, so the 5 read below can only come from the file.
    coins.SetValEventless(0);
    system->Load();
    EXPECT_EQ(coins.Value(), 5);
}

TEST_F(StorageSystemTest, AnAssetListedTwiceIsSavedOnce) {
    // A second entry for the same asset gives the same member name twice, and names must be unique
    // in the saved object.
    system->gameData()._dataVariables.push_back(&Asset("Money"));
    LogCapture log;
    system->Save();
    EXPECT_EQ(ReadFile(), R"({"CurrentLevel":"{\"val\":3}","Money":"{\"val\":12.5}"})");
    EXPECT_TRUE(log.Contains(R"(Two saved assets are named "Money")"));
}

TEST_F(StorageSystemTest, ASaveThatCannotBeWrittenIsLoggedAndKeepsTheOldFile) {
    system->Save();
    const std::string before = ReadFile();
    // The subdirectory does not exist and saving does not create it, so the write fails. Save
    // reports this in the log and does not throw.
    system->fileName = "missing-dir/data.pv";
    LogCapture log;
    system->Save();
    EXPECT_TRUE(log.Contains("Cannot save the game: "));
    EXPECT_EQ(ReadFile(), before);
}

TEST_F(StorageSystemTest, ANumberJsonCannotHoldIsNotSavedAndTheLastGoodValueIsKept) {
    WriteFile(R"({"CurrentLevel":"{\"val\":4}","Money":"{\"val\":7.5}"})");
    // Loading counts as a source of good values: the 7.5 kept below was read from the file here
    // and never saved by this system.
    system->Initialize();
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // The level changes together with the bad number, so the expected text shows that the rest
        // of the save is still written.
        Asset<IntVariable>("CurrentLevel").SetValEventless(5);
        Asset<FloatVariable>("Money").SetValEventless(bad);
        LogCapture log;
        system->Save();
        EXPECT_TRUE(
            log.Contains(R"(Saved data for "Money" is not updated, its value is not a finite number; )"
                         "its last good value is kept"))
            << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(ReadFile(), R"({"CurrentLevel":"{\"val\":5}","Money":"{\"val\":7.5}"})");
    }
    // A successful save replaces the remembered 7.5. The negative infinity saved next must then
    // fall back to 8, not to the value from the first file.
    Asset<FloatVariable>("Money").SetValEventless(8.0f);
    system->Save();
    Asset<FloatVariable>("Money").SetValEventless(-std::numeric_limits<float>::infinity());
    system->Save();
    // Opened after the saves, so it holds only what the load reports.
    LogCapture log;
    system->Load();
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_EQ(Asset<FloatVariable>("Money").Value(), 8.0f) << "the last value saved before it";

    // With no good value yet, the asset is left out and keeps its content value at the next load.
    std::filesystem::remove(File());
    // With the file removed and a new system loaded, neither can supply a last good value.
    db.Unload();
    LoadContent(R"({"assets": [
      {"type": "Vector3Variable", "name": "Aim", "val": {"x": 1, "y": 2, "z": 3}},
      {"type": "StorageSystem", "name": "StorageSystem", "_gameData": {"_dataVariables": ["@Aim"]}}
    ]})");
    system->Initialize();
    // One component that is not finite makes the whole vector unusable. No partial vector is
    // written, so the saved object stays empty.
    Asset<Vector3Variable>("Aim").SetValEventless({1.0f, std::numeric_limits<float>::quiet_NaN(), 3.0f});
    system->Save();
    EXPECT_EQ(ReadFile(), "{}");
}

// ---------------------------------------------------------------------------------------------
// Every kind of variable, with the values that are hard to write exactly.

TEST_F(SaveFixture, EveryVariableKindRoundTripsExactly) {
    // This test uses the base fixture, which loads no content by itself, so there is nothing to
    // unload first.
    LoadContent(R"({"assets": [
      {"type": "IntVariable", "name": "I"}, {"type": "FloatVariable", "name": "F"},
      {"type": "BoolVariable", "name": "B"}, {"type": "StringVariable", "name": "S"},
      {"type": "Vector2Variable", "name": "V2"}, {"type": "Vector3Variable", "name": "V3"},
      {"type": "StorageSystem", "name": "StorageSystem",
       "_gameData": {"_dataVariables": ["@I", "@F", "@B", "@S", "@V2", "@V3"]}}
    ]})");
    struct Case {
        int32_t i;
        float f;
        bool b;
        std::string s;
        Platform::Vector2 v2;
        Platform::Vector3 v3;
    };
    // The smallest subnormal and the largest finite float, the two ends where a decimal text most
    // easily loses the value.
    const float tiny = std::numeric_limits<float>::denorm_min(), big = std::numeric_limits<float>::max();
    // 16777217 lies just above 2^24 and is stored as 16777216, the nearest float. The string with
    // a nul inside is given its length, 11, because a plain literal would end at the nul.
    const Case cases[] = {
        {0, 0.0f, false, "", {0, 0}, {0, 0, 0}},
        {std::numeric_limits<int32_t>::min(),
         0.1f,
         true,
         "quote \" back \\ slash / tab \t nl \n",
         {-0.0f, 1.0f / 3},
         {tiny, big, -big}},
        {std::numeric_limits<int32_t>::max(),
         16777217.0f,
         true,
         std::string("nul \0 del \x7F", 11),
         {1e-7f, 3e38f},
         {2.5f, -7.125f, 1e10f}},
        {-1,
         -1.0f / 3,
         false,
         "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB9 \x01\x1F",
         {123456.789f, -0.5f},
         {0.3f, 0.7f, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        Asset<IntVariable>("I").SetValEventless(c.i);
        Asset<FloatVariable>("F").SetValEventless(c.f);
        Asset<BoolVariable>("B").SetValEventless(c.b);
        Asset<StringVariable>("S").SetValEventless(c.s);
        Asset<Vector2Variable>("V2").SetValEventless(c.v2);
        Asset<Vector3Variable>("V3").SetValEventless(c.v3);
        system->Save();
        const std::string text = ReadFile();
        // Bytes from 0x80 up fail on either kind of char: a signed one is negative, an unsigned
        // one is above 126. Line breaks fail too, so the file is a single line.
        for (char ch : text)
            ASSERT_TRUE(ch >= 32 && ch <= 126)
                << "byte " << int(static_cast<unsigned char>(ch)) << " in " << text;

        // Every variable gets a value its case does not hold, with the bool inverted, so one that
        // the load skipped cannot pass by accident.
        Asset<IntVariable>("I").SetValEventless(42);
        Asset<FloatVariable>("F").SetValEventless(42);
        Asset<BoolVariable>("B").SetValEventless(!c.b);
        Asset<StringVariable>("S").SetValEventless("changed");
        Asset<Vector2Variable>("V2").SetValEventless({42, 42});
        Asset<Vector3Variable>("V3").SetValEventless({42, 42, 42});
        LogCapture log;
        system->Load();
        EXPECT_EQ(log.Count("not used"), 0u) << ::testing::PrintToString(log.Texts());

        EXPECT_EQ(Asset<IntVariable>("I").Value(), c.i);
        // Floats are compared by bit pattern because == takes -0.0 and 0.0 as equal, and a lost
        // sign would go unnoticed.
        const auto bits = [](float f) {
            uint32_t u;
            std::memcpy(&u, &f, 4);
            return u;
        };
        EXPECT_EQ(bits(Asset<FloatVariable>("F").Value()), bits(c.f)) << text;
        EXPECT_EQ(Asset<BoolVariable>("B").Value(), c.b);
        EXPECT_EQ(Asset<StringVariable>("S").Value(), c.s);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(bits(Asset<Vector2Variable>("V2").Value()[k]), bits(c.v2[k])) << text;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bits(Asset<Vector3Variable>("V3").Value()[k]), bits(c.v3[k])) << text;
    }
}

TEST(AssetJson, EscapesEverythingButPrintableAscii) {
    const std::pair<std::string, std::string> table[] = {
        {"plain ~ text", R"("plain ~ text")"},
        {"\"", R"("\"")"},
        {"\\", R"("\\")"},
        {"/", R"("/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\0", 1), R"("\u0000")"},
        {"\x01\x1F", R"("\u0001\u001f")"},
        {"\x7F", R"("\u007f")"},
        {"\xC3\xA9", R"("\u00e9")"},
        {"\xE2\x82\xAC", R"("\u20ac")"},
        {"\xEF\xBF\xBF", R"("\uffff")"},
        {"\xF0\x9F\x8F\xB9", R"("\ud83c\udff9")"},
        {"bad \xFF byte", R"("bad \ufffd byte")"},
    };
    for (const auto& [text, escaped] : table) {
        EXPECT_EQ(AssetJson::Dump(text), escaped);
        // The byte FF is not valid UTF-8 and is written as U+FFFD, so it reads back as EF BF BD.
        // The other texts must come back unchanged.
        EXPECT_EQ(AssetJson::OrderedJson::parse(escaped).get<std::string>(),
                  text == "bad \xFF byte" ? "bad \xEF\xBF\xBD byte" : text);
    }
}

TEST(AssetJson, NumbersUseTheShortestTextThatReadsBack) {
    const std::pair<float, std::string> table[] = {
        {12.5f, "12.5"}, {0.1f, "0.1"},     {3.0f, "3.0"},
        {-0.0f, "-0.0"}, {1e-45f, "1e-45"}, {16777216.0f, "16777216.0"},
    };
    // A float widened to double would print 0.1f as 0.10000000149011612. The text is the shortest
    // that gives the same float, and whole numbers keep a ".0", as in 3.0.
    for (const auto& [value, text] : table)
        EXPECT_EQ(AssetJson::Dump(AssetJson::Number(value)), text);
    // JSON has no text for NaN, so the number becomes null.
    EXPECT_TRUE(AssetJson::Number(std::numeric_limits<float>::quiet_NaN()).is_null());
}
