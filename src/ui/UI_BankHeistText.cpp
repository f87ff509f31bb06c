#include "ui/UI_BankHeistText.h"

#include "platform/content/FieldCodecs.h"
#include "platform/text/Format.h"

namespace Norvane::Game::UI {

void UI_BankHeistText::DescribeContent(Platform::TypeBuilder<UI_BankHeistText>& t) {
    t.Base<Systems::Core::UIElements::TextElement>();
    t.Field("_currentLevel", &UI_BankHeistText::_currentLevel);
}

std::string UI_BankHeistText::HeistText(int32_t level) {
    return Platform::Format("BANK HEIST {0} / 14", (level - 1) % HeistCount + 1);
}

void UI_BankHeistText::OnEnable() {
    if (_currentLevel)
        _currentLevel->onValueChanged.Add(Action<>::Of<&UI_BankHeistText::OnLevelChanged>(this));
}

void UI_BankHeistText::OnDisable() {
    if (_currentLevel)
        _currentLevel->onValueChanged.Remove(Action<>::Of<&UI_BankHeistText::OnLevelChanged>(this));
}

void UI_BankHeistText::OnLevelChanged() {
    // The stored number counts from 0 and the level label from 1; the counter follows the label,
    // so the fourteenth level shows 14 / 14.
    SetText(HeistText(_currentLevel->Value() + 1));
}

} // namespace Norvane::Game::UI
