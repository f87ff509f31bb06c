#pragma once
// A long-lived service initialised once at start-up, after the systems it depends on.
#include "core/MulticastAction.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"

namespace Norvane::Systems::Core {

class NorvaneSystem : public Platform::Asset {
    BOWMAN_CONTENT(NorvaneSystem);

public:
    // Raised by the system when its initialisation is complete.
    MulticastAction<> onSystemInitialized;

    ~NorvaneSystem() override = 0;

    // Overrides call the base hook first.
    void OnEnable() override;
    void OnDisable() override;
    // Overrides call this first, do their work and raise onSystemInitialized when done.
    virtual void Initialize();
    virtual void Reset();

    bool IsInitialized() const { return _initialized; }

private:
    void MarkInitialized();

    bool _initialized = false;
};

} // namespace Norvane::Systems::Core
