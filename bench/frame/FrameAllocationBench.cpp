// Heap allocations per frame of the sandbox scene once it has settled: headless (no drawing)
// and drawing every frame into SDL's offscreen GL context. A steady frame should allocate
// nothing; the figure says how far the engine is from that. With BOWMAN_ALLOC_TRACE=1 the
// measured frames' allocations are listed by call stack on stderr.
// The sandbox with a row of lamps down its road, drawn with 8 and with 16 point lights a view,
// shows what more lights cost a frame on the software renderer.
#include "GameTypes.h"
#include "RatioReporter.h"
#include "channels/AllocationCounter.h"
#include "platform/audio/AudioModule.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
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

    Sandbox(bool draw, benchmark::State& state, const GLRenderOptions& options = {}) {
        Random::InitState(7);
        std::unique_ptr<RenderBackend> renderer;
        if (draw) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            WindowSettings settings;
            settings.hidden = settings.offscreen = true;
            settings.vsync = false;
            std::string error;
            window = Window::Open(settings, error);
            if (window) renderer = CreateGLRenderBackend(*window, error, options);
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

// Hanging over the road, left and right by turns, every one in the camera's view.
void AddLampRow(Scene& scene, int lamps) {
    for (int i = 0; i < lamps; ++i) {
        SceneObject& o = scene.CreateObject("Row Lamp");
        o.transform().SetPosition({(i % 2) ? 1.2f : -1.2f, 2.4f, -3.0f + 1.6f * static_cast<float>(i)});
        Light& l = o.AddComponent<Light>();
        l.type = LightType::Point;
        l.color = Color(1.0f, 0.87f, 0.65f, 1.0f);
        l.intensity = 1.4f;
        l.range = 6.0f;
    }
}

void Measure(benchmark::State& state, bool draw, int lamps = 0, const GLRenderOptions& options = {}) {
    Sandbox sandbox(draw, state, options);
    if (!sandbox.ok) return;
    AddLampRow(sandbox.engine->scene(), lamps);
    sandbox.engine->AdvanceFrames(WarmUpFrames);
    const bool trace = std::getenv("BOWMAN_ALLOC_TRACE") != nullptr;
    uint64_t allocations = 0;
    std::clock_t cpu = 0;
    for (auto _ : state) {
        TraceAllocations(trace);
        const uint64_t before = Allocations();
        const std::clock_t start = std::clock();
        sandbox.engine->AdvanceFrames(MeasuredFrames);
        cpu += std::clock() - start;
        allocations += Allocations() - before;
        TraceAllocations(false);
    }
    if (trace) {
        std::fprintf(stderr, "%s: allocations of %d frames by call stack\n", draw ? "offscreen" : "headless",
                     MeasuredFrames);
        PrintAllocationStacks(stderr);
    }
    // The process's CPU time counts the software rasteriser's threads too, and a busy machine
    // stretches it less than the wall clock.
    state.counters["cpu_ms_per_frame"] = 1000.0 * static_cast<double>(cpu) / CLOCKS_PER_SEC /
                                         static_cast<double>(MeasuredFrames * state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(MeasuredFrames * state.iterations());
}

void BM_SandboxFrameHeadless(benchmark::State& state) {
    Measure(state, false);
}
void BM_SandboxFrameOffscreen(benchmark::State& state) {
    Measure(state, true);
}
// The argument is how many point lights light a view.
void BM_LampRowFrameOffscreen(benchmark::State& state) {
    Measure(state, true, 16, {.pointLights = static_cast<int>(state.range(0))});
}
BENCHMARK(BM_SandboxFrameHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandboxFrameOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LampRowFrameOffscreen)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    return BenchRatios::RunAndReport(
        argc, argv,
        {{"frame_allocations_headless", "BM_SandboxFrameHeadless/iterations:1", "", "<=", 0,
          "allocs_per_frame"},
         {"frame_allocations_offscreen", "BM_SandboxFrameOffscreen/iterations:1", "", "<=", 0,
          "allocs_per_frame"},
         {"frame_allocations_lamp_row", "BM_LampRowFrameOffscreen/16/iterations:1", "", "<=", 0,
          "allocs_per_frame"},
         {"frame_time_16_lights_vs_8", "BM_LampRowFrameOffscreen/16/iterations:1",
          "BM_LampRowFrameOffscreen/8/iterations:1", "<=", 1.1, "cpu_ms_per_frame"}});
}
