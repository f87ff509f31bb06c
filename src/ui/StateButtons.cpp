/*
 * Turns a click into one action on the referenced object: the two state buttons activate a UI
 * state, and SimpleEventButton raises a channel. Every handler runs the base click handling first
 * and then acts only if its reference is set.
 */
#include "ui/StateButtons.h"

#include "platform/content/FieldCodecs.h"

namespace Norvane::Systems::UI {

void UIStateButton::DescribeContent(Platform::TypeBuilder<UIStateButton>& t) {
    t.Base<Core::UIElements::ButtonElement>();
    t.Field("_state", &UIStateButton::_state);
}

void UIStateButton::OnButtonClick() {
    ButtonElement::OnButtonClick();
    if (UIState* state = _state.Get()) state->Activate();
}

} // namespace Norvane::Systems::UI

namespace Norvane::Game::UI {

void ChangeUIStateButton::DescribeContent(Platform::TypeBuilder<ChangeUIStateButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_state", &ChangeUIStateButton::_state);
}

// Works just as UIStateButton's handler does, but separately: a change to one does not reach the
// other.
void ChangeUIStateButton::OnButtonClick() {
    ButtonElement::OnButtonClick();
    if (Systems::UI::UIState* state = _state.Get()) state->Activate();
}

void SimpleEventButton::DescribeContent(Platform::TypeBuilder<SimpleEventButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_event", &SimpleEventButton::_event);
}

void SimpleEventButton::OnButtonClick() {
    ButtonElement::OnButtonClick();
    if (auto* event = _event.Get()) event->Invoke();
}

} // namespace Norvane::Game::UI
