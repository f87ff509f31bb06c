#pragma once
// Runs the start-up: initialises the systems of a sequence in passes 0.1 s apart, each once
// all its dependencies report initialised, then raises the all-systems-handled channel.
#include "core/NorvaneSystem.h"
#include "core/SimpleEvent.h"
#include "core/SystemsHandlingSequence.h"
#include "platform/content/ContentType.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Norvane::Systems::Core::Handler {

class SystemsHandler : public Platform::Asset {
    BOWMAN_CONTENT(SystemsHandler);

public:
    // Seconds between passes, on the slow-update clock (real time).
    static constexpr float INITIALIZER_DELAY = 0.1f;

    // Starts the start-up, or starts it over: every system is reset and initialised again.
    void Handle();

    // False without a sequence; else whether every system of it reports initialised.
    bool AllSystemsHandled() const;

    const std::vector<Platform::Ref<NorvaneSystem>>& systemsHandled() const { return _systemsHandled; }
    const std::vector<Platform::Ref<NorvaneSystem>>& systemsLeftToHandle() const {
        return _systemsLeftToHandle;
    }
    bool isHandling() const { return _routine.IsRunning(); }

private:
    static Platform::Routine Handling(Platform::Ref<SystemsHandler> self);
    // One pass; true once every system is initialised.
    bool Pass();

    Platform::Ref<SystemsHandlingSequence> _sequence;
    Platform::Ref<Events::SimpleEvent> _onAllSystemsHandled;
    std::vector<Platform::Ref<NorvaneSystem>> _systemsHandled;
    std::vector<Platform::Ref<NorvaneSystem>> _systemsLeftToHandle;
    Platform::RoutineHandle _routine;
};

} // namespace Norvane::Systems::Core::Handler
