#pragma once
// Opens the pause menu when the game pauses during play (Escape, the window losing focus, the
// HUD's pause button: the lifecycle pause) and closes it when the game resumes. Once open, the
// menu holds the pause until the player resumes, even when the window gets its focus back.
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/UIState.h"
#include "ui/UISystem.h"

#include <vector>

namespace Norvane::Game::Settings {

class PauseMenu : public Platform::Component {
    BOWMAN_CONTENT(PauseMenu);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    using UIState = Systems::UI::UIState;

    void OnPause();
    void OnResume();
    static bool Holds(const std::vector<Platform::Ref<UIState>>& states, const UIState* state);

    Platform::Ref<Systems::UI::UISystem> _system;
    Platform::Ref<UIState> _pauseState;
    // The states of play in which a pause opens the menu; the start and result screens stay.
    std::vector<Platform::Ref<UIState>> _playStates;
    // The menu's own states (the menu, its settings): a resume in one of them returns to play.
    std::vector<Platform::Ref<UIState>> _menuStates;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onPause;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onResume;

    Platform::Ref<UIState> _returnState;
};

} // namespace Norvane::Game::Settings
