// 10,000 running tweens with mixed eases, loops, delays and time scales, updated per frame:
// the tween engine against a plain array loop doing the same work by hand (the limit) and
// against tweeny; then the heap allocations of creating tweens in a warm pool.
#include "RatioReporter.h"
#include "platform/tween/Tweens.h"

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <tweeny/tweeny.h>
#include <vector>

using namespace Platform;

namespace {
// Running total that is never reset, so a benchmark reads it before and after the code it measures
// and keeps the difference.
size_t allocations = 0;

void* Allocate(size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(size_t size, std::align_val_t align) {
    ++allocations;
    const auto a = static_cast<size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 40 bytes at alignment 32 give (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace

// Replacing the global operators counts allocations made inside the engine, tweeny and the
// standard library too, not just those written here.
void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// Memory from malloc and from aligned_alloc is both released with free, so the sized and aligned
// forms below can ignore their extra arguments. They must stay in step with the forms of new
// above.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr float Frame = 1.0f / 60.0f;

// What every variant runs: the same eases, lengths, loops, delays and time scales per index.
struct Spec {
    Ease ease;
    LoopType loop;
    float duration;
    float delay;
    float timeScale;
    float from;
    float to;
};

// The eases the game's tweens use most, with a few costlier curves among them.
constexpr Ease GameMix[] = {Ease::Linear,   Ease::OutQuad,   Ease::InQuad,  Ease::InOutQuad,
                            Ease::OutCubic, Ease::InOutSine, Ease::OutBack, Ease::OutBounce};

// allEases: every curve of the set in turn, the transcendental ones included.
Spec SpecOf(int i, bool allEases) {
    // Everything follows from the index, so the variants get identical work without sharing data.
    // For i = 8 with the game mix: Linear, loop type 2, duration 1.5, delay 0.3, time scale 1.3,
    // from 1 to 4.
    Spec s;
    // The cast needs the Ease values to run from 0 to EaseCount - 1 without gaps; the loop type
    // below likewise needs the values 0 to 2.
    s.ease = allEases ? static_cast<Ease>(i % EaseCount) : GameMix[i % std::size(GameMix)];
    s.loop = static_cast<LoopType>(i % 3);
    // Lengths run from 0.5 to 2.5 seconds in steps of 0.125, which are whole milliseconds, so the
    // conversion for tweeny loses nothing.
    s.duration = 0.5f + static_cast<float>(i % 17) * 0.125f;
    // Four indices in every twenty get a delay: 4, 8, 12 and 16 give 0.4, 0.3, 0.2 and 0.1, while
    // index 0 passes the first test but gets 0.
    s.delay = (i % 4 == 0) ? static_cast<float>(i % 5) * 0.1f : 0.0f;
    s.timeScale = 0.5f + static_cast<float>(i % 11) * 0.1f;
    s.from = static_cast<float>(i % 7);
    s.to = s.from + 1.0f + static_cast<float>(i % 3);
    return s;
}

// Stores the start value first, because the getter reads the target. The lambdas keep the raw
// pointer, so the target must neither move nor go away while the tween lives. No engine is passed
// in: callers make theirs current beforehand.
Tween Make(const Spec& s, float* target) {
    *target = s.from;
    return Tweens::To([target] { return *target; }, [target](float v) { *target = v; }, s.to, s.duration)
        .SetEase(s.ease)
        .SetLoops(-1, s.loop)
        .SetDelay(s.delay)
        .SetTimeScale(s.timeScale);
}

// Wall time per tween over the timed loop, in nanoseconds (a rate counter would print seconds).
class PerTween {
public:
    // The clock starts here, so the timer is declared after all setup and directly before the
    // timed loop.
    PerTween(benchmark::State& state, int n) : _state(state), _n(n), _begin(Clock::now()) {}
    // Publishes the figure when the benchmark function returns. Being declared last, the timer is
    // destroyed before the engine and the arrays, so their teardown is not timed. For example, 100
    // iterations over 10,000 tweens in 8 ms are 8,000,000 / 1,000,000 = 8 ns per tween.
    ~PerTween() {
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - _begin).count();
        const double tweens = static_cast<double>(_state.iterations()) * _n;
        // With no iterations run there is nothing to divide by, so the counter becomes 0.
        _state.counters["ns_per_tween"] = tweens > 0 ? ns / tweens : 0.0;
    }

private:
    using Clock = std::chrono::steady_clock;
    benchmark::State& _state;
    int _n;
    Clock::time_point _begin;
};

void BM_TweenEngine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool allEases = state.range(1) != 0;
    // Sized once and never resized, since each tween holds a pointer to its element. It is
    // declared before the engine and so outlives it.
    std::vector<float> values(n);
    TweenEngine engine;
    // Must come before the first Make, which creates its tweens without naming an engine.
    TweenEngine::SetCurrent(&engine);
    for (int i = 0; i < n; ++i)
        Make(SpecOf(i, allEases), &values[i]);
    TimeState time;
    PerTween timer(state, n);
    for (auto _ : state) {
        time.BeginFrame(Frame);
        engine.Update(time);
        // Makes the compiler treat the stored values as read after each frame, so it can't drop or
        // merge the stores of several frames.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    // The tweens loop without end, so all n must still be there. If some had ended, dividing by n
    // would make the engine look faster than it is.
    if (engine.Count() != static_cast<size_t>(n)) state.SkipWithError("tweens ended");
    // The engine is a local, so the current pointer has to be cleared before it goes out of scope.
    TweenEngine::SetCurrent(nullptr);
}

// The same per-tween work written out over plain arrays: own clock, delay, loop wrap with
// restart, yoyo and increment, ease and lerp, one store.
void BM_PlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct Item {
        Ease ease;
        LoopType loop;
        // Counts finished passes; its lowest bit tells a yoyo which way it is running.
        int cycle;
        float delay;
        float position;
        float duration;
        // Reciprocal of the duration, so that the inner loop multiplies where it would otherwise
        // divide.
        float inverse;
        float timeScale;
        // Start of the current pass; an incremental loop moves it on by the change at each wrap.
        float start;
        float change;
    };
    const bool allEases = state.range(1) != 0;
    std::vector<Item> items(n);
    std::vector<float> values(n);
    for (int i = 0; i < n; ++i) {
        const Spec s = SpecOf(i, allEases);
        items[i] = {s.ease, s.loop,       0, s.delay, 0.0f, s.duration, 1.0f / s.duration, s.timeScale,
                    s.from, s.to - s.from};
    }
    TimeState time;
    PerTween timer(state, n);
    for (auto _ : state) {
        time.BeginFrame(Frame);
        const float dt = time.deltaTime;
        for (int i = 0; i < n; ++i) {
            Item& it = items[i];
            float step = dt * it.timeScale;
            // The delay runs in scaled time. Once it drops to zero or below it stays there, and
            // this branch is not taken again.
            if (it.delay > 0.0f) {
                it.delay -= step;
                if (it.delay > 0.0f) continue;
                // The part of the frame left after the delay goes to the tween: with 0.010 of
                // delay remaining and a step of 0.017, the tween advances by 0.007.
                step = -it.delay;
            }
            it.position += step;
            // One wrap per frame is enough: the largest step is 1.5 / 60 = 0.025 s, far below the
            // shortest duration of 0.5 s. Subtracting the duration instead of setting zero keeps
            // the overshoot, so loops don't drift.
            if (it.position >= it.duration) {
                it.position -= it.duration;
                ++it.cycle;
                // A tween from 1 to 4 runs its next pass from 4 to 7.
                if (it.loop == LoopType::Incremental) it.start += it.change;
            }
            float u = it.position * it.inverse;
            // Odd passes of a yoyo mirror the time before easing, so 0.25 becomes 0.75 and the
            // curve is retraced backwards.
            if (it.loop == LoopType::Yoyo && (it.cycle & 1)) u = 1.0f - u;
            values[i] = it.start + it.change * Evaluate(it.ease, u);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
}

tweeny::tween<float> MakeTweeny(Ease ease, float from, float to, int ms) {
    auto t = tweeny::from(from).to(to).during(ms);
    using E = tweeny::easing;
    // Pairs each ease with tweeny's curve of the same shape, so both sides evaluate comparable
    // maths. A value without a case falls out of the switch and keeps the tween's default easing.
    switch (ease) {
    case Ease::Linear:
        return t.via(E::linear);
    case Ease::InQuad:
        return t.via(E::quadraticIn);
    case Ease::OutQuad:
        return t.via(E::quadraticOut);
    case Ease::InOutQuad:
        return t.via(E::quadraticInOut);
    case Ease::InCubic:
        return t.via(E::cubicIn);
    case Ease::OutCubic:
        return t.via(E::cubicOut);
    case Ease::InOutCubic:
        return t.via(E::cubicInOut);
    case Ease::InQuart:
        return t.via(E::quarticIn);
    case Ease::OutQuart:
        return t.via(E::quarticOut);
    case Ease::InOutQuart:
        return t.via(E::quarticInOut);
    case Ease::InQuint:
        return t.via(E::quinticIn);
    case Ease::OutQuint:
        return t.via(E::quinticOut);
    case Ease::InOutQuint:
        return t.via(E::quinticInOut);
    case Ease::InSine:
        return t.via(E::sinusoidalIn);
    case Ease::OutSine:
        return t.via(E::sinusoidalOut);
    case Ease::InOutSine:
        return t.via(E::sinusoidalInOut);
    case Ease::InExpo:
        return t.via(E::exponentialIn);
    case Ease::OutExpo:
        return t.via(E::exponentialOut);
    case Ease::InOutExpo:
        return t.via(E::exponentialInOut);
    case Ease::InCirc:
        return t.via(E::circularIn);
    case Ease::OutCirc:
        return t.via(E::circularOut);
    case Ease::InOutCirc:
        return t.via(E::circularInOut);
    case Ease::InBack:
        return t.via(E::backIn);
    case Ease::OutBack:
        return t.via(E::backOut);
    case Ease::InOutBack:
        return t.via(E::backInOut);
    case Ease::InElastic:
        return t.via(E::elasticIn);
    case Ease::OutElastic:
        return t.via(E::elasticOut);
    case Ease::InOutElastic:
        return t.via(E::elasticInOut);
    case Ease::InBounce:
        return t.via(E::bounceIn);
    case Ease::OutBounce:
        return t.via(E::bounceOut);
    case Ease::InOutBounce:
        return t.via(E::bounceInOut);
    }
    return t;
}

// tweeny has no loops, delays or time scales of its own: they are added around it.
struct TweenyItem {
    tweeny::tween<float> tween;
    LoopType loop;
    // 1 while running forward, -1 on the way back; only yoyo items ever turn negative.
    float direction;
    float delay;
    float timeScale;
    // Time scale over duration: 1.3 / 1.5 advances the tween by about 0.87 of its length per
    // second.
    float progressPerSecond;
    // Sum of the changes of finished incremental passes, added to the value because the tween
    // itself always restarts from the same range.
    float offset;
    float change;
};

std::vector<TweenyItem> MakeTweenies(int n, bool allEases) {
    std::vector<TweenyItem> items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        const Spec s = SpecOf(i, allEases);
        const int ms = static_cast<int>(s.duration * 1000.0f);
        items.push_back({MakeTweeny(s.ease, s.from, s.to, ms), s.loop, 1.0f, s.delay, s.timeScale,
                         s.timeScale / s.duration, 0.0f, s.to - s.from});
    }
    return items;
}

void BM_Tweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<TweenyItem> items = MakeTweenies(n, state.range(1) != 0);
    std::vector<float> values(n);
    TimeState time;
    PerTween timer(state, n);
    for (auto _ : state) {
        time.BeginFrame(Frame);
        const float dt = time.deltaTime;
        for (int i = 0; i < n; ++i) {
            TweenyItem& it = items[i];
            float step = dt;
            if (it.delay > 0.0f) {
                it.delay -= dt * it.timeScale;
                if (it.delay > 0.0f) continue;
                // Divides the time scale out of the leftover again, since progressPerSecond
                // already contains it and would otherwise apply it twice.
                step = -it.delay / it.timeScale;
            }
            // A float argument selects tweeny's step by fraction of the whole tween; an integer
            // would be taken as a duration.
            values[i] = it.tween.step(step * it.progressPerSecond * it.direction) + it.offset;
            const float p = it.tween.progress();
            // tweeny keeps progress within 0 and 1, so reaching an end shows as exactly that
            // bound. A yoyo turns round there; the other loop types jump back to the start.
            if (it.direction > 0.0f && p >= 1.0f) {
                if (it.loop == LoopType::Yoyo) {
                    it.direction = -1.0f;
                } else {
                    if (it.loop == LoopType::Incremental) it.offset += it.change;
                    // The second argument suppresses tweeny's callbacks for the jump.
                    it.tween.seek(0.0f, true);
                }
            } else if (it.direction < 0.0f && p <= 0.0f) {
                it.direction = 1.0f;
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
}

// Creating tweens once the pool has grown to its size: the allocations are the figure.
void BM_CreateInWarmPool(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(n);
    std::vector<Tween> handles(n);
    TweenEngine engine;
    TweenEngine::SetCurrent(&engine);
    TimeState time;
    // One full round of create, kill and update, run once before the timed loop so that growth of
    // the pool isn't counted.
    auto cycle = [&] {
        for (int i = 0; i < n; ++i)
            handles[i] = Make(SpecOf(i, false), &values[i]).OnComplete([&values, i] { values[i] = 0.0f; });
        for (auto& h : handles)
            h.Kill();
        engine.Update(time); // the slots go back to the pool
    };
    cycle();
    size_t counted = 0;
    int64_t created = 0;
    for (auto _ : state) {
        // Only the creation loop lies between the two readings, so allocations made while killing
        // or updating stay out of the figure.
        const size_t before = allocations;
        for (int i = 0; i < n; ++i)
            handles[i] = Make(SpecOf(i, false), &values[i]).OnComplete([&values, i] { values[i] = 0.0f; });
        counted += allocations - before;
        created += n;
        // Returning the slots is needed before the next round can reuse them, but it is not part
        // of creating, so it is left out of the time as well.
        state.PauseTiming();
        for (auto& h : handles)
            h.Kill();
        engine.Update(time);
        state.ResumeTiming();
    }
    state.counters["allocs_per_tween"] = static_cast<double>(counted) / static_cast<double>(created);
    TweenEngine::SetCurrent(nullptr);
}

void BM_CreateTweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    size_t counted = 0;
    int64_t created = 0;
    for (auto _ : state) {
        const size_t before = allocations;
        std::vector<TweenyItem> items = MakeTweenies(n, false);
        // Includes the single reserve of the vector, which at 10,000 tweens adds just 0.0001 per
        // tween.
        counted += allocations - before;
        created += n;
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["allocs_per_tween"] = static_cast<double>(counted) / static_cast<double>(created);
}

// The first argument is read as range(0), the number of tweens, the second as range(1), the choice
// of eases. The argument names become part of the benchmark's name.
BENCHMARK(BM_TweenEngine)
    ->ArgNames({"tweens", "all_eases"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({1000, 0});
BENCHMARK(BM_PlainLoop)
    ->ArgNames({"tweens", "all_eases"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({1000, 0});
BENCHMARK(BM_Tweeny)->ArgNames({"tweens", "all_eases"})->Args({10000, 0})->Args({10000, 1})->Args({1000, 0});
BENCHMARK(BM_CreateInWarmPool)->Arg(10000);
BENCHMARK(BM_CreateTweeny)->Arg(10000);

} // namespace

int main(int argc, char** argv) {
    // Rebuilds the names the library gives the registered runs, such as
    // BM_PlainLoop/tweens:10000/all_eases:0. Changing the ArgNames or Args above means changing
    // these too. The creation benchmark has no argument names, so its row uses plain /10000.
    auto Game = [](const char* name) { return std::string(name) + "/tweens:10000/all_eases:0"; };
    auto All = [](const char* name) { return std::string(name) + "/tweens:10000/all_eases:1"; };
    // Where a row ends in a counter name, it must match a key set in state.counters: ns_per_tween
    // by the timer, allocs_per_tween by the creation benchmarks.
    return BenchRatios::RunAndReport(
        argc, argv,
        {
            {"tween_update_ns_per_tween", Game("BM_TweenEngine"), "", "<", 8.0, "ns_per_tween"},
            {"tween_update_vs_plain_loop", Game("BM_TweenEngine"), Game("BM_PlainLoop"), "<=", 1.1},
            {"tween_update_vs_tweeny", Game("BM_TweenEngine"), Game("BM_Tweeny"), "<=", 1.0},
            {"tween_update_all_eases_vs_plain_loop", All("BM_TweenEngine"), All("BM_PlainLoop"), "<=", 1.1},
            {"tween_update_all_eases_vs_tweeny", All("BM_TweenEngine"), All("BM_Tweeny"), "<=", 1.0},
            {"tween_allocations_per_created", "BM_CreateInWarmPool/10000", "", "<=", 0.0, "allocs_per_tween"},
        });
}
