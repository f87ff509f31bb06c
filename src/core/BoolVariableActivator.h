#pragma once
// Shows one set of scene objects while a BoolVariable is true and another while it is false.
#include "core/ReactiveVariable.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace Norvane::Systems::Utility {

// A screen that can open its current state again; the UI's screens implement it. The
// activator asks the nearest one at or above its object after every change it shows.
class IReactivatableScreen {
public:
    virtual ~IReactivatableScreen() = default;
    // Does nothing when the screen has no current state.
    virtual void ReactivateCurrentState() = 0;
};

class BoolVariableActivator : public Platform::Component {
    BOWMAN_CONTENT(BoolVariableActivator);

public:
    void OnEnable() override;
    void OnDisable() override;

    // Seconds of scaled time between a change and the screen's re-activation.
    static constexpr float ReactivationDelay = 0.01f;

private:
    void Apply();

    Platform::Ref<Core::ReactiveVariables::BoolVariable> _variable;
    std::vector<Platform::Ref<Platform::SceneObject>> _activeObjects;
    std::vector<Platform::Ref<Platform::SceneObject>> _inactiveObjects;
};

} // namespace Norvane::Systems::Utility
