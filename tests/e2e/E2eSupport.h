#pragma once
// Runs bin/bowman in a fresh data directory and reads its output and event log.
#include "platform/window/Window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace E2e {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string output;
    fs::path dir;
    std::vector<nlohmann::json> events;

    // Channel raises of `name`, in order.
    std::vector<nlohmann::json> Raises(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["event"] == "channel" && e["name"] == name) out.push_back(e);
        return out;
    }
    // Where in the log `name` is raised, in order: lines to compare with each other's.
    std::vector<size_t> RaiseLines(const std::string& name) const {
        std::vector<size_t> out;
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i]["event"] == "channel" && events[i]["name"] == name) out.push_back(i);
        return out;
    }
    // The names of all channel raises, in order: positions to compare with each other's.
    std::vector<std::string> Channels() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e["event"] == "channel") out.push_back(e["name"]);
        return out;
    }
    std::vector<nlohmann::json> OfKind(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["event"] == kind) out.push_back(e);
        return out;
    }
    // A tutorial hint paused the action and no touch ever resumed it.
    bool HeldByAHint() const { return Raises("OnTutorialPause").size() > Raises("OnTutorialResume").size(); }
};

// Removes the runs' directories when the test program ends.
struct Directories {
    std::mutex lock;
    std::vector<fs::path> made;
    ~Directories() {
        std::error_code ec;
        for (const fs::path& d : made)
            fs::remove_all(d, ec);
    }
};
inline Directories& Made() {
    static Directories d;
    return d;
}

// A directory of its own for each run; runs may start from several threads.
inline fs::path FreshDir(const std::string& name) {
    static std::atomic<int> n = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("bowman-e2e-" + std::to_string(getpid()) + "-" + name + "-" + std::to_string(++n));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::lock_guard<std::mutex> hold(Made().lock);
    Made().made.push_back(dir);
    return dir;
}

inline fs::path WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path;
}

// `args` are shell words; --data-dir and --events are added, pointing into `dir`.
// `env` goes before the command ("SDL_VIDEODRIVER=offscreen").
inline Result BowmanIn(const fs::path& dir, const std::string& args, const std::string& env = "") {
    Result r;
    r.dir = dir;
    const fs::path events = r.dir / "events.jsonl";
    const std::string command = env + (env.empty() ? "" : " ") + std::string(BOWMAN_BIN_DIR) +
                                "/bowman --data-dir '" + (r.dir / "data").string() + "' --events '" +
                                events.string() + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.events.push_back(nlohmann::json::parse(line));
    return r;
}

// As BowmanIn, in a fresh directory.
inline Result Bowman(const std::string& name, const std::string& args, const std::string& env = "") {
    return BowmanIn(FreshDir(name), args, env);
}

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped level catalogue (`_levels` of the startup content), one entry per level in order.
inline nlohmann::json Catalogue() {
    const auto startup =
        nlohmann::json::parse(ReadAll(fs::path(BOWMAN_SOURCE_DIR) / "content" / "assets" / "startup.json"));
    for (const auto& asset : startup["assets"])
        if (asset.contains("_levels")) return asset["_levels"];
    throw std::runtime_error("the startup content has no level catalogue");
}

// The catalogue entry whose level template is `name` ("Level05"), read from the shipped content so
// tests keep working as levels are added around theirs.
inline int CatalogueEntry(const std::string& name) {
    const auto levels = Catalogue();
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]["template"] == "@" + name) return static_cast<int>(i);
    throw std::runtime_error("no catalogue entry uses the template " + name);
}

// The level template at catalogue `entry`, counted round the catalogue's end as the game plays on.
inline std::string CatalogueTemplate(int entry) {
    const auto levels = Catalogue();
    return levels[entry % levels.size()]["template"].get<std::string>().substr(1);
}

// Why no offscreen OpenGL context can be made here, "" when one can: the tests that look at drawn
// frames skip with it.
inline std::string WhyNothingDraws() {
    Platform::WindowSettings probe;
    probe.offscreen = probe.hidden = true;
    std::string error;
    if (Platform::Window::Open(probe, error)) return "";
    return "no OpenGL context can be created: " + error;
}

// bin/bowman with `args` as its own process, for tests that act on it while it runs; -1 when it
// cannot be started.
inline pid_t StartBowman(const std::vector<std::string>& args) {
    const std::string bin = std::string(BOWMAN_BIN_DIR) + "/bowman";
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Polls `done` every 5 ms for up to `seconds` of real time.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 60.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The lines of an event log written so far, parsed (a line still being written is left out).
inline std::vector<nlohmann::json> ReadEvents(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded()) out.push_back(std::move(e));
    }
    return out;
}

