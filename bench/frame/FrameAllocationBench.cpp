// Heap allocations per frame of the sandbox scene once it has settled: headless (no drawing)
// and drawing every frame into SDL's offscreen GL context. A steady frame should allocate
// nothing; the figure says how far the engine is from that. With BOWMAN_ALLOC_TRACE=1 the
// measured frames' allocations are listed by call stack on stderr.
#include "GameTypes.h"
#include "RatioReporter.h"
#include "channels/AllocationCounter.h"
#include "platform/audio/AudioModule.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Platform;

namespace {

constexpr int WarmUpFrames = 240;
constexpr int MeasuredFrames = 600;

// The modules of a game run, in its order, with the sandbox scene loaded.
struct Sandbox {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    bool ok = false;

    explicit Sandbox(bool draw, benchmark::State& state) {
        Random::InitState(7);
        std::unique_ptr<RenderBackend> renderer;
        if (draw) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            WindowSettings settings;
            settings.hidden = settings.offscreen = true;
            settings.vsync = false;
            std::string error;
            window = Window::Open(settings, error);
            if (window) renderer = CreateGLRenderBackend(*window, error);
            if (!renderer) {
                state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
                return;
            }
        }
        engine = std::make_unique<Engine>();
        engine->AddModule<InputModule>();
        UIModule::Get();
        PhysicsWorld::Get();
        engine->AddModule<AudioModule>();
        RenderModule& render = engine->AddModule<RenderModule>(std::move(renderer));
        render.SetDrawEveryFrame(draw);
        if (!draw) Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        auto& db = engine->AddModule<Content::AssetDatabase>();
        if (!db.Load(BOWMAN_CONTENT_DIR) || !db.LoadScene("scenes/sandbox.json", engine->scene())) {
            state.SkipWithError("the sandbox content does not load");
            return;
        }
        ok = true;
    }
};

void Measure(benchmark::State& state, bool draw) {
    Sandbox sandbox(draw, state);
    if (!sandbox.ok) return;
    sandbox.engine->AdvanceFrames(WarmUpFrames);
    const bool trace = std::getenv("BOWMAN_ALLOC_TRACE") != nullptr;
    uint64_t allocations = 0;
    for (auto _ : state) {
        TraceAllocations(trace);
        const uint64_t before = Allocations();
        sandbox.engine->AdvanceFrames(MeasuredFrames);
        allocations += Allocations() - before;
        TraceAllocations(false);
    }
    if (trace) {
        std::fprintf(stderr, "%s: allocations of %d frames by call stack\n", draw ? "offscreen" : "headless",
                     MeasuredFrames);
        PrintAllocationStacks(stderr);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(MeasuredFrames * state.iterations());
}

void BM_SandboxFrameHeadless(benchmark::State& state) {
    Measure(state, false);
}
void BM_SandboxFrameOffscreen(benchmark::State& state) {
    Measure(state, true);
}
BENCHMARK(BM_SandboxFrameHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandboxFrameOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    return BenchRatios::RunAndReport(argc, argv,
                                     {{"frame_allocations_headless", "BM_SandboxFrameHeadless/iterations:1",
                                       "", "<=", 0, "allocs_per_frame"},
                                      {"frame_allocations_offscreen", "BM_SandboxFrameOffscreen/iterations:1",
                                       "", "<=", 0, "allocs_per_frame"}});
}
