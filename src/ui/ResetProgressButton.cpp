/*
 * Asks for confirmation before wiping progress. A click only raises the pop-up channel with two
 * buttons bound back to this object: RESET runs ResetProgress, while CANCEL just closes.
 * ResetProgress closes the pop-up, writes the start values and then spawns a level.
 */
#include "ui/ResetProgressButton.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"

namespace Norvane::Game::Debug {

using Systems::Utility::Log;

void ResetProgressButton::DescribeContent(Platform::TypeBuilder<ResetProgressButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_popupEvent", &ResetProgressButton::_popupEvent);
    t.Field("_popupCloseEvent", &ResetProgressButton::_popupCloseEvent);
    t.Field("_levelHandler", &ResetProgressButton::_levelHandler);
    t.Field("_currentLevel", &ResetProgressButton::_currentLevel);
    t.Field("_currentMoney", &ResetProgressButton::_currentMoney);
    t.Field("_tutorialComplete", &ResetProgressButton::_tutorialComplete);
}

void ResetProgressButton::OnButtonClick() {
    ButtonElement::OnButtonClick();
    if (!_popupEvent) {
        Log::Error("the reset button has no pop-up channel", name());
        return;
    }
    _popupEvent->Invoke("RESET PROGRESS?", "Back to level 1 with no money.",
                        {GenericButton("RESET", Action<>::Of<&ResetProgressButton::ResetProgress>(this)),
                         GenericButton("CANCEL", Action<>::Of<&ResetProgressButton::ClosePopup>(this))});
}

// Each reference is optional, and a missing one leaves out its own step without stopping the rest.
// The spawn comes last, so it runs with the level, money and tutorial values already reset.
void ResetProgressButton::ResetProgress() {
    ClosePopup();
    if (_currentLevel) _currentLevel->SetValue(0);
    if (_currentMoney) _currentMoney->SetValue(0.0f);
    if (_tutorialComplete) _tutorialComplete->SetValue(false);
    if (_levelHandler) _levelHandler->SpawnLevel(-1);
}

void ResetProgressButton::ClosePopup() {
    if (_popupCloseEvent) _popupCloseEvent->Invoke();
}

} // namespace Norvane::Game::Debug
