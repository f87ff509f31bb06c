// The whole game headless, played by the perfect bot at fixed 60 fps frames: simulation speed of
// a typical and of the heaviest level of the catalogue (chosen by their physics bodies), the
// engine tick per frame, heap allocations per steady frame walking and in an encounter, the
// live heap over repeated plays of the catalogue, level spawns against one frame, rendering on
// the offscreen software renderer and start-up against a run without content.
#include "GameRun.h"
#include "GameTypes.h"
#include "LevelResults.h"
#include "RatioReporter.h"
#include "channels/AllocationCounter.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderModule.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double Frame60 = 1.0 / 60.0;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[i];
}

// A fresh data directory per run, so that every run starts from no save.
struct DataDir {
    fs::path path;
    DataDir() {
        static int runs = 0;
        path = fs::temp_directory_path() /
               ("bowman-bench-game-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
        fs::remove_all(path);
    }
    ~DataDir() { fs::remove_all(path); }
};

Options BotOptions(const DataDir& data) {
    Options o;
    o.headless = o.fast = true;
    o.seed = 1;
    o.autoplay = "perfect";
    o.dataDir = data.path.string();
    o.contentDir = BOWMAN_CONTENT_DIR;
    return o;
}

Norvane::Game::LevelHandler* HandlerOf(GameRun& run) {
    auto* db = run.engine().GetModule<Platform::Content::AssetDatabase>();
    return db ? db->Find<Norvane::Game::LevelHandler>("LevelHandler") : nullptr;
}

// What a bot run leaves to measure: every tick, every spawn and every result, each at the run's
// play clock. The lists are reserved up front, so that recording does not move the live heap.
struct Recording {
    struct Tick {
        double clock, seconds;
        uint64_t allocations;
        bool slowMotion;
    };
    struct Spawn {
        double clock, tickSeconds;
        int64_t liveHeap;
        int bodies;
    };
    struct Result {
        double announced;
        LevelResult result;
        size_t spawn; // index of the level's spawn in `spawns`
    };
    std::vector<Tick> ticks;
    std::vector<Spawn> spawns;
    std::vector<Result> results;

    Recording() {
        ticks.reserve(400000);
        spawns.reserve(1024);
        results.reserve(1024);
    }

    // The level's ticks: from its spawn to its result.
    template <class Fn> void ForEachTick(const Result& r, double settle, Fn&& fn) const {
        const double from = spawns[r.spawn].clock + settle, to = spawns[r.spawn].clock + r.result.gameSeconds;
        for (const Tick& t : ticks)
            if (t.clock > from && t.clock <= to + 1e-9) fn(t);
    }
};

// BOWMAN_ALLOC_TRACE=walking or =encounter lists by call stack, on stderr, the allocations of
// the catalogue run's steady frames of that kind past its first pass; =live lists what the
// last entry's second play left on the heap by its third spawn, a catalogue pass later.
struct AllocTrace {
    enum Kind { None, Walking, Encounter, Live } kind = None;
    size_t quietSpawns = 0; // spawns of the first pass, traced past
    size_t liveFrom = 0, liveStop = 0, liveTo = 0;
    bool on = false;
    size_t framesLeft = 600; // as many as the figures count
    // Each entry's game seconds in the first pass: where the later plays' steady frames end.
    std::vector<double> firstPlaySeconds;

