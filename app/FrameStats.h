#pragma once
// --stats: how long each frame's work took, split into physics, rendering and the rest
// (logic), with the mean and the 99th percentile of each. Memory stays the same however long
// the run: each split is a histogram whose percentiles are within about 1 % of the exact ones.
#include "platform/engine/EngineModule.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

class FrameStats {
public:
    struct Summary {
        double mean = 0.0; // milliseconds
        double p99 = 0.0;
    };

    // Two engine modules placed around the physics world: their fixed steps time it.
    class PhysicsStart : public Platform::EngineModule {
    public:
        explicit PhysicsStart(FrameStats& stats) : _stats(stats) {}
        void FixedStep(Platform::Engine&, float) override { _stats._physicsStart = Clock::now(); }

    private:
        FrameStats& _stats;
    };
    class PhysicsEnd : public Platform::EngineModule {
    public:
        explicit PhysicsEnd(FrameStats& stats) : _stats(stats) {}
        void FixedStep(Platform::Engine&, float) override {
            _stats._physicsFrame +=
                std::chrono::duration<double>(Clock::now() - _stats._physicsStart).count();
        }

    private:
        FrameStats& _stats;
    };

    // Durations in milliseconds, in logarithmic bins of 1/64 octave from 1 ns to about 5 min.
    class Histogram {
    public:
        void Add(double milliseconds);
        uint64_t count() const { return _count; }
        Summary Summarise() const;

    private:
        static constexpr int BinsPerOctave = 64;
        static constexpr double Lowest = 1e-6;
        std::array<uint64_t, 38 * BinsPerOctave> _bins{};
        uint64_t _count = 0;
        double _sum = 0.0;
        double _min = 0.0;
        double _max = 0.0;
    };

    void BeginFrame() { _physicsFrame = 0.0; }
    // `total` and `render` are the seconds of this frame's tick and of its render step.
    void EndFrame(double total, double render);

    uint64_t frames() const { return _total.count(); }
    Summary total() const { return _total.Summarise(); }
    Summary logic() const { return _logic.Summarise(); }
    Summary physics() const { return _physics.Summarise(); }
    Summary render() const { return _render.Summarise(); }
    // The lines --stats prints.
    std::string Report(double wallSeconds) const;

    static Summary Summarise(std::span<const double> milliseconds);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _physicsStart;
    double _physicsFrame = 0.0;
    Histogram _total, _logic, _physics, _render;
};
