/*
 * Waits for one channel and then, after a delay, activates a state; a second channel stops the
 * wait. OnEnable and OnDisable add and remove the two subscriptions, Activate starts the delayed
 * call and keeps its handle, and StopDelay kills through that handle. Either channel may be left
 * unset.
 */
#include "ui/ChangeUIStateOnEvent.h"

#include "platform/content/FieldCodecs.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::UI {

void ChangeUIStateOnEvent::DescribeContent(Platform::TypeBuilder<ChangeUIStateOnEvent>& t) {
    t.Field("_event", &ChangeUIStateOnEvent::_event);
    t.Field("_state", &ChangeUIStateOnEvent::_state);
    t.Field("_delay", &ChangeUIStateOnEvent::_delay);
    t.Field("_stopEvent", &ChangeUIStateOnEvent::_stopEvent);
}

// Call this before OnEnable, which subscribes to the channels held at that moment; OnDisable
// unsubscribes from whichever are held then.
void ChangeUIStateOnEvent::Setup(Systems::Core::Events::SimpleEvent* event, Systems::UI::UIState* state,
                                 float delay, Systems::Core::Events::SimpleEvent* stopEvent) {
    _event = Platform::Ref<Systems::Core::Events::SimpleEvent>(event);
    _state = Platform::Ref<Systems::UI::UIState>(state);
    _delay = delay;
    _stopEvent = Platform::Ref<Systems::Core::Events::SimpleEvent>(stopEvent);
}

void ChangeUIStateOnEvent::OnEnable() {
    if (_event) _event->Subscribe(Action<>::Of<&ChangeUIStateOnEvent::Activate>(this));
    if (_stopEvent) _stopEvent->Subscribe(Action<>::Of<&ChangeUIStateOnEvent::StopDelay>(this));
}

void ChangeUIStateOnEvent::OnDisable() {
    if (_event) _event->Unsubscribe(Action<>::Of<&ChangeUIStateOnEvent::Activate>(this));
    if (_stopEvent) _stopEvent->Unsubscribe(Action<>::Of<&ChangeUIStateOnEvent::StopDelay>(this));
}

// The delayed call captures its own copy of the state reference, so a later Setup does not
// redirect a pending change.
void ChangeUIStateOnEvent::Activate() {
    // An earlier pending change stays pending.
    _delayRoutine = Platform::Routines::CallDelayed(_delay, [state = _state] {
        if (state) state->Activate();
    });
    _delayRoutine.CancelWith(sceneObject());
}

void ChangeUIStateOnEvent::StopDelay() {
    _delayRoutine.Kill();
}

} // namespace Norvane::Game::UI
