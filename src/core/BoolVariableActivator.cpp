/*
 * Keeps two sets of objects in opposite active states, driven by one bool variable. Apply runs
 * once on enabling and then on changes until OnDisable unsubscribes. When a routine scheduler is
 * current, it also schedules a delayed request to the enclosing screen.
 */
#include "core/BoolVariableActivator.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/routines/Routines.h"

namespace Norvane::Systems::Utility {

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
    // Shows the present value at once; the subscription below covers only later changes.
    Apply();
    _variable->onValueChanged += Action<>::Of<&BoolVariableActivator::Apply>(this);
}

void BoolVariableActivator::OnDisable() {
    if (_variable) _variable->onValueChanged -= Action<>::Of<&BoolVariableActivator::Apply>(this);
}

void BoolVariableActivator::Apply() {
    const bool value = _variable->Value();
    for (const auto& object : _activeObjects)
        if (object) object->SetActive(value);
    // Runs second, so an object in both lists ends with this state: inactive when the value is
    // true.
    for (const auto& object : _inactiveObjects)
        if (object) object->SetActive(!value);
    // The screen's current state opens again once the switch has taken effect.
    if (!Platform::RoutineScheduler::HasCurrent()) return;
    Platform::Routines::CallDelayed(
        ReactivationDelay,
        [self = Platform::Ref<BoolVariableActivator>(this)] {
            // The component can be destroyed during the delay, so the callback holds a Ref and
            // tests it instead of capturing a bare pointer.
            if (!self) return;
            if (auto* screen = self->GetComponentInParent<IReactivatableScreen>())
                screen->ReactivateCurrentState();
        },
        Platform::Segment::Update);
}

} // namespace Norvane::Systems::Utility
