/*
 * Steps coroutines frame by frame and ends them when they finish, throw, are killed or when the
 * object they are tied to calls for it. Run wraps a frame in a shared state, puts it in _incoming
 * and takes the first step at once; a later Update moves it to its segment's list and resumes it
 * when its wait is over. A started routine ends through Finish, which destroys the frame but
 * leaves the dead state listed until SweepDead. Handles hold weak references, so they can outlive
 * the state.
 */
#include "platform/routines/RoutineScheduler.h"

#include "platform/log/EngineLog.h"
#include "platform/scene/BlockCache.h"
#include "platform/scene/SceneObject.h"

#include <cassert>
#include <cmath>
#include <exception>
#include <string>

namespace Platform {
namespace {
RoutineScheduler* current = nullptr;

// Clocks add up float frame deltas; a wait of exactly n frames must not slip by one.
constexpr double WaitSlack = 1e-6;

// Run's immediate first step only gets as far as the Wait, so fn is not called from inside
// CallDelayed, even for zero seconds. fn lives in the frame and goes with it when the routine is
// killed.
Routine DelayedCall(float seconds, std::function<void()> fn) {
    co_await Wait(seconds);
    if (fn) fn();
}
} // namespace

namespace Detail {
double SegmentNow(const RoutineState& state) {
    return state.scheduler->Now(state.segment);
}

// Call only while an exception is being handled: the bare throw rethrows the current one and would
// terminate the program if there were none.
void ReportRoutineException() {
    try {
        throw;
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        EngineLog::Error("Routine stopped by an exception");
    }
}
} // namespace Detail

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    // Another scheduler may have been made current since; its registration must survive this one.
    if (current == this) current = nullptr;
    // Routines started by the destructors of dying frames are destroyed unrun.
    _dying = true;
    KillAll();
}

RoutineScheduler& RoutineScheduler::Current() {
    assert(current && "no routine scheduler: create an Engine first");
    return *current;
}
bool RoutineScheduler::HasCurrent() {
    return current != nullptr;
}
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) {
    current = scheduler;
}

const TimeState& RoutineScheduler::Clock() const {
    return _clock ? *_clock : Time::State();
}

double RoutineScheduler::Now(Segment segment) const {
    const TimeState& t = Clock();
    return segment == Segment::Update ? t.time : t.unscaledTime;
}

RoutineHandle RoutineScheduler::Run(Routine routine, Segment segment) {
    if (!routine.Valid()) return {};
    Routine::Handle h = routine.Release();
    // Release has already taken the frame from its owner, so it must be destroyed here or it would
    // leak.
    if (_dying) {
        h.destroy();
        return {};
    }
    auto state = std::allocate_shared<Detail::RoutineState>(BlockCache::Allocator<Detail::RoutineState>());
    state->root = h;
    state->current = h;
    state->scheduler = this;
    state->segment = segment;
    state->startFrame = Clock().frameCount;
    h.promise().state = state.get();
    // Held before the first step, so a KillAll inside that step finds it.
    _incoming.push_back(state);
    RoutineHandle handle(state);
    Step(*state);
    return handle;
}

RoutineHandle RoutineScheduler::CallDelayed(float seconds, std::function<void()> fn, Segment segment) {
    return Run(DelayedCall(seconds, std::move(fn)), segment);
}

// Resumes the innermost frame, which may belong to an awaited routine. An exception there sets
// ending on the shared state, so the whole chain ends here and the awaiting frame does not get
// control back.
void RoutineScheduler::Step(Detail::RoutineState& s) {
    s.stepping = true;
    s.current.resume();
    s.stepping = false;
    if (s.ending) Finish(s);
}

void RoutineScheduler::Kill(Detail::RoutineState& s) {
    if (!s.alive) return;
    s.ending = true;
    // A frame that is executing cannot be destroyed under itself: Step finishes it.
    if (!s.stepping) Finish(s);
}

