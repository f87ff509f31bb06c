#pragma once
// A testers' menu: one button per catalogue entry, each spawning that entry directly.
#include "core/Action.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "ui/UIElements.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Norvane::Game::Debug {

class LevelButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(LevelButton);

public:
    // Called with the catalogue index on click, when set.
    Action<int32_t> onClick;

    void SetText(const std::string& text);
    void SetLevel(int32_t level) { _level = level; }
    int32_t level() const { return _level; }
    void OnButtonClick() override;

private:
    Platform::Ref<Platform::Text> _text;
    int32_t _level = 0;
};

class DebugLevelSelector : public Platform::Component {
    BOWMAN_CONTENT(DebugLevelSelector);

public:
    void Awake() override;

private:
    Platform::Ref<LevelHandler> _levelHandler;
    // A template (or an inactive object) carrying a LevelButton.
    Platform::Ref<Platform::SceneObject> _levelButton;
    // Where the buttons are created (its transform).
    Platform::Ref<Platform::SceneObject> _parent;
    // When set, the buttons fill these in turn, top to bottom, instead of `_parent`, so a long
    // catalogue fits on the screen.
    std::vector<Platform::Ref<Platform::SceneObject>> _columns;
};

} // namespace Norvane::Game::Debug
