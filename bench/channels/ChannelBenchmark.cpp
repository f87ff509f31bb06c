// Raising a channel with 1, 8 and 64 member-function listeners, against a loop over
// std::functions, a loop of virtual calls and Boost.Signals2 (dummy mutex) calling the same
// listeners; subscribing and unsubscribing 64 listeners; heap allocations per raise.
// Pin it to one core for steadier figures: taskset -c 2 bin/bench_channels
#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "core/CoreTypes.h"
#include "core/SimpleEvent.h"
#include "platform/cameras/CameraTypes.h"
#include "platform/content/ContentTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"

#include <boost/signals2.hpp>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Norvane::Action;
using Norvane::Systems::Core::Events::SimpleEvent;

} // namespace

// Outside the anonymous namespace and not final, so the loop makes real virtual calls as it
// would through an interface that other files implement.
struct VirtualListener {
    virtual ~VirtualListener() = default;
    virtual void OnRaise() = 0;
};

// One listener body behind every form. Each form may inline it where its dispatch allows (a
// lambda slot, an action with its function fixed at compile time), as in game code, where a
// component subscribes its own member function from its own source file.
class Target : public Platform::Asset, public VirtualListener {
public:
    void Handle() { ++hits; }
    void OnRaise() override;
    uint64_t hits = 0;
};

[[gnu::noinline]] void Target::OnRaise() {
    ++hits;
}

namespace {

using BoostSignal =
    boost::signals2::signal_type<void(),
                                 boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

std::vector<std::unique_ptr<Target>> MakeTargets(int n) {
    std::vector<std::unique_ptr<Target>> targets;
    for (int i = 0; i < n; ++i)
        targets.push_back(std::make_unique<Target>());
    return targets;
}

// Figures per listener, and the allocations of raises made after the timed loop (the
// benchmark library allocates inside its own loop now and then).
template <class Raise> void Report(benchmark::State& state, int n, Raise&& raise) {
    state.counters["ns_per_listener"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    constexpr int Raises = 1000;
    const uint64_t before = Allocations();
    for (int i = 0; i < Raises; ++i)
        raise();
    state.counters["allocs_per_raise"] = static_cast<double>(Allocations() - before) / Raises;
}

template <class MakeAction> void RaiseChannel(benchmark::State& state, MakeAction make) {
    const int n = static_cast<int>(state.range(0));
    auto targets = MakeTargets(n);
    SimpleEvent channel;
    for (auto& t : targets)
        channel.Subscribe(make(t.get()));
    for (auto _ : state) {
        channel.Invoke();
        benchmark::ClobberMemory();
    }
    Report(state, n, [&] { channel.Invoke(); });
}

// Listeners as the game subscribes them: Action<>::Of<&Target::Handle>(t).
void BM_ChannelRaise(benchmark::State& state) {
    RaiseChannel(state, [](Target* t) { return Action<>::Of<&Target::Handle>(t); });
}
// The same with the member function passed at run time, Action<>::Of(t, &Target::Handle).
void BM_ChannelRaiseRuntimeMethod(benchmark::State& state) {
    RaiseChannel(state, [](Target* t) { return Action<>::Of(t, &Target::Handle); });
}

void BM_StdFunctionLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto targets = MakeTargets(n);
    std::vector<std::function<void()>> listeners;
    for (auto& t : targets)
        listeners.emplace_back([p = t.get()] { p->Handle(); });
    auto raise = [&] {
        for (auto& fn : listeners)
            fn();
    };
    for (auto _ : state) {
        raise();
        benchmark::ClobberMemory();
    }
    Report(state, n, raise);
}

void BM_VirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto targets = MakeTargets(n);
    std::vector<VirtualListener*> listeners;
    for (auto& t : targets)
        listeners.push_back(t.get());
    auto raise = [&] {
        for (VirtualListener* l : listeners)
            l->OnRaise();
    };
    for (auto _ : state) {
        raise();
        benchmark::ClobberMemory();
    }
    Report(state, n, raise);
}

void BM_BoostSignals2(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto targets = MakeTargets(n);
    BoostSignal signal;
    for (auto& t : targets)
        signal.connect([p = t.get()] { p->Handle(); });
    for (auto _ : state) {
        signal();
        benchmark::ClobberMemory();
    }
    Report(state, n, [&] { signal(); });
}

// Subscribes every listener with a fresh action, then unsubscribes each with another fresh one.
void BM_ChannelSubscribeUnsubscribe(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto targets = MakeTargets(n);
    SimpleEvent channel;
    for (auto _ : state) {
        for (auto& t : targets)
            channel.Subscribe(Action<>::Of<&Target::Handle>(t.get()));
        for (auto& t : targets)
            channel.Unsubscribe(Action<>::Of<&Target::Handle>(t.get()));
        benchmark::ClobberMemory();
    }
}

void BM_BoostConnectDisconnect(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto targets = MakeTargets(n);
    BoostSignal signal;
    std::vector<boost::signals2::connection> connections(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            connections[i] = signal.connect([p = targets[i].get()] { p->Handle(); });
        for (auto& c : connections)
            c.disconnect();
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_ChannelRaise)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_ChannelRaiseRuntimeMethod)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_VirtualLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_BoostSignals2)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_ChannelSubscribeUnsubscribe)->Arg(64);
BENCHMARK(BM_BoostConnectDisconnect)->Arg(64);

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterUITypes();
    Platform::RegisterCameraTypes();
    Bowman::RegisterCoreTypes();
    std::vector<BenchRatios::Goal> goals;
    for (std::string n : {"1", "8", "64"}) {
        const std::string channel = "BM_ChannelRaise/" + n;
        goals.push_back(
            {"channel_raise_" + n + "_vs_std_function", channel, "BM_StdFunctionLoop/" + n, "<=", 1.5});
        goals.push_back(
            {"boost_signals2_" + n + "_vs_channel_raise", "BM_BoostSignals2/" + n, channel, ">=", 5.0});
        goals.push_back(
            {"channel_raise_" + n + "_allocations_per_raise", channel, "", "<=", 0.0, "allocs_per_raise"});
    }
    // Reference figures: the plain virtual loop, and the member function given at run time.
    goals.push_back(
        {"channel_raise_64_vs_virtual_calls", "BM_ChannelRaise/64", "BM_VirtualLoop/64", "<=", 1.5});
    goals.push_back({"channel_raise_runtime_method_64_vs_std_function", "BM_ChannelRaiseRuntimeMethod/64",
                     "BM_StdFunctionLoop/64", "<=", 1.5});
    goals.push_back({"channel_subscribe_unsubscribe_64_vs_boost", "BM_ChannelSubscribeUnsubscribe/64",
                     "BM_BoostConnectDisconnect/64", "<=", 1.0});
    return BenchRatios::RunAndReport(argc, argv, goals);
}
