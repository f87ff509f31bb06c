#pragma once
// Runs routines and delayed calls in the Update (scaled time), SlowUpdate and RealtimeUpdate
// (unscaled time) segments.
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/time/Time.h"

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

template <class Fn>
concept DelayedCallable = std::invocable < std::decay_t<Fn>
& > &&!std::same_as<std::decay_t<Fn>, std::function<void()>>;

class RoutineScheduler {
public:
    static constexpr double SlowInterval = 1.0 / 7.0;

    RoutineScheduler();
    // Destroys every routine frame still alive.
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of the running engine.
    static RoutineScheduler& Current();
    static bool HasCurrent();
    static void SetCurrent(RoutineScheduler* scheduler);

    // Runs the routine's first step now; later steps come with the segment from the next
    // frame on. An empty routine gives an empty handle.
    RoutineHandle Run(Routine routine, Segment segment = Segment::Update);
    // Calls fn once after `seconds` on the segment's clock (zero: at the next step).
    RoutineHandle CallDelayed(float seconds, std::function<void()> fn, Segment segment = Segment::Update);
    // The same for any other callable, kept in the routine's frame rather than in a
    // std::function, which would take a heap block for anything larger than two pointers.
    template <class Fn>
    requires DelayedCallable<Fn> RoutineHandle CallDelayed(float seconds, Fn&& fn,
                                                           Segment segment = Segment::Update) {
        return Run(DelayedCallOf(seconds, std::decay_t<Fn>(std::forward<Fn>(fn))), segment);
    }
    void KillAll();
    // Routines started and not yet finished or killed.
    size_t Count() const;

    // Steps every segment for this frame: Update, RealtimeUpdate, then SlowUpdate when due.
    // Run and waits read `time` (its frame count and clocks) until the next Update, so it must
    // outlive that; without an Update yet they read Time::State().
    void Update(const TimeState& time);

    // The segment's clock in seconds: scaled time for Update, unscaled time for the others.
    double Now(Segment segment) const;

private:
    template <class Fn> static Routine DelayedCallOf(float seconds, Fn fn) {
        co_await Wait(seconds);
        fn();
    }
    friend class RoutineHandle;
    using StatePtr = std::shared_ptr<Detail::RoutineState>;

    void Step(Detail::RoutineState& s);
    void StepSegment(std::vector<StatePtr>& list, double now);
    void Kill(Detail::RoutineState& s);
    void Finish(Detail::RoutineState& s);
    bool CancelDue(const Detail::RoutineState& s) const;
    bool Due(Detail::RoutineState& s, double now);
    void SweepDead();
    const TimeState& Clock() const;

    std::array<std::vector<StatePtr>, 3> _segments;
    std::vector<StatePtr> _incoming; // started this frame; stepped from the next one
    const TimeState* _clock = nullptr;
    double _slowAccumulator = 0.0;
    size_t _dead = 0; // finished since the last sweep
    bool _updating = false;
    bool _dying = false;
};

} // namespace Platform
