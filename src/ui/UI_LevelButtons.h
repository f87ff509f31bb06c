#pragma once
// The result screens' buttons: both put the current level number on screen again (after a
// win it has already moved on to the next level).
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "ui/UIElements.h"

namespace Norvane::Game::UI {

class UI_ContinueButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(UI_ContinueButton);

public:
    // Raises _onContinue before the new level replaces the old one.
    void OnButtonClick() override;

private:
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onContinue;
};

class UI_RestartButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(UI_RestartButton);

public:
    void OnButtonClick() override;

private:
    Platform::Ref<LevelHandler> _levelHandler;
};

} // namespace Norvane::Game::UI
