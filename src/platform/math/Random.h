#pragma once
// The engine's random numbers: xoshiro128** seeded through splitmix64, with its own mapping to
// floats and ranges, so a seed replays the same game on every platform and standard library.
#include "platform/math/Math.h"

#include <cstdint>

namespace Platform {

class RandomGenerator {
public:
    struct State {
        uint32_t s[4];
        friend bool operator==(const State&, const State&) = default;
    };

    explicit RandomGenerator(int seed = 0) { InitState(seed); }

    void InitState(int seed);
    State state() const { return _state; }
    void SetState(const State& state) { _state = state; }

    uint32_t NextUInt();
    // 32 random bits to [0, 1], both ends included.
    static float ToUnit(uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

    // [0, 1], both ends included.
    float value() { return ToUnit(NextUInt()); }
    // Between a and b, both included (either order).
    float Range(float a, float b);
    // [a, b): a when b <= a.
    int Range(int a, int b);
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    Quaternion rotation();

private:
    State _state{};
};

// The current generator, reached from anywhere; seeded by the game's --seed.
class Random {
public:
    static void InitState(int seed) { Current().InitState(seed); }
    static RandomGenerator::State state() { return Current().state(); }
    static void SetState(const RandomGenerator::State& s) { Current().SetState(s); }

    static float value() { return Current().value(); }
    static float Range(float a, float b) { return Current().Range(a, b); }
    static int Range(int a, int b) { return Current().Range(a, b); }
    // Say which range is meant: Range(0, 1.0) would otherwise draw an integer.
    static float Range(double, double) = delete;
    static Vector3 insideUnitSphere() { return Current().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return Current().onUnitSphere(); }
    static Vector2 insideUnitCircle() { return Current().insideUnitCircle(); }
    static Quaternion rotation() { return Current().rotation(); }

    static RandomGenerator& Current();
    // nullptr restores the process-wide generator (seed 0 until seeded).
    static void SetCurrent(RandomGenerator* generator);
};

} // namespace Platform
