#pragma once
// Runs bin/bowman in a fresh data directory and reads its output and event log.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

} // namespace E2e
