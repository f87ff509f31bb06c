#pragma once
// Routines: C++20 coroutines stepped by the routine scheduler.
//
//   Routine Blink(Ref<Renderer> r) {
//       while (r) {
//           r->SetEnabled(!r->enabled());
//           co_await Wait(0.5f);
//       }
//   }
//   Routines::Run(Blink(renderer), Segment::RealtimeUpdate).CancelWith(sceneObject());
//
// A routine does nothing until it is run or awaited. Awaiting another routine runs it to its
// end inside the awaiting one, on the same segment and handle.
#include "platform/scene/BlockCache.h"
#include "platform/scene/Ref.h"

#include <cassert>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Platform {

// Which clock a routine runs on and when in the frame it steps.
enum class Segment : uint8_t {
    Update,         // every frame, scaled time
    RealtimeUpdate, // every frame, unscaled time
    SlowUpdate,     // every 1/7 s of unscaled time, unscaled time
};

// What ends a routine tied to an object with RoutineHandle::CancelWith.
enum class CancelOn : uint8_t {
    Destroy,  // the object (or component) is destroyed
    Inactive, // ... or is no longer active in the hierarchy (a component: no longer active and enabled)
};

class RoutineScheduler;

namespace Detail {

enum class WaitKind : uint8_t { NextStep, Seconds, Until };
enum class CancelKind : uint8_t {
    None,
    ObjectDestroyed,
    ObjectInactive,
    ComponentDestroyed,
    ComponentDisabled
};

// One running routine; the scheduler holds it, handles watch it.
struct RoutineState {
    // What every step reads comes first.
    std::coroutine_handle<> current; // the innermost suspended frame, resumed by the next step
    double wakeAt = 0.0;             // on the segment's clock, for WaitKind::Seconds
    WaitKind wait = WaitKind::NextStep;
    bool plain = true; // alive, not paused and not tied: the scheduler's fast path
    CancelKind cancel = CancelKind::None;
    bool alive = true;
    bool ending = false;   // killed or finished: ends when its step returns to the scheduler
    bool stepping = false; // its frame is executing
    bool paused = false;
    Segment segment = Segment::Update;

    std::coroutine_handle<> root; // owns the outermost frame
    RoutineScheduler* scheduler = nullptr;
    double pausedAt = 0.0; // on the segment's clock, while paused
    int64_t startFrame = 0;
    const std::function<bool()>* until = nullptr; // the awaiter's, alive in the suspended frame
    Ref<Object> cancelTarget;
};

// The segment's clock now, in seconds.
double SegmentNow(const RoutineState& state);
void ReportRoutineException();

} // namespace Detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Detail::RoutineState* state = nullptr;
        Handle parent; // the routine awaiting this one

        // Frames come and go with every delayed call and playback; their blocks are reused.
        static void* operator new(size_t bytes) { return BlockCache::Take(bytes); }
        static void operator delete(void* frame, size_t bytes) noexcept { BlockCache::Give(frame, bytes); }

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() {
            Detail::ReportRoutineException();
            if (state) state->ending = true;
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_h); }

    // Awaiting a routine runs it inside the caller: its first step runs at once.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        promise_type& p = _h.promise();
        p.state = parent.promise().state;
        p.parent = parent;
        assert(p.state && "a routine can only be awaited inside a running routine");
        if (p.state->ending) return std::noop_coroutine();
        p.state->current = _h;
        return _h;
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle Release() { return std::exchange(_h, {}); }

    Handle _h;
};

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested routine hands control back to its caller unless the routine was killed meanwhile.
    if (p.parent) {
        if (!p.state->ending) {
            p.state->current = p.parent;
            return p.parent;
        }
    } else if (p.state) {
        p.state->ending = true;
    }
    return std::noop_coroutine();
}

// co_await Wait(seconds): resumes once `seconds` have passed on the segment's clock; zero or
// less waits for the next step.
struct Wait {
    explicit Wait(float seconds) : seconds(seconds) {}
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        Detail::RoutineState& s = *h.promise().state;
        if (seconds > 0.0f) {
            s.wait = Detail::WaitKind::Seconds;
            s.wakeAt = Detail::SegmentNow(s) + seconds;
        } else {
            s.wait = Detail::WaitKind::NextStep;
        }
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes at the segment's next step (for SlowUpdate, its next tick).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        Detail::RoutineState& s = *h.promise().state;
        s.wait = Detail::WaitKind::NextStep;
    }
    void await_resume() const noexcept {}
};

// co_await Until(pred): goes on at once when pred already holds, else at the first step at
// which it does. An empty predicate holds.
struct Until {
    explicit Until(std::function<bool()> pred) : pred(std::move(pred)) {}
    std::function<bool()> pred;

    bool await_ready() const { return !pred || pred(); }
    void await_suspend(Routine::Handle h) noexcept {
        Detail::RoutineState& s = *h.promise().state;
        s.wait = Detail::WaitKind::Until;
        s.until = &pred;
    }
    void await_resume() const noexcept {}
};

} // namespace Platform