    static AllocTrace FromEnvironment(int entries) {
        AllocTrace t;
        const char* v = std::getenv("BOWMAN_ALLOC_TRACE");
        const std::string kind = v ? v : "";
        t.kind = kind == "walking"          ? Walking
                 : kind == "encounter"      ? Encounter
                 : kind.starts_with("live") ? Live
                                            : None;
        t.quietSpawns = static_cast<size_t>(entries);
        t.firstPlaySeconds.assign(static_cast<size_t>(entries), 0.0);
        t.liveFrom = static_cast<size_t>(2 * entries - 1);
        // =live-pass records up to the spawn before the last, so that the level on screen at
        // the end is not in the list.
        t.liveStop = static_cast<size_t>(kind == "live-pass" ? 3 * entries - 2 : 2 * entries);
        t.liveTo = static_cast<size_t>(3 * entries - 1);
        return t;
    }
};
AllocTrace allocTrace;

// Plays until the run ends, recording into `rec`.
void Play(GameRun& run, Recording& rec) {
    Clock::time_point tickStart;
    uint64_t allocsBefore = 0;
    double lastTick = 0.0;
    run.SetObserver(
        {.beforeTick =
             [&] {
                 if (allocTrace.kind == AllocTrace::Walking || allocTrace.kind == AllocTrace::Encounter) {
                     const size_t spawn = rec.spawns.size() - 1;
                     const double age = rec.spawns.empty() ? 0.0 : run.playClock() - rec.spawns.back().clock;
                     const double length =
                         allocTrace.firstPlaySeconds[spawn % allocTrace.firstPlaySeconds.size()] - 1.0;
                     const bool steady = spawn >= allocTrace.quietSpawns && age > 0.5 && age < length;
                     const bool slow = Platform::Time::timeScale() < 1.0f;
                     allocTrace.on = steady && slow == (allocTrace.kind == AllocTrace::Encounter) &&
                                     allocTrace.framesLeft > 0;
                     if (allocTrace.on) --allocTrace.framesLeft;
                     TraceAllocations(allocTrace.on);
                 }
                 allocsBefore = Allocations();
                 tickStart = Clock::now();
             },
         .afterTick =
             [&] {
                 lastTick = Seconds(tickStart);
                 const uint64_t allocs = Allocations() - allocsBefore;
                 if (allocTrace.on) TraceAllocations(false);
                 if (rec.ticks.size() < rec.ticks.capacity())
                     rec.ticks.push_back(
                         {run.playClock(), lastTick, allocs, Platform::Time::timeScale() < 1.0f});
             },
         .levelSpawned =
             [&] {
                 const int bodies =
                     static_cast<int>(run.engine().scene().FindObjectsOfType<Platform::Rigidbody>().size());
                 rec.spawns.push_back({run.playClock(), lastTick, LiveHeapBytes(), bodies});
                 if (allocTrace.kind == AllocTrace::Live) {
                     if (rec.spawns.size() - 1 == allocTrace.liveFrom) TraceLiveAllocations(true);
                     if (rec.spawns.size() - 1 == allocTrace.liveStop) TraceLiveAllocations(false);
                     if (rec.spawns.size() - 1 == allocTrace.liveTo) {
                         std::fprintf(stderr, "live blocks left by one play, by call stack\n");
                         PrintLiveAllocationStacks(stderr);
                     }
                 }
             },
         .result =
             [&](const LevelResult& r) {
                 // The level's spawn: the last one at least its game time before now (the
                 // result is told once the next level is on screen).
                 const double now = run.playClock();
                 size_t spawn = 0;
                 for (size_t i = 0; i < rec.spawns.size(); ++i)
                     if (rec.spawns[i].clock <= now - r.gameSeconds + 1e-6) spawn = i;
                 rec.results.push_back({now, r, spawn});
                 const auto entry = static_cast<size_t>(r.entry);
                 if (entry < allocTrace.firstPlaySeconds.size() && allocTrace.firstPlaySeconds[entry] == 0.0)
                     allocTrace.firstPlaySeconds[entry] = r.gameSeconds;
             }});
    if (run.OpenDevices() && run.OpenLogs() && run.LoadContent())
        while (run.Frame()) {
        }
    run.Finish();
}

// One catalogue entry played on its own from a fresh save.
struct EntryPlay {
    int entry = 0;
    bool won = false;
    int bodies = 0; // rigid bodies in the scene once the level is on screen
    double gameSeconds = 0.0, wallSeconds = 0.0;
    std::vector<double> ticks; // seconds of each engine tick from its spawn to its result
};

struct Survey {
    bool done = false;
    std::vector<EntryPlay> plays;
    const EntryPlay* typical = nullptr;
    const EntryPlay* heaviest = nullptr;
};

EntryPlay PlayEntry(int entry) {
    DataDir data;
    Options o = BotOptions(data);
    o.level = entry;
    o.levels = 1;
    EntryPlay play;
    play.entry = entry;
    GameRun run(o);
    Recording rec;
    Play(run, rec);
    if (rec.results.empty()) return play;
    const Recording::Result& r = rec.results.front();
    play.won = r.result.result == "complete";
    play.gameSeconds = r.result.gameSeconds;
    play.wallSeconds = r.result.realSeconds;
    play.bodies = rec.spawns[r.spawn].bodies;
    rec.ForEachTick(r, 0.0, [&](const Recording::Tick& t) { play.ticks.push_back(t.seconds); });
    return play;
}

int CatalogueSize() {
    DataDir data;
    Options o = BotOptions(data);
    o.frames = 1;
    GameRun run(o);
    if (!run.OpenDevices() || !run.OpenLogs() || !run.LoadContent()) return 0;
    run.Frame();
    const auto* handler = HandlerOf(run);
    return handler ? static_cast<int>(handler->GetLevels().size()) : 0;
}

// Every entry once; "typical" is the median by physics bodies, "heaviest" the most.
constexpr int Replays = 5;
const Survey& TheSurvey() {
    static Survey s;
    if (s.done) return s;
    s.done = true;
    const int entries = CatalogueSize();
    for (int e = 0; e < entries; ++e) {
        s.plays.push_back(PlayEntry(e));
        const EntryPlay& p = s.plays.back();
        std::fprintf(stderr, "entry %d: %s, %d bodies, %.2f s of game in %.3f s\n", e, p.won ? "won" : "lost",
                     p.bodies, p.gameSeconds, p.wallSeconds);
    }
    std::vector<const EntryPlay*> byBodies;
    for (const EntryPlay& p : s.plays)
        if (p.won && p.wallSeconds > 0.0) byBodies.push_back(&p);
    if (byBodies.empty()) return s;
    std::stable_sort(byBodies.begin(), byBodies.end(),
                     [](const EntryPlay* a, const EntryPlay* b) { return a->bodies < b->bodies; });
    s.typical = byBodies[(byBodies.size() - 1) / 2];
    s.heaviest = byBodies.back();
    // One play is at the mercy of whatever else the machine does in its half second: the two
    // chosen levels are played again and read at their median wall time, over every play's ticks.
    auto replay = [](EntryPlay& play) {
        std::vector<double> walls{play.wallSeconds};
        for (int again = 1; again < Replays; ++again) {
            EntryPlay more = PlayEntry(play.entry);
            if (!more.won) continue;
            walls.push_back(more.wallSeconds);
            play.ticks.insert(play.ticks.end(), more.ticks.begin(), more.ticks.end());
        }
        play.wallSeconds = Percentile(walls, 0.5);
    };
    replay(s.plays[static_cast<size_t>(s.typical - s.plays.data())]);
    if (s.heaviest != s.typical) replay(s.plays[static_cast<size_t>(s.heaviest - s.plays.data())]);
    return s;
}

void ReportPlay(benchmark::State& state, const EntryPlay* play) {
    if (!play) {
        state.SkipWithError("no level of the catalogue was won");
        return;
    }
    state.counters["entry"] = play->entry;
    state.counters["bodies"] = play->bodies;
    state.counters["game_per_wall"] = play->gameSeconds / play->wallSeconds;
    state.counters["tick_p50_of_frame"] = Percentile(play->ticks, 0.50) / Frame60;
    state.counters["tick_p99_of_frame"] = Percentile(play->ticks, 0.99) / Frame60;
}

void BM_TypicalLevel(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TheSurvey());
    ReportPlay(state, TheSurvey().typical);
}

