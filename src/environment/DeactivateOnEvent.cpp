#include "environment/DeactivateOnEvent.h"

#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void DeactivateOnEvent::DescribeContent(TypeBuilder<DeactivateOnEvent>& t) {
    t.Base<EventReaction>();
    t.Field("_delay", &DeactivateOnEvent::_delay);
}

void DeactivateOnEvent::OnEvent() {
    // Each raise keeps its own deactivation; the object's end drops them all.
    Routines::CallDelayed(_delay, [target = Ref<SceneObject>(&sceneObject())] {
        if (SceneObject* o = target.Get()) o->SetActive(false);
    }).CancelWith(sceneObject());
}

} // namespace Norvane::Game::Environment
