// One encounter frame on the shipped templates: the bowman aiming, five enemies animated, three
// arrows in flight and two ragdolls falling, at the slow motion a kill leaves. Each iteration is
// one frame of logic, animation and physics (no drawing); the figures are the 99th percentile
// of those frames as a fraction of a 60 fps frame, and the heap allocations per frame once warm.
#include "GameStage.h"
#include "GameTypes.h"
#include "RatioReporter.h"
#include "channels/AllocationCounter.h"
#include "core/GameEventWatch.h"
#include "enemies/EnemyDamageHandler.h"
#include "gameflow/TimeScalingSystem.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "player/Arrow.h"
#include "player/PlayerRotationController.h"

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Platform;

namespace {

constexpr double FrameBudget = 1.0 / 60.0;
// 5 s of real time, 1 s of game time at the kills' slow motion: the ragdolls are still falling.
constexpr int Frames = 300;

struct Encounter {
    Engine engine;
    Content::AssetDatabase* db = nullptr;

    Encounter() {
        db = &OpenGameStage(engine);
        Populate();
    }
    SceneObject& Spawn(const char* name, const Vector3& at, float yaw) {
        SceneObject* o = db->FindTemplate(name)->Instantiate(engine.scene());
        o->transform().SetPositionAndRotation(at, Euler({0.0f, yaw, 0.0f}));
        return *o;
    }
    void Populate() {
        SceneObject& player = Spawn("Player", Vectors::zero, 0.0f);
        std::vector<SceneObject*> enemies;
        for (int i = 0; i < 7; ++i)
            enemies.push_back(&Spawn("Enemy", {-6.0f + 2.0f * static_cast<float>(i), 0.0f, 10.0f}, 180.0f));
        engine.Advance(0.5f);
        auto* rotation = player.GetComponent<Norvane::Game::Player::PlayerRotationController>();
        rotation->SetTarget(enemies[0]->transform().position() + Vector3(0, 1.5f, 0),
                            &enemies[0]->transform(), false);
        // Two die: their ragdolls fall for the whole run at the slow motion their deaths start.
        for (int i = 5; i < 7; ++i)
            enemies[static_cast<size_t>(i)]->GetComponent<Norvane::Game::Enemy::EnemyDamageHandler>()->Die(
                1.0f, 10.0f);
        // Three arrows on long flights over the enemies' heads.
        for (int i = 0; i < 3; ++i) {
            SceneObject& arrow = Spawn("Arrow", {-2.0f + 2.0f * static_cast<float>(i), 3.0f, 1.0f}, 0.0f);
            arrow.GetComponent<Norvane::Game::Player::Arrow>()->Move(
                {-2.0f + 2.0f * static_cast<float>(i), 3.0f, 800.0f});
        }
        engine.Advance(0.25f); // warm: every path has run once
    }
};

void BM_EncounterFrame(benchmark::State& state) {
    Encounter encounter;
    std::vector<double> seconds;
    seconds.reserve(Frames);
    long allocated = 0;
    for (auto _ : state) {
        const uint64_t allocationsBefore = Allocations();
        const auto start = std::chrono::steady_clock::now();
        encounter.engine.Tick(Engine::TestFrame);
        const auto end = std::chrono::steady_clock::now();
        const uint64_t frameAllocations = Allocations() - allocationsBefore;
        allocated += static_cast<long>(frameAllocations);
        seconds.push_back(std::chrono::duration<double>(end - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    const double p99 = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)];
    state.counters["p99_of_frame"] = p99 / FrameBudget;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(seconds.size());
    state.counters["time_scale"] = Time::timeScale();
}

BENCHMARK(BM_EncounterFrame)->Iterations(Frames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    const std::string run = "BM_EncounterFrame/iterations:" + std::to_string(Frames);
    return BenchRatios::RunAndReport(
        argc, argv,
        {{"encounter_frame_p99_of_60fps_frame", run, "", "<=", 0.12, "p99_of_frame"},
         {"encounter_frame_heap_allocations", run, "", "<=", 0, "allocs_per_frame"}});
}
