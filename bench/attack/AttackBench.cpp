// Frames under fire on the shipped templates: four shooters turning after the bowman, their
// alerts pulsing, homing bullets in flight and a stabber waiting, at an encounter's slow motion.
// The figures are the 99th percentile of a frame as a fraction of a 60 fps frame, and the heap
// allocations of the frames that neither make nor end a bullet (a shot copies its template, the
// end of a flight destroys it).
#include "GameStage.h"
#include "GameTypes.h"
#include "RatioReporter.h"
#include "channels/AllocationCounter.h"
#include "enemies/Bullet.h"
#include "enemies/EnemyShooting.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Platform;
using Norvane::Game::Enemy::Bullet;
using Norvane::Game::Enemy::EnemyShooting;

namespace {

constexpr double FrameBudget = 1.0 / 60.0;
constexpr int Frames = 600; // 10 s of real time: five volleys

struct UnderFire {
    Engine engine;
    Content::AssetDatabase* db = nullptr;
    SceneObject* mark = nullptr;

    UnderFire() {
        db = &OpenGameStage(engine);
        // The bullets home on a mark that wanders as a walking bowman would, out of their reach
        // so none is destroyed early.
        mark = &engine.scene().CreateObject("Mark");
        mark->transform().SetPosition({0.0f, 0.0f, -60.0f});
        for (int i = 0; i < 4; ++i) {
            SceneObject* s = db->FindTemplate("Shooter")->Instantiate(engine.scene());
            s->transform().SetPositionAndRotation({-6.0f + 4.0f * static_cast<float>(i), 0.0f, 12.0f},
                                                  Euler({0.0f, 180.0f, 0.0f}));
            s->GetComponent<EnemyShooting>()->TriggerShooting(*mark);
        }
        db->FindTemplate("Stabber")
            ->Instantiate(engine.scene())
            ->transform()
            .SetPosition({8.0f, 0.0f, 30.0f});
        engine.Advance(3.5f); // warm: alerts up, aiming, the first volley in flight
        Time::SetTimeScale(0.2f);
    }
};

void BM_UnderFireFrame(benchmark::State& state) {
    UnderFire fire;
    std::vector<double> seconds;
    seconds.reserve(Frames);
    long allocated = 0;
    int quietFrames = 0;
    size_t bulletsBefore = fire.engine.scene().FindObjectsOfType<Bullet>().size();
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(++frame) * static_cast<float>(Engine::TestFrame);
        fire.mark->transform().SetPosition({std::sin(t) * 3.0f, 0.0f, -60.0f + t});
        const uint64_t allocationsBefore = Allocations();
        const auto start = std::chrono::steady_clock::now();
        fire.engine.Tick(Engine::TestFrame);
        const auto end = std::chrono::steady_clock::now();
        const uint64_t frameAllocations = Allocations() - allocationsBefore;
        state.PauseTiming();
        // Frames that make or end bullets copy or destroy objects; the rest only fly them.
        const size_t bullets = fire.engine.scene().FindObjectsOfType<Bullet>().size();
        if (bullets == bulletsBefore) {
            allocated += static_cast<long>(frameAllocations);
            ++quietFrames;
        }
        bulletsBefore = bullets;
        state.ResumeTiming();
        seconds.push_back(std::chrono::duration<double>(end - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    const double p99 = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)];
    state.counters["p99_of_frame"] = p99 / FrameBudget;
    state.counters["allocs_per_quiet_frame"] =
        quietFrames ? static_cast<double>(allocated) / static_cast<double>(quietFrames) : 0.0;
    state.counters["bullets_in_flight"] = static_cast<double>(bulletsBefore);
}

BENCHMARK(BM_UnderFireFrame)->Iterations(Frames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    const std::string run = "BM_UnderFireFrame/iterations:" + std::to_string(Frames);
    return BenchRatios::RunAndReport(
        argc, argv,
        {{"under_fire_frame_p99_of_60fps_frame", run, "", "<=", 0.12, "p99_of_frame"},
         {"under_fire_quiet_frame_heap_allocations", run, "", "<=", 0, "allocs_per_quiet_frame"}});
}
