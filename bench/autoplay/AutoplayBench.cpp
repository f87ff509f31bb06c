// The perfect bot playing the shipped content headless and fast: game seconds simulated per
// wall second for the first level (real time is 1), and the wall time of the whole catalogue.
#include "GameRun.h"
#include "GameTypes.h"
#include "RatioReporter.h"

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Plays whole games in a data directory of their own and times them from construction to teardown.
// Play fills one of these records, and the two benchmarks turn it into the counters that the goals
// in main read.
struct Played {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int exitCode = -1;
};

Played Play(std::optional<int> levels) {
    const fs::path data = fs::temp_directory_path() / ("bowman-bench-autoplay-" + std::to_string(getpid()));
    fs::remove_all(data);
    Options o;
    o.headless = o.fast = true;
    o.seed = 5;
    o.autoplay = "perfect";
    o.levels = levels;
    o.dataDir = data.string();
    o.contentDir = BOWMAN_CONTENT_DIR;
    Played p;
    const auto start = std::chrono::steady_clock::now();
    {
        // The scope destroys the run before the clock is read and the directory deleted, so
        // teardown counts as wall time. A failed step skips the later ones and leaves exitCode at
        // -1.
        GameRun run(o);
        if (run.OpenDevices() && run.OpenLogs() && run.LoadContent()) {
            while (run.Frame()) {
            }
            p.gameSeconds = run.playClock();
            p.exitCode = run.Finish();
        }
    }
    p.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(data);
    return p;
}

void BM_PerfectBotFirstLevel(benchmark::State& state) {
    Played p;
    for (auto _ : state)
        p = Play(1);
    // The reporter leaves out a run marked this way, so its goal counts as unmeasured.
    if (p.exitCode != 0) state.SkipWithError("the run failed");
    // For example, 300 game seconds in 1.5 wall seconds give 200, just enough for the goal.
    state.counters["game_per_wall"] = p.gameSeconds / p.wallSeconds;
}

void BM_PerfectBotCatalogue(benchmark::State& state) {
    Played p;
    for (auto _ : state)
        p = Play(std::nullopt);
    if (p.exitCode != 0) state.SkipWithError("the run failed");
    state.counters["wall_seconds"] = p.wallSeconds;
}

BENCHMARK(BM_PerfectBotFirstLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerfectBotCatalogue)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    // The library adds the iterations suffix because the count is fixed at registration.
    return BenchRatios::RunAndReport(
        argc, argv,
        {{"autoplay_level_game_seconds_per_wall_second", "BM_PerfectBotFirstLevel/iterations:1", "",
          ">=", 200, "game_per_wall"},
         {"autoplay_catalogue_wall_seconds", "BM_PerfectBotCatalogue/iterations:1", "", "<", 60,
          "wall_seconds"}});
}
