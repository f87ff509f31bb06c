#include "core/BoolVariableActivator.h"

#include "platform/log/EngineLog.h"

namespace Norvane::Systems::Utility {

BOWMAN_REGISTER(BoolVariableActivator, "BoolVariableActivator");
void BoolVariableActivator::DescribeContent(Platform::TypeBuilder<BoolVariableActivator>& t) {
    t.Field("_variable", &BoolVariableActivator::_variable);
    t.Field("_activeObjects", &BoolVariableActivator::_activeObjects);
    t.Field("_inactiveObjects", &BoolVariableActivator::_inactiveObjects);
}

void BoolVariableActivator::OnEnable() {
    if (!_variable) {
        Platform::EngineLog::Warning("BoolVariableActivator on \"" + sceneObject().name() +
                                     "\" has no _variable");
        return;
    }
    Apply();
    _variable->onValueChanged += Action<>::Of(this, &BoolVariableActivator::Apply);
}

void BoolVariableActivator::OnDisable() {
    if (_variable) _variable->onValueChanged -= Action<>::Of(this, &BoolVariableActivator::Apply);
}

void BoolVariableActivator::Apply() {
    const bool value = _variable->Value();
    for (const auto& object : _activeObjects)
        if (object) object->SetActive(value);
    for (const auto& object : _inactiveObjects)
        if (object) object->SetActive(!value);
}

} // namespace Norvane::Systems::Utility
