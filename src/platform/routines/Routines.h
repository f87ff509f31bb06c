#pragma once
// The running engine's routine scheduler, reached from anywhere.
#include "platform/routines/RoutineScheduler.h"

namespace Platform {

class Routines {
public:
    // Runs the routine's first step now; the rest follows on the segment from the next frame.
    static RoutineHandle Run(Routine routine, Segment segment = Segment::Update) {
        return RoutineScheduler::Current().Run(std::move(routine), segment);
    }
    // Calls fn once after `seconds` on the segment's clock. Hold a Ref in fn (or CancelWith
    // the handle) when it reaches an object that may be gone by then.
    static RoutineHandle CallDelayed(float seconds, std::function<void()> fn,
                                     Segment segment = Segment::Update) {
        return RoutineScheduler::Current().CallDelayed(seconds, std::move(fn), segment);
    }
    template <class Fn>
    requires DelayedCallable<Fn>
    static RoutineHandle CallDelayed(float seconds, Fn&& fn, Segment segment = Segment::Update) {
        return RoutineScheduler::Current().CallDelayed(seconds, std::forward<Fn>(fn), segment);
    }
    static void KillAll() { RoutineScheduler::Current().KillAll(); }
};

} // namespace Platform
