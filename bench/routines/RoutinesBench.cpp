// 1,000 routines stepped per frame against a plain list of callbacks doing the same work.
#include "RatioReporter.h"
#include "platform/routines/RoutineScheduler.h"

#include <functional>
#include <vector>

using namespace Platform;

namespace {

// Measures what a scheduler of coroutines costs per frame beside a plain loop over std::function
// callbacks. One pair of benchmarks does work in every frame, the other mostly waits on timers.
// All four bump one int per routine, so the difference lies in the dispatch, and main limits each
// routine version to three times its callback version.
constexpr float Frame = 1.0f / 60.0f;

// Never finishes by itself. The coroutine keeps a reference to the counter, so the counters vector
// must not be resized and must outlive the scheduler; the benchmarks declare it first for that
// reason.
Routine EveryFrame(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame();
    }
}

Routine EveryPeriod(float period, int& counter) {
    for (;;) {
        // Waiting before counting matches the callback timers, which also start with a full period
        // to run.
        co_await Wait(period);
        ++counter;
    }
}

// Periods from 50 ms to 0.5 s: most routines wait in any one frame.
float PeriodOf(int i) {
    // Index 0 gives 0.05 s and 99 gives 0.5 s, or 3 to 30 frames. With 1,000 routines, ten share
    // each period.
    return 0.05f + 0.45f * static_cast<float>(i % 100) / 99.0f;
}

void BM_RoutinesEveryFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> counters(n);
    TimeState time;
    RoutineScheduler scheduler;
    for (int i = 0; i < n; ++i)
        scheduler.Run(EveryFrame(counters[i]));
    for (auto _ : state) {
        time.BeginFrame(Frame);
        scheduler.Update(time);
    }
    benchmark::DoNotOptimize(counters.data());
    // Inverting the rate gives seconds per routine and frame: 1,000 routines over 50,000 frames in
    // 1 s come to 2e-8 s, or 20 ns.
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CallbacksEveryFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> counters(n);
    std::vector<std::function<void()>> callbacks;
    for (int i = 0; i < n; ++i)
        callbacks.emplace_back([c = &counters[i]] { ++*c; });
    for (auto _ : state) {
        for (auto& fn : callbacks)
            fn();
        // Makes the compiler assume that memory is read here, so it cannot fold the increments of
        // several frames together.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.data());
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RoutinesWaiting(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> counters(n);
    TimeState time;
    RoutineScheduler scheduler;
    for (int i = 0; i < n; ++i)
        scheduler.Run(EveryPeriod(PeriodOf(i), counters[i]));
    for (auto _ : state) {
        time.BeginFrame(Frame);
        scheduler.Update(time);
    }
    benchmark::DoNotOptimize(counters.data());
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The hand-written equivalent: a timer per callback, counted down each frame.
void BM_CallbacksWaiting(benchmark::State& state) {
    struct Timer {
        float remaining;
        float period;
        std::function<void()> fn;
    };
    const int n = static_cast<int>(state.range(0));
    std::vector<int> counters(n);
    std::vector<Timer> timers;
    for (int i = 0; i < n; ++i)
        timers.push_back({PeriodOf(i), PeriodOf(i), [c = &counters[i]] { ++*c; }});
    TimeState time;
    for (auto _ : state) {
        // Not needed for a fixed step, but the routine side pays for BeginFrame too.
        time.BeginFrame(Frame);
        for (auto& t : timers) {
            t.remaining -= time.deltaTime;
            if (t.remaining <= 0.0f) {
                // Adding the period keeps the overshoot, so timers don't drift. For i = 2 the
                // period is 0.0591 s; four frames take 0.0667 s, and the next wait is 0.0515 s.
                // One firing per frame is enough, as the shortest period is longer than a frame.
                t.remaining += t.period;
                t.fn();
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.data());
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RoutinesEveryFrame)->Arg(1000);
BENCHMARK(BM_CallbacksEveryFrame)->Arg(1000);
BENCHMARK(BM_RoutinesWaiting)->Arg(1000);
BENCHMARK(BM_CallbacksWaiting)->Arg(1000);

} // namespace

int main(int argc, char** argv) {
    // The "/1000" in the names comes from Arg(1000) and must follow it.
    return BenchRatios::RunAndReport(argc, argv,
                                     {
                                         {"routines_every_frame_vs_callbacks", "BM_RoutinesEveryFrame/1000",
                                          "BM_CallbacksEveryFrame/1000", "<=", 3.0},
                                         {"routines_waiting_vs_timed_callbacks", "BM_RoutinesWaiting/1000",
                                          "BM_CallbacksWaiting/1000", "<=", 3.0},
                                     });
}
