/*
 * Declares three buttons that share one pattern: a single reference, filled from content or by the
 * setter, is read when OnButtonClick runs. Replacing it through the setter therefore takes effect
 * from the next click, with nothing to subscribe or rebuild.
 */
#pragma once
// Buttons that apply a screen state or raise a channel when clicked.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "ui/UIElements.h"
#include "ui/UIState.h"

namespace Norvane::Systems::UI {

class UIStateButton : public Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(UIStateButton);

public:
    void OnButtonClick() override;
    void SetState(UIState* state) { _state = Platform::Ref<UIState>(state); }

private:
    Platform::Ref<UIState> _state;
};

} // namespace Norvane::Systems::UI

namespace Norvane::Game::UI {

// Behaves like UIStateButton but is a content type of its own, with its own field description.
class ChangeUIStateButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(ChangeUIStateButton);

public:
    void OnButtonClick() override;
    void SetState(Systems::UI::UIState* state) { _state = Platform::Ref<Systems::UI::UIState>(state); }

private:
    Platform::Ref<Systems::UI::UIState> _state;
};

class SimpleEventButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(SimpleEventButton);

public:
    void OnButtonClick() override;
    // A null event leaves a button whose click does only the base handling.
    void SetEvent(Systems::Core::Events::SimpleEvent* event) {
        _event = Platform::Ref<Systems::Core::Events::SimpleEvent>(event);
    }

private:
    Platform::Ref<Systems::Core::Events::SimpleEvent> _event;
};

} // namespace Norvane::Game::UI
