/*
 * Gives the save system files it cannot fully use and checks the values after loading, the log,
 * and the directory before and after the next save. Initialize only reads and remembers that the
 * file is damaged; it is the following Save that moves the file aside and writes a sound one. The
 * tests therefore write the file, initialize, then save, in that order. Oversized files and
 * leftovers of an interrupted save go through the same steps.
 */
#include "SaveFixture.h"
#include "persistence/AssetJson.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace PersistenceTest;
using Platform::LogCapture;

namespace {

// One row of the damage table. Rows are filled by position, so a new field must go into each of
// them in the same place.
struct Damage {
    const char* what;
    std::string file;
    // Values after loading (content values are 3 and 12.5).
    int level;
    float money;
    // A fragment the log must hold.
    std::string logged;
};

// Nested(2) is "[[]]". The text is valid JSON at any depth, so depth is the only difficulty: a
// reader that recurses once per level could run out of stack.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Members are judged one by one: in the "wrong kind" row the level keeps 3 while the money still
// loads as 1.5. Text that fails to parse as a whole gives nothing, so the truncated row keeps 3
// although its level of 7 is complete. On ranges, 3000000000 is above the int maximum of
// 2147483647, 1e300 fits a double but not a float, and 1e400 does not even fit a double, so it
// already fails in the parser.
std::vector<Damage> Damages() {
    // The quotes carry a backslash in the resulting text because this object is placed inside a
    // JSON string.
    const std::string inner = "{\\\"val\\\":" + Nested(100000) + "}";
    return {
        {"not JSON", "saved game", 3, 12.5f, "Saved data is not JSON"},
        {"empty file", "", 3, 12.5f, "Saved data is not JSON"},
        {"truncated", R"({"CurrentLevel":"{\"val\":7}","Money":"{\"va)", 3, 12.5f, "Saved data is not JSON"},
        {"not an object", "[1,2]", 3, 12.5f, "No data found. Data system continues"},
        {"deeply nested", Nested(200000), 3, 12.5f, "Saved data is not a JSON object but a list"},
        {"member of the wrong kind", R"({"CurrentLevel":"{\"val\":\"abc\"}","Money":"{\"val\":1.5}"})", 3,
         1.5f, R"("CurrentLevel" is not used, expected a whole number for "val", found "abc")"},
        {"member not JSON", R"({"CurrentLevel":"{\"val\":","Money":"{\"val\":2.5}"})", 3, 2.5f,
         R"("CurrentLevel" is not used, its text is not JSON)"},
        {"member not a string", R"({"CurrentLevel":{"val":7},"Money":"{\"val\":2.5}"})", 3, 2.5f,
         R"("CurrentLevel" is not used, its value is not a string)"},
        {"member out of range", R"({"CurrentLevel":"{\"val\":3000000000}","Money":"{\"val\":1e300}"})", 3,
         12.5f, R"("Money" is not used, the number 1e+300 for "val" is out of range)"},
        {"member deeply nested", R"({"Money":")" + inner + R"(","CurrentLevel":"{\"val\":9}"})", 9, 12.5f,
         R"("Money" is not used, expected a number for "val", found a list)"},
        {"member not an object", R"({"CurrentLevel":"7"})", 3, 12.5f,
         R"("CurrentLevel" is not used, its text is not a JSON object but 7)"},
        {"number beyond a double", R"({"CurrentLevel":"{\"val\":7}","Money":1e400})", 3, 12.5f,
         "Saved data is not JSON: [json.exception.out_of_range.406] number overflow"},
        {"member number beyond a double", R"({"CurrentLevel":"{\"val\":-1e999}","Money":"{\"val\":2.5}"})", 3,
         2.5f, R"("CurrentLevel" is not used, its text is not JSON ([json.exception.out_of_range.406])"},
        {"another program's file", R"({"volume":"{\"val\":7}","level":2})", 3, 12.5f,
         R"(Saved data holds none of the game's saved assets (its first member is "volume"))"},
    };
}

} // namespace

// Whatever the file holds, start-up goes on: the assets keep what they can, each fault is
// logged with the asset's name, and the next save keeps the damaged file aside first, each
// under a name of its own.
TEST_F(SaveFixture, ADamagedFileNeverStopsStartUpAndIsKeptAsideBeforeTheNextSave) {
    LoadContent();
    const std::vector<Damage> damages = Damages();
    for (size_t i = 0; i < damages.size(); ++i) {
        const Damage& d = damages[i];
        SCOPED_TRACE(d.what);
        // Row 0 is kept as data.pv.corrupt, row 1 as data.pv.corrupt.2, row 2 as
        // data.pv.corrupt.3. The rows share one directory, so the kept files pile up.
        const std::string kept = i == 0 ? "data.pv.corrupt" : "data.pv.corrupt." + std::to_string(i + 1);
        // Back to the content values, since an earlier row may have loaded others; the deeply
        // nested member's row leaves the level at 9.
        Asset<IntVariable>("CurrentLevel").SetValEventless(3);
        Asset<FloatVariable>("Money").SetValEventless(12.5f);
        WriteFile(d.file);
        system->Reset();

        LogCapture log;
        system->Initialize();
        EXPECT_TRUE(system->IsInitialized());
        EXPECT_EQ(Asset<IntVariable>("CurrentLevel").Value(), d.level);
        // Exact comparison works because 1.5, 2.5 and 12.5 have exact binary forms.
        EXPECT_EQ(Asset<FloatVariable>("Money").Value(), d.money);
        EXPECT_TRUE(log.Contains(d.logged)) << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains("data.pv is damaged; it will be kept aside as data.pv.corrupt"));
        EXPECT_EQ(ReadFile(), d.file) << "loading leaves the file alone";

        system->Save();
        EXPECT_EQ(ReadFile(kept), d.file);
        EXPECT_TRUE(log.Contains("Kept the damaged saved data as " + File(kept).string()));
        // Both assets are written, whatever the damaged file held.
        EXPECT_EQ(AssetJson::OrderedJson::parse(ReadFile()).size(), 2u);

        // Only once: the new file is sound.
        system->Save();
        // The next free name, data.pv.corrupt.2 for row 0, would exist if the second save had put
        // the file aside again.
        EXPECT_FALSE(std::filesystem::exists(File("data.pv.corrupt." + std::to_string(i + 2))));
    }
    EXPECT_EQ(ReadFile("data.pv.corrupt"), damages[0].file) << "no kept file replaces an earlier one";
}