void BM_HeaviestLevel(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TheSurvey());
    ReportPlay(state, TheSurvey().heaviest);
}

// The catalogue played three times over in one run. Past the first pass (which fills the pools)
// and half a second after each spawn: heap allocations of 600 steady frames walking and 600 in
// slow motion; the live heap at the last entry's third spawn against its second; the spawn ticks.
void BM_CatalogueThrice(benchmark::State& state) {
    constexpr size_t Frames = 600;
    constexpr double Settle = 0.5;
    const int entries = CatalogueSize();
    if (entries == 0) {
        state.SkipWithError("no catalogue");
        return;
    }
    Recording rec;
    allocTrace = AllocTrace::FromEnvironment(entries);
    for (auto _ : state) {
        DataDir data;
        Options o = BotOptions(data);
        o.levels = 3 * entries;
        GameRun run(o);
        Play(run, rec);
    }
    std::vector<double> walking, encounter;
    std::vector<int> plays(static_cast<size_t>(entries), 0);
    std::vector<int64_t> second(static_cast<size_t>(entries), -1), third(static_cast<size_t>(entries), -1);
    for (const Recording::Result& r : rec.results) {
        const auto e = static_cast<size_t>(r.result.entry);
        if (e >= plays.size()) continue;
        const int play = ++plays[e];
        if (play == 2) second[e] = rec.spawns[r.spawn].liveHeap;
        if (play == 3) third[e] = rec.spawns[r.spawn].liveHeap;
        if (play < 2) continue;
        rec.ForEachTick(r, Settle, [&](const Recording::Tick& t) {
            auto& list = t.slowMotion ? encounter : walking;
            if (list.size() < Frames) list.push_back(static_cast<double>(t.allocations));
        });
    }
    if (allocTrace.kind == AllocTrace::Walking || allocTrace.kind == AllocTrace::Encounter) {
        std::fprintf(stderr, "allocations of the steady %s frames by call stack\n",
                     allocTrace.kind == AllocTrace::Walking ? "walking" : "encounter");
        PrintAllocationStacks(stderr);
    }
    allocTrace = {};
    auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v)
            sum += x;
        return v.empty() ? -1.0 : sum / static_cast<double>(v.size());
    };
    state.counters["walking_frames"] = static_cast<double>(walking.size());
    state.counters["encounter_frames"] = static_cast<double>(encounter.size());
    state.counters["allocs_walking"] = mean(walking);
    state.counters["allocs_encounter"] = mean(encounter);
    // Between an entry's second and third plays lies one pass of the catalogue; the last entry's
    // pass is the latest, past the pools and caches the first plays of the heavier levels grow.
    for (size_t e = 0; e < plays.size(); ++e)
        if (second[e] >= 0 && third[e] >= 0)
            std::fprintf(stderr, "entry %zu: live heap %+lld bytes from its second play to its third\n", e,
                         static_cast<long long>(third[e] - second[e]));
    if (second.back() >= 0 && third.back() >= 0)
        state.counters["live_heap_growth_kib_per_level"] =
            static_cast<double>(third.back() - second.back()) / entries / 1024.0;
    // The median spawn: one preempted frame on a busy machine says nothing of the spawn.
    std::vector<double> spawns;
    std::fprintf(stderr, "spawn ticks (ms):");
    for (size_t i = 1; i < rec.spawns.size(); ++i) { // the first comes with the start screen's frame
        spawns.push_back(rec.spawns[i].tickSeconds);
        std::fprintf(stderr, " %.1f", rec.spawns[i].tickSeconds * 1e3);
    }
    std::fprintf(stderr, "\n");
    state.counters["spawn_p50_of_frame"] = Percentile(spawns, 0.5) / Frame60;
    state.counters["spawn_max_of_frame"] = Percentile(spawns, 1.0) / Frame60;
}

