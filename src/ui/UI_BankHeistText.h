#pragma once
// The heist counter: the catalogue holds fourteen heists, so level numbers wrap into 1..14. It
// counts the level as the level label shows it (the stored number plus one).
#include "core/ReactiveVariable.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "ui/UIElements.h"

#include <cstdint>
#include <string>

namespace Norvane::Game::UI {

class UI_BankHeistText : public Systems::Core::UIElements::TextElement {
    BOWMAN_CONTENT(UI_BankHeistText);

public:
    static constexpr int32_t HeistCount = 14;

    void OnEnable() override;
    void OnDisable() override;

    // "BANK HEIST n / 14"; truncating remainder, so 0 gives 0.
    static std::string HeistText(int32_t level);

private:
    void OnLevelChanged();

    Platform::Ref<Systems::Core::ReactiveVariables::IntVariable> _currentLevel;
};

} // namespace Norvane::Game::UI
