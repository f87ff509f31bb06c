/*
 * Three displays share one path: a change of the bound variable calls Refresh, which composes the
 * value into the display's own buffer and hands that to the text. They differ in when they first
 * refresh and in where the text lives: two are text elements themselves, the third writes to a
 * separate text component. Each adds its listener in OnEnable and removes the same one in
 * OnDisable.
 */
#include "ui/VariableDisplays.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Format.h"

using Norvane::Action;
using Norvane::Systems::Core::UIElements::TextElement;

namespace VariableDisplay {

void Compose(std::string& out, const std::string& context, float value) {
    // An empty context means no format at all, so it is tested first; passed on as a format it
    // would have no {0} to put the value in.
    if (context.empty())
        out = Platform::FormatValue(value);
    else
        Platform::FormatInto(out, context, value);
}

void Compose(std::string& out, const std::string& context, int32_t value) {
    if (context.empty())
        out = Platform::FormatValue(value);
    else
        Platform::FormatInto(out, context, value);
}

} // namespace VariableDisplay

void UIText_FloatVariableDisplay::DescribeContent(Platform::TypeBuilder<UIText_FloatVariableDisplay>& t) {
    t.Base<TextElement>();
    t.Field("_variable", &UIText_FloatVariableDisplay::_variable);
    t.Field("_context", &UIText_FloatVariableDisplay::_context);
}

void UIText_FloatVariableDisplay::OnEnable() {
    // Only subscribes; the first value is written by Start.
    if (_variable) _variable->onValueChanged.Add(Action<>::Of<&UIText_FloatVariableDisplay::Refresh>(this));
}

void UIText_FloatVariableDisplay::OnDisable() {
    if (_variable)
        _variable->onValueChanged.Remove(Action<>::Of<&UIText_FloatVariableDisplay::Refresh>(this));
}

void UIText_FloatVariableDisplay::Start() {
    Refresh();
}

void UIText_FloatVariableDisplay::Refresh() {
    // Start calls this whether or not a variable is set, so the check cannot be left to OnEnable.
    if (!_variable) return;
    // The buffer is a member so that its storage lasts from one refresh to the next.
    VariableDisplay::Compose(_composed, _context, _variable->Value());
    SetText(_composed);
}

void UIText_IntVariableDisplay::DescribeContent(Platform::TypeBuilder<UIText_IntVariableDisplay>& t) {
    t.Base<TextElement>();
    t.Field("_variable", &UIText_IntVariableDisplay::_variable);
    t.Field("_context", &UIText_IntVariableDisplay::_context);
}

void UIText_IntVariableDisplay::OnEnable() {
    if (!_variable) return;
    _variable->onValueChanged.Add(Action<>::Of<&UIText_IntVariableDisplay::Refresh>(this));
    // Shows a value that changed while the display was disabled, without waiting for the next
    // change.
    Refresh();
}

void UIText_IntVariableDisplay::OnDisable() {
    if (_variable) _variable->onValueChanged.Remove(Action<>::Of<&UIText_IntVariableDisplay::Refresh>(this));
}

void UIText_IntVariableDisplay::Start() {
    // Repeats the refresh done in OnEnable, so a change of the text made between the two is
    // overwritten before the first frame.
    Refresh();
}

void UIText_IntVariableDisplay::Refresh() {
    if (!_variable) return;
    VariableDisplay::Compose(_composed, _context, _variable->Value());
    SetText(_composed);
}

void Text_FloatVariableDisplay::DescribeContent(Platform::TypeBuilder<Text_FloatVariableDisplay>& t) {
    t.Field("_text", &Text_FloatVariableDisplay::_text);
    t.Field("_variable", &Text_FloatVariableDisplay::_variable);
    t.Field("_context", &Text_FloatVariableDisplay::_context);
}

Platform::Text* Text_FloatVariableDisplay::ThisText() {
    // A text set in content wins. When none is found the Ref stays empty, so the search is
    // repeated at the next call.
    if (!_text) _text = Platform::Ref<Platform::Text>(GetComponent<Platform::Text>());
    return _text.Get();
}

void Text_FloatVariableDisplay::OnEnable() {
    // No refresh here or in a Start: this is what leaves the authored text standing until the
    // first change.
    if (_variable) _variable->onValueChanged.Add(Action<>::Of<&Text_FloatVariableDisplay::Refresh>(this));
}

void Text_FloatVariableDisplay::OnDisable() {
    if (_variable) _variable->onValueChanged.Remove(Action<>::Of<&Text_FloatVariableDisplay::Refresh>(this));
}

void Text_FloatVariableDisplay::Refresh() {
    // The text is looked up here rather than at enabling, so the search runs only once a change
    // arrives.
    if (Platform::Text* text = ThisText(); text && _variable) {
        VariableDisplay::Compose(_composed, _context, _variable->Value());
        text->SetText(_composed);
    }
}
