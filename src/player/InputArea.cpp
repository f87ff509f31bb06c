/*
 * Passes each pointer callback from the UI to the matching notification of the input asset.
 * Presses, releases and clicks drop their event data, while the drag callbacks hand it on.
 * References are resolved at each call, so an unset one simply leaves its listeners unnotified.
 */
#include "player/InputArea.h"

#include "platform/content/FieldCodecs.h"
#include "platform/engine/Application.h"

namespace Norvane::Game::Player {

void InputArea::DescribeContent(Platform::TypeBuilder<InputArea>& t) {
    t.Field("_customInput", &InputArea::_customInput);
    t.Field("_onTouchDown", &InputArea::_onTouchDown);
}

void InputArea::Awake() {
    Platform::Application::SetTargetFrameRate(TargetFrameRate);
}

// The asset's listeners run before the channel's, and either one is raised even if the other is
// unset.
void InputArea::OnPointerDown(Platform::PointerEventData&) {
    if (CustomInput* input = _customInput.Get()) input->onPointerDown.Invoke();
    if (auto* channel = _onTouchDown.Get()) channel->Invoke();
}

void InputArea::OnPointerUp(Platform::PointerEventData&) {
    if (CustomInput* input = _customInput.Get()) input->onPointerUp.Invoke();
}

void InputArea::OnPointerClick(Platform::PointerEventData&) {
    if (CustomInput* input = _customInput.Get()) input->onPointerClick.Invoke();
}

void InputArea::OnDrag(Platform::PointerEventData& data) {
    if (CustomInput* input = _customInput.Get()) input->onDrag.Invoke(data);
}

void InputArea::OnBeginDrag(Platform::PointerEventData& data) {
    if (CustomInput* input = _customInput.Get()) input->onBeginDrag.Invoke(data);
}

void InputArea::OnEndDrag(Platform::PointerEventData& data) {
    if (CustomInput* input = _customInput.Get()) input->onEndDrag.Invoke(data);
}

} // namespace Norvane::Game::Player
