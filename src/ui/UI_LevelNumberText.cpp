/*
 * Binds a label to the level variable: subscribed while enabled, it rewrites the whole text
 * through the format from content at each change.
 */
#include "ui/UI_LevelNumberText.h"

#include "platform/content/FieldCodecs.h"
#include "platform/text/Format.h"

namespace Norvane::Game::UI {

void UI_LevelNumberText::DescribeContent(Platform::TypeBuilder<UI_LevelNumberText>& t) {
    t.Base<Systems::Core::UIElements::TextElement>();
    t.Field("_currentLevel", &UI_LevelNumberText::_currentLevel);
    t.Field("_context", &UI_LevelNumberText::_context);
}

void UI_LevelNumberText::OnEnable() {
    if (!_currentLevel) return;
    _currentLevel->onValueChanged.Add(Action<>::Of<&UI_LevelNumberText::Refresh>(this));
    // Changes made while the label was disabled were not heard, so the text is brought up to date
    // here.
    Refresh();
}

void UI_LevelNumberText::OnDisable() {
    if (_currentLevel) _currentLevel->onValueChanged.Remove(Action<>::Of<&UI_LevelNumberText::Refresh>(this));
}

void UI_LevelNumberText::Refresh() {
    // No null check is needed, as both callers, OnEnable past its check and the variable's event,
    // imply a variable. A stored 0 gives "LEVEL 1" with the default format.
    SetText(Platform::Format(_context, _currentLevel->Value() + 1));
}

} // namespace Norvane::Game::UI
