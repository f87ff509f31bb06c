/*
 * Checks file storage on a real directory: where the data directory lies, which names it accepts,
 * and how files are written, read, moved and deleted. The fixture points the process-wide
 * persistent data path at a fresh temporary directory and puts the old value back afterwards, so
 * tests do not touch real saves or each other. Writes go to a temporary file that is then renamed
 * over the target, and much of the testing concerns what remains when that sequence is interrupted
 * or fails.
 */
#include "platform/storage/Storage.h"

#include "platform/engine/Application.h"
#include "platform/log/EngineLog.h"
#include "platform/storage/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Platform;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is shared by the whole process, so it is saved here for TearDown, which runs
        // before dir is destroyed and its directory removed.
        _previous = Application::persistentDataPath();
        Application::SetPersistentDataPath(dir.path().string());
    }
    void TearDown() override { Application::SetPersistentDataPath(_previous); }

    // Names of the entries directly in the directory, hidden ones included, so a leftover
    // temporary file shows up. Sorted because directory iteration has no fixed order.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;

private:
    std::string _previous;
};

// The pid of a process that has already exited.
pid_t DeadPid() {
    const pid_t child = fork();
    // _exit skips the exit handlers and stream flushing that the child copied from the test
    // process.
    if (child == 0) _exit(0);
    // Until it is waited for, an exited child remains as a zombie and its pid still counts as
    // existing.
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST_F(StorageTest, DataDirectoryIsTheOverrideAndIsCreatedWhenMissing) {
    const fs::path nested = dir.path() / "a" / "b";
    Application::SetPersistentDataPath(nested.string());
    // Joining an empty name adds a trailing separator; normalizing both sides then compares the
    // paths by form alone.
    EXPECT_EQ(fs::path(Storage::DataDirectory()).lexically_normal(), (nested / "").lexically_normal());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(Storage::PathOf("data.pv"), nested / "data.pv");
}

TEST_F(StorageTest, WithoutAnOverrideTheDataDirectoryIsTheUsersDataDirectoryForTheGame) {
    const char* previous = getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. After that, previous serves
    // only to tell an unset variable from a set one.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    Application::SetPersistentDataPath("");
    const fs::path found = Storage::DataDirectory();
    // The environment is restored before the checks, so a failing one cannot leave the variable
    // changed for later tests.
    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(found.lexically_normal(), (dir.path() / "Norvane" / "Bowman" / "").lexically_normal());
    EXPECT_TRUE(fs::is_directory(found));
    // The variable already has its old value here, so a match shows that the path was stored and
    // not looked up again.
    EXPECT_EQ(fs::path(Application::persistentDataPath()), found) << "found once, then kept";
}

TEST_F(StorageTest, DataDirectoryThatIsAFileIsAnError) {
    const fs::path file = dir.path() / "taken";
    Storage::WriteTextAtomic(file, "x");
    Application::SetPersistentDataPath(file.string());
    EXPECT_THROW(Storage::DataDirectory(), FileError);
}

TEST_F(StorageTest, NamesThatLeaveTheDataDirectoryAreRefused) {
    // In the last name the first \"..\" only cancels \"saves\" and the second one leaves the
    // directory, so looking at the start of a name is not enough.
    for (const char* name : {"", "/etc/passwd", "../data.pv", "saves/../../data.pv"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Storage::PathOf(name), FileError);
    }
    EXPECT_EQ(Storage::PathOf("saves/data.pv"), Storage::DataDirectory() / "saves/data.pv");
}

TEST_F(StorageTest, WriteThenReadGivesTheSameBytesAndAShorterWriteLeavesNoRemainder) {
    const fs::path file = dir.path() / "data.pv";
    // The s suffix makes a std::string of the full length; a plain literal would end at the zero
    // byte.
    const std::string first = "first content, rather long\n\0with a zero byte"s;
    Storage::WriteTextAtomic(file, first);
    EXPECT_TRUE(Storage::Exists(file));
    EXPECT_EQ(Storage::ReadText(file), first);

    Storage::WriteTextAtomic(file, "short");
    EXPECT_EQ(Storage::ReadText(file), "short");
    Storage::WriteTextAtomic(file, "");
    EXPECT_EQ(Storage::ReadText(file), "");
    // Three saves leave just the target, with no temporary file beside it.
    EXPECT_EQ(Listing(), std::vector<std::string>{"data.pv"});
}

TEST_F(StorageTest, ReadingAMissingOrOversizedFileNamesThePathAndReason) {
    const fs::path missing = dir.path() / "missing.pv";
    EXPECT_FALSE(Storage::Exists(missing));
    try {
        Storage::ReadText(missing);
        // Reached only when ReadText returns normally; the catch block then never runs.
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }

    const fs::path big = dir.path() / "big.pv";
    Storage::WriteTextAtomic(big, std::string(100, 'x'));
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    EXPECT_EQ(Storage::ReadText(big, 100).size(), 100u);
    EXPECT_THROW(Storage::ReadText(big, 99), FileError);
    EXPECT_FALSE(Storage::Exists(dir.path())) << "a directory is not a file";
    EXPECT_THROW(Storage::ReadText(dir.path()), FileError);
}

TEST_F(StorageTest, AFailedReplaceKeepsTheOldStateAndLeavesNoTemporaryFile) {
    // A directory in the target's place makes the final rename fail after the data was written.
    const fs::path target = dir.path() / "data.pv";
    // A regular file cannot be renamed onto a directory. The inner directory is there to show that
    // the old contents survive.
    fs::create_directories(target / "inside");
    EXPECT_THROW(Storage::WriteTextAtomic(target, "new"), FileError);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(Listing(), std::vector<std::string>{"data.pv"});

    // The write does not create missing parent directories.
    EXPECT_THROW(Storage::WriteTextAtomic(dir.path() / "no-such-dir" / "data.pv", "new"), FileError);
}

TEST_F(StorageTest, AStaleTemporaryFileIsIgnoredAndClearedByTheNextSave) {
    const fs::path file = dir.path() / "data.pv";
    Storage::WriteTextAtomic(file, "old save");
    // What a save killed before its rename leaves behind.
    const std::string stale = ".data.pv." + std::to_string(DeadPid()) + "-0.tmp";
    {
        FILE* f = fopen((dir.path() / stale).c_str(), "w");
        fputs("{\"half writ", f);
        fclose(f);
    }
    // One from a process that is still running must survive: it may be about to rename it.
    const std::string live = ".data.pv." + std::to_string(getppid()) + "-0.tmp";
    Storage::WriteTextAtomic(dir.path() / live, "in flight");

    EXPECT_EQ(Storage::ReadText(file), "old save");
    Storage::WriteTextAtomic(file, "new save");
    EXPECT_EQ(Storage::ReadText(file), "new save");
    // Only the dead process's file is gone. The live one sorts first because '.' comes before 'd'.
    EXPECT_EQ(Listing(), (std::vector<std::string>{live, "data.pv"}));
}

TEST_F(StorageTest, MoveReplacesAndDeleteReportsWhetherThereWasAFile) {
    const fs::path a = dir.path() / "a", b = dir.path() / "b";
    Storage::WriteTextAtomic(a, "from a");
    Storage::WriteTextAtomic(b, "older b");
    Storage::Move(a, b);
    EXPECT_FALSE(Storage::Exists(a));
    EXPECT_EQ(Storage::ReadText(b), "from a");
    // The first move consumed a, so there is no source left; this is an error, unlike deleting a
    // missing file, which returns false.
    EXPECT_THROW(Storage::Move(a, b), FileError);

    EXPECT_TRUE(Storage::Delete(b));
    EXPECT_FALSE(Storage::Delete(b));
}
