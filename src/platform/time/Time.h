#pragma once
// Frame time of the current engine. All values are seconds; "unscaled" is real time, the
// others stretch with the time scale.
#include <cstdint>

namespace Platform {

struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float fixedDeltaTime = 0.02f;
    // Longest real frame counted; a stall (debugger, loading) is not replayed as game time.
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0.0;
    int64_t frameCount = 0;

    // Starts a frame of `realDelta` seconds of real time.
    void BeginFrame(float realDelta);
};

class Time {
public:
    static float timeScale();
    // Negative scales are treated as 0.
    static void SetTimeScale(float scale);
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static int64_t frameCount();

    // The time of the running engine; tests and the engine set it.
    static TimeState& State();
    static void SetCurrent(TimeState* state);
};

} // namespace Platform
