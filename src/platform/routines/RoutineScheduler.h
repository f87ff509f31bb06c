#pragma once
// Runs routines and delayed calls in the Update (scaled time), SlowUpdate and RealtimeUpdate
// (unscaled time) segments.
#include "platform/time/Time.h"

namespace Platform {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of the running engine.
    static RoutineScheduler& Current();
    static void SetCurrent(RoutineScheduler* scheduler);

    // Steps every segment for this frame.
    void Update(const TimeState& time);
};

} // namespace Platform
