#pragma once
// The settings screen's controls. Each writes its variable (which the game settings apply at
// once) and raises its change channel, which the storage system saves on.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Ref.h"
#include "ui/UIElements.h"

#include <string>

namespace Platform {
class Text;
}

namespace Norvane::Game::Settings {

// Flips a bool setting; its label says the state in words ("ON", "OFF"), not by colour alone.
class SettingToggle : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(SettingToggle);

public:
    void OnEnable() override;
    void OnDisable() override;
    void OnButtonClick() override;

private:
    void Refresh();

    Platform::Ref<Systems::Core::ReactiveVariables::BoolVariable> _variable;
    Platform::Ref<Platform::Text> _label;
    std::string _onText = "ON";
    std::string _offText = "OFF";
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onChanged;
};

// Moves a float setting by `_step`, kept within [_min, _max].
class SettingStepButton : public Systems::Core::UIElements::ButtonElement {
    BOWMAN_CONTENT(SettingStepButton);

public:
    void OnButtonClick() override;

private:
    Platform::Ref<Systems::Core::ReactiveVariables::FloatVariable> _variable;
    float _step = 0.1f;
    float _min = 0.0f;
    float _max = 1.0f;
    Platform::Ref<Systems::Core::Events::SimpleEvent> _onChanged;
};

} // namespace Norvane::Game::Settings
