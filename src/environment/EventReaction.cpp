/*
 * Ties the event subscription to the component's enabled state, so derived reactions supply only
 * OnEvent.
 */
#include "environment/EventReaction.h"

#include "platform/content/FieldCodecs.h"

namespace Norvane::Game::Environment {

void EventReaction::DescribeContent(Platform::TypeBuilder<EventReaction>& t) {
    t.Field("_event", &EventReaction::_event);
}

void EventReaction::OnEnable() {
    if (_event) _event->Subscribe(Action<>::Of<&EventReaction::Raised>(this));
}

void EventReaction::OnDisable() {
    // Must name the same method and object as OnEnable to remove that subscription.
    if (_event) _event->Unsubscribe(Action<>::Of<&EventReaction::Raised>(this));
}

} // namespace Norvane::Game::Environment
