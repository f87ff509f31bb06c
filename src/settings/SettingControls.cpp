/*
 * Lets the player change a bool or a float setting by clicking. Each control computes the new
 * value from the variable's current one, writes it, then raises its change channel, in that order,
 * so that listeners on the channel read the new value. The toggle's label follows the variable,
 * not the click.
 */
#include "settings/SettingControls.h"

#include "platform/content/FieldCodecs.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Norvane::Game::Settings {

void SettingToggle::DescribeContent(Platform::TypeBuilder<SettingToggle>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_variable", &SettingToggle::_variable);
    t.Field("_label", &SettingToggle::_label);
    t.Field("_onText", &SettingToggle::_onText);
    t.Field("_offText", &SettingToggle::_offText);
    t.Field("_onChanged", &SettingToggle::_onChanged);
}

void SettingToggle::OnEnable() {
    ButtonElement::OnEnable();
    if (_variable) _variable->onValueChanged += Action<>::Of(this, &SettingToggle::Refresh);
    // The variable may have changed while this control was disabled and not listening, so the
    // label is brought up to date here.
    Refresh();
}

void SettingToggle::OnDisable() {
    ButtonElement::OnDisable();
    if (_variable) _variable->onValueChanged -= Action<>::Of(this, &SettingToggle::Refresh);
}

void SettingToggle::OnButtonClick() {
    if (!_variable) return;
    _variable->SetValue(!_variable->Value());
    if (_onChanged) _onChanged->Invoke();
}

void SettingToggle::Refresh() {
    if (_label && _variable) _label->SetText(_variable->Value() ? _onText : _offText);
}

void SettingStepButton::DescribeContent(Platform::TypeBuilder<SettingStepButton>& t) {
    t.Base<Systems::Core::UIElements::ButtonElement>();
    t.Field("_variable", &SettingStepButton::_variable);
    t.Field("_step", &SettingStepButton::_step);
    t.Field("_min", &SettingStepButton::_min);
    t.Field("_max", &SettingStepButton::_max);
    t.Field("_onChanged", &SettingStepButton::_onChanged);
}

void SettingStepButton::OnButtonClick() {
    if (!_variable) return;
    // On the grid of steps, and to a thousandth, so that nine taps of 0.1 read 0.9 in the save
    // and ten land on 1 exactly.
    const double steps = std::round((static_cast<double>(_variable->Value()) + _step) / _step);
    const float onGrid = static_cast<float>(std::round(steps * _step * 1000.0) / 1000.0);
    // std::clamp needs its lower bound first, so the limits are ordered here in case the content
    // swaps them.
    const float value = std::clamp(onGrid, std::min(_min, _max), std::max(_min, _max));
    // At a limit the clamped value equals the old one, and no change is announced.
    if (value == _variable->Value()) return;
    _variable->SetValue(value);
    if (_onChanged) _onChanged->Invoke();
}

} // namespace Norvane::Game::Settings
