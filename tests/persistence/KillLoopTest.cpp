#include "SaveFixture.h"

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace PersistenceTest;

namespace {

// Large enough that writing it takes a while, so kills land in the middle of writes.
std::string Proof(int round) {
    std::string text;
    for (int i = 0; text.size() < 256 * 1024; ++i)
        text += "round " + std::to_string(round) + " line " + std::to_string(i) + "\n";
    return text;
}

const char* const LoopContent = R"({"assets": [
  {"type": "IntVariable", "name": "Round", "val": 0},
  {"type": "FloatVariable", "name": "Half", "val": 0.5},
  {"type": "StringVariable", "name": "Proof", "val": ""},
  {"type": "StorageSystem", "name": "StorageSystem",
   "_gameData": {"_dataVariables": ["@Round", "@Half", "@Proof"]}}
]})";

// The round a saved file holds; fails the test unless every member belongs to that one round.
int RoundIn(const std::string& text) {
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        EXPECT_TRUE(doc.is_object() && doc.size() == 3) << text.substr(0, 200);
        const int round = nlohmann::json::parse(doc.at("Round").get<std::string>()).at("val").get<int>();
        EXPECT_EQ(nlohmann::json::parse(doc.at("Half").get<std::string>()).at("val").get<double>(),
                  round + 0.5);
        EXPECT_EQ(nlohmann::json::parse(doc.at("Proof").get<std::string>()).at("val").get<std::string>(),
                  Proof(round));
        return round;
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "the file left by the killed save does not hold a whole save: " << e.what() << "\n"
                      << text.size() << " bytes: " << text.substr(0, 120);
        return -1;
    }
}

void SetRound(Platform::Content::AssetDatabase& db, int n) {
    db.Find<IntVariable>("Round")->SetValEventless(n);
    db.Find<FloatVariable>("Half")->SetValEventless(static_cast<float>(n) + 0.5f);
    db.Find<StringVariable>("Proof")->SetValEventless(Proof(n));
}

} // namespace

// A process that saves in a loop, killed at random moments: the file it leaves always parses
// and holds one complete save, never a mix or a fragment, and never an older one than it had.
TEST_F(SaveFixture, AProcessKilledWhileSavingLeavesAnOldOrANewSaveNeverNeither) {
    LoadContent(LoopContent);
    // How long one save takes here, so that the kills spread over whole saves on any machine.
    SetRound(db, 0);
    const auto started = std::chrono::steady_clock::now();
    system->Save();
    const auto saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count();

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int64_t> delayMicros(0, 3 * std::max<int64_t>(saveMicros, 100));
    int lastSeen = 0;
    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Like a restarted game: load what is there, then keep saving new rounds, telling
            // the test after each one.
            close(saved[0]);
            Platform::EngineLog::SetConsoleEnabled(false);
            system->Load();
            for (int n = db.Find<IntVariable>("Round")->Value() + 1;; ++n) {
                SetRound(db, n);
                system->Save();
                if (write(saved[1], "s", 1) != 1) _exit(1);
            }
        }
        close(saved[1]);
        // Once one save is complete, kill somewhere in the ones that follow.
        pollfd firstSave{saved[0], POLLIN, 0};
        const bool progressed = poll(&firstSave, 1, 30000) == 1;
        usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        close(saved[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(progressed) << "the saving process completed no save in 30 s";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself";

        const int seen = RoundIn(ReadFile());
        if (::testing::Test::HasFailure()) return;
        EXPECT_GT(seen, lastSeen) << "a completed save was lost";
        lastSeen = seen;
    }

    // Killed saves leave their temporary files; the next save clears them.
    system->Save();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"data.pv"});
}
