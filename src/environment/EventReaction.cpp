#include "environment/EventReaction.h"

namespace Norvane::Game::Environment {

BOWMAN_REGISTER(EventReaction, "EventReaction");
void EventReaction::DescribeContent(Platform::TypeBuilder<EventReaction>& t) {
    t.Field("_event", &EventReaction::_event);
}

void EventReaction::OnEnable() {
    if (_event) _event->Subscribe(Action<>::Of<&EventReaction::Raised>(this));
}

void EventReaction::OnDisable() {
    if (_event) _event->Unsubscribe(Action<>::Of<&EventReaction::Raised>(this));
}

} // namespace Norvane::Game::Environment
