/*
 * Raises a channel when an object tagged "Player" enters the trigger; _triggered is never set
 * back, so an instance reacts a single time.
 */
#include "gameflow/PlayerEventTrigger.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game {

void PlayerEventTrigger::DescribeContent(Platform::TypeBuilder<PlayerEventTrigger>& t) {
    t.Field("_event", &PlayerEventTrigger::_event);
}

void PlayerEventTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (_triggered || !other.sceneObject().CompareTag("Player")) return;
    // Set before the channel is raised, so an entry reported during Invoke cannot raise it again.
    _triggered = true;
    if (auto* channel = _event.Get())
        channel->Invoke();
    else
        Systems::Utility::Log::Error("no channel to raise", sceneObject().name());
}

} // namespace Norvane::Game
