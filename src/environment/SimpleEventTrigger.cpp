/*
 * Turns the player's first entry into a trigger volume into one event, raised directly or through
 * a delayed call.
 */
#include "environment/SimpleEventTrigger.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void SimpleEventTrigger::DescribeContent(TypeBuilder<SimpleEventTrigger>& t) {
    t.Field("_event", &SimpleEventTrigger::_event);
    t.Field("_delay", &SimpleEventTrigger::_delay);
}

void SimpleEventTrigger::OnTriggerEnter(Collider& other) {
    if (_played || !other.sceneObject().CompareTag("Player")) return;
    // Set before the event goes out, so a second entry during the delay cannot raise it again.
    _played = true;
    if (_delay > 0.0f) {
        // The callback holds its own event reference and is cancelled with the object, so a door
        // or room removed during the delay raises nothing.
        Routines::CallDelayed(_delay, [event = _event] {
            if (event) event->Invoke();
        }).CancelWith(sceneObject());
    } else if (_event) {
        _event->Invoke();
    }
}

} // namespace Norvane::Game::Environment
