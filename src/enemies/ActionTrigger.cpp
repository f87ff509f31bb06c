/*
 * Raises ontrigger on the first entry by a collider tagged Player. As _triggered is a content
 * field, a trigger stored as already set does not fire.
 */
#include "enemies/ActionTrigger.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

void ActionTrigger::DescribeContent(Platform::TypeBuilder<ActionTrigger>& t) {
    t.Field("_triggered", &ActionTrigger::_triggered);
}

void ActionTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    _triggered = true;
    ontrigger.Invoke();
}

} // namespace Norvane::Game
