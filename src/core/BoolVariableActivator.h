#pragma once
// Shows one set of scene objects while a BoolVariable is true and another while it is false.
#include "core/ReactiveVariable.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace Norvane::Systems::Utility {

class BoolVariableActivator : public Platform::Component {
    BOWMAN_CONTENT(BoolVariableActivator);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    Platform::Ref<Core::ReactiveVariables::BoolVariable> _variable;
    std::vector<Platform::Ref<Platform::SceneObject>> _activeObjects;
    std::vector<Platform::Ref<Platform::SceneObject>> _inactiveObjects;
};

} // namespace Norvane::Systems::Utility
