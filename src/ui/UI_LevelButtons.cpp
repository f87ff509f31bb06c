/*
 * Both buttons run the base click handling first and then ask the level handler to spawn a level;
 * the continue button raises its event in between. The handler comes from content, so a button
 * without one logs an error and spawns nothing.
 */
#include "ui/UI_LevelButtons.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

namespace Norvane::Game::UI {

using Systems::Utility::Log;

void UI_ContinueButton::DescribeContent(Platform::TypeBuilder<UI_ContinueButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_levelHandler", &UI_ContinueButton::_levelHandler);
    t.Field("_onContinue", &UI_ContinueButton::_onContinue);
}

void UI_ContinueButton::OnButtonClick() {
    ButtonElement::OnButtonClick();
    // The event is optional and does not depend on the handler: it is raised even when the lookup
    // below fails.
    if (_onContinue) _onContinue->Invoke();
    if (LevelHandler* handler = _levelHandler.Get())
        handler->SpawnLevel(-1);
    else
        Log::Error("the continue button has no level handler", name());
}

void UI_RestartButton::DescribeContent(Platform::TypeBuilder<UI_RestartButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_levelHandler", &UI_RestartButton::_levelHandler);
}

void UI_RestartButton::OnButtonClick() {
    ButtonElement::OnButtonClick();
    if (LevelHandler* handler = _levelHandler.Get())
        handler->SpawnLevel(-1);
    else
        Log::Error("the restart button has no level handler", name());
}

} // namespace Norvane::Game::UI