// The typical level drawn every frame into the default window on SDL's offscreen driver, from a
// second after its spawn.
void BM_RenderTypicalLevel(benchmark::State& state) {
    constexpr int WarmUp = 60, Frames = 300;
    const EntryPlay* typical = TheSurvey().typical;
    if (!typical) {
        state.SkipWithError("no typical level");
        return;
    }
    std::vector<double> seconds;
    seconds.reserve(Frames);
    Platform::RenderStats last;
    for (auto _ : state) {
        DataDir data;
        Options o = BotOptions(data);
        o.headless = false;
        o.level = typical->entry;
        o.levels = 1;
        GameRun run(o);
        int sinceSpawn = -1;
        GameRun::Observer observer;
        observer.levelSpawned = [&] { sinceSpawn = 0; };
        run.SetObserver(observer);
        if (!run.OpenDevices() || !run.OpenLogs() || !run.LoadContent()) {
            state.SkipWithError("no offscreen window");
            return;
        }
        auto* render = run.engine().GetModule<Platform::RenderModule>();
        if (!render || !render->backend().draws()) {
            state.SkipWithError("no OpenGL on the offscreen driver");
            return;
        }
        while (seconds.size() < Frames && run.Frame()) {
            if (sinceSpawn < 0 || ++sinceSpawn < WarmUp) continue;
            seconds.push_back(render->stats().seconds);
            last = render->stats();
        }
        run.Finish();
    }
    state.counters["frames"] = static_cast<double>(seconds.size());
    state.counters["render_p50_of_frame"] = Percentile(seconds, 0.50) / Frame60;
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["triangles"] = last.triangles;
}

