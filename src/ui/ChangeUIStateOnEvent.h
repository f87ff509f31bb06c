#pragma once
// Applies a state some time after a channel is raised; a second channel cancels the last
// pending change.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/UIState.h"

namespace Norvane::Game::UI {

class ChangeUIStateOnEvent : public Platform::Component {
    BOWMAN_CONTENT(ChangeUIStateOnEvent);

public:
    void OnEnable() override;
    void OnDisable() override;

    void Setup(Systems::Core::Events::SimpleEvent* event, Systems::UI::UIState* state, float delay,
               Systems::Core::Events::SimpleEvent* stopEvent);

private:
    void Activate();
    void StopDelay();

    Platform::Ref<Systems::Core::Events::SimpleEvent> _event;
    Platform::Ref<Systems::UI::UIState> _state;
    // Seconds of scaled time.
    float _delay = 0.0f;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _stopEvent;
    Platform::RoutineHandle _delayRoutine;
};

} // namespace Norvane::Game::UI
