#pragma once
// The hidden way into the testers' menu: a run of quick taps on a small area opens a state.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "ui/UIState.h"

#include <cstdint>

namespace Norvane::Game::Debug {

class DebugMenuGesture : public Platform::Component, public Platform::IPointerDownHandler {
    BOWMAN_CONTENT(DebugMenuGesture);

public:
    void OnPointerDown(Platform::PointerEventData& data) override;

private:
    Platform::Ref<Systems::UI::UIState> _state;
    int32_t _taps = 5;
    // Seconds of real time allowed between two taps of the run.
    float _interval = 0.5f;

    int32_t _count = 0;
    float _lastTap = -1000.0f;
};

} // namespace Norvane::Game::Debug