// From nothing to the start screen's first frame in the default window, with and without the
// content. The run's teardown is not start-up and is left out of the time. What a process pays
// once (loading the GL driver, its compiler, the fonts) would land on whichever case ran first,
// so each case starts once untimed before its timed starts. The phases are printed beside the
// time, as means in milliseconds.
struct StartPhases {
    double devices = 0, content = 0, frame = 0;
};

bool StartOnce(bool content, benchmark::State* timed, StartPhases& phases) {
    DataDir data;
    Options o = BotOptions(data);
    o.headless = false;
    o.autoplay.clear();
    o.frames = 1;
    std::optional<GameRun> run(std::in_place, o);
    const Clock::time_point start = Clock::now();
    if (!run->OpenDevices() || !run->OpenLogs()) return false;
    const Clock::time_point opened = Clock::now();
    if (content && !run->LoadContent()) return false;
    const Clock::time_point loaded = Clock::now();
    run->Frame();
    phases.devices += std::chrono::duration<double>(opened - start).count();
    phases.content += std::chrono::duration<double>(loaded - opened).count();
    phases.frame += Seconds(loaded);
    if (timed) timed->PauseTiming();
    run->Finish();
    run.reset();
    if (timed) timed->ResumeTiming();
    return true;
}

void StartUp(benchmark::State& state, bool content) {
    StartPhases warmUp, phases;
    if (!StartOnce(content, nullptr, warmUp)) {
        state.SkipWithError("the run did not start");
        return;
    }
    for (auto _ : state)
        if (!StartOnce(content, &state, phases)) {
            state.SkipWithError("the run did not start");
            return;
        }
    const double ms = 1000.0 / static_cast<double>(state.iterations());
    state.counters["devices_ms"] = phases.devices * ms;
    state.counters["content_ms"] = phases.content * ms;
    state.counters["frame_ms"] = phases.frame * ms;
}
void BM_StartUp(benchmark::State& state) {
    StartUp(state, true);
}
void BM_StartUpWithoutContent(benchmark::State& state) {
    StartUp(state, false);
}

BENCHMARK(BM_TypicalLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaviestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueThrice)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTypicalLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWithoutContent)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Windows open on SDL's offscreen driver, with no display needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    RegisterGameTypes();
    const std::string typical = "BM_TypicalLevel/iterations:1", heaviest = "BM_HeaviestLevel/iterations:1",
                      thrice = "BM_CatalogueThrice/iterations:1",
                      render = "BM_RenderTypicalLevel/iterations:1";
    return BenchRatios::RunAndReport(
        argc, argv,
        {{"game_typical_level_game_seconds_per_wall_second", typical, "", ">=", 200, "game_per_wall"},
         {"game_heaviest_level_game_seconds_per_wall_second", heaviest, "", ">=", 100, "game_per_wall"},
         {"game_heaviest_level_tick_p50_of_60fps_frame", heaviest, "", "<=", 0.12, "tick_p50_of_frame"},
         {"game_heaviest_level_tick_p99_of_60fps_frame", heaviest, "", "<=", 0.12, "tick_p99_of_frame"},
         {"game_walking_frame_heap_allocations", thrice, "", "<=", 0, "allocs_walking"},
         {"game_encounter_frame_heap_allocations", thrice, "", "<=", 0, "allocs_encounter"},
         {"game_live_heap_growth_kib_per_level", thrice, "", "<=", 0, "live_heap_growth_kib_per_level"},
         {"game_level_spawn_p50_of_60fps_frame", thrice, "", "<", 1, "spawn_p50_of_frame"},
         {"game_render_frame_of_60fps_frame", render, "", "<=", 1.0, "render_p50_of_frame"},
         {"game_render_draw_calls", render, "", ">", 0, "draw_calls"},
         {"game_render_triangles", render, "", ">", 0, "triangles"},
         {"game_startup_vs_no_content", "BM_StartUp/iterations:5", "BM_StartUpWithoutContent/iterations:5",
          "<=", 2.0}});
}
