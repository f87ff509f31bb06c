#include "SaveFixture.h"

#include <functional>
#include <memory>
#include <sys/fsuid.h>
#include <sys/stat.h>

using namespace PersistenceTest;
using Platform::LogCapture;

namespace {

// The data directory refuses new files. Root ignores file modes, so root checks files as
// nobody meanwhile (the file-system id is the calling thread's alone).
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::filesystem::path dir) : _dir(std::move(dir)) {
        chmod(_dir.c_str(), 0555);
        if (geteuid() == 0) setfsuid(65534);
    }
    ~ReadOnlyDirectory() {
        if (geteuid() == 0) setfsuid(0);
        chmod(_dir.c_str(), 0755);
    }

private:
    std::filesystem::path _dir;
};

struct Fault {
    const char* name;
    std::function<std::shared_ptr<void>(const std::filesystem::path& dir)> begin;
};

const Fault Faults[] = {
    {"a full disk", [](const auto&) { return std::make_shared<FileSizeLimit>(8); }},
    {"a read-only data directory", [](const auto& dir) { return std::make_shared<ReadOnlyDirectory>(dir); }},
};

std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

// Saves that keep failing keep the last good file whole, leave nothing behind, and are reported
// once per run of failures; the first save that gets through says so.
TEST_F(SaveFixture, SavesThatKeepFailingNeverLoseTheLastGoodSaveAndSaySoOnce) {
    LoadContent();
    auto& level = Asset<IntVariable>("CurrentLevel");
    for (const Fault& fault : Faults) {
        SCOPED_TRACE(fault.name);
        level.SetValue(4);
        system->Save();
        const std::string lastGood = ReadFile();
        for (int run = 0; run < 2; ++run) {
            LogCapture log;
            {
                const auto active = fault.begin(dir.path());
                for (int i = 0; i < 50; ++i) {
                    level.SetValue(10 + i);
                    system->Save();
                }
            }
            EXPECT_EQ(log.Count("Cannot save the game: "), 1u) << ::testing::PrintToString(log.Texts());
            EXPECT_EQ(ReadFile(), lastGood);
            EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"data.pv"});
            EXPECT_FALSE(log.Contains("The game is saved again"));

            system->Save();
            EXPECT_EQ(log.Count("The game is saved again"), 1u);
            EXPECT_NE(ReadFile().find(R"({\"val\":59})"), std::string::npos) << ReadFile();
            system->Save();
            EXPECT_EQ(log.Count("The game is saved again"), 1u) << "only the first save after failures";
            WriteFile(lastGood);
        }
    }
}
