#include "SaveFixture.h"
#include "persistence/AssetJson.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace PersistenceTest;
using Platform::LogCapture;

namespace {

struct Damage {
    const char* what;
    std::string file;
    // Values after loading (content values are 3 and 12.5).
    int level;
    float money;
    // A fragment the log must hold.
    std::string logged;
};

std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::vector<Damage> Damages() {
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
    };
}

} // namespace

// Whatever the file holds, start-up goes on: the assets keep what they can, each fault is
// logged with the asset's name, and the next save keeps the damaged file aside first.
TEST_F(SaveFixture, ADamagedFileNeverStopsStartUpAndIsKeptAsideBeforeTheNextSave) {
    LoadContent();
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        Asset<IntVariable>("CurrentLevel").SetValEventless(3);
        Asset<FloatVariable>("Money").SetValEventless(12.5f);
        WriteFile(d.file);
        system->Reset();

        LogCapture log;
        system->Initialize();
        EXPECT_TRUE(system->IsInitialized());
        EXPECT_EQ(Asset<IntVariable>("CurrentLevel").Value(), d.level);
        EXPECT_EQ(Asset<FloatVariable>("Money").Value(), d.money);
        EXPECT_TRUE(log.Contains(d.logged)) << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains("data.pv is damaged; it will be kept as data.pv.corrupt"));
        EXPECT_EQ(ReadFile(), d.file) << "loading leaves the file alone";

        system->Save();
        EXPECT_EQ(ReadFile("data.pv.corrupt"), d.file) << "the older one is replaced";
        EXPECT_TRUE(log.Contains("Moved the damaged saved data to " + File("data.pv.corrupt").string()));
        EXPECT_EQ(AssetJson::OrderedJson::parse(ReadFile()).size(), 2u);

        // Only once: the new file is sound.
        system->Save();
        EXPECT_EQ(ReadFile("data.pv.corrupt"), d.file);
    }
}

TEST_F(SaveFixture, AFileTooLargeToBeSavedDataIsNotReadAndIsKeptAside) {
    LoadContent();
    {
        const int fd = ::open(File().c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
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
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = ".data.pv." + std::to_string(gone) + "-0.tmp";
    WriteFile(R"({"CurrentLevel":"{\"val\":99)", stale);

    LogCapture log;
    system->Initialize();
    EXPECT_EQ(Asset<IntVariable>("CurrentLevel").Value(), 6);
    EXPECT_FALSE(log.Contains("damaged"));
    system->Save();
    EXPECT_FALSE(std::filesystem::exists(File(stale)));
    EXPECT_FALSE(std::filesystem::exists(File("data.pv.corrupt")));
}
