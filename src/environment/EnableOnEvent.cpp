/*
 * Activates another object in answer to the inherited event.
 */
#include "environment/EnableOnEvent.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void EnableOnEvent::DescribeContent(TypeBuilder<EnableOnEvent>& t) {
    t.Base<EventReaction>();
    t.Field("_sceneObject", &EnableOnEvent::_sceneObject);
}

void EnableOnEvent::OnEvent() {
    // The subscription needs this component enabled, so it cannot sit on the inactive object it
    // wakes.
    if (SceneObject* o = _sceneObject.Get()) o->SetActive(true);
}

} // namespace Norvane::Game::Environment