void RoutineScheduler::Finish(Detail::RoutineState& s) {
    ++_dead;
    s.alive = false;
    s.plain = false;
    s.ending = true;
    // A routine awaited as a temporary lives in the awaiting frame, so destroying the outermost
    // frame takes the nested ones along.
    std::coroutine_handle<> root = std::exchange(s.root, {});
    s.current = {};
    s.cancel = Detail::CancelKind::None;
    s.cancelTarget.Reset();
    s.until = nullptr;
    // The frame's destructors may start or kill routines; the state is already marked dead.
    if (root) root.destroy();
}

// Call only for a tied routine: an untied one has an empty cancelTarget and would look due. For
// the two Destroyed kinds a live target is enough to go on.
bool RoutineScheduler::CancelDue(const Detail::RoutineState& s) const {
    const Object* target = s.cancelTarget.Get();
    if (!target) return true;
    switch (s.cancel) {
    case Detail::CancelKind::ObjectInactive:
        return !static_cast<const SceneObject*>(target)->activeInHierarchy();
    case Detail::CancelKind::ComponentDisabled:
        return !static_cast<const Component*>(target)->isActiveAndEnabled();
    default:
        return false;
    }
}

bool RoutineScheduler::Due(Detail::RoutineState& s, double now) {
    switch (s.wait) {
    case Detail::WaitKind::NextStep:
        return true;
    case Detail::WaitKind::Seconds:
        // With wakeAt at 2.0, a clock that has added up to 1.9999995 counts as due now instead of
        // one frame later.
        return now + WaitSlack >= s.wakeAt;
    case Detail::WaitKind::Until:
        try {
            if (!(*s.until)()) return false;
        } catch (...) {
            // The predicate is called from here and not from the routine's frame, so the promise's
            // unhandled_exception does not see what it throws.
            Detail::ReportRoutineException();
            Kill(s);
            return false;
        }
        s.until = nullptr;
        return s.alive && !s.paused;
    }
    return true;
}

void RoutineScheduler::StepSegment(std::vector<StatePtr>& list, double now) {
    // The list keeps its length while it is stepped (new routines wait in _incoming, the dead
    // are swept after the frame), so indices stay valid through every step.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Detail::RoutineState& s = *list[i];
        // Finish clears plain, so a routine killed by an earlier one in this pass is not resumed,
        // although it is still in the list.
        if (s.plain) {
            if (s.wait == Detail::WaitKind::NextStep) {
                Step(s);
                continue;
            }
            if (s.wait == Detail::WaitKind::Seconds) {
                if (now + WaitSlack >= s.wakeAt) Step(s);
                continue;
            }
            if (Due(s, now)) Step(s);
        } else if (s.alive && !s.paused) {
            if (s.cancel != Detail::CancelKind::None && CancelDue(s))
                Kill(s);
            else if (Due(s, now))
                Step(s);
        } else if (s.alive && s.cancel != Detail::CancelKind::None && CancelDue(s)) {
            // A paused routine still ends with its object; otherwise its frame would linger until
            // someone resumed or killed it.
            Kill(s);
        }
    }
}

void RoutineScheduler::SweepDead() {
    if (_dead == 0) return;
    auto dead = [](const StatePtr& s) { return !s || !s->alive; };
    for (auto& list : _segments)
        std::erase_if(list, dead);
    std::erase_if(_incoming, dead);
    _dead = 0;
}

