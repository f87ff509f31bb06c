/*
 * Keeps frame time in a TimeState and answers the static Time calls from whichever state is
 * current. BeginFrame moves that state on; the getters just read what it left.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <cassert>

namespace Platform {
namespace {
TimeState fallback;
TimeState* current = &fallback;
} // namespace

void TimeState::BeginFrame(float realDelta) {
    // With timeScale 0.5, a 2 s stall counts as 1/3 s unscaled and 1/6 s scaled.
    unscaledDeltaTime = std::clamp(realDelta, 0.0f, maximumDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}

TimeState& Time::State() {
    return *current;
}
void Time::SetCurrent(TimeState* state) {
    // Null selects the fallback, so `current` never is null; a state passed in must outlive its
    // time as current.
    current = state ? state : &fallback;
}

float Time::timeScale() {
    return current->timeScale;
}
void Time::SetTimeScale(float scale) {
    current->timeScale = std::max(0.0f, scale);
}
float Time::deltaTime() {
    return current->deltaTime;
}
float Time::unscaledDeltaTime() {
    return current->unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(current->time);
}
float Time::unscaledTime() {
    return static_cast<float>(current->unscaledTime);
}
float Time::fixedDeltaTime() {
    return current->fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    assert(seconds > 0.0f);
    current->fixedDeltaTime = std::max(seconds, 1e-4f);
}
int64_t Time::frameCount() {
    return current->frameCount;
}

} // namespace Platform
