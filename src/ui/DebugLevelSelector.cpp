/*
 * Builds the level menu once, in Awake: each entry of the handler's level list gets a copy of the
 * button template, labelled with the level's name and given its index. A click then travels from
 * LevelButton through onClick to LevelHandler::SpawnLevel with that index. A missing reference is
 * logged and stops the building, leaving the buttons already made in place.
 */
#include "ui/DebugLevelSelector.h"

#include "core/ActionExtensions.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Debug {

using Systems::Utility::Log;

void LevelButton::DescribeContent(Platform::TypeBuilder<LevelButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_text", &LevelButton::_text);
}

void LevelButton::SetText(const std::string& text) {
    if (Platform::Text* label = _text.Get()) label->SetText(text);
}

void LevelButton::OnButtonClick() {
    ButtonElement::OnButtonClick();
    Systems::Utility::ActionExtensions::Fire(onClick, _level);
}

void DebugLevelSelector::DescribeContent(Platform::TypeBuilder<DebugLevelSelector>& t) {
    t.Field("_levelHandler", &DebugLevelSelector::_levelHandler);
    t.Field("_levelButton", &DebugLevelSelector::_levelButton);
    t.Field("_parent", &DebugLevelSelector::_parent);
    t.Field("_columns", &DebugLevelSelector::_columns);
}

void DebugLevelSelector::Awake() {
    LevelHandler* handler = _levelHandler.Get();
    // Either a parent or at least one column will do; with columns set, _parent is not used.
    if (!handler || !_levelButton || (!_parent && _columns.empty())) {
        Log::Error("the level selector needs its level handler, button template and parent", name());
        return;
    }
    const auto& levels = handler->GetLevels();
    // Rounds up so that i / rows stays below the column count: 10 levels in 3 columns give 4 rows,
    // so indices 0-3, 4-7 and 8-9 fall into columns 0, 1 and 2. With no levels rows is 0, but then
    // the loop that divides by it does not run.
    const size_t rows =
        _columns.empty() ? levels.size() : (levels.size() + _columns.size() - 1) / _columns.size();
    for (size_t i = 0; i < levels.size(); ++i) {
        Platform::SceneObject* parent = _columns.empty() ? _parent.Get() : _columns[i / rows].Get();
        if (!parent) {
            Log::Error("a column of the level selector is gone", name());
            return;
        }
        Platform::SceneObject& copy = sceneObject().scene().Instantiate(*_levelButton, &parent->transform());
        copy.SetActive(true);
        auto* button = copy.GetComponent<LevelButton>();
        if (!button) {
            Log::Error("the level button template carries no LevelButton", name());
            sceneObject().scene().Destroy(copy);
            return;
        }
        const Platform::SceneObject* level = levels[i].template_.Get();
        button->SetText(level ? level->name() : "(empty)");
        button->SetLevel(static_cast<int32_t>(i));
        button->onClick = Action<int32_t>::Of(handler, &LevelHandler::SpawnLevel);
    }
}

} // namespace Norvane::Game::Debug
