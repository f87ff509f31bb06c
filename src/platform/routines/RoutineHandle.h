#pragma once
// Refers to one running routine. Copies refer to the same routine; every operation on a
// finished, killed or empty handle does nothing.
#include "platform/routines/Routine.h"

#include <memory>

namespace Platform {

class SceneObject;
class Component;

class RoutineHandle {
public:
    RoutineHandle() = default;

    // Ends the routine and frees its frame; a routine killing itself ends when its step
    // returns to the scheduler (at its next co_await).
    void Kill();
    // A paused routine is not stepped and its wait does not run down.
    void Pause();
    void Resume();
    // True from Run until it finishes or is killed, paused or not.
    bool IsRunning() const;
    bool IsPaused() const;

    // Ties the routine to an object: it ends when the object is destroyed (or, with
    // CancelOn::Inactive, no longer active). One tie per routine; a later call replaces it.
    RoutineHandle& CancelWith(SceneObject& object, CancelOn when = CancelOn::Destroy);
    RoutineHandle& CancelWith(Component& component, CancelOn when = CancelOn::Destroy);

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return !a._state.owner_before(b._state) && !b._state.owner_before(a._state);
    }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<Detail::RoutineState> state) : _state(std::move(state)) {}
    RoutineHandle& Tie(Object& target, Detail::CancelKind kind);

    std::weak_ptr<Detail::RoutineState> _state;
};

} // namespace Platform
