#pragma once
// "LEVEL n" for players, who count from 1 where the level number counts from 0.
#include "core/ReactiveVariable.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "ui/UIElements.h"

#include <string>

namespace Norvane::Game::UI {

class UI_LevelNumberText : public Systems::Core::UIElements::TextElement {
    BOWMAN_CONTENT(UI_LevelNumberText);

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    Platform::Ref<Systems::Core::ReactiveVariables::IntVariable> _currentLevel;
    // Composite format of the shown number.
    std::string _context = "LEVEL {0}";
};

} // namespace Norvane::Game::UI
