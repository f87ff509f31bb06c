#pragma once
// A switchable set of panels inside a screen: when the system's sub-state becomes this one,
// its registered panels open; when it becomes another (or none), they close.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Norvane::Systems::UI {

class UISystem;
class UISubBehaviour;

class UISubState : public Platform::Asset {
    BOWMAN_CONTENT(UISubState);

public:
    explicit UISubState(std::string name = {}) : Platform::Asset(std::move(name)) {}

    // The registered panels with their sibling indices when they registered, in registration
    // order. Filled at run time only.
    std::vector<std::pair<Platform::Ref<UISubBehaviour>, int32_t>> subBehaviours;

    bool Active() const;
    // The smallest registered sibling index, or 2147483647 with nothing registered.
    int32_t FirstActiveIndex() const;
    // Keeps the first index of a panel registered twice.
    void Register(UISubBehaviour& behaviour);
    void UnRegister(UISubBehaviour& behaviour);
    void Reset();

    UISystem* system() const { return _system.Get(); }
    void SetSystem(UISystem* system);

    // Subscribes to the system's sub-state changes (on load) and unsubscribes (on unload).
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSubStateChanged(UISubState* const& subState);

    Platform::Ref<UISystem> _system;
};

} // namespace Norvane::Systems::UI
