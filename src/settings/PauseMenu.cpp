/*
 * Moves the UI between play and the pause menu in answer to the pause and resume channels. A pause
 * during a listed play state remembers that state, requests the pause and shows the menu; a resume
 * from a listed menu state goes back to the remembered one. In other states both handlers leave
 * the UI alone.
 */
#include "settings/PauseMenu.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/engine/Application.h"

#include <algorithm>

namespace Norvane::Game::Settings {

using Systems::Core::Events::SimpleEvent;
using Systems::Utility::Log;

void PauseMenu::DescribeContent(Platform::TypeBuilder<PauseMenu>& t) {
    t.Field("_system", &PauseMenu::_system);
    t.Field("_pauseState", &PauseMenu::_pauseState);
    t.Field("_playStates", &PauseMenu::_playStates);
    t.Field("_menuStates", &PauseMenu::_menuStates);
    t.Field("_onPause", &PauseMenu::_onPause);
    t.Field("_onResume", &PauseMenu::_onResume);
}

void PauseMenu::OnEnable() {
    if (SimpleEvent* c = _onPause.Get()) c->Subscribe(Action<>::Of(this, &PauseMenu::OnPause));
    if (SimpleEvent* c = _onResume.Get()) c->Subscribe(Action<>::Of(this, &PauseMenu::OnResume));
}

void PauseMenu::OnDisable() {
    if (SimpleEvent* c = _onPause.Get()) c->Unsubscribe(Action<>::Of(this, &PauseMenu::OnPause));
    if (SimpleEvent* c = _onResume.Get()) c->Unsubscribe(Action<>::Of(this, &PauseMenu::OnResume));
}

// The null test comes first so that an unset entry in the list can't match an absent current
// state.
bool PauseMenu::Holds(const std::vector<Platform::Ref<UIState>>& states, const UIState* state) {
    return state && std::any_of(states.begin(), states.end(), [&](const auto& s) { return s == state; });
}

void PauseMenu::OnPause() {
    if (!_system || !_pauseState) {
        Log::Error("the pause menu has no UI system or pause state", sceneObject().name());
        return;
    }
    UIState* current = _system->CurrentState.Get();
    // With the menu already open this returns early, provided its states are not listed as play
    // states, so a repeated pause can't overwrite the state to return to.
    if (!Holds(_playStates, current)) return;
    _returnState = Platform::Ref<UIState>(current);
    // A pause that losing the focus brought would end with the focus back; the menu keeps it.
    Platform::Application::RequestPause(true);
    _system->ChangeState(_pauseState.Get());
}

void PauseMenu::OnResume() {
    if (!_system || !Holds(_menuStates, _system->CurrentState.Get())) return;
    // Without a remembered state, the first play state serves as the fallback; with no play states
    // either, the UI stays where it is.
    UIState* back =
        _returnState ? _returnState.Get() : (_playStates.empty() ? nullptr : _playStates[0].Get());
    _returnState.Reset();
    if (back) _system->ChangeState(back);
}

} // namespace Norvane::Game::Settings