TEST_F(SaveFixture, ADamagedFileStaysInPlaceWhenTheNewSaveCannotBeWrittenOrItCannotBeKept) {
    LoadContent();
    const std::string damaged = R"({"CurrentLevel":"{\"val\":)";
    WriteFile(damaged);
    system->Initialize();
    {
        LogCapture log;
        // Files cannot grow past 8 bytes inside this block, so writing the new save fails. The
        // block has to end before the test writes its own files below.
        FileSizeLimit full(8);
        system->Save();
        EXPECT_TRUE(log.Contains("Cannot save the game: cannot write"))
            << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains("(the previous file is unchanged)"));
        EXPECT_FALSE(log.Contains("Kept the damaged"));
    }
    EXPECT_EQ(ReadFile(), damaged) << "the failed write moved nothing";
    EXPECT_FALSE(std::filesystem::exists(File("data.pv.corrupt")));

    // Every name a kept copy could take is taken.
    WriteFile("older", "data.pv.corrupt");
    // Together with the unnumbered name this takes MaxKeptAside names, numbered up to and
    // including the limit.
    for (int n = 2; n <= Platform::Storage::MaxKeptAside; ++n)
        WriteFile("older", "data.pv.corrupt." + std::to_string(n));
    {
        LogCapture log;
        system->Save();
        EXPECT_TRUE(
            log.Contains("Cannot keep the damaged saved data aside, so the game is not saved over it"))
            << ::testing::PrintToString(log.Texts());
    }
    // With no name left, the save gives up rather than overwrite the damaged file or an older kept
    // one.
    EXPECT_EQ(ReadFile(), damaged);
    EXPECT_EQ(ReadFile("data.pv.corrupt.2"), "older");

    // One gap is enough. The file still counts as damaged after two failed saves, so the third one
    // moves it into the gap and then writes the content values, as nothing was loaded.
    std::filesystem::remove(File("data.pv.corrupt.2"));
    system->Save();
    EXPECT_EQ(ReadFile("data.pv.corrupt.2"), damaged);
    EXPECT_EQ(ReadFile(), R"({"CurrentLevel":"{\"val\":3}","Money":"{\"val\":12.5}"})");
}

TEST_F(SaveFixture, AFileTooLargeToBeSavedDataIsNotReadAndIsKeptAside) {
    LoadContent();
    {
        const int fd = ::open(File().c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Extending an empty file makes it one byte too large without writing that much data.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(StorageSystem::MaxFileBytes) + 1), 0);
        ::close(fd);
    }
    LogCapture log;
    system->Initialize();
    EXPECT_TRUE(system->IsInitialized());
    EXPECT_TRUE(log.Contains("more than the")) << ::testing::PrintToString(log.Texts());
    system->Save();
    EXPECT_EQ(std::filesystem::file_size(File("data.pv.corrupt")), StorageSystem::MaxFileBytes + 1);
    EXPECT_EQ(ReadFile(), R"({"CurrentLevel":"{\"val\":3}","Money":"{\"val\":12.5}"})");
}

TEST_F(SaveFixture, ATemporaryFileLeftByAnInterruptedSaveIsIgnored) {
    LoadContent();
    WriteFile(R"({"CurrentLevel":"{\"val\":6}"})");
    // What a save killed before its rename leaves: a fragment under a temporary name.
    const pid_t gone = fork();
    // _exit leaves the child without running the exit handlers or flushing the output buffers it
    // copied from the test process.
    if (gone == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process id. Afterwards the id in the
    // temporary name belongs to no running process.
    waitpid(gone, nullptr, 0);
    const std::string stale = ".data.pv." + std::to_string(gone) + "-0.tmp";
    WriteFile(R"({"CurrentLevel":"{\"val\":99)", stale);

    LogCapture log;
    system->Initialize();
    // 6 comes from data.pv; 99 would mean that the fragment had been read.
    EXPECT_EQ(Asset<IntVariable>("CurrentLevel").Value(), 6);
    EXPECT_FALSE(log.Contains("damaged"));
    system->Save();
    EXPECT_FALSE(std::filesystem::exists(File(stale)));
    EXPECT_FALSE(std::filesystem::exists(File("data.pv.corrupt")));
}
