#pragma once
// Buttons of the HUD and the pause menu. Pausing and resuming go through the main loop, which
// owns the lifecycle pause; quitting ends the run as closing the window does.
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "ui/UIElements.h"
#include "ui/UIState.h"
#include "ui/UISystem.h"

namespace Norvane::Game::Settings {

class PauseButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(PauseButton);

public:
    void OnButtonClick() override;
};

class ResumeButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(ResumeButton);

public:
    void OnButtonClick() override;
};

class QuitButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(QuitButton);

public:
    void OnButtonClick() override;
};

} // namespace Norvane::Game::Settings

namespace Norvane::Game::Settings {

// The settings screen's way back: to the pause menu when it was opened from there, else to the
// start screen.
class SettingsBackButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(SettingsBackButton);

public:
    void OnButtonClick() override;

private:
    Platform::Ref<Systems::UI::UISystem> _system;
    Platform::Ref<Systems::UI::UIState> _pauseSettingsState;
    Platform::Ref<Systems::UI::UIState> _pauseState;
    Platform::Ref<Systems::UI::UIState> _menuState;
};

} // namespace Norvane::Game::Settings
