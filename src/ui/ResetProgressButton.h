#pragma once
// A testers' button: asks through the pop-up, then takes the progress back to the first level
// with no money and the tutorial not yet done.
#include "core/PopupEvent.h"
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "ui/UIElements.h"

namespace Norvane::Game::Debug {

class ResetProgressButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(ResetProgressButton);

public:
    void OnButtonClick() override;
    void ResetProgress();

private:
    void ClosePopup();

    Platform::Ref<Systems::Core::PopupEvent> _popupEvent;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _popupCloseEvent;
    Platform::Ref<LevelHandler> _levelHandler;
    Platform::Ref<Systems::Core::ReactiveVariables::IntVariable> _currentLevel;
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _currentMoney;
    Platform::Ref<Systems::Core::ReactiveVariables::BoolVariable> _tutorialComplete;
};

} // namespace Norvane::Game::Debug
