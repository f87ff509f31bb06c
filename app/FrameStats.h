#pragma once
// --stats: how long each frame's work took, split into physics, rendering and the rest
// (logic), with the mean and the 99th percentile of each.
#include "platform/app/EngineModule.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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

    void BeginFrame() { _physicsFrame = 0.0; }
    // `total` and `render` are the seconds of this frame's tick and of its render step.
    void EndFrame(double total, double render);

    size_t frames() const { return _total.size(); }
    Summary total() const { return Summarise(_total); }
    Summary logic() const { return Summarise(_logic); }
    Summary physics() const { return Summarise(_physics); }
    Summary render() const { return Summarise(_render); }
    // The lines --stats prints.
    std::string Report(double wallSeconds) const;

    static Summary Summarise(std::vector<double> milliseconds);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _physicsStart;
    double _physicsFrame = 0.0;
    std::vector<double> _total, _logic, _physics, _render;
};