void RoutineScheduler::Update(const TimeState& time) {
    _clock = &time;
    size_t waiting = 0;
    for (auto& s : _incoming) {
        if (!s->alive) continue;
        // A routine run during frame 5 has had its step for that frame inside Run, so it joins its
        // segment when frame 6 arrives.
        if (s->startFrame < time.frameCount)
            _segments[static_cast<size_t>(s->segment)].push_back(std::move(s));
        else
            _incoming[waiting++] = std::move(s);
    }
    _incoming.resize(waiting);

    // While this is set, KillAll leaves the sweep to the end of Update, because erasing entries
    // would shift the list being walked.
    _updating = true;
    StepSegment(_segments[static_cast<size_t>(Segment::Update)], time.time);
    StepSegment(_segments[static_cast<size_t>(Segment::RealtimeUpdate)], time.unscaledTime);
    _slowAccumulator += time.unscaledDeltaTime;
    // With 0.30 s gathered, two intervals are taken off, one step runs and about 0.014 s is left
    // towards the next tick.
    if (_slowAccumulator + WaitSlack >= SlowInterval) {
        // One slow step per frame, however long the frame; the cadence keeps its phase.
        _slowAccumulator -= SlowInterval * std::floor((_slowAccumulator + WaitSlack) / SlowInterval);
        // The slack lets a total just short of the interval through, and the subtraction then
        // leaves a tiny negative rest.
        if (_slowAccumulator < 0.0) _slowAccumulator = 0.0;
        StepSegment(_segments[static_cast<size_t>(Segment::SlowUpdate)], time.unscaledTime);
    }
    _updating = false;
    SweepDead();
}

void RoutineScheduler::KillAll() {
    // Index loops: killing runs frame destructors, which may start routines (into _incoming).
    for (auto& list : _segments)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) Kill(*list[i]);
    // The size is read again on each turn, so routines started by the dying frames are killed here
    // too.
    for (size_t i = 0; i < _incoming.size(); ++i)
        if (_incoming[i]) Kill(*_incoming[i]);
    if (!_updating) SweepDead();
}

// Dead states stay listed until the sweep and are left out; a routine that killed itself still
// counts until its step returns.
size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& list : _segments)
        for (const auto& s : list)
            n += s && s->alive;
    for (const auto& s : _incoming)
        n += s && s->alive;
    return n;
}

void RoutineHandle::Kill() {
    if (auto s = _state.lock()) s->scheduler->Kill(*s);
}

void RoutineHandle::Pause() {
    auto s = _state.lock();
    // A second Pause must not overwrite pausedAt, or Resume would add too little to the wake time.
    if (!s || !s->alive || s->paused) return;
    s->paused = true;
    s->plain = false;
    s->pausedAt = s->scheduler->Now(s->segment);
}

void RoutineHandle::Resume() {
    auto s = _state.lock();
    if (!s || !s->alive || !s->paused) return;
    s->paused = false;
    s->plain = s->cancel == Detail::CancelKind::None;
    // Paused at 8 with wakeAt 10 and resumed at 15, the routine wakes at 17: the 2 seconds it had
    // left are kept.
    if (s->wait == Detail::WaitKind::Seconds) s->wakeAt += s->scheduler->Now(s->segment) - s->pausedAt;
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    // A tie whose object is gone counts at once, before the scheduler's next pass ends it.
    return s && s->alive && !s->ending && !(s->cancel != Detail::CancelKind::None && !s->cancelTarget);
}

bool RoutineHandle::IsPaused() const {
    auto s = _state.lock();
    return s && s->alive && s->paused;
}

RoutineHandle& RoutineHandle::Tie(Object& target, Detail::CancelKind kind) {
    auto s = _state.lock();
    if (!s || !s->alive) return *this;
    s->cancelTarget = Ref<Object>(&target);
    s->cancel = kind;
    s->plain = false;
    // If the new Ref is already empty, the routine is killed now, without waiting for the next
    // pass.
    if (!s->cancelTarget) s->scheduler->Kill(*s);
    return *this;
}

RoutineHandle& RoutineHandle::CancelWith(SceneObject& object, CancelOn when) {
    return Tie(object, when == CancelOn::Inactive ? Detail::CancelKind::ObjectInactive
                                                  : Detail::CancelKind::ObjectDestroyed);
}

RoutineHandle& RoutineHandle::CancelWith(Component& component, CancelOn when) {
    return Tie(component, when == CancelOn::Inactive ? Detail::CancelKind::ComponentDisabled
                                                     : Detail::CancelKind::ComponentDestroyed);
}

} // namespace Platform
