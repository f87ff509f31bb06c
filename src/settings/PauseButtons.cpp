/*
 * Turns clicks on the HUD, pause menu and settings screen into requests to the application or a
 * change of UI state. The pause, resume and quit buttons hold no state and touch no screen
 * themselves. The settings back button is the one that picks a destination, from the UI system's
 * current state.
 */
#include "settings/PauseButtons.h"

#include "platform/content/FieldCodecs.h"
#include "platform/engine/Application.h"

namespace Norvane::Game::Settings {

void PauseButton::DescribeContent(Platform::TypeBuilder<PauseButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
}
void ResumeButton::DescribeContent(Platform::TypeBuilder<ResumeButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
}
void QuitButton::DescribeContent(Platform::TypeBuilder<QuitButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
}

void PauseButton::OnButtonClick() {
    Platform::Application::RequestPause(true);
}

void ResumeButton::OnButtonClick() {
    Platform::Application::RequestPause(false);
}

void QuitButton::OnButtonClick() {
    Platform::Application::Quit();
}

void SettingsBackButton::DescribeContent(Platform::TypeBuilder<SettingsBackButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_system", &SettingsBackButton::_system);
    t.Field("_pauseSettingsState", &SettingsBackButton::_pauseSettingsState);
    t.Field("_pauseState", &SettingsBackButton::_pauseState);
    t.Field("_menuState", &SettingsBackButton::_menuState);
}

void SettingsBackButton::OnButtonClick() {
    // Both references are tested first, since an unset pause settings state would otherwise equal
    // an empty current state. If either is missing, the way back is the start screen.
    const bool fromPause =
        _system && _pauseSettingsState && _system->CurrentState.Get() == _pauseSettingsState.Get();
    // An unset destination makes the click do nothing.
    if (Systems::UI::UIState* back = fromPause ? _pauseState.Get() : _menuState.Get()) back->Activate();
}

} // namespace Norvane::Game::Settings
