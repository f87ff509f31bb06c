/*
 * Asks the time scaling system for slow motion when an object tagged "Player" enters the trigger,
 * and for a reset when it leaves.
 */
#include "gameflow/SlowMotionTrigger.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

using Systems::Utility::Log;

void SlowMotionTrigger::DescribeContent(Platform::TypeBuilder<SlowMotionTrigger>& t) {
    t.Field("_timeScalingSystem", &SlowMotionTrigger::_timeScalingSystem);
    t.Field("_value", &SlowMotionTrigger::_value);
    t.Field("_transitionDuration", &SlowMotionTrigger::_transitionDuration);
    t.Field("_resetDuration", &SlowMotionTrigger::_resetDuration);
}

void SlowMotionTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    if (TimeScalingSystem* system = _timeScalingSystem.Get())
        system->SlowMotion(_value, _transitionDuration);
    else
        Log::Error("no time scaling system", sceneObject().name());
}

// The reset replaces a slowdown still under way, so leaving early eases back from the scale
// reached by then.
void SlowMotionTrigger::OnTriggerExit(Platform::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    if (TimeScalingSystem* system = _timeScalingSystem.Get())
        system->Reset(_resetDuration);
    else
        Log::Error("no time scaling system", sceneObject().name());
}

} // namespace Norvane::Game
