#pragma once
// The systems of the start-up, in handling order, each with the systems it waits for.
#include "core/NorvaneSystem.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Norvane::Systems::Core::Handler {

class SystemsHandlingSequence : public Platform::Asset {
    BOWMAN_CONTENT(SystemsHandlingSequence);

public:
    struct SystemData {
        BOWMAN_CONTENT(SystemData);
        Platform::Ref<NorvaneSystem> system;
        // Initialised before `system` is; may be empty.
        std::vector<Platform::Ref<NorvaneSystem>> dependentSystems;
        // Initialize() has been called in this start-up.
        bool handled = false;
    };

    std::vector<SystemData> systemsToHandle;

    // Every entry unhandled and every system reset, in order.
    void Reset();
};

} // namespace Norvane::Systems::Core::Handler