inline std::string LevelOption(const std::string& name) {
    return "--level " + std::to_string(CatalogueEntry(name));
}

// One play of the shipped level `name` by the autoplay bot: the perfect one, or `bot` ("idle").
inline Result PlayLevel(const std::string& name, const std::string& bot = "") {
    return Bowman((bot.empty() ? "perfect-" : bot + "-") + name,
                  "--headless --fast --autoplay" + (bot.empty() ? "" : "=" + bot) + " --seed 1 --levels 1 " +
                      LevelOption(name));
}

// The encounters a won level must show in its log: how many, and the checks some settings add to
// what every won level shows.
struct EncounterOrder {
    size_t groups = 0;
    size_t enemies = 0;               // every one of them in some group
    size_t fewestPerGroup = 1;        // kills each encounter owns, its clearing kill included
    bool slowMotionFirst = false;     // each encounter slows time before its first kill
    bool clearingKillNext = false;    // the channel right after each clear is the kill that made it
    bool normalTimeAfterEach = false; // time runs normally again between each clear and the next
};

// Checks the run of one level won in full: started once, then encounter by encounter its kills and
// its group's clear, the finish last. A clear is raised inside the raise of the kill that makes it,
// so that kill is logged just after the clear and still belongs to the group.
inline void ExpectEncountersInOrder(const Result& r, const EncounterOrder& order) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto results = r.OfKind("result");
    ASSERT_EQ(results.size(), 1u) << r.output;
    EXPECT_EQ(results[0]["result"], "complete");
    EXPECT_EQ(results[0]["kills"], order.enemies) << r.output;
    const auto reports = r.OfKind("level");
    ASSERT_EQ(reports.size(), 1u) << r.output;
    EXPECT_EQ(reports[0]["result"], "complete");

    const std::vector<std::string> channels = r.Channels();
    const auto at = [&](const std::string& name) {
        std::vector<size_t> out;
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i] == name) out.push_back(i);
        return out;
    };
    // How many of `lines` lie in [from, to).
    const auto within = [](const std::vector<size_t>& lines, size_t from, size_t to) {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](size_t l) { return l >= from && l < to; }));
    };
    const auto spawned = at("OnLevelSpawned"), start = at("OnStart"), slowed = at("OnSlowMotionStart"),
               normal = at("OnSlowMotionEnd"), kills = at("OnEnemyKill"), clears = at("OnTargetGroupClear"),
               complete = at("OnLevelComplete");
    ASSERT_EQ(start.size(), 1u) << "the start screen is tapped once";
    ASSERT_EQ(kills.size(), order.enemies) << "every enemy of every group falls";
    ASSERT_EQ(clears.size(), order.groups) << "every encounter is met and cleared";
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_TRUE(at("OnLevelFailed").empty());
    // The level is spawned before it starts and not again before its finish (the next one follows it).
    ASSERT_FALSE(spawned.empty());
    EXPECT_LT(spawned.front(), start[0]);
    EXPECT_EQ(within(spawned, start[0], complete[0]), 0u);
    // Time slows only while enemies are left to fight.
    for (const size_t s : slowed) {
        EXPECT_GT(s, start[0]);
        EXPECT_LT(s, kills.back());
    }

    size_t from = start[0] + 1; // where the next encounter's channels may begin
    size_t counted = 0;         // kills owned by some encounter
    for (size_t g = 0; g < order.groups; ++g) {
        SCOPED_TRACE("encounter " + std::to_string(g + 1));
        const size_t clear = clears[g], end = clear + 2;
        const size_t own = within(kills, from, end);
        EXPECT_GE(own, order.fewestPerGroup);
        counted += own;
        if (order.clearingKillNext) {
            ASSERT_LT(clear + 1, channels.size());
            ASSERT_EQ(channels[clear + 1], "OnEnemyKill");
        }
        if (order.slowMotionFirst && own > 0) {
            const size_t firstKill = *std::lower_bound(kills.begin(), kills.end(), from);
            EXPECT_GE(within(slowed, from, firstKill), 1u) << "no slow motion before the first kill";
        }
        if (order.normalTimeAfterEach) {
            const size_t next = g + 1 < order.groups ? clears[g + 1] : complete[0];
            EXPECT_GE(within(normal, clear + 1, next), 1u) << "no slow-motion end after the clear";
        }
        from = end;
    }
    EXPECT_EQ(counted, order.enemies) << "every enemy belongs to a group";
    EXPECT_GT(complete[0], clears.back()) << "the finish comes after the last group";
    EXPECT_GT(complete[0], kills.back());
}

} // namespace E2e
